#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build/fuzz and runs them on their corpora.
#
# Usage: scripts/fuzz.sh [target|all] [seconds]
#   target   one name of fuzz/corpus/ (mpx, settings, ...); all by default
#   seconds  how long each target runs; 60 by default
#
# All targets run in parallel, at most FUZZ_PARALLEL at once (the number of
# cores by default); FUZZ_BUILD_JOBS limits the build's parallelism. Inputs
# that crash, hang (5 s) or run out of memory (2 GB) are written to
# fuzz/findings/<target>/ and the script exits non-zero. New coverage goes to
# build/fuzz/corpus/<target>/; the committed corpus fuzz/corpus/<target>/
# only takes inputs a developer copies there (see fuzz/README.md).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WANTED="${1:-all}"
SECONDS_EACH="${2:-60}"
[[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || fail "seconds must be a whole number: $SECONDS_EACH"

install_packages
command -v clang++-14 >/dev/null || fail "clang++-14 is missing (Debian package clang-14)"

BUILD="$ROOT/build/fuzz"
mkdir -p "$BUILD"
log "configuring $BUILD"
# One source a unit: which sources share a unit of a unity build is checked
# with g++ (scripts/test.sh), not with clang.
configure_build "$BUILD" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DORV_FUZZ=ON -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF \
  -DORV_UNITY_BUILD=OFF

targets=()
for dir in "$ROOT"/fuzz/corpus/*/; do
  name=$(basename "$dir")
  [ "$WANTED" = all ] || [ "$WANTED" = "$name" ] && targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || fail "no fuzz target named $WANTED (see fuzz/corpus/)"

log "building ${targets[*]}"
build "$BUILD" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" "${targets[@]/#/fuzz_}"

run_target() {
  local name="$1"
  local findings="$ROOT/fuzz/findings/$name"
  local scratch="$BUILD/corpus/$name"
  mkdir -p "$findings" "$scratch"
  # New inputs go to the scratch corpus (first); the committed one is read.
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$scratch" "$ROOT/fuzz/corpus/$name" \
    >"$BUILD/$name.log" 2>&1
  local status=$?
  echo "$status" >"$BUILD/$name.status"
  grep -E '^#[0-9]+.*(INITED|DONE|pulse|NEW|REDUCE)' "$BUILD/$name.log" | tail -n 3 | sed "s/^/[$name] /"
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$BUILD/$name.log" | sed "s/^/[$name] /"
  if [ $status -ne 0 ]; then
    echo "[$name] FAILED (exit $status), log: $BUILD/$name.log"
    grep -E 'ERROR: |SUMMARY: |runtime error' "$BUILD/$name.log" | head -n 5 | sed "s/^/[$name] /"
  fi
  return 0
}

parallel="${FUZZ_PARALLEL:-$(nproc)}"
log "running ${#targets[@]} target(s) for $SECONDS_EACH s each, $parallel at once"
running=0
for name in "${targets[@]}"; do
  if [ $running -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
wait

status=0
for name in "${targets[@]}"; do
  if [ "$(cat "$BUILD/$name.status" 2>/dev/null)" != 0 ]; then
    echo "ERROR: fuzz_$name failed, see $BUILD/$name.log" >&2
    status=1
  fi
  found=$(find "$ROOT/fuzz/findings/$name" -type f 2>/dev/null | wc -l)
  if [ "$found" -gt 0 ]; then
    echo "ERROR: $found finding(s) in fuzz/findings/$name/" >&2
    status=1
  fi
done
[ $status -eq 0 ] && log "no findings"
exit $status
