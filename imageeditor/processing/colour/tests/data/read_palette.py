#!/usr/bin/python3
"""Reads a palette file from its layout alone and prints one "r g b" line
per entry: the text palette (TARQ-PAL, version, count, entry lines, all
ending CR LF) or the RIFF palette (RIFF size "PAL " "data" size, version,
count, then red, green, blue, flags per entry)."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:4] == b"RIFF":
    riff_size, form = struct.unpack_from("<I4s", data, 4)
    assert form == b"PAL " and riff_size == len(data) - 8
    chunk, size, version, count = struct.unpack_from("<4sIHH", data, 12)
    assert chunk == b"data" and size == 4 + 4 * count and version == 0x0300
    for i in range(count):
        r, g, b, _flags = struct.unpack_from("<4B", data, 24 + 4 * i)
        print(r, g, b)
else:
    lines = data.split(b"\r\n")
    assert lines[0] == b"TARQ-PAL" and lines[1] == b"0100" and lines[-1] == b""
    count = int(lines[2])
    assert len(lines) == 3 + count + 1
    for line in lines[3:3 + count]:
        r, g, b = (int(v) for v in line.split(b" "))
        print(r, g, b)
