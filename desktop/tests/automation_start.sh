# Sourced by the automation tests: starts "$orvane" for automation, logging
# into "$work/log.txt", sets pid, and waits until it owns its bus name (the
# caller's fail ends the test otherwise).
start_for_automation() {
  "$orvane" -Automation > "$work/log.txt" 2>&1 < /dev/null &
  pid=$!
  local owned=
  for i in $(seq 1 240); do
    owned=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner ORVANE.Application 2> /dev/null)
    [ "$owned" = "(true,)" ] && break
    kill -0 $pid 2> /dev/null || fail "the program ended before taking its bus name"
    sleep 0.25
  done
  [ "$owned" = "(true,)" ] || fail "no bus name"
}
