#!/bin/sh
# A run with --screenshot never waits for a person: a damaged drawing or a
# file of a kind the program does not read gives its message on standard
# error, the picture is still written, and the run
# ends quickly with status 1. A good drawing ends with status 0.
# A large drawing's picture shows all of it. A drawing of each exchange kind
# (DXF, DWG, JWC, SFC, P21), whose opening shows a read sheet to a person,
# is read with the sheet's settings as they stand and pictured without a wait.
# An overlay that cannot be read is passed over without a word.
#   unattended_run_test.sh ORVANE GOOD.MPX MPX_TOOLS EXCHANGE...
# (MPX_TOOLS: the folder of the independent reader and writer mpx_reader.py;
# EXCHANGE: drawings of the exchange kinds)
set -u
orvane=$1
good=$2
mpx_tools=$3
shift 3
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

# A drawing whose overlay (SITE.MPZ beside it) cannot be read opens and is
# pictured without it: the overlay is read at every paint, and nothing is
# told of it, neither of the file nor of a temporary copy of it.
cut_overlay() { head -c 3000 "$good" > "$1"; }
empty_overlay() { : > "$1"; }
folder_overlay() { mkdir "$1"; }
for variant in cut_overlay empty_overlay folder_overlay; do
  rm -rf "$work/linked" "$work/out.png"
  mkdir "$work/linked"
  cp "$(dirname "$good")/OVERLAID.MPX" "$work/linked/overlaid.mpx"
  $variant "$work/linked/SITE.MPZ"
  before=$(ls -l "$work/linked" | md5sum)
  timeout 60 "$orvane" --screenshot "$work/out.png" "$work/linked/overlaid.mpx" 2> "$work/err.txt" < /dev/null
  status=$?
  [ "$status" -ne 124 ] || fail "$variant: the run waited"
  [ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "$variant: status $status, not 0"; }
  ! grep -q "^orvane: " "$work/err.txt" || { cat "$work/err.txt" >&2; fail "$variant: a message of the overlay"; }
  [ -s "$work/out.png" ] || fail "$variant: no picture written"
  [ "$(ls -l "$work/linked" | md5sum)" = "$before" ] || fail "$variant: the folder of the drawing changed"
done

cp "$good" "$work/good.mpx"
timeout 60 "$orvane" --screenshot "$work/out.png" "$work/good.mpx" 2> "$work/err.txt" < /dev/null
status=$?
[ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "good drawing: status $status"; }

for exchange in "$@"; do
  name=$(basename "$exchange")
  cp "$exchange" "$work/$name"
  rm -f "$work/out.png"
  timeout 60 "$orvane" --screenshot "$work/out.png" "$work/$name" 2> "$work/err.txt" < /dev/null
  status=$?
  [ "$status" -ne 124 ] || fail "$name: the run waited on its read sheet"
  [ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "$name: status $status"; }
  [ -s "$work/out.png" ] || fail "$name: no picture written"
done

# The picture is taken once the drawing is painted to its last figure: a
# drawing too large to be painted in one turn of the event loop, whose last
# figures (a solid block of magenta lines, the right one of two squares) are
# painted last, after 400,000 blue lines crossing the left square.
python3 - "$mpx_tools" "$work/big.mpx" <<'PY'
import random, sys
sys.path.insert(0, sys.argv[1])
import mpx_reader as m
rng = random.Random(182)
lines = [m.make_line(rng.uniform(0, 100), rng.uniform(0, 100), rng.uniform(0, 100),
                     rng.uniform(0, 100), color=1) for _ in range(400000)]
lines += [m.make_line(200, k * 0.05, 300, k * 0.05, color=3) for k in range(2001)]
m.write_mpx(sys.argv[2], lines)
PY
rm -f "$work/out.png"
timeout 300 "$orvane" --screenshot "$work/out.png" "$work/big.mpx" 2> "$work/err.txt" < /dev/null
status=$?
[ "$status" -eq 0 ] || { cat "$work/err.txt" >&2; fail "large drawing: status $status"; }
# The PNG read here (zlib and the row filters): blue and magenta pixels.
python3 - "$work/out.png" <<'PY' || fail "large drawing: the picture was taken before the paint ended"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, chunks = 8, {}
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
    pos += 12 + length
width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
assert depth == 8 and colour in (2, 6), (depth, colour)
bpp = 3 if colour == 2 else 4
raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
stride = width * bpp
rows, prev = [], bytearray(stride)
for y in range(height):
    f = raw[y * (stride + 1)]
    row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: row[i] = (row[i] + a) & 255
        elif f == 2: row[i] = (row[i] + b) & 255
        elif f == 3: row[i] = (row[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(row)
    prev = row
blue = magenta = 0
for row in rows:
    for x in range(0, stride, bpp):
        r, g, b = row[x], row[x + 1], row[x + 2]
        if r < 60 and g < 60 and b > 200: blue += 1
        elif r > 200 and g < 60 and b > 200: magenta += 1
print("blue", blue, "magenta", magenta)
sys.exit(0 if blue > 1000 and magenta > 0.5 * blue else 1)
PY
echo "ok"
