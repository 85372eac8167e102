#!/usr/bin/env bash
# Fails while any folders of the tree include each other in a loop: each
# folder builds, tests and reads on the floors below it alone (README,
# Layout). Usage: check-folder-layering.sh <source root> <folder_loops.py>
root="${1:-.}"
tool="${2:?the folder loop counter}"
cd "$root" || exit 2
if ! out=$(/usr/bin/python3 "$tool" 2>&1); then
  echo "$out"
  echo "the folder loop counter failed"
  exit 2
fi
last=$(printf '%s\n' "$out" | tail -n 1)
case "$last" in
  "0 folder loops"*) echo "$last"; exit 0 ;;
esac
printf '%s\n' "$out" | grep '^loop:'
echo "$last"
exit 1
