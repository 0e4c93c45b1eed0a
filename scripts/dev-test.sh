#!/usr/bin/env bash
# A developer's build and test run in a build folder of its own, so that
# several people can build at once in one work tree:
#   scripts/dev-test.sh TAG PRESET [ctest arguments ...]
# builds into build/TAG-PRESET and runs its tests. It shares the display and
# the wineserver with everyone else and leaves both running.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tag=$1 preset=$2
shift 2
dir=$here/build/$tag-$preset
export WINEPREFIX=$here/.wine WINEDEBUG=-all
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:99
  if [ ! -e /tmp/.X11-unix/X99 ]; then
    setsid Xvfb :99 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    sleep 1
  fi
fi
if [ "$preset" != native ]; then
  setsid wineserver -p >/dev/null 2>&1 </dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
fi
cd "$here"
[ -f "$dir/build.ninja" ] || cmake --preset "$preset" -B "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)"
ctest --test-dir "$dir" --output-on-failure "$@"
