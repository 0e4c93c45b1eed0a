#!/usr/bin/env bash
# The soak: many update runs in a row under wine64, in one process, against
# the scripted FTP server that injects a fault at random retrievals, with
# stops and closes from the user's side (tests/updater/run/soak.cpp):
#   scripts/soak.sh [RUNS] [SEED]
# (default 500 runs, seed 1). Builds the win64 preset into build/soak-win64
# first. Prints the figures; fails when any run broke a product file, the
# version record or left a receiving file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-500}
seed=${2:-1}
dir=$here/build/soak-win64
export WINEPREFIX=$here/.wine WINEDEBUG=-all
source "$here/scripts/wine-env.sh"
ensure_display
cd "$here"
[ -f "$dir/build.ninja" ] || cmake --preset win64 -B "$dir" >/dev/null
cmake --build "$dir" -j 4 --target update_soak
# The publisher's fixture (keys) the releases are signed with.
python3 tests/updater/make_fixture.py tools/publish/zubpublish.py "$dir/publish_fixture" >/dev/null
# The run's folder: the fixture finds the keys one folder up from it.
work=$dir/soak-run
rm -rf "$work"
mkdir -p "$work/run"
ln -s "$dir/publish_fixture" "$work/publish_fixture"
cd "$work/run"
ZUB_FTP_SERVER=$here/tests/updater/run/update_server.py \
  ZUB_PUBLISH_TOOL=$here/tools/publish/zubpublish.py \
  ZUB_PUBLISH_KEYS=$dir/publish_fixture/keys \
  ZUB_SOAK_RUNS=$runs ZUB_SOAK_SEED=$seed \
  "$here/tests/ftp/run_with_server.sh" "$here/scripts/wine-run.sh" \
  "$dir/tests/updater/run/update_soak.exe" |
  tee "$dir/soak.log" | grep -E '^soak:|Failure|FAILED|PASSED|run [0-9]+:'
grep -q '\[  PASSED  \]' "$dir/soak.log"
