#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all.
# Usage: scripts/bench.sh [benchmark arguments...]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
BUILD="$ROOT/build/bench"
mkdir -p "$BUILD"
log "configuring $BUILD"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=ON
build "$BUILD"
shopt -s nullglob
for bench in "$BUILD"/bench/*; do
  [ -x "$bench" ] || continue
  log "running $(basename "$bench")"
  "$bench" "$@"
done
