#!/usr/bin/python3
"""Writes the JWC test drawings of this folder from the file layout alone.

The bytes are put together here with struct and the cp932 codec, field by
field, independently of the program's writer, so the tests can compare the
writer's output and the reader's results with them.

    /usr/bin/python3 make_jwc_fixtures.py   # rewrites the .jwc files here
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
IDENT = b"jw_cad(c)data.......a.f.m..............."


def pad(data, size):
    assert len(data) <= size
    return data + b"\0" * (size - len(data))


def block2(n1, n2, n3, n4, scale, layer, paper):
    text = "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%f,%f,%d,%d,%d,%d,%d,%d,%d,%d,%d,%f,%f,%f,%f,%d,%d,%d" % (
        n1, n2, n3, n4, 0, 1, 2, 1, 1, scale, layer, paper, 2, 1, 0.0, 0.0,
        3, 2, 100, 0, 0, 0, 1, 2, 3, 9.6, 9.6, 100.0, 100.0, 0, 518, 0)
    return pad(text.encode("ascii"), 200)


def block3(h, v):
    text = ("0.5,0.0,3.0,15.0,2,1,0,0,0,0,0.0,0.0,0.0,0.0,0.0,0.0,0,%d,%d,"
            "1000.000,1000.000,100.000,200.000,300.000,500.000,0,0,1," % (h, v))
    return pad(text.encode("ascii"), 200)


def block4(first, second):
    text = "%s,%s,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,36,-23.45,0,0,-1,215,0" % (first, second)
    return pad(text.encode("ascii"), 200)


def drawing(layout, comment, scale, layer, paper, h, v, types, lines, arcs, texts,
            strings, points, layer_names, hidden=(), locked=(), hex_tokens=None,
            hidden_groups=()):
    """layout 'f' extended, anything else short; texts refer to strings by offset."""
    ident = IDENT[:22] + layout.encode("ascii") + IDENT[23:]
    out = bytearray()
    out += ident + pad(comment.encode("cp932"), 64) + b" " * 96
    out += block2(len(lines), len(arcs), len(texts), len(points), scale, layer, paper)
    out += block3(h, v)
    area = b"".join(s.encode("cp932") + b"\0" for s in strings)
    if hex_tokens is None:
        hex_tokens = ("0000:0000", "0000:%04X" % len(area))
    out += block4(*hex_tokens)
    assert len(out) == 800
    out += b"\0" * (404 + 404 + 101)
    out += struct.pack("<11H", *[t[0] for t in types])
    out += struct.pack("<11H", *[t[1] for t in types])
    out += struct.pack("<11H", *[t[2] for t in types])
    out += struct.pack("<11h", *[t[3] for t in types])
    assert len(out) == 1797
    editable = bytes(0 if k in locked else 1 for k in range(256))
    visible = bytes(0 if k in hidden else 1 for k in range(256))
    group_visible = bytes(0 if g in hidden_groups else 1 for g in range(16))
    if layout == "f":
        out += struct.pack("<16f", *[float(scale)] * 16)
        out += b"\1" * 16 + editable + group_visible + visible
        out += bytes(g * 16 for g in range(16))
        assert len(out) == 2421
    else:
        out += b"\0" * 32 + b"\1" * 16 + editable + group_visible + visible + b"\0" * 16
        assert len(out) == 2389
    for x1, y1, x2, y2, ltype, pen, lay, flags in lines:
        out += struct.pack("<4f6B", x1, y1, x2, y2, ltype, pen, lay, 0, 0, flags)
    for cx, cy, r, flat, s, e, rot, ltype, pen, lay, flags in arcs:
        out += struct.pack("<3fh3I6B", cx, cy, r, flat, s, e, rot, ltype, pen, lay, 0, flags, 0)
    for x1, y1, x2, y2, offset, ttype, lay, f1, f2 in texts:
        out += struct.pack("<4fI4B", x1, y1, x2, y2, offset, ttype, lay, f1, f2)
    out += area
    for x, y, lay, pen, flags in points:
        out += struct.pack("<2f4B", x, y, lay, pen, flags, 0)
    for k in range(256):
        out += pad(layer_names.get(k, "").encode("cp932"), 8)
    out += b"\0" * 256
    return bytes(out)


def types_default(scale):
    types = [(2, 0, 0, 0)] * 11
    types[1] = (3, 25, 25, 0)
    types[2] = (4, 30, 30, 5)
    types[3] = (5, 40, 40, -2)
    types[10] = (9, 100, 100, 10)
    return types


def main():
    strings = ["平面図", "ABC", "縦書き"]
    offsets = [0, len("平面図".encode("cp932")) + 1]
    offsets.append(offsets[1] + 4)
    basic = drawing(
        "f", "JWC試験図面", 100, 3, 3, 0, 0, types_default(100),
        lines=[(0.0, 0.0, 100.0, 50.0, 1, 1, 0x23, 0),
               (10.5, -20.25, 30.0, 40.0, 9, 5, 0x00, 0x20)],
        arcs=[(50.0, 60.0, 25.0, 10000, 0, 0, 0, 1, 2, 0x01, 0),
              (10.0, 20.0, 40.0, 5000, 0, 0, 30 * 65536, 2, 3, 0x10, 0),
              (0.0, 0.0, 10.0, 0, 90 * 65536, 0, 0, 1, 7, 0xFF, 0x40)],
        texts=[(1.0, 2.0, 21.0, 2.0, offsets[0], 1, 0x12, 0, 0),
               (5.0, 5.0, 5.0, 25.0, offsets[1], 2, 0x00, 0x10, 0x40),
               (7.0, 8.0, 7.0, -12.0, offsets[2], 3, 0x01, 0x20, 0)],
        strings=strings,
        points=[(3.0, 4.0, 0x05, 6, 0), (-3.5, 4.25, 0xF0, 1, 0x40)],
        layer_names={0: "壁", 1: "WALL1234", 0x23: "建具"},
        hidden={3, 200}, locked={4, 255}, hidden_groups={15})
    with open(os.path.join(HERE, "basic.jwc"), "wb") as f:
        f.write(basic)

    # The short binary header, lower-case hexadecimal tokens: a 256-byte area.
    area_text = "x" * 255
    short = drawing(
        "s", "", 50, 0, 0, 2, 1, [(2, 0, 0, 0)] * 11,
        lines=[(1.0, 2.0, 3.0, 4.0, 2, 3, 0x11, 0)],
        arcs=[], texts=[(0.0, 0.0, 10.0, 0.0, 0, 0, 0, 0, 0)],
        strings=[area_text], points=[], layer_names={},
        hex_tokens=("abcd:0010", "abcd:0110"))
    with open(os.path.join(HERE, "short_layout.jwc"), "wb") as f:
        f.write(short)

    # No figures at all.
    empty = drawing("f", "", 1, 0, 1, 0, 0, [(2, 0, 0, 0)] * 11, [], [], [], [], [], {})
    with open(os.path.join(HERE, "empty.jwc"), "wb") as f:
        f.write(empty)


if __name__ == "__main__":
    main()
