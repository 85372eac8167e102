#!/bin/sh
# Installs the build into a temporary prefix, not the one it was configured
# with, and checks what the desktop reads: the desktop entries validate, the
# MIME package builds a database that gives every drawing file its type, the
# file manager's default program for each drawing type is orvane and for
# each image type qrx, the icons are in the theme and the D-Bus service
# starts the program of that prefix.
#   install_test.sh BUILD_DIR SAMPLE.MPX SAMPLE.MPZ SAMPLE.MPP
set -eu
build=$1
mpx=$2
mpz=$3
mpp=$4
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
# The exchange formats: their headers as the readers look for them.
printf 'jw_cad(c)data.......a.f.m.....' >"$prefix/plan.jwc"
cp "$prefix/plan.jwc" "$prefix/jwc-without-extension"
sxf() {
  printf "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 %s'),'2;1');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n" "$1"
}
sxf feature_mode >"$prefix/plan.sfc"
sxf feature_mode >"$prefix/sfc-without-extension"
sxf AP202_mode >"$prefix/plan.p21"
sxf AP202_mode >"$prefix/p21-without-extension"
printf '  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n' >"$prefix/plan.dxf"
printf 'AC1015\000\000\000\000\000\000' >"$prefix/plan.dwg"

# Nothing of the user's or the system's choices of default programs counts:
# only the installed entries.
export XDG_CONFIG_HOME="$prefix/config" XDG_CONFIG_DIRS="$prefix/config-dirs"
export XDG_DATA_HOME="$prefix/nothing" XDG_DATA_DIRS="$prefix/share:/usr/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
out=$(update-desktop-database "$prefix/share/applications" 2>&1) || fail "$out"
for case in "plan.mpx application/x-orvane-mpx" "plan.mpz application/x-orvane-mpz" \
            "plan-without-extension application/x-orvane-mpx" \
            "plan.jwc application/x-jwc" "jwc-without-extension application/x-jwc" \
            "plan.sfc application/x-sxf-sfc" "sfc-without-extension application/x-sxf-sfc" \
            "plan.p21 application/x-sxf-p21" "p21-without-extension application/x-sxf-p21" \
            "plan.dxf image/vnd.dxf" "plan.dwg image/vnd.dwg"; do
  set -- $case
  type=$(xdg-mime query filetype "$prefix/$1")
  [ "$type" = "$2" ] || fail "$1 is $type, not $2"
  program=$(xdg-mime query default "$type")
  [ "$program" = orvane.desktop ] || fail "$1 ($type) opens with '$program', not orvane"
done
# The desktop's two lookups, xdg-mime and gio, each on real files: an SXF
# drawing is told by its content after a byte-order mark or a comment, a
# game ROM named .sfc stays a ROM, an MPP drawing is ORVANE's by its header
# (the generic xdg-mime looks at the system's names before any other
# prefix's, and there *.mpp is Musepack audio) while a Musepack file named
# .mpp stays audio, and the image names QRX opens open with it.
gio_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
# gio offers only programs it finds on the PATH, as a desktop session has
# the prefix's bin folder.
gio_default() { PATH="$prefix/bin:$PATH" gio mime "$1" | sed -n 's/^Default application for .*: //p'; }
( printf '\357\273\277'; sxf feature_mode ) >"$prefix/bom.sfc"
( printf '/* written by a converter */\n'; sxf feature_mode ) >"$prefix/comment.sfc"
# A LoROM image with the internal header a console reads at 0x7FC0.
/usr/bin/python3 - "$prefix/game.sfc" <<'ROM'
import sys
rom = bytearray(0x8000)
rom[0:2] = b"\x78\x18"
rom[0x7FC0:0x7FD5] = b"SUPER TEST GAME      "
rom[0x7FD5:0x7FDC] = bytes([0x20, 0x00, 0x08, 0x00, 0x01, 0x33, 0x00])
total = sum(rom) & 0xFFFF
rom[0x7FDC:0x7FE0] = (total ^ 0xFFFF).to_bytes(2, "little") + total.to_bytes(2, "little")
open(sys.argv[1], "wb").write(rom)
ROM
head -c 1024 /dev/zero | tr '\000' '\201' >"$prefix/plan.mpp"
cp "$mpp" "$prefix/drawing.mpp"
printf 'MPCK\000\000\000\000SH\020\000\000\000' >"$prefix/song.mpp"
printf '\131\246\152\225\000\000\000\001' >"$prefix/photo.ras"
printf '\012\005\001\010' >"$prefix/photo.pcx"
head -c 640 /dev/zero >"$prefix/photo.mac"
for case in "bom.sfc application/x-sxf-sfc" "comment.sfc application/x-sxf-sfc" \
            "game.sfc application/vnd.nintendo.snes.rom" \
            "drawing.mpp application/x-orvane-mpp" "song.mpp audio/x-musepack"; do
  set -- $case
  type=$(xdg-mime query filetype "$prefix/$1")
  [ "$type" = "$2" ] || fail "xdg-mime: $1 is $type, not $2"
  type=$(gio_type "$prefix/$1")
  [ "$type" = "$2" ] || fail "gio: $1 is $type, not $2"
