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
    # A thickness shows only when there is one: most figures have none.
    if e.dxf.hasattr("thickness") and e.dxf.thickness != 0:
        head += " thickness=%s" % num(e.dxf.thickness)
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
    if t == "TEXT":
        return head + " %r style=%s at %s h=%s rot=%s wf=%s obl=%s just=%d,%d to %s" % (
            e.dxf.text, e.dxf.style, point(e.dxf.insert), num(e.dxf.height), num(e.dxf.rotation),
            num(e.dxf.width), num(e.dxf.oblique), e.dxf.halign, e.dxf.valign,
            point(e.dxf.align_point) if e.dxf.hasattr("align_point") else "-")
    if t == "POLYLINE":
        return head + " flags=%d %s" % (e.dxf.flags, " ".join(
            "%s%s/%d" % (point(v.dxf.location), "" if v.dxf.bulge == 0 else "b" + num(v.dxf.bulge),
                         v.dxf.flags) for v in e.vertices))
    if t == "LWPOLYLINE":
        return head + " closed=%d %s" % (e.closed, " ".join(
            "(%s,%s)b%s" % (num(p[0]), num(p[1]), num(p[4])) for p in e.get_points()))
    if t == "3DFACE":
        return head + " %s invisible=%d" % (" ".join(point(e.dxf.get("vtx%d" % i)) for i in range(4)),
                                            e.dxf.invisible)
    if t == "ELLIPSE":
        return head + " %s axis=%s ratio=%s %s..%s" % (
            point(e.dxf.center), point(e.dxf.major_axis), num(e.dxf.ratio),
            num(e.dxf.start_param), num(e.dxf.end_param))
    if t == "LEADER":
        note = e.doc.entitydb.get(e.dxf.annotation_handle) if e.dxf.hasattr("annotation_handle") else None
        return head + " %s annotation=%s" % (" ".join(point(v) for v in e.vertices),
                                             note.dxftype() if note else "-")
    if t == "MTEXT":
        return head + " %r at %s h=%s attach=%d" % (e.text, point(e.dxf.insert), num(e.dxf.char_height),
                                                    e.dxf.attachment_point)
    if t == "DIMENSION":
        overrides = e.get_acad_dstyle(e.doc.dimstyles.get(e.dxf.dimstyle))
        return head + " block=%s type=%d style=%s at %s dstyle=%s" % (
            e.dxf.geometry, e.dxf.dimtype, e.dxf.dimstyle, point(e.dxf.defpoint),
            ",".join("%s=%s" % (k, num(v) if isinstance(v, float) else v)
                     for k, v in sorted(overrides.items())))
    return head


def written_blocks(path):
    """The names of the blocks the file itself defines (the peer adds arrow blocks of its own)."""
    lines = [l.strip() for l in open(path, "rb").read().decode("cp932", "replace").splitlines()]
    names = set()
    for i in range(0, len(lines) - 1, 2):
        if lines[i] == "0" and lines[i + 1] == "BLOCK":
            for j in range(i + 2, len(lines) - 1, 2):
                if lines[j] == "2":
                    names.add(lines[j + 1])
                    break
                if lines[j] == "0":
                    break
    return names


def recovered(path):
    """The file as the recovering reader has it, with its and the audit's errors printed."""
    doc, auditor = recover.readfile(path)
    print("version", doc.dxfversion)
    if auditor.has_errors:
        print("recover errors", [str(e.message) for e in auditor.errors])
    audit = doc.audit()
    if audit.has_errors:
        print("audit errors", [str(e.message) for e in audit.errors])
    return doc


path = sys.argv[1]
if len(sys.argv) > 2:
    # Only the entities and the text styles, as the writer's later tests need.
    doc = recovered(path)
    own = written_blocks(path)
    for style in doc.styles:
        print("STYLE %s flags=%d font=%s big=%s" % (style.dxf.name, style.dxf.flags, style.dxf.font,
                                                     style.dxf.bigfont))
    for style in doc.dimstyles:
        if style.dxf.name.upper() == "STANDARD":
            continue
        print("DIMSTYLE %s %s" % (style.dxf.name, ",".join(
            "%s=%s" % (k, num(style.dxf.get(k)) if isinstance(style.dxf.get(k), float) else style.dxf.get(k))
            for k in ("dimasz", "dimexo", "dimexe", "dimgap", "dimtxt", "dimse1", "dimse2", "dimsah",
                      "dimblk", "dimblk1", "dimblk2") if style.dxf.hasattr(k))))
    for block in doc.blocks:
        # Dimension blocks in full, arrow blocks by their entity kinds.
        if block.name.upper().startswith("*D"):
            print("BLOCK", block.name)
            for e in block:
                print("  " + describe(e))
        elif block.name.startswith("_") and block.name in own:
            print("ARROW %s %s" % (block.name, " ".join(e.dxftype() for e in block)))
    for e in doc.modelspace():
        print(describe(e))
    sys.exit(0)
ezdxf.readfile(path)
doc = recovered(path)
for layer in doc.layers:
    print("LAYER %s color=%d flags=%d ltype=%s" % (layer.dxf.name, layer.dxf.color,
                                                   layer.dxf.flags, layer.dxf.linetype))
for ltype in doc.linetypes:
    print("LTYPE %s %s" % (ltype.dxf.name, [num(x) for x in ltype.simplified_line_pattern()]))
for block in doc.blocks:
    if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE"):
        continue
    # The peer adds its own arrow blocks when it reads an AC1012 file.
    if block.name.startswith("_"):
        continue
    print("BLOCK", block.name)
    for e in block:
        print("  " + describe(e))
for e in doc.modelspace():
    print(describe(e))
