#!/bin/bash
# Another program drives orvane over a private session bus: it reads and
# fails to write Version, adds a drawing, opens a copy of a drawing, adds a
# line and a text to it, saves it and quits; the saved file holds both.
#   automation_test.sh ORVANE PLAN.MPZ
set -u
orvane=$1
plan=$2
if ! command -v dbus-run-session > /dev/null || ! command -v gdbus > /dev/null; then
  echo "SKIP: dbus-run-session or gdbus missing" >&2
  exit 0
fi
# The checks run on a bus of their own.
if [ -z "${ORV_PRIVATE_BUS:-}" ]; then
  ORV_PRIVATE_BUS=1 exec timeout 150 dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
trap '[ -n "$pid" ] && kill $pid 2> /dev/null; rm -rf "$work"' EXIT
pid=
cp "$plan" "$work/copy.mpz"
fail() {
  echo "FAIL: $*" >&2
  cat "$work/log.txt" >&2
  exit 1
}
call() { gdbus call --session --timeout 30 --dest ORVANE.Application "$@"; }
app() { call --object-path /ORVANE/Application --method "$@"; }
object_path() { sed -n "s/^(objectpath '\(.*\)',)$/\1/p"; }

source "$(dirname "$0")/automation_start.sh"
start_for_automation

version=$(app org.freedesktop.DBus.Properties.Get ORVANE.Application Version)
[ "$version" = "(<'VELMOR for Windows 2.0 β0.6'>,)" ] || fail "Version: $version"
if app org.freedesktop.DBus.Properties.Set ORVANE.Application Version "<'x'>" 2> /dev/null; then
  fail "Version was written"
fi

visible=$(app org.freedesktop.DBus.Properties.Get ORVANE.Application Visible)
[ "$visible" = "(<true>,)" ] || fail "Visible: $visible"

added=$(app ORVANE.Application.Add | object_path)
case "$added" in /ORVANE/Drawing/*) ;; *) fail "Add gave '$added'" ;; esac
drawing=$(app ORVANE.Application.Open "$work/copy.mpz" | object_path)
case "$drawing" in /ORVANE/Drawing/*) ;; *) fail "Open gave '$drawing'" ;; esac
[ "$drawing" != "$added" ] || fail "Open gave the drawing of Add"
# A file that does not open is an error, never a box to wait on.
if app ORVANE.Application.Open "$work/none.mpz" 2> /dev/null; then fail "a missing file opened"; fi

drawing_call() { call --object-path "$drawing" --method "$@"; }
drawing_call ORVANE.Drawing.SetLine -- 123.25 -45.5 678.75 -91.125 > /dev/null || fail "SetLine"
drawing_call ORVANE.Drawing.SetText "自動 text" 10.0 20.0 > /dev/null || fail "SetText"
drawing_call ORVANE.Drawing.SetText "" 30.0 40.0 > /dev/null || fail "SetText of an empty text"
long=$(printf 'x%.0s' $(seq 1 1100))
if drawing_call ORVANE.Drawing.SetText "$long" 0.0 0.0 2> /dev/null; then
  fail "an over-long text was taken"
fi
if drawing_call ORVANE.Drawing.SetText "😀" 0.0 0.0 2> /dev/null; then
  fail "a text without CP932 form was taken"
fi
drawing_call ORVANE.Drawing.Save > /dev/null || fail "Save"
# Closing a drawing, or quitting, with unsaved changes is refused rather
# than losing them or waiting for someone to answer.
drawing_call ORVANE.Drawing.SetLine -- 0.0 0.0 1.0 1.0 > /dev/null || fail "a second SetLine"
if drawing_call ORVANE.Drawing.Close 2> /dev/null; then fail "a modified drawing was closed"; fi
if app ORVANE.Application.Quit 2> /dev/null; then fail "Quit with unsaved changes"; fi
drawing_call ORVANE.Drawing.Save > /dev/null || fail "the second Save"
app org.freedesktop.DBus.Properties.Set ORVANE.Application Visible "<true>" || fail "Visible could not be written"
if call --object-path /ORVANE/Drawing/999 --method ORVANE.Drawing.Home 2> /dev/null; then
  fail "an unknown object answered"
fi

quit=$(app ORVANE.Application.Quit) || fail "Quit"
[ "$quit" = "(true,)" ] || fail "Quit gave $quit"
for i in $(seq 1 120); do
  kill -0 $pid 2> /dev/null || break
  sleep 0.25
done
kill -0 $pid 2> /dev/null && fail "the program did not end after Quit"
wait $pid || fail "the program ended with status $?"
pid=

/usr/bin/python3 - "$work/copy.mpz" <<'PY' || fail "the saved drawing"
import struct, sys
import olefile
data = olefile.OleFileIO(sys.argv[1]).openstream("Contents").read()
line = struct.pack("<4d", 123.25, -45.5, 678.75, -91.125)
at = data.find(line)
if at < 16 or data[at - 16] != 2:
    sys.exit("the line is not in the saved drawing")
if "自動 text".encode("cp932") not in data:
    sys.exit("the text is not in the saved drawing")
PY
echo "automation over D-Bus: ok"
