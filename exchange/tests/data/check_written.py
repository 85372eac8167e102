# Reads a written DXF with ezdxf (the strict reader, then the recovering one
# with its audit) and prints what it found, one line per item, for the
# writer's tests to compare.
import sys

import ezdxf
from ezdxf import recover


def num(v):
    return "%g" % round(v, 6) + ""


def point(p):
    return "(%s,%s,%s)" % (num(p[0]), num(p[1]), num(p[2]))


def describe(e):
    t = e.dxftype()
    head = "%s layer=%s color=%d ltype=%s" % (t, e.dxf.layer, e.dxf.color, e.dxf.linetype)
    if t == "LINE":
        return head + " %s-%s" % (point(e.dxf.start), point(e.dxf.end))
    if t == "POINT":
        return head + " %s" % point(e.dxf.location)
    if t == "CIRCLE":
        return head + " %s r=%s" % (point(e.dxf.center), num(e.dxf.radius))
    if t == "ARC":
        return head + " %s r=%s %s..%s" % (point(e.dxf.center), num(e.dxf.radius),
                                           num(e.dxf.start_angle), num(e.dxf.end_angle))
    if t == "INSERT":
        return head + " %s at %s scale=%s,%s rot=%s" % (
            e.dxf.name, point(e.dxf.insert), num(e.dxf.xscale), num(e.dxf.yscale),
            num(e.dxf.rotation))
    return head


path = sys.argv[1]
ezdxf.readfile(path)
doc, auditor = recover.readfile(path)
print("version", doc.dxfversion)
if auditor.has_errors:
    print("recover errors", [str(e.message) for e in auditor.errors])
audit = doc.audit()
if audit.has_errors:
    print("audit errors", [str(e.message) for e in audit.errors])
for layer in doc.layers:
    print("LAYER %s color=%d flags=%d ltype=%s" % (layer.dxf.name, layer.dxf.color,
                                                   layer.dxf.flags, layer.dxf.linetype))
for ltype in doc.linetypes:
    print("LTYPE %s %s" % (ltype.dxf.name, [num(x) for x in ltype.simplified_line_pattern()]))
for block in doc.blocks:
    if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE"):
        continue
    print("BLOCK", block.name)
    for e in block:
        print("  " + describe(e))
for e in doc.modelspace():
    print(describe(e))
