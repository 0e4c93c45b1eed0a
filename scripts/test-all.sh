#!/usr/bin/env bash
# Runs every test: set-up, then build and ctest for each preset in turn.
# Usage: scripts/test-all.sh [preset ...]   (default: native win64 win32)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/setup.sh

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native win64 win32)
jobs=$(nproc)

source scripts/wine-env.sh
start_wine_env
trap stop_wine_env EXIT

status=0
flaky=()
for p in "${presets[@]}"; do
  echo "=== $p: configure and build"
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p" -j "$jobs"
  echo "=== $p: test"
  # Wine under qemu fails a process now and then for reasons of its own (a
  # lost socket event, a crash after a thread starts); a test program that
  # fails gets one more run, and its first failure stays in the log. Which
  # programs needed it is said at the end, so a flaky one is seen.
  if ! ctest --preset "$p" -j "$jobs"; then
    failed_log=build/$p/Testing/Temporary/LastTestsFailed.log
    failed=$(cut -d: -f2 "$failed_log" 2>/dev/null | tr '\n' ' ')
    echo "=== $p: second run of: $failed"
    if ctest --preset "$p" -j "$jobs" --rerun-failed; then
      for t in $failed; do flaky+=("$p/$t"); done
    else
      status=1
    fi
  fi
done
if [ ${#flaky[@]} -gt 0 ]; then
  echo "=== passed only on their second run: ${flaky[*]}"
else
  echo "=== no test program needed a second run"
fi
exit $status
