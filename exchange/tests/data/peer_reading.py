"""Prints what ezdxf, a reader that shares no code with the program, reads
of a DXF file's multi-line texts, angular dimensions and solid hatches,
put in the terms the program's import gives them: one line per entity,
paper space first and then model space, in the file's order.

  MTEXT <angle deg> <height> <x> <y> <attachment>
  TEXT <angle deg> <height> <x> <y> <alignment code>                (TEXT and visible ATTRIB)
  ANGULAR <measured deg> <text height> <vertex x> <vertex y> <radius> <sector start deg> <text moved 0/1>
  FILL <program colour> <min x> <min y> <max x> <max y>      (SOLID, TRACE; a hatch's boundary paths)

The text height of a dimension is its style's DIMTXT times DIMSCALE; a style
entry that leaves a value out takes the drawing's header value. The fill
colour is the file colour mapped as the import maps it: 1 to 7 onto the
program's hues, 8 to 32 kept, 33 to 255 to colour 1.
Run with /usr/bin/python3: peer_reading.py FILE.dxf
"""
import math
import sys

import ezdxf
from ezdxf import path as ezpath
from ezdxf.entities.boundary_paths import BoundaryPathType, EdgePath, EdgeType

FIRST_COLOURS = {0: 0, 1: 2, 2: 6, 3: 4, 4: 5, 5: 1, 6: 3, 7: 7}


def program_colour(aci, layer_colour):
    if aci == 256:
        aci = abs(layer_colour)
    if aci in FIRST_COLOURS:
        return FIRST_COLOURS[aci]
    if 8 <= aci <= 32:
        return aci
    return 1


def style_value(doc, entity, name, header):
    """The dimension's value of a style variable: its override, its style
    entry's value, or the header's."""
    overrides = entity.override().dimstyle_attribs
    if name in overrides:
        return overrides[name]
    style = doc.dimstyles.get(entity.dxf.dimstyle) if doc.dimstyles.has_entry(entity.dxf.dimstyle) else None
    if style is not None and style.dxf.hasattr(name):
        return style.dxf.get(name)
    return doc.header.get(header, 0)


def line_crossing(a, b, c, d):
    d1 = (b[0] - a[0], b[1] - a[1])
    d2 = (d[0] - c[0], d[1] - c[1])
    den = d1[0] * d2[1] - d1[1] * d2[0]
    t = ((c[0] - a[0]) * d2[1] - (c[1] - a[1]) * d2[0]) / den
    return (a[0] + t * d1[0], a[1] + t * d1[1])


def angle_of(frm, to):
    return math.degrees(math.atan2(to[1] - frm[1], to[0] - frm[0])) % 360


def on_arc(start, end, at):
    return (at - start) % 360 <= (end - start) % 360


def sweep(e, kind, vertex, arc):
    """The sector the dimension measures, its start angle and its sweep: the
    one between the lines (or the extension lines' directions) that holds
    the arc point."""
    p = lambda v: (v.x, v.y)
    at = angle_of(vertex, arc)
    if kind == 2:
        p10, p13, p14, p15 = p(e.dxf.defpoint), p(e.dxf.defpoint2), p(e.dxf.defpoint3), p(e.dxf.defpoint4)
        rays = sorted([angle_of(p13, p14), angle_of(p14, p13), angle_of(p10, p15), angle_of(p15, p10)])
        for k in range(4):
            start, end = rays[k], rays[(k + 1) % 4]
            if on_arc(start, end, at):
                return start, (end - start) % 360
        return 0, 0
    a3 = angle_of(vertex, p(e.dxf.defpoint2))
    a4 = angle_of(vertex, p(e.dxf.defpoint3))
    return (a3, (a4 - a3) % 360) if on_arc(a3, a4, at) else (a4, (a3 - a4) % 360)


def angular(doc, e):
    kind = e.dxf.dimtype & 7
    p = lambda v: (v.x, v.y)
    if kind == 2:  # two lines: 13-14 and 15-10, the arc through 16
        vertex = line_crossing(p(e.dxf.defpoint2), p(e.dxf.defpoint3), p(e.dxf.defpoint4), p(e.dxf.defpoint))
        arc = p(e.dxf.defpoint5)
    else:  # three points: vertex 15, the arc through 10
        vertex = p(e.dxf.defpoint4)
        arc = p(e.dxf.defpoint)
    radius = math.hypot(arc[0] - vertex[0], arc[1] - vertex[1])
    scale = style_value(doc, e, "dimscale", "$DIMSCALE") or 1
    height = style_value(doc, e, "dimtxt", "$DIMTXT") * scale
    style = doc.styles.get(style_value(doc, e, "dimtxsty", "$DIMTXSTY") or "Standard")
    if style is not None and style.dxf.height > 0:
        height = style.dxf.height
    moved = 1 if (e.dxf.dimtype & 128) or style_value(doc, e, "dimtmove", "$DIMTMOVE") else 0
    start, measured = sweep(e, kind, vertex, arc)
    return "ANGULAR %r %r %r %r %r %r %d" % (measured, height, vertex[0], vertex[1], radius, start, moved)


