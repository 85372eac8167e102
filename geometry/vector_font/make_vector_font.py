#!/usr/bin/python3
"""Builds the program's stroke font and writes it as a C++ source file.

The font covers the double-byte characters of JIS X 0208 (rows 0x21-0x73,
cells 0x21-0x7E). Each code is mapped through code page 932 to its
character, whose strokes come from the KST32B stroke font in LibreCAD's LFF
format (Debian package librecad-data). The strokes are scaled onto the
0-208 glyph grid, y upwards, with the capitals of the Latin alphabet standing
on y = 24; polylines become separate segments and arcs are flattened.
Characters no source covers get the fallback glyph (a box with a diagonal),
so texts keep their layout; codes that are not characters, and the
ideographic space, get no glyph.

Layout of the result (little-endian): a 30-byte header (D, first and last
cell, first and last row, a 1, zeros), one 32-bit offset per code, row after
row (0 = no glyph, o = the glyph starts at byte D + 30 + o - 1), then the
glyphs: a stroke count n and n strokes of four bytes x1, y1, x2, y2.

Usage: make_vector_font.py LFF_FILE OUTPUT.cpp [OUTPUT.bin]
"""

import math
import re
import struct
import sys

FIRST_ROW, LAST_ROW = 0x21, 0x73
FIRST_CELL, LAST_CELL = 0x21, 0x7E
GRID_MAX = 208
SCALE = 17.75         # LFF units to grid units: the full-width capitals, 8.12 units high, become 144
X_OFFSET = 23.5       # centres the 9-unit wide full-width cell on the grid
Y_OFFSET = 7.3        # puts the baseline of the full-width capitals (y = 0.94) at y = 24
MAX_STROKES = 255
IDEOGRAPHIC_SPACE = 0x3000

# Code page 932 maps some JIS codes to compatibility characters; the stroke
# font draws them under their JIS X 0208 standard code points.
ALTERNATIVES = {
    0xFF5E: 0x301C,  # FULLWIDTH TILDE -> WAVE DASH
    0x2225: 0x2016,  # PARALLEL TO -> DOUBLE VERTICAL LINE
    0xFF0D: 0x2212,  # FULLWIDTH HYPHEN-MINUS -> MINUS SIGN
    0xFFE0: 0x00A2,  # FULLWIDTH CENT SIGN -> CENT SIGN
    0xFFE1: 0x00A3,  # FULLWIDTH POUND SIGN -> POUND SIGN
    0xFFE2: 0x00AC,  # FULLWIDTH NOT SIGN -> NOT SIGN
}

# The fallback glyph: the outline of the cell's body with one diagonal.
FALLBACK = [(40, 24, 168, 24), (168, 24, 168, 168), (168, 168, 40, 168),
            (40, 168, 40, 24), (40, 24, 168, 168)]


def fail(message):
    sys.stderr.write("make_vector_font.py: error: %s\n" % message)
    sys.exit(1)


def read_lff(path):
    """Returns {code point: [polyline, ...]}; a polyline is a list of
    (x, y, bulge) vertices, the bulge belonging to the segment that ends
    there."""
    try:
        text = open(path, encoding="utf-8").read()
    except OSError as error:
        fail("cannot read the stroke font %s: %s" % (path, error))
    glyphs = {}
    current = None
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        header = re.match(r"\[([0-9A-Fa-f]{4,6})\]", line)
        if header:
            current = int(header.group(1), 16)
            glyphs[current] = []
            continue
        if current is None:
            fail("%s:%d: stroke data before the first glyph" % (path, number))
        if line.startswith("C"):
            try:
                glyphs[current].append(("copy", int(line[1:], 16)))
            except ValueError:
                fail("%s:%d: bad glyph reference %r" % (path, number, line))
            continue
        polyline = []
        for vertex in line.split(";"):
            parts = vertex.split(",")
            try:
                x, y = float(parts[0]), float(parts[1])
                bulge = 0.0
                for extra in parts[2:]:
                    if extra.startswith("A"):
                        bulge = float(extra[1:])
            except (ValueError, IndexError):
                fail("%s:%d: bad vertex %r" % (path, number, vertex))
            polyline.append((x, y, bulge))
        glyphs[current].append(("polyline", polyline))
    if len(glyphs) < 1000:
        fail("%s holds only %d glyphs; it is not the expected font" % (path, len(glyphs)))
    return glyphs


