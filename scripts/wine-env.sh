# Sourced by the scripts that run Windows programs: a virtual display when
# there is none, and a persistent wineserver so each Wine start is quick.
# The wineserver and the first Wine process must not hold ctest's pipes, or
# ctest waits for them long after the tests are done.
here=${here:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
export WINEDEBUG=-all
_zub_xvfb_pid=
_zub_wm_pid=

# The first free display number from $1 on.
free_display() {
  local n=$1
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  echo "$n"
}

# An Xvfb on display :$1, in a session of its own so that it can outlive
# the script; its process id in _zub_started_pid.
start_xvfb() {
  setsid Xvfb ":$1" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
  _zub_started_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$1" ] && break; sleep 0.1; done
}

# Whether a window manager runs on display $1: the window it names as its
# own (a property a killed one may leave behind) must exist.
has_window_manager() {
  local id
  id=$(DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$id" ] && DISPLAY=$1 xprop -id "$id" >/dev/null 2>&1
}

# A window manager on display $1 unless one runs there already, as every
# user has one: without it Wine waits two seconds on each hide of a shown
# window. Returns once it manages the screen, so that no window shown next
# is mapped before it. Like the wineserver it holds none of the caller's
# pipes; it ends by itself when its display ends. Its process id, when
# started here, is in _zub_started_pid (empty otherwise).
start_window_manager() {
  _zub_started_pid=
  has_window_manager "$1" && return 0
  DISPLAY=$1 setsid openbox --sm-disable >/dev/null 2>&1 </dev/null &
  _zub_started_pid=$!
  for _ in $(seq 300); do
    has_window_manager "$1" && return 0
    sleep 0.1
  done
  # Windows still work without one, only slower to hide.
  echo "wine-env: no window manager took display $1" >&2
}

# The display Windows programs show their windows on: DISPLAY's or, when
# DISPLAY is unset, an Xvfb on the first free number from $1 (DISPLAY then
# names it); with a window manager. What was started here is in
# _zub_xvfb_pid and _zub_wm_pid, for stop_desktop.
start_desktop() {
  _zub_xvfb_pid=
  if [ -z "${DISPLAY:-}" ]; then
    local n
    n=$(free_display "$1")
    start_xvfb "$n"
    _zub_xvfb_pid=$_zub_started_pid
    export DISPLAY=":$n"
  fi
  start_window_manager "$DISPLAY"
  _zub_wm_pid=$_zub_started_pid
}

stop_desktop() {
  if [ -n "$_zub_wm_pid" ]; then kill "$_zub_wm_pid" 2>/dev/null || true; fi
  if [ -n "$_zub_xvfb_pid" ]; then kill "$_zub_xvfb_pid" 2>/dev/null || true; fi
}

start_wine_env() {
  start_desktop 99
  wineserver -p >/dev/null 2>&1 </dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# The display named by DISPLAY (default :99), with an Xvfb and a window
# manager started and left running when they are not there yet; for scripts
# that share a display between their runs instead of starting one of their
# own.
ensure_display() {
  export DISPLAY=${DISPLAY:-:99}
  local n=${DISPLAY#:}
  n=${n%%.*}
  [ -e "/tmp/.X11-unix/X$n" ] || start_xvfb "$n"
  start_window_manager "$DISPLAY"
}

stop_wine_env() {
  wineserver -k >/dev/null 2>&1 </dev/null || true
  stop_desktop
}
