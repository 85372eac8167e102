"""Writes, with ezdxf, the DXF fixtures that the import is compared on with
ezdxf's own reading (peer_reading.py): multi-line texts turned by their x
direction, by a rotation alone and set in columns (which the later
versions write as an embedded object), angular dimensions of both kinds
whose style leaves its text height to the header, and a solid hatch whose
edge path runs through an elliptic arc cut off the axes and a spline.
Run with /usr/bin/python3 from this folder; the files are committed, and
copied to the DXF fuzz seeds."""
import math
import os

import ezdxf
from ezdxf.entities.boundary_paths import EllipseEdge

seeds = os.path.join("..", "..", "..", "fuzz", "corpus", "dxf")


def ellipse_ends(center, major, ratio, start, end):
    edge = EllipseEdge()
    edge.center, edge.major_axis, edge.ratio = center, major, ratio
    edge.start_angle, edge.end_angle, edge.ccw = start, end, True
    return (edge.start_point.x, edge.start_point.y), (edge.end_point.x, edge.end_point.y)


def contents(doc):
    msp = doc.modelspace()
    msp.add_mtext("by direction", dxfattribs={
        "insert": (10, 20), "char_height": 2.5, "attachment_point": 5,
        "text_direction": (math.cos(math.radians(30)), math.sin(math.radians(30)), 0)})
    msp.add_mtext("by rotation", dxfattribs={
        "insert": (40, 20), "char_height": 1.5, "attachment_point": 1, "rotation": 45})
    msp.add_mtext_static_columns(["first column", "second column"], width=10, gutter_width=1, height=20,
                                 dxfattribs={"insert": (70, 20), "char_height": 2, "text_direction": (0.5, math.sqrt(0.75), 0)})
    doc.header["$DIMTXT"] = 0.18
    doc.header["$DIMSCALE"] = 1.0
    doc.header["$DIMTMOVE"] = 0
    msp.add_angular_dim_2l(base=(12, 52), line1=((10, 50), (20, 50)), line2=((10, 50), (10, 60))).render()
    msp.add_angular_dim_3p(base=(38, 53), center=(30, 50), p1=(40, 50), p2=(25, 58)).render()
    # Solid fill: ellipse arc from 30 to 150 degrees, a line down, a spline
    # along the bottom, a line up again.
    center, major, ratio = (60, 60), (10, 0), 0.5
    start, end = ellipse_ends(center, major, ratio, 30, 150)
    hatch = msp.add_hatch(color=3)
    path = hatch.paths.add_edge_path()
    path.add_ellipse(center, major, ratio, 30, 150)
    path.add_line(end, (50, 50))
    path.add_spline(control_points=[(50, 50), (55, 44), (65, 44), (70, 50)],
                    knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
    path.add_line((70, 50), start)
    hatch = msp.add_hatch(color=242)
    hatch.paths.add_polyline_path([(80, 50), (90, 50), (90, 60), (80, 60)], is_closed=True)


def without_style_values(path, codes):
    """Drops the groups of `codes` from the "Standard" dimension style, as
    writers that leave the values at their defaults out do."""
    with open(path, newline="", encoding="latin-1") as f:
        lines = f.read().split("\n")
    pairs = [(lines[k], lines[k + 1]) for k in range(0, len(lines) - 1, 2)]
    out, in_style = [], False
    for k, (code, value) in enumerate(pairs):
        if code.strip() == "0":
            in_style = value.strip() == "DIMSTYLE"
        elif in_style and code.strip() == "2":
            in_style = value.strip() == "Standard"
        if in_style and code.strip() in codes:
            continue
        out.append((code, value))
    with open(path, "w", newline="", encoding="latin-1") as f:
        f.write("\n".join(c + "\n" + v for c, v in out) + "\n")


for version, name in (("R2000", "ezdxf_peer_r2000.dxf"), ("R2007", "ezdxf_peer_r2007.dxf"),
                      ("R2018", "ezdxf_peer_r2018.dxf")):
    doc = ezdxf.new(version)
    contents(doc)
    doc.saveas(name)
    without_style_values(name, {"40", "140", "279"})
    with open(name, "rb") as f, open(os.path.join(seeds, name[len("ezdxf_"):]), "wb") as seed:
        seed.write(f.read())
