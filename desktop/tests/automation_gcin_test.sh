#!/bin/bash
# Another program asks the user for a point over a private session bus
# (GCIN), while the user clicks in the drawing's view on an X server of its
# own: the client gets the point; Escape instead gets a cancelled answer.
#   automation_gcin_test.sh ORVANE
set -u
orvane=$1
for tool in dbus-run-session gdbus xvfb-run xdotool; do
  command -v $tool > /dev/null || { echo "FAIL: $tool missing (scripts/packages.txt)" >&2; exit 1; }
done
# The checks run on a bus and an X server of their own.
if [ -z "${ORV_PRIVATE_BUS:-}" ]; then
  ORV_PRIVATE_BUS=1 exec timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
trap '[ -n "$pid" ] && kill $pid 2> /dev/null; rm -rf "$work"' EXIT
pid=
fail() {
  echo "FAIL: $*" >&2
  cat "$work/log.txt" >&2
  exit 1
}
call() { gdbus call --session --timeout 30 --dest ORVANE.Application "$@"; }

source "$(dirname "$0")/automation_start.sh"
start_for_automation

drawing=$(call --object-path /ORVANE/Application --method ORVANE.Application.Add |
          sed -n "s/^(objectpath '\(.*\)',)$/\1/p")
case "$drawing" in /ORVANE/Drawing/*) ;; *) fail "Add gave '$drawing'" ;; esac
call --object-path "$drawing" --method ORVANE.Drawing.ShowWindow > /dev/null || fail "ShowWindow"
sleep 1

# GCIN waits for the user; the answer comes back when the user answers.
gcin() {
  rm -f "$work/answer.txt"
  (gdbus call --session --timeout 20 --dest ORVANE.Application --object-path "$drawing" \
     --method ORVANE.Drawing.GCIN 0.0 0.0 > "$work/answer.txt" 2>&1; echo "status $?" >> "$work/answer.txt") &
  sleep 1.5
  [ ! -s "$work/answer.txt" ] || fail "GCIN answered before the user did: $(cat "$work/answer.txt")"
}
answer() {
  for i in $(seq 1 40); do
    grep -q '^status' "$work/answer.txt" 2> /dev/null && break
    sleep 0.25
  done
  cat "$work/answer.txt" 2> /dev/null
}

# The cases: what the user does, and the answer the client gets. The first
# drawing window of a new frame stands at the top left of its window area,
# where (100, 190) lies inside its view. One quick click, as a user gives
# it, answers at once with the point.
gcin
xdotool mousemove 100 190 click 1
got=$(answer)
echo "$got" | grep -Eq '^\(true, -?[0-9.e+-]+, -?[0-9.e+-]+\)$' || fail "a click gave: $got"
echo "$got" | grep -q '^status 0$' || fail "a click gave: $got"

gcin
xdotool key Escape
got=$(answer)
echo "$got" | grep -q '^(false, 0.0, 0.0)$' || fail "Escape gave: $got"

kill $pid
wait $pid 2> /dev/null
pid=
echo "GCIN over D-Bus: ok"
