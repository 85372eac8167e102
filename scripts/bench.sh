#!/usr/bin/env bash
# Builds the benchmarks optimised, runs them, and ends with a table of every
# ratio counter they print against its aim (bench/aims.txt).
# Usage: scripts/bench.sh [benchmark arguments...]
# Environment:
#   ORV_BENCHES      names of the benchmarks to build and run (default: all)
#   ORV_BENCH_BUILD  build folder (default: build/bench)
#   ORV_BENCH_JOBS   ninja's parallel jobs (default: ninja's own choice)
# Each benchmark's results are written as JSON to <build folder>/results/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
BUILD="${ORV_BENCH_BUILD:-$ROOT/build/bench}"
RESULTS="$BUILD/results"
mkdir -p "$BUILD"
log "configuring $BUILD"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=ON
read -r -a only <<<"${ORV_BENCHES:-}"
jobs=()
[ -n "${ORV_BENCH_JOBS:-}" ] && jobs=(-j "$ORV_BENCH_JOBS")
build "$BUILD" "${jobs[@]}" "${only[@]}"

# One X server for the run, for the benchmarks that need OpenGL (xcb).
trap stop_xvfb EXIT
start_xvfb 121 150

# Fresh memory comes in large pages only while the kernel has free blocks of
# that size; on a host whose free memory is broken up, every large array a
# benchmark makes waits for the kernel to compact memory first, at speeds
# that vary several times over. Compacting once before the run (where the
# run may) makes both sides of every ratio start from the same state.
compact_memory() {
  [ -w /proc/sys/vm/compact_memory ] && echo 1 >/proc/sys/vm/compact_memory 2>/dev/null || true
}

rm -rf "$RESULTS"
mkdir -p "$RESULTS"
benches=()
if [ ${#only[@]} -gt 0 ]; then
  for name in "${only[@]}"; do benches+=("$BUILD/bench/$name"); done
else
  shopt -s nullglob
  benches=("$BUILD"/bench/*)
fi
failed=()
for bench in "${benches[@]}"; do
  # The folder also holds CMake's own files and folders, and plug-ins that
  # benchmarks load: run programs only.
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  [[ "$bench" == *.so ]] && continue
  name="$(basename "$bench")"
  compact_memory
  log "running $name"
  "$bench" "$@" --benchmark_out="$RESULTS/$name.json" --benchmark_out_format=json \
    || failed+=("$name")
done

shopt -s nullglob
results=("$RESULTS"/*.json)
log "ratio counters (aims in bench/aims.txt)"
/usr/bin/python3 "$ROOT/scripts/bench_summary.py" "$ROOT/bench/aims.txt" "${results[@]}"
[ ${#failed[@]} -eq 0 ] || fail "benchmarks that failed: ${failed[*]}"
