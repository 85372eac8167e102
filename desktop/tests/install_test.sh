#!/bin/sh
# Installs the build into a temporary prefix and checks what the desktop
# reads: the desktop entries validate, the MIME package builds a database
# that gives saved drawings their types, the icons are in the theme.
#   install_test.sh BUILD_DIR SAMPLE.MPX SAMPLE.MPZ
set -eu
build=$1
mpx=$2
mpz=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in orvane kuvasel qrx; do
  [ -x "$prefix/bin/$program" ] || fail "$program not installed"
  entry=$prefix/share/applications/$program.desktop
  [ -f "$entry" ] || fail "no desktop entry for $program"
  # Errors fail the check; hints and warnings are printed but pass.
  out=$(desktop-file-validate "$entry" 2>&1) || fail "$out"
  echo "$out" | grep -q ": error:" && fail "$out"
  grep -q "^Name\[ja\]=" "$entry" || fail "$program has no Japanese name"
  grep -q "^Comment\[ja\]=" "$entry" || fail "$program has no Japanese comment"
  grep -q "^Icon=$program$" "$entry" || fail "$program entry names another icon"
  for size in 16 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$program.png
    [ -s "$png" ] || fail "no $size pixel icon for $program"
  done
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$program.svg" ] || fail "no SVG icon for $program"
done
grep -q "^Categories=Graphics;Engineering;$" "$prefix/share/applications/orvane.desktop" ||
  fail "orvane categories"
grep -q "^MimeType=.*application/x-orvane-mpz;" "$prefix/share/applications/orvane.desktop" ||
  fail "orvane opens no drawings"

out=$(XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime" 2>&1) || fail "$out"
[ -z "$out" ] || fail "update-mime-database said: $out"

# A drawing is known by its name and, where the format has one, by its
# header when the name says nothing.
cp "$mpx" "$prefix/plan.mpx"
cp "$mpz" "$prefix/plan.mpz"
cp "$mpx" "$prefix/plan-without-extension"
for case in "plan.mpx application/x-orvane-mpx" "plan.mpz application/x-orvane-mpz" \
            "plan-without-extension application/x-orvane-mpx"; do
  set -- $case
  type=$(XDG_DATA_HOME="$prefix/nothing" XDG_DATA_DIRS="$prefix/share:/usr/share" \
         xdg-mime query filetype "$prefix/$1")
  [ "$type" = "$2" ] || fail "$1 is $type, not $2"
done
echo "installed and checked in $prefix"
