#!/usr/bin/env bash
# Builds the tests of the code that runs worker threads with ThreadSanitizer
# (clang, -DORV_TSAN=ON) into build/tsan and runs them; a data race or a
# lock taken in two orders fails the test that met it, with both threads'
# stacks in its output. Not part of scripts/test.sh: the build is of its
# own (no object of the sanitizer build serves it), and only these tests
# need it.
# Usage: scripts/tsan.sh [ctest arguments...]
#   scripts/tsan.sh -R view_qt_tests
# Environment:
#   ORV_TSAN_BUILD  build folder (default: build/tsan)
#   ORV_TEST_JOBS   ninja's parallel jobs (default: ninja's own choice)
#   ORV_TEST_CXX    the compiler (default: clang++-14)
#   ORV_TEST_LINKER the linker, for -fuse-ld= (default: lld)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The test programs that start threads, or drive code that does: the
# banded paint and its filled-figure look (view_qt_tests), the copy of a
# large drawing's records on open (fileio_tests), the image jobs, filters,
# histogram, plug-in list and album thumbnails of the image editor, the
# ray tracer's row bands, its call queue to the user-interface thread and
# its window's render thread, the SFC reader's pieces and the SXF import's
# reader thread, the hidden-line and sun-shadow workers, the worker thread
# and background release of platform/, the calls workers hand to the
# user-interface thread (platform_qt_tests), and the threads some geometry
# tests start over shared tables.
THREAD_TESTS=(
  platform_tests platform_qt_tests geometry_tests geometry_vector_font_tests
  view_qt_tests fileio_tests fileio_browser_tests
  imageeditor_tests imageeditor_processing_tests imageeditor_processing_qt_tests
  imageeditor_browser_tests imageeditor_plugins_tests
  render_engine_tests raytrace_tests raytrace_window_tests
  exchange_sxf_format_tests exchange_sxf_tests
  display3d_command_tests analysis_sunshadow_command_tests
)

install_packages
ensure_test_locale
BUILD="${ORV_TSAN_BUILD:-$ROOT/build/tsan}"
mkdir -p "$BUILD"
CXX_WANTED=$(command -v "${ORV_TEST_CXX:-clang++-14}") || fail "no compiler ${ORV_TEST_CXX:-clang++-14}"
log "configuring $BUILD"
# -O1 as ThreadSanitizer's own advice (-O0 runs the tests several times
# slower); line tables only, for the file and line of each frame of a
# report at little cost.
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_TSAN=ON -DORV_SANITIZE=OFF \
  -DCMAKE_CXX_COMPILER="$CXX_WANTED" -DORV_LINKER="${ORV_TEST_LINKER:-lld}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCH=OFF
jobs=()
[ -n "${ORV_TEST_JOBS:-}" ] && jobs=(-j "$ORV_TEST_JOBS")
log "building ${THREAD_TESTS[*]}"
build "$BUILD" "${jobs[@]}" "${THREAD_TESTS[@]}"

trap 'stop_xvfb; stop_xvfb_with_wm' EXIT
start_xvfb 91 120
start_xvfb_with_wm 121 150
use_symbolizer
export TSAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-}"
# Every report is printed (not only the first); a test that met one exits
# with 66 at its end. The suppressions are the known false reports of
# libraries built without ThreadSanitizer (scripts/tsan.supp says which).
export TSAN_OPTIONS="second_deadlock_stack=1 history_size=4 suppressions=$ROOT/scripts/tsan.supp ${TSAN_OPTIONS:-}"

# Clang 14's ThreadSanitizer stops on a failed check of its own when a
# process with running threads starts a program (fork): the case that reads
# its printed page back through pdftoppm while the render thread runs, and
# the message box cases of platform_qt_tests on the X servers, which start
# the program under test. None of them runs a worker of this project's.
export GTEST_FILTER="-RayTraceWindowTest.PrintedPictureFollowsTheMarginsAndThePlacement"
forking='^platform_qt_tests_(on_display|under_wm)$'

names=$(IFS='|'; echo "${THREAD_TESTS[*]}")
rm -rf "$BUILD/test-results" "$BUILD/ctest-results.xml"
status=0
start=$(date +%s)
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -R "^($names)(_on_display|_under_wm)?\$" -E "$forking" \
  --output-junit "$BUILD/ctest-results.xml" "$@" || status=$?
log "test wall time: $(( $(date +%s) - start )) s"
races=$(grep -c '^WARNING: ThreadSanitizer' "$BUILD/Testing/Temporary/LastTest.log" 2>/dev/null || true)
log "ThreadSanitizer reports: ${races:-0}"
[ $status -eq 0 ] && log "all tests passed" || echo "ERROR: tests failed" >&2
/usr/bin/python3 "$ROOT/scripts/test_summary.py" summary "$BUILD/ctest-results.xml" \
  "$BUILD/test-results" || status=1
exit $status