def uniform_bspline(edge, division=16):
    """A spline edge as the import draws it: the uniform cubic B-spline of
    its control points, the ends mirrored (wrapped round when periodic),
    whatever its knots; `division` points a span."""
    pts = [(p[0], p[1]) for p in edge.control_points]
    if len(pts) < 2:
        return pts
    if edge.periodic:
        ext = [pts[-1]] + pts + [pts[0]]
    else:
        ext = [(2 * pts[0][0] - pts[1][0], 2 * pts[0][1] - pts[1][1])] + pts + \
              [(2 * pts[-1][0] - pts[-2][0], 2 * pts[-1][1] - pts[-2][1])]
    out = []
    for span in range(len(ext) - 3):
        p0, p1, p2, p3 = ext[span:span + 4]
        for k in range(division + 1):
            t = k / division
            b0 = (1 - t) ** 3 / 6
            b1 = (3 * t ** 3 - 6 * t ** 2 + 4) / 6
            b2 = (-3 * t ** 3 + 3 * t ** 2 + 3 * t + 1) / 6
            b3 = t ** 3 / 6
            out.append((b0 * p0[0] + b1 * p1[0] + b2 * p2[0] + b3 * p3[0],
                        b0 * p0[1] + b1 * p1[1] + b2 * p2[1] + b3 * p3[1]))
    return out


def fills(doc, e):
    lines = []
    if not e.dxf.solid_fill:
        return lines
    layer = doc.layers.get(e.dxf.layer) if doc.layers.has_entry(e.dxf.layer) else None
    colour = program_colour(e.dxf.color, layer.dxf.color if layer is not None else 7)
    for boundary in e.paths:
        points = []
        if boundary.type == BoundaryPathType.EDGE:
            for edge in boundary.edges:
                if edge.type == EdgeType.SPLINE:
                    points += uniform_bspline(edge)
                else:
                    single = EdgePath()
                    single.edges.append(edge)
                    points += [(v.x, v.y) for v in ezpath.from_hatch_boundary_path(single).flattening(0.001)]
        else:
            points = [(v.x, v.y) for v in ezpath.from_hatch_boundary_path(boundary).flattening(0.001)]
        xs = [v[0] for v in points]
        ys = [v[1] for v in points]
        lines.append("FILL %d %r %r %r %r" % (colour, min(xs), min(ys), max(xs), max(ys)))
    return lines


VERTICAL_PART = {0: 0, 1: 0, 2: 1, 3: 2}


def text(e, vertical_code):
    """A TEXT or ATTRIB: placed at its insertion point, or at its
    alignment point when it is centred, right, middle or not on its
    baseline; the alignment code is horizontal part + 4 x vertical part."""
    if not e.dxf.text:
        return
    horizontal = e.dxf.halign
    vertical = VERTICAL_PART.get(e.dxf.valign if vertical_code == 73 else e.dxf.get("valign", 0), 0)
    insert = e.dxf.insert
    align = e.dxf.get("align_point", insert)
    if horizontal == 0:
        where, code = (insert if vertical == 0 else align), vertical * 4
    elif horizontal in (1, 2):
        where, code = align, horizontal + 4 * vertical
    elif horizontal == 4:
        where, code = align, 1 + 4
    else:
        where, code = insert, 4 * vertical
    print("TEXT %r %r %r %r %d" % (e.dxf.rotation, e.dxf.height, where.x, where.y, code))


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for layout in (doc.layouts.active_layout(), doc.modelspace()):
        for e in layout:
            kind = e.dxftype()
            if kind == "MTEXT":
                # Columns before the last version are MTEXTs of their own.
                columns = [e] + (list(e.columns.linked_columns) if e.has_columns else [])
                for m in columns:
                    if not m.text:
                        continue
                    insert = m.dxf.insert
                    print("MTEXT %r %r %r %r %d" % (m.get_rotation(), m.dxf.char_height, insert.x, insert.y,
                                                    m.dxf.attachment_point))
            elif kind == "TEXT":
                text(e, 73)
            elif kind == "INSERT":
                for attrib in e.attribs:
                    if not attrib.dxf.flags & 1:
                        text(attrib, 74)
            elif kind == "DIMENSION" and (e.dxf.dimtype & 7) in (2, 5):
                print(angular(doc, e))
            elif kind in ("SOLID", "TRACE"):
                corners = [e.dxf.get(name) for name in ("vtx0", "vtx1", "vtx2", "vtx3") if e.dxf.hasattr(name)]
                layer = doc.layers.get(e.dxf.layer) if doc.layers.has_entry(e.dxf.layer) else None
                print("FILL %d %r %r %r %r" % (program_colour(e.dxf.color, layer.dxf.color if layer is not None else 7),
                                               min(v.x for v in corners), min(v.y for v in corners),
                                               max(v.x for v in corners), max(v.y for v in corners)))
            elif kind == "HATCH":
                for line in fills(doc, e):
                    print(line)


main()
