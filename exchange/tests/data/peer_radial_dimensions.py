"""Prints what ezdxf, a reader that shares no code with the program, reads
of a DXF file's radius and diameter dimensions: one line per such DIMENSION
of model space, in the file's order, with ezdxf's own measurement of it and
its two definition points (10: a radius's centre or a diameter's near end;
15: the point on the curve or the far end):

  RADIUS <measurement> <10 x> <10 y> <15 x> <15 y>
  DIAMETER <measurement> <10 x> <10 y> <15 x> <15 y>

Run with /usr/bin/python3: peer_radial_dimensions.py FILE.dxf
"""
import sys

import ezdxf

KINDS = {3: "DIAMETER", 4: "RADIUS"}


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for e in doc.modelspace().query("DIMENSION"):
        kind = KINDS.get(e.dxf.dimtype & 7)
        if kind is None:
            continue
        near = e.dxf.get("defpoint", (0, 0, 0))
        far = e.dxf.get("defpoint4", (0, 0, 0))
        print("%s %r %r %r %r %r" % (kind, float(e.get_measurement()), near[0], near[1], far[0], far[1]))


main()
