#!/usr/bin/env bash
# Builds every target that a test runs with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, and ends with the CPU time the
# build and the tests took. Usage: scripts/test.sh [ctest arguments...]
# Environment:
#   ORV_TEST_OPTIMISED  1: build optimised instead (-O2, no sanitizer, as the
#                   programs ship), into build/release-tests. The sanitizer
#                   build is slow enough to hide a test or a program that
#                   relies on how fast the machine is; this one shows them.
#   ORV_TEST_BUILD  build folder (default: build/test, or build/release-tests)
#   ORV_TEST_JOBS   ninja's parallel jobs (default: ninja's own choice)
#   ORV_TEST_TARGETS  the targets to build, separated by spaces (default:
#                   all); a run of chosen tests on a small disk builds only
#                   the test programs it runs
#   ORV_TEST_CXX    the compiler (default: clang++-14, which builds the
#                   suite in a third less CPU time than g++ and whose
#                   sanitizers also check float-to-int casts and the bounds
#                   of arrays inside records; g++ still works)
#   ORV_TEST_LINKER the linker, for -fuse-ld= (default: lld)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# cpu_mark: sets CPU_MARK to the user and system CPU seconds of this
# script's finished children (the compilers under ninja, the tests under
# ctest), "U S". The shell's own `times` is read in this shell, not in a
# subshell: a subshell has no children of its own.
CPU_TIMES="$(mktemp)"
cpu_mark() {
  times >"$CPU_TIMES"
  CPU_MARK=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s[i] = t[1] * 60 + t[2] }
                            printf "%.1f %.1f\n", s[1], s[2] }' "$CPU_TIMES")
}
# cpu_since "U S": sets CPU_USED to the CPU seconds used since that mark.
cpu_since() {
  local from="$1"
  cpu_mark
  CPU_USED=$(awk -v a="$from" -v b="$CPU_MARK" 'BEGIN { split(a, x, " "); split(b, y, " ")
    printf "%.0f CPU-s (user %.0f, system %.0f)", y[1] - x[1] + y[2] - x[2], y[1] - x[1], y[2] - x[2] }')
}

install_packages
ensure_test_locale
BUILD="$(test_build_folder)"
mkdir -p "$BUILD"
CXX_WANTED=$(command -v "${ORV_TEST_CXX:-clang++-14}") || fail "no compiler ${ORV_TEST_CXX:-clang++-14}"
cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$cached" ] && [ "$(readlink -f "$cached")" != "$(readlink -f "$CXX_WANTED")" ]; then
  # CMake keeps a folder's compiler: a folder set up for another starts anew.
  log "$BUILD was configured for $cached: configuring it anew"
  rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
log "configuring $BUILD"
# -O0: the sanitizers need no optimisation, and it compiles a third faster.
# lld links the sanitizer build in a third of ld's CPU time, and -g0 saves a
# twentieth of the compiles: reports still name each frame's function. The
# benchmarks are not built here: no test runs them, and scripts/bench.sh
# builds them optimised.
if [ "${ORV_TEST_OPTIMISED:-0}" = 1 ]; then
  # -O2 and NDEBUG as in a release, -g0 as above; tests on, benchmarks off.
  configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DORV_SANITIZE=OFF -DORV_TSAN=OFF \
    -DCMAKE_CXX_COMPILER="$CXX_WANTED" -DORV_LINKER="${ORV_TEST_LINKER:-lld}" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g0 -DNDEBUG" -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCH=OFF
else
  configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_TSAN=OFF \
    -DCMAKE_CXX_COMPILER="$CXX_WANTED" -DORV_LINKER="${ORV_TEST_LINKER:-lld}" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCH=OFF
fi
jobs=()
[ -n "${ORV_TEST_JOBS:-}" ] && jobs=(-j "$ORV_TEST_JOBS")
log "building"
cpu_mark
build_start=$CPU_MARK
targets=()
[ -n "${ORV_TEST_TARGETS:-}" ] && read -r -a targets <<<"$ORV_TEST_TARGETS"
build "$BUILD" "${jobs[@]}" "${targets[@]}"
cpu_since "$build_start"
build_cpu=$CPU_USED
log "build CPU time: $build_cpu"

# One X server for the run, for the tests that need OpenGL or a real window
# system (xcb platform), and one with a window manager for the tests of what
# only a window manager shows (orv_under_window_manager).
trap 'stop_xvfb; stop_xvfb_with_wm; rm -f "$CPU_TIMES"' EXIT
start_xvfb 91 120
start_xvfb_with_wm 121 150

log "running tests"
use_symbolizer
cpu_mark
tests_start=$CPU_MARK
start=$(date +%s)
status=0
# Each test's cases are read back from test-results/ (scripts/test_summary.py):
# results of an earlier run must not count in this one.
rm -rf "$BUILD/test-results" "$BUILD/ctest-results.xml"
# The journeys record each command id they reach (journeys/journey_harness.cpp);
# scripts/journey_coverage.py lists them after the run.
export ORV_JOURNEY_COMMAND_LOG="$BUILD/journey-commands.log"
rm -f "$ORV_JOURNEY_COMMAND_LOG"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" \
  --output-junit "$BUILD/ctest-results.xml" "$@" || status=$?
log "test wall time: $(( $(date +%s) - start )) s"

log "checking that each program starts (--screenshot)"
for program in orvane kuvasel qrx; do
  # A run that built chosen targets checks the programs it built.
  [ ${#targets[@]} -gt 0 ] && [ ! -x "$BUILD/bin/$program" ] && continue
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$BUILD/bin/$program" --screenshot "$BUILD/$program.png" \
    || { echo "ERROR: $program --screenshot failed" >&2; status=1; }
  [ -s "$BUILD/$program.png" ] || { echo "ERROR: $program wrote no picture" >&2; status=1; }
done
log "journey coverage (every command id with the journeys that reach it: $BUILD/journey-coverage.txt)"
# A whole run must reach every command; a run of chosen tests only lists.
coverage_args=()
[ $# -eq 0 ] && coverage_args=(--require-all)
/usr/bin/python3 "$ROOT/scripts/journey_coverage.py" --record "$ORV_JOURNEY_COMMAND_LOG" \
  "${coverage_args[@]}" >"$BUILD/journey-coverage.txt" || status=1
grep "^journey coverage" "$BUILD/journey-coverage.txt"
cpu_since "$tests_start"
log "CPU time: build $build_cpu; tests $CPU_USED"
[ $status -eq 0 ] && log "all tests passed" || echo "ERROR: tests failed" >&2
# The log ends with what did not run and why, and the counts.
/usr/bin/python3 "$ROOT/scripts/test_summary.py" summary "$BUILD/ctest-results.xml" \
  "$BUILD/test-results" || status=1
exit $status
