#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, ASan and UBSan) and
# runs each for a fixed time:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]
# (default 10 seconds, every target). The corpora start from the tests'
# fixtures and grow in build/fuzz/corpus between runs on one machine. An input
# that crashes a target or breaks one of its checks is kept in
# build/fuzz/artifacts and the script fails; a regression case for it belongs
# next to the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
out=$here/build/fuzz
src=$out/src
mkdir -p "$out" "$out/artifacts"

command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/setup.sh" >&2; exit 1; }

# The sources with their Big5 literals as octal escapes.
cd "$here"
files=$(ls base/*.h base/*.cpp editor/*.h editor/*.cpp ftp/*.h ftp/*.cpp gridlib/*.h \
  gridlib/*.cpp updater/*.h updater/*.cpp fuzz/*.h fuzz/*.cpp)
# shellcheck disable=SC2086
changed=$(python3 fuzz/big5_escape.py "$here" "$src" $files)

# The escapes must give the bytes g++ makes from the literals: each source of
# the fuzz build whose escaped copy differs (itself or through a header)
# compiles to the same object either way.
check=$out/escape-check
mkdir -p "$check/a" "$check/b"
gxx=(g++ -std=c++20 -O1 -g0 -finput-charset=UTF-8 -fexec-charset=CP950
  -DZUB_DEFAULT_UPDATE_SERVER='"127.0.0.1"' -c)
status=0
pids=()
for f in $(cat fuzz/core_sources.txt); do
  name=$(echo "$f" | tr / _)
  (
    "${gxx[@]}" -I"$here" "$here/$f" -o "$check/a/$name.o" &&
      "${gxx[@]}" -I"$src" "$src/$f" -o "$check/b/$name.o" &&
      cmp -s "$check/a/$name.o" "$check/b/$name.o"
  ) || { echo "escaped $f compiles differently from the original" >&2; exit 1; } &
  pids+=($!)
  # A few at a time: the machine is shared.
  if [ ${#pids[@]} -ge 4 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
echo "[fuzz] escaped sources: $(echo $changed | wc -w) changed, objects checked against g++"
[ $status = 0 ] || exit 1

[ -f "$out/build/build.ninja" ] ||
  CXX=clang++ cmake -S fuzz -B "$out/build" -G Ninja -DZUB_FUZZ_SOURCE="$src" >/dev/null
cmake --build "$out/build" -j 4

python3 fuzz/seed_corpora.py "$here" "$out/corpus"

targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
failed=()
for t in "${targets[@]}"; do
  log=$out/$t.log
  printf '[fuzz] %-15s %ss ... ' "$t" "$seconds"
  if (cd "$out/artifacts" && "$out/build/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/artifacts/${t}-" \
    "$out/corpus/$t") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "ok, $runs runs, $cov"
  else
    echo "FAILED (see $log)"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "[fuzz] failed: ${failed[*]}; inputs in $out/artifacts" >&2
  exit 1
fi
