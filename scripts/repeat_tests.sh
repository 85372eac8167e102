#!/usr/bin/env bash
# Runs the chosen tests N times, each run in full and at the given
# parallelism, on X servers like scripts/test.sh's, then prints every test
# that failed with the number of runs it failed in, and a summary line; exits
# non-zero when any test failed. A change is checked for flakes with it
# before it lands. It builds nothing: it runs the tests of scripts/test.sh's
# build folder as they are.
# Usage: scripts/repeat_tests.sh N [ctest arguments...]
#   scripts/repeat_tests.sh 5 -j 8 -R Journey
# Environment:
#   ORV_TEST_BUILD  build folder (default: build/test, or build/release-tests
#                   with ORV_TEST_OPTIMISED=1, as scripts/test.sh)
# Each failed run's logs stay in <build folder>/repeat/run-K/: ctest's output
# (ctest.log), its LastTest.log and LastTestsFailed.log, and the cases'
# results (test-results/).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

runs="${1:-}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "usage: scripts/repeat_tests.sh N [ctest arguments...] (N a whole number from 1)"
shift
BUILD="$(test_build_folder)"
[ -f "$BUILD/CTestTestfile.cmake" ] || fail "no tests in $BUILD: build them first (scripts/test.sh -R '^\$')"
OUT="$BUILD/repeat"
rm -rf "$OUT"
mkdir -p "$OUT"

ensure_test_locale
use_symbolizer
trap 'stop_xvfb; stop_xvfb_with_wm' EXIT
start_xvfb 91 120
start_xvfb_with_wm 121 150

declare -A failed_in=()
failed_runs=0
for run in $(seq 1 "$runs"); do
  dir="$OUT/run-$run"
  mkdir -p "$dir"
  rm -rf "$BUILD/test-results"
  status=0
  start=$(date +%s)
  ctest --test-dir "$BUILD" --output-on-failure --output-junit "$dir/ctest-results.xml" "$@" \
    >"$dir/ctest.log" 2>&1 || status=$?
  [ -d "$BUILD/test-results" ] && mv "$BUILD/test-results" "$dir/test-results"
  mkdir -p "$dir/test-results"
  names=$(/usr/bin/python3 "$ROOT/scripts/test_summary.py" failures \
            "$dir/ctest-results.xml" "$dir/test-results" 2>&1) || {
    cat "$dir/ctest.log" >&2
    fail "run $run: $names"
  }
  grep -q 'tests="0"' "$dir/ctest-results.xml" && fail "no test matches: ctest $*"
  seconds=$(( $(date +%s) - start ))
  if [ $status -eq 0 ] && [ -z "$names" ]; then
    log "run $run of $runs: all passed ($seconds s)"
    rm -rf "$dir"
    continue
  fi
  failed_runs=$((failed_runs + 1))
  for name in LastTest.log LastTestsFailed.log; do
    cp "$BUILD/Testing/Temporary/$name" "$dir/" 2>/dev/null || true
  done
  # ctest failed without a failed test (a time-out of ctest itself, a test
  # it could not start): its own output says why.
  [ -n "$names" ] || names="(ctest itself, see $dir/ctest.log)"
  count=0
  while IFS= read -r name; do
    failed_in["$name"]=$(( ${failed_in["$name"]:-0} + 1 ))
    count=$((count + 1))
  done <<<"$names"
  log "run $run of $runs: $count failed ($seconds s; logs in $dir)"
done

if [ ${#failed_in[@]} -eq 0 ]; then
  log "repeated $runs times: no test failed"
  exit 0
fi
log "failures out of $runs runs:"
for name in "${!failed_in[@]}"; do
  printf '%s/%s  %s\n' "${failed_in[$name]}" "$runs" "$name"
done | sort -t/ -k1,1nr -k2
echo "ERROR: repeated $runs times: ${#failed_in[@]} tests failed, in $failed_runs of $runs runs" >&2
exit 1
