#!/usr/bin/env bash
# A picture of the editor's main window: under an Xvfb of its own, the editor
# runs in a Wine desktop on the sample product folder; once its window is up
# the screen is captured into shots/editor.png and everything started here
# is stopped again.
#   scripts/screenshot.sh [path/to/ZubEdit.exe]   (default: the win32 build)
# It uses a Wine prefix of its own (a copy of the project's), so the shared
# wineserver that test runs rely on is never touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/setup.sh >/dev/null

exe=${1:-}
if [ -z "$exe" ]; then
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 --target ZubEdit
  exe=build/win32/editor/ZubEdit.exe
fi
[ -f "$exe" ] || { echo "no editor at $exe" >&2; exit 1; }

prefix=$here/build/shot-prefix
if [ ! -f "$prefix/.zubedit-ready" ]; then
  rm -rf "$prefix"
  cp -a "$here/.wine" "$prefix"
fi
export WINEPREFIX=$prefix WINEDEBUG=-all

folder=$here/build/shot-run
rm -rf "$folder"
mkdir -p "$folder"
cp -a data/. "$folder/"
cp "$exe" "$folder/ZubEdit.exe"
mkdir -p shots

n=120
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
xvfb=$!
export DISPLAY=":$n"
editor=
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done

(cd "$folder" && exec wine explorer /desktop=ZubEdit,1024x768 ZubEdit.exe) >/dev/null 2>&1 </dev/null &
editor=$!

# A Wine desktop is one X window, so the editor's window cannot be waited
# for by name: the screen is captured until it shows more than the bare
# desktop (many colours) and the picture holds still.
shot=$(mktemp --suffix=.png)
last=
for _ in $(seq 180); do
  sleep 0.5
  import -window root "$shot" 2>/dev/null || continue
  colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
  [ "$colours" -gt 64 ] || continue
  sum=$(md5sum <"$shot")
  [ "$sum" = "$last" ] && break
  last=$sum
  sleep "${SHOT_SETTLE:-1}"
done
mv "$shot" shots/editor.png
echo "shots/editor.png"