def segments_of(glyphs, code, depth=0):
    """The straight segments of a glyph in LFF units, arcs flattened."""
    result = []
    for kind, data in glyphs.get(code, []):
        if kind == "copy":
            if depth < 4:
                result += segments_of(glyphs, data, depth + 1)
            continue
        for (x1, y1, _), (x2, y2, bulge) in zip(data, data[1:]):
            if bulge == 0.0:
                result.append((x1, y1, x2, y2))
                continue
            # A bulge b spans the angle 4 atan(b) along the chord.
            angle = 4.0 * math.atan(bulge)
            chord = math.hypot(x2 - x1, y2 - y1)
            if chord == 0.0:
                continue
            radius = chord / (2.0 * math.sin(abs(angle) / 2.0))
            mx, my = (x1 + x2) / 2.0, (y1 + y2) / 2.0
            distance = radius * math.cos(abs(angle) / 2.0)
            nx, ny = -(y2 - y1) / chord, (x2 - x1) / chord
            sign = 1.0 if (bulge > 0) == (abs(angle) < math.pi) else -1.0
            cx, cy = mx + sign * nx * distance, my + sign * ny * distance
            start = math.atan2(y1 - cy, x1 - cx)
            steps = max(2, int(abs(angle) / (math.pi / 8)) + 1)
            px, py = x1, y1
            for step in range(1, steps + 1):
                a = start + angle * step / steps
                qx, qy = (x2, y2) if step == steps else (cx + radius * math.cos(a),
                                                         cy + radius * math.sin(a))
                result.append((px, py, qx, qy))
                px, py = qx, qy
    return result


def to_grid(value, offset):
    return max(0, min(GRID_MAX, int(round(value * SCALE + offset))))


def grid_strokes(segments):
    strokes = []
    for x1, y1, x2, y2 in segments:
        stroke = (to_grid(x1, X_OFFSET), to_grid(y1, Y_OFFSET),
                  to_grid(x2, X_OFFSET), to_grid(y2, Y_OFFSET))
        if stroke[:2] == stroke[2:] and strokes:
            continue  # a segment that vanished on the grid
        strokes.append(stroke)
    return strokes[:MAX_STROKES]


def jis_to_sjis(row, cell):
    lead = ((row + 1) >> 1) + (0x70 if row <= 0x5E else 0xB0)
    if row & 1:
        trail = cell + 0x1F + (1 if cell >= 0x60 else 0)
    else:
        trail = cell + 0x7E
    return bytes([lead, trail])


def build(glyphs):
    rows = LAST_ROW - FIRST_ROW + 1
    cells = LAST_CELL - FIRST_CELL + 1
    table = []
    data = bytearray()
    stats = {"glyphs": 0, "fallback": 0}
    fallback_offset = None
    for row in range(FIRST_ROW, LAST_ROW + 1):
        for cell in range(FIRST_CELL, LAST_CELL + 1):
            try:
                character = jis_to_sjis(row, cell).decode("cp932")
            except UnicodeDecodeError:
                table.append(0)
                continue
            code_point = ord(character)
            if code_point == IDEOGRAPHIC_SPACE:
                table.append(0)
                continue
            code_point = code_point if code_point in glyphs else ALTERNATIVES.get(code_point)
            strokes = grid_strokes(segments_of(glyphs, code_point)) if code_point else []
            if not strokes:
                stats["fallback"] += 1
                if fallback_offset is None:
                    fallback_offset = len(data) + 1
                    data += bytes([len(FALLBACK)]) + bytes(v for s in FALLBACK for v in s)
                table.append(fallback_offset)
                continue
            stats["glyphs"] += 1
            table.append(len(data) + 1)
            data += bytes([len(strokes)]) + bytes(v for s in strokes for v in s)
    assert len(table) == rows * cells
    offset_table = b"".join(struct.pack("<I", entry) for entry in table)
    d = len(offset_table)  # the glyph data follow the table directly
    header = struct.pack("<I4BB21x", d, FIRST_CELL, LAST_CELL, FIRST_ROW, LAST_ROW, 1)
    assert len(header) == 30
    return header + offset_table + bytes(data), stats


def write_cpp(blob, path):
    lines = [
        "// Generated by make_vector_font.py from the KST32B stroke font; do not edit.",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace geometry {",
        "extern const std::uint8_t kVectorFontData[];",
        "extern const std::size_t kVectorFontSize;",
        "alignas(4) const std::uint8_t kVectorFontData[] = {",
    ]
    for start in range(0, len(blob), 24):
        lines.append("".join("%d," % b for b in blob[start:start + 24]))
    lines += ["};", "const std::size_t kVectorFontSize = %d;" % len(blob),
              "}  // namespace geometry", ""]
    with open(path, "w") as out:
        out.write("\n".join(lines))


def main(argv):
    if len(argv) not in (3, 4):
        fail("usage: make_vector_font.py LFF_FILE OUTPUT.cpp [OUTPUT.bin]")
    blob, stats = build(read_lff(argv[1]))
    write_cpp(blob, argv[2])
    if len(argv) == 4:
        with open(argv[3], "wb") as out:
            out.write(blob)
    print("vector font: %d glyphs, %d codes with the fallback glyph, %d bytes"
          % (stats["glyphs"], stats["fallback"], len(blob)))


if __name__ == "__main__":
    main(sys.argv)
