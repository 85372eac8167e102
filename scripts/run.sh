#!/usr/bin/env bash
# Builds the three programs optimised and starts one of them; the build is
# the one `cmake --install build/release` installs.
# Usage: scripts/run.sh [orvane|kuvasel|qrx] [file...] [program options...]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

program="${1:-orvane}"
case "$program" in
  orvane|kuvasel|qrx) [ $# -gt 0 ] && shift ;;
  *) program=orvane ;;  # the first argument is a file for orvane
esac

# What the programs are built and run with; the test peers are not needed.
install_packages packages-run.txt packages-build.txt
BUILD="$ROOT/build/release"
mkdir -p "$BUILD"
log "configuring $BUILD"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF
log "building orvane, kuvasel and qrx"
build "$BUILD" orvane kuvasel qrx
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  fail "no display: set DISPLAY, or run with QT_QPA_PLATFORM=offscreen and --screenshot FILE.png"
fi
log "starting $program $*"
exec "$BUILD/bin/$program" "$@"
