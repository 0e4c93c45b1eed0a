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
# A developer may pick a display of their own (DISPLAY=:123), so that focus
# and input tests of two people never meet on one screen.
source "$here/scripts/wine-env.sh"
ensure_display
if [ "$preset" != native ]; then
  setsid wineserver -p >/dev/null 2>&1 </dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
fi
cd "$here"
# ccache, when installed, lets several work trees share compiled objects.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
[ -f "$dir/build.ninja" ] || cmake --preset "$preset" -B "$dir" "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
ctest --test-dir "$dir" --output-on-failure "$@"
