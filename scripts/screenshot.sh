#!/usr/bin/env bash
# Pictures of the programs' windows on virtual screens, in shots/: the
# editor's main window on the sample product folder (shots/editor.png), then
# whatever each scripts/shots/*.sh adds (windows in a given state, drawn by
# shot programs built with the win32 tests).
#   scripts/screenshot.sh [path/to/ZubEdit.exe]   (default: the win32 build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/setup.sh >/dev/null
source scripts/shot-lib.sh

exe=${1:-}
if [ -z "$exe" ]; then
  cmake --preset win32 >/dev/null
  cmake --build --preset win32
  exe=build/win32/editor/ZubEdit.exe
fi
[ -f "$exe" ] || { echo "no editor at $exe" >&2; exit 1; }

folder=$here/build/shot-run
rm -rf "$folder"
mkdir -p "$folder"
cp -a data/. "$folder/"
cp "$exe" "$folder/ZubEdit.exe"
shot_program shots/editor.png "$folder" ZubEdit.exe

for more in scripts/shots/*.sh; do
  [ -e "$more" ] || continue
  source "$more"
done
