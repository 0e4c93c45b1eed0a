# Sourced by the scripts that run Windows programs: a virtual display when
# there is none, and a persistent wineserver so each Wine start is quick.
# The wineserver and the first Wine process must not hold ctest's pipes, or
# ctest waits for them long after the tests are done.
here=${here:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
export WINEDEBUG=-all
_zub_xvfb_pid=

start_wine_env() {
  if [ -z "${DISPLAY:-}" ]; then
    local n=99
    while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    _zub_xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  fi
  wineserver -p >/dev/null 2>&1 </dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# The display named by DISPLAY (default :99), with an Xvfb started and left
# running when none is there yet; for scripts that share a display between
# their runs instead of starting one of their own.
ensure_display() {
  export DISPLAY=${DISPLAY:-:99}
  local n=${DISPLAY#:}
  n=${n%%.*}
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then
    setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
}

stop_wine_env() {
  wineserver -k >/dev/null 2>&1 </dev/null || true
  if [ -n "$_zub_xvfb_pid" ]; then kill "$_zub_xvfb_pid" 2>/dev/null || true; fi
}
