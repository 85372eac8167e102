#!/bin/sh
# A run with --screenshot never waits for a person: a damaged drawing or a
# file of a kind the program does not read gives its message on standard
# error, the picture is still written, and the run
# ends quickly with status 1. A good drawing ends with status 0.
#   unattended_run_test.sh ORVANE GOOD.MPX
set -u
orvane=$1
good=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Cut inside the header and cut inside the records.
head -c 3000 "$good" > "$work/cut.mpx"
size=$(wc -c < "$good")
head -c $((size - 100)) "$good" > "$work/cut-records.mpx"

for name in cut.mpx cut-records.mpx; do
  rm -f "$work/out.png"
  timeout 60 "$orvane" --screenshot "$work/out.png" "$work/$name" 2> "$work/err.txt" < /dev/null
  status=$?
  [ "$status" -ne 124 ] || fail "$name: the run waited"
  [ "$status" -eq 1 ] || { cat "$work/err.txt" >&2; fail "$name: status $status, not 1"; }
  grep -q "^orvane: $name: " "$work/err.txt" || { cat "$work/err.txt" >&2; fail "$name: no message"; }
  [ -s "$work/out.png" ] || fail "$name: no picture written"
done

# A file of a kind the program does not read is refused by name and
# reason, never ended without a word.
printf 'JwwData.' > "$work/plan.jww"
rm -f "$work/out.png"
timeout 60 "$orvane" --screenshot "$work/out.png" "$work/plan.jww" 2> "$work/err.txt" < /dev/null
status=$?
[ "$status" -ne 124 ] || fail "plan.jww: the run waited"
[ "$status" -eq 1 ] || { cat "$work/err.txt" >&2; fail "plan.jww: status $status, not 1"; }
grep -q "^orvane: plan.jww: .* JWW $work/plan.jww" "$work/err.txt" || { cat "$work/err.txt" >&2; fail "plan.jww: no reason"; }

cp "$good" "$work/good.mpx"
timeout 60 "$orvane" --screenshot "$work/out.png" "$work/good.mpx" 2> "$work/err.txt" < /dev/null
status=$?
[ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "good drawing: status $status"; }
echo "ok"
