#!/bin/sh
# The programs' command lines as a shell or a desktop entry gives them:
# several files, Qt's own options among them (never taken for files), and
# refusals on standard error that name what they refuse.
#   command_line_test.sh ORVANE QRX KUVASEL SAMPLE.MPX SAMPLE.MPZ
set -u
orvane=$1
qrx=$2
kuvasel=$3
mpx=$4
mpz=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cp "$mpx" "$work/first.mpx"
cp "$mpz" "$work/second.mpz"
printf 'not a picture' >"$work/broken.png"

# run NAME PROGRAM ARGS...: the status in $status, standard error in
# $work/NAME.err; each run has two minutes.
run() {
  run_name=$1
  shift
  timeout 120 "$@" >"$work/$run_name.out" 2>"$work/$run_name.err"
  status=$?
  [ $status -ne 124 ] || fail "$run_name did not end: $*"
}
has() { grep -q -- "$2" "$work/$1.err" || fail "$1: no '$2' on standard error: $(cat "$work/$1.err")"; }
lacks() { ! grep -q -- "$2" "$work/$1.err" || fail "$1: '$2' on standard error: $(cat "$work/$1.err")"; }

# Two drawings and Qt's platform option: both open, nothing is refused.
run two "$orvane" -platform offscreen --screenshot "$work/two.png" "$work/first.mpx" "$work/second.mpz"
[ $status -eq 0 ] || fail "orvane on two drawings ended with $status: $(cat "$work/two.err")"
lacks two offscreen
[ -s "$work/two.png" ] || fail "orvane wrote no picture"

# A file that cannot be read among them is refused by its name; the run
# goes on with the others and ends with status 1.
run missing "$orvane" -platform offscreen -style fusion --screenshot "$work/missing.png" \
  "$work/first.mpx" "$work/absent.mpz" "$work/second.mpz"
[ $status -eq 1 ] || fail "orvane with a missing drawing ended with $status"
has missing "^orvane: absent.mpz: "
lacks missing "first.mpx"
lacks missing "second.mpz"
lacks missing "fusion"
[ -s "$work/missing.png" ] || fail "orvane wrote no picture with a missing drawing"

# Two files that cannot be read, one after the other: each is told once,
# on a line of its own, whatever the first one's message did to the run.
printf 'not a drawing' >"$work/bad1.mpz"
printf 'not a drawing either' >"$work/bad2.mpx"
run twobad "$orvane" -platform offscreen --screenshot "$work/twobad.png" \
  "$work/bad1.mpz" "$work/bad2.mpx" "$work/first.mpx"
[ $status -eq 1 ] || fail "orvane with two unreadable drawings ended with $status"
for name in bad1.mpz bad2.mpx; do
  told=$(grep -c -- "^orvane: $name: " "$work/twobad.err")
  [ "$told" -eq 1 ] || fail "twobad: $name told $told times: $(cat "$work/twobad.err")"
done
lacks twobad "first.mpx"

# An unknown option is refused by the three programs alike.
for program in "$orvane" "$qrx" "$kuvasel"; do
  name=$(basename "$program")
  run "unknown-$name" "$program" -platform offscreen --frobnicate "$work/first.mpx"
  [ $status -eq 2 ] || fail "$name --frobnicate ended with $status"
  has "unknown-$name" "^$name: unknown option --frobnicate (see --help)"
done

# qrx names the picture it cannot read.
run qrx "$qrx" -platform offscreen --screenshot "$work/qrx.png" "$work/broken.png"
[ $status -eq 1 ] || fail "qrx with a broken picture ended with $status: $(cat "$work/qrx.err")"
has qrx "^qrx: broken.png: "

# kuvasel opens no files and says which it was given, with a display and
# without one (where Qt's platform error stopped it before it could say
# so).
run kuvasel "$kuvasel" -platform offscreen "$work/first.mpx"
[ $status -eq 2 ] || fail "kuvasel given a file ended with $status"
has kuvasel "^kuvasel: .*first.mpx: opens no files"
run kuvasel-nodisplay env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kuvasel" "$work/first.mpx"
[ $status -eq 2 ] || fail "kuvasel given a file without a display ended with $status: $(cat "$work/kuvasel-nodisplay.err")"
has kuvasel-nodisplay "^kuvasel: .*first.mpx: opens no files"
lacks kuvasel-nodisplay "qt.qpa"
# Without a display and without a platform named, each program says so
# and ends, where Qt ended it with an abort.
for program in "$orvane" "$qrx" "$kuvasel"; do
  name=$(basename "$program")
  run "nodisplay-$name" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
  [ $status -eq 1 ] || fail "$name without a display ended with $status: $(cat "$work/nodisplay-$name.err")"
  has "nodisplay-$name" "^$name: no display to show the window on"
done
# kuvasel's usage offers no files, where the other two offer them.
for program in "$orvane" "$qrx" "$kuvasel"; do
  name=$(basename "$program")
  usage=$("$program" --help | head -n 1)
  case $name in
    kuvasel) [ "$usage" = "Usage: kuvasel [options]" ] || fail "kuvasel's usage: $usage" ;;
    *) [ "$usage" = "Usage: $name [options] [file...]" ] || fail "$name's usage: $usage" ;;
  esac
done
echo "command lines checked"
