"""Prints what ezdxf, a reader that shares no code with the program, reads
of a DXF file's entities: one line per entity of model space and of every
block, in the file's order, as "BLOCK TYPE LAYER X Y" with the entity's
first point rounded to 1e-6 (a polyline's first vertex; "- -" when the
kind has no point of its own). Blocks ezdxf makes itself are left out.

Run with /usr/bin/python3: peer_entity_kinds.py FILE.dxf
"""
import sys

import ezdxf


def first_point(e):
    for name in ("start", "center", "insert", "location", "defpoint", "vtx0"):
        if e.dxf.hasattr(name):
            p = e.dxf.get(name)
            return p[0], p[1]
    if e.dxftype() == "LWPOLYLINE":
        p = next(iter(e.get_points("xy")), None)
        return p if p is None else (p[0], p[1])
    if e.dxftype() == "POLYLINE":
        for v in e.vertices:
            return v.dxf.location[0], v.dxf.location[1]
    return None


def blocks_in_file(path):
    """The names of the blocks the file itself defines: ezdxf adds arrow
    blocks of its own to a drawing whose dimension styles name them."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp932", errors="replace").splitlines()
    names = set()
    pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    for k, (code, value) in enumerate(pairs):
        if code == "0" and value == "BLOCK":
            for code2, value2 in pairs[k + 1:]:
                if code2 == "0":
                    break
                if code2 == "2":
                    names.add(value2.lower())
                    break
    return names


def main():
    doc = ezdxf.readfile(sys.argv[1])
    defined = blocks_in_file(sys.argv[1])
    layouts = [("*Model_Space", doc.modelspace())]
    layouts += [(b.name, b) for b in doc.blocks
                if not b.name.lower().startswith(("*model_space", "*paper_space")) and b.name.lower() in defined]
    for name, layout in layouts:
        for e in layout:
            p = first_point(e)
            where = "- -" if p is None else "%.6f %.6f" % (round(p[0], 6) + 0.0, round(p[1], 6) + 0.0)
            print(name, e.dxftype(), e.dxf.get("layer", "0"), where)


main()
