#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Usage: scripts/test.sh [ctest arguments...]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
ensure_test_locale
BUILD="$ROOT/build/test"
mkdir -p "$BUILD"
log "configuring $BUILD"
# -O0: the sanitizers need no optimisation, and it compiles a third faster.
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCH=ON
log "building"
build "$BUILD"

# One X server for the run, for the tests that need OpenGL (xcb platform).
XVFB_PID=""
if command -v Xvfb >/dev/null; then
  for display in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export ORV_GL_DISPLAY=":$display"
    break
  done
fi
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT

log "running tests"
start=$(date +%s)
status=0
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@" || status=$?
log "test wall time: $(( $(date +%s) - start )) s"

log "checking that each program starts (--screenshot)"
for program in orvane kuvasel qrx; do
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$BUILD/bin/$program" --screenshot "$BUILD/$program.png" \
    || { echo "ERROR: $program --screenshot failed" >&2; status=1; }
  [ -s "$BUILD/$program.png" ] || { echo "ERROR: $program wrote no picture" >&2; status=1; }
done
[ $status -eq 0 ] && log "all tests passed" || echo "ERROR: tests failed" >&2
exit $status
