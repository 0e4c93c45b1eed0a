# Sourced by screenshot.sh and by each scripts/shots/*.sh: takes pictures of
# Windows programs on a virtual screen of their own.
#   shot_program OUT.png FOLDER EXE [ARGS ...]
# runs EXE (a path inside FOLDER, or beside it) with FOLDER as the current
# folder, in a Wine desktop under a fresh Xvfb, waits until the screen shows
# more than the bare desktop and holds still, captures it into OUT.png and
# stops everything it started. A program that draws its own state and then
# waits (a shot program built with the tests) is captured the same way.
# The screen has a window manager, as a user's has; a Wine desktop the size
# of the screen is full-screen and has no frame of its own, so the pictures
# show only the frames Wine draws.
# It uses a Wine prefix of its own (a copy of the project's), so the shared
# wineserver that test runs rely on is never touched.
source "$here/scripts/wine-env.sh"

shot_prefix() {
  local prefix=$here/build/shot-prefix
  # A copy from before the project's prefix got its fonts is made again.
  local font=drive_c/windows/Fonts/marlett.ttf
  if [ ! -f "$prefix/.zubedit-ready" ] || { [ -f "$here/.wine/$font" ] && [ ! -f "$prefix/$font" ]; }; then
    rm -rf "$prefix"
    cp -a "$here/.wine" "$prefix"
  fi
  echo "$prefix"
}

shot_program() {
  local out=$1 folder=$2 exe=$3
  shift 3
  local prefix
  prefix=$(shot_prefix)
  # A screen of its own, whatever display the caller has.
  local DISPLAY=
  start_desktop 120
  local n=${DISPLAY#:} xvfb=$_zub_xvfb_pid wm=$_zub_wm_pid
  (cd "$folder" && export WINEPREFIX=$prefix WINEDEBUG=-all &&
    exec wine explorer /desktop=Shot,1024x768 "$exe" "$@") >/dev/null 2>&1 </dev/null &
  local prog=$!

  # A Wine desktop is one X window, so a program's window cannot be waited
  # for by name: the screen is captured until it shows more than the bare
  # desktop (many colours) and the picture holds still.
  local shot last= colours sum
  shot=$(mktemp --suffix=.png)
  for _ in $(seq 180); do
    sleep 0.5
    DISPLAY=":$n" import -window root "$shot" 2>/dev/null || continue
    colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
    [ "$colours" -gt 64 ] || continue
    sum=$(md5sum <"$shot")
    [ "$sum" = "$last" ] && break
    last=$sum
    sleep "${SHOT_SETTLE:-1}"
  done
  mkdir -p "$(dirname "$out")"
  mv "$shot" "$out"
  kill "$prog" 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  kill "$wm" "$xvfb" 2>/dev/null || true
  echo "$out"
}