done
for case in "plan.mpp orvane.desktop" "drawing.mpp orvane.desktop" \
            "plan.sfc orvane.desktop" "bom.sfc orvane.desktop" \
            "photo.ras qrx.desktop" "photo.pcx qrx.desktop" "photo.mac qrx.desktop"; do
  set -- $case
  type=$(gio_type "$prefix/$1")
  program=$(gio_default "$type")
  [ "$program" = "$2" ] || fail "gio: $1 ($type) opens with '$program', not $2"
done
[ "$(gio_default "$(gio_type "$prefix/game.sfc")")" != orvane.desktop ] || fail "gio: a game ROM opens with orvane"
# xdg-open outside a desktop session (no desktop named, a display set) runs
# the program the chosen entry names, found on the PATH: a stand-in for
# orvane writes down what it was handed.
mkdir -p "$prefix/stand-in"
cat >"$prefix/stand-in/orvane" <<'STAND_IN'
#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/handed"
STAND_IN
chmod +x "$prefix/stand-in/orvane"
for drawing in drawing.mpp plan.mpz plan.sfc; do
  rm -f "$prefix/stand-in/handed"
  out=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
          -u MATE_DESKTOP_SESSION_ID -u WAYLAND_DISPLAY DISPLAY=:orvane-none BROWSER=false \
          PATH="$prefix/stand-in:$PATH" xdg-open "$prefix/$drawing" 2>&1) ||
    fail "xdg-open $drawing: $out"
  [ "$(cat "$prefix/stand-in/handed" 2>/dev/null)" = "$prefix/$drawing" ] ||
    fail "xdg-open $drawing did not start orvane with it: $out"
done
# The render, light and material files ORVANE registers show its picture.
for type in orvane-render-file orvane-material-library orvane-light-library; do
  for size in 16 48 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/mimetypes/$type.png" ] || fail "no $size pixel icon for $type"
  done
  [ -s "$prefix/share/icons/hicolor/scalable/mimetypes/$type.svg" ] || fail "no SVG icon for $type"
done
# Every image type qrx lists opens with it.
types=$(sed -n 's/^MimeType=//p' "$prefix/share/applications/qrx.desktop" | tr ';' ' ')
[ -n "$types" ] || fail "qrx opens no image types"
for type in $types; do
  program=$(xdg-mime query default "$type")
  [ "$program" = qrx.desktop ] || fail "$type opens with '$program', not qrx"
done
# Both programs take several files at once.
for program in orvane qrx; do
  grep -q "^Exec=$program %F$" "$prefix/share/applications/$program.desktop" ||
    fail "$program's entry does not hand over several files"
done

# The service starts the installed program, wherever the prefix is.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$configured" != "$prefix" ] || fail "the check needs a prefix other than the configured $configured"
service=$prefix/share/dbus-1/services/ORVANE.Application.service
[ -f "$service" ] || fail "no D-Bus service file"
exec_line=$(sed -n 's/^Exec=//p' "$service")
[ "$exec_line" = "$prefix/bin/orvane -Automation" ] ||
  fail "the D-Bus service starts '$exec_line', not $prefix/bin/orvane -Automation"
echo "installed and checked in $prefix"
