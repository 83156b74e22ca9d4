#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for a fixed number of inputs
# with a fixed seed, in parallel: the same inputs on every machine, so a finding repeats.
# Seeds: the demo trees' own files (each target writes them) and tests/fixtures/fuzz/<name>/.
# A finding's input is left in build-fuzz/fuzz/findings/.  Fails when any target found one.
#   scripts/fuzz.sh [RUNS] [JOBS] [TARGET...]     e.g. scripts/fuzz.sh 200000 4 mission tuning
# JOBS defaults to KR_FUZZ_JOBS, else the machine's cores (at most 8, the budget's measure).
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-2000}"
cores=$(nproc)
jobs="${2:-${KR_FUZZ_JOBS:-$((cores < 8 ? cores : 8))}}"
shift 2 2>/dev/null || shift $#

mkdir -p build-fuzz
log=build-fuzz/build.log
cmake -S . -B build-fuzz -DKR_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build build-fuzz -j "$jobs" >>"$log" 2>&1 || { tail -50 "$log"; exit 1; }

out="$PWD/build-fuzz/fuzz"  # absolute: each target works in its own copy of a tree
rm -rf "$out"
mkdir -p "$out/corpus" "$out/findings" "$out/logs"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in build-fuzz/tests/fuzz/fuzz_*; do targets+=("${f##*/fuzz_}"); done
fi

export ALSOFT_DRIVERS=null
export KR_NO_EDITOR=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

run_one() {
  local name=$1 bin="build-fuzz/tests/fuzz/fuzz_$1" corpus="$out/corpus/$1"
  KR_FUZZ_SEEDS="$corpus" "$bin"
  local dirs=("$corpus")
  [ -d "tests/fixtures/fuzz/$name" ] && dirs+=("$PWD/tests/fixtures/fuzz/$name")
  # The slow targets get a share of the inputs: mission play plays frames, the level builder
  # lays out and populates a whole level before it plays, the text import rewrites the
  # campaign's files, the definitions are completed after each reading (and played, for defplay).
  local n=$runs
  case "$name" in
    levelbuild) n=$((runs / 20)) ;;
    missionplay) n=$((runs / 20)) ;;
    defplay) n=$((runs / 10)) ;;
    clipboards) n=$((runs / 4)) ;;
    def_* | profiles) n=$((runs / 2)) ;;
  esac
  if "$bin" -runs="$n" -seed=1 -dict="$PWD/tests/fuzz/numbers.dict" -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
      -artifact_prefix="$out/findings/$name-" "${dirs[@]}" >"$out/logs/$name.log" 2>&1; then
    echo "fuzz: $name: $n inputs, nothing found"
  else
    echo "fuzz: $name: FINDING (log $out/logs/$name.log)"
    tail -40 "$out/logs/$name.log"
    return 1
  fi
}
export -f run_one
export out runs

start=$(date +%s)
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1
echo "fuzz: ${#targets[@]} targets in $(($(date +%s) - start)) s"
exit $status
