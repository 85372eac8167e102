#!/usr/bin/python3
"""Writes the render-file fixtures of the render tests from the published
record layouts, independently of the C++ code. Run it from this folder."""
import struct


def light(kind=0, name=b"", enabled=0, x0=0.0, intensity=1.0):
    rec = struct.pack("<i32siiid4B4Bd", 0, name, kind, enabled, 1, 1.0,
                      2, 255, 255, 255, 2, 255, 255, 255, 0.0)
    rec += struct.pack("<12d", x0, 0.0, 0.0, 1.0, 1.0, -1.0, 45.0, 60.0,
                       1.0, 0.0, 0.0, intensity)
    assert len(rec) == 168
    return rec


def picture(on=0, path=b"", texture=False, mapflags=0):
    block = struct.pack("<i264s", on, path)
    if texture:
        block += b"\0" * 4
    block += struct.pack("<4di", 0.0, 0.0, 1.0, 1.0, mapflags)
    return block


def material(name=b"", texture_path=b"", reflectivity=0.0):
    rec = struct.pack("<i32s4B4B4x", 0, name, 2, 255, 255, 255, 2, 0, 0, 0)
    rec += struct.pack("<dd4B4x", 0.0, 0.2, 2, 0, 0, 0)
    rec += struct.pack("<ddi4xdi4xddd", 0.0, reflectivity, 1, 1.0, 0, 0.0,
                       0.0, 0.0)
    assert len(rec) == 136
    rec += picture(1 if texture_path else 0, texture_path, texture=True)
    rec += picture() + picture() + picture() + b"\0" * 4
    assert len(rec) == 1360
    return rec


def fog(mode=1):
    rec = struct.pack("<iii4Bddd", 0, 0, mode, 0, 128, 128, 128, 0.0, 100.0,
                      0.5)
    assert len(rec) == 40
    return rec


def section(size, entries):
    out = struct.pack("<ii", len(entries), size)
    for index, rec in entries:
        out += struct.pack("<i", index) + rec
    return out


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# Light 5 changed and nothing else: 204 bytes.
write("light5.mml",
      section(168, [(5, light(kind=2, name=b"L5", enabled=1, x0=10.0))]) +
      section(1360, []) + section(40, []) + section(1472, []))
# Only the fog changed.
write("fog_only.mml",
      section(168, []) + section(1360, []) + section(40, [(0, fog(mode=2))]) +
      section(1472, []))
# A material with a texture beside the drawing's folder.
write("material_texture.mml",
      section(168, []) +
      section(1360, [(3, material(name=b"\x96\xd8", texture_path=b"..\\tex\\wood.bmp",
                                  reflectivity=0.5))]) +
      section(40, []) + section(1472, []))
# An older version: 160-byte lights (no intensity).
write("light160.mml",
      section(160, [(7, light(kind=1, name=b"old", intensity=9.0)[:160])]) +
      section(1360, []) + section(40, []) + section(1472, []))
# A newer version: 1,400-byte materials carrying 40 unknown bytes each.
write("material1400.mml",
      section(168, []) +
      section(1400, [(2, material(name=b"m2") + b"\xAB" * 40),
                     (4, material(name=b"m4") + b"\xCD" * 40)]) +
      section(40, [(0, fog(mode=4))]) + section(1472, []))
# Damaged: the material section claims a negative record size.
write("negative_size.mml",
      section(168, [(5, light(kind=2))]) + struct.pack("<ii", 1, -8) +
      b"\0" * 64)
# Damaged: the light section claims more entries than the file holds.
write("huge_count.mml", struct.pack("<ii", 0x7FFFFFFF, 168) + b"\0" * 172)
# Ends after the light section: the rest reads as empty.
write("short.mml", section(168, [(9, light(kind=4))]))
