"""Prints what ezdxf, a reader that shares no code with the program, measures
of each DIMENSION of a DXF file's model space, in the file's order: its type
(group 70 without its flags) and ezdxf's own measurement of it, from its
definition points and, for a rotated dimension, its rotation:

  <type> <measurement>

Run with /usr/bin/python3: peer_dimension_measures.py FILE.dxf
"""
import sys

import ezdxf


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for e in doc.modelspace().query("DIMENSION"):
        print("%d %r" % (e.dxf.dimtype & 7, float(e.get_measurement())))


main()
