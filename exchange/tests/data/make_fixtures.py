"""Writes the DXF fixtures of the exchange tests with ezdxf, an independent
DXF writer. Run with /usr/bin/python3 from this folder; the files are
committed, so the tests do not need ezdxf."""
import math
import os

import ezdxf
from ezdxf.addons import r12writer


def basic(doc):
    doc.linetypes.add("HIDDEN_WIDE", pattern=[0.75, 0.5, -0.25])
    doc.layers.add("WALL", color=1, linetype="DASHED" if "DASHED" in doc.linetypes else "CONTINUOUS")
    doc.layers.add("12_DOOR", color=3)
    doc.layers.add("OFF", color=5).off()
    doc.layers.add("HW", color=2, linetype="HIDDEN_WIDE")
    c = doc.blocks.new("C", base_point=(0, 0))
    c.add_line((0, 0), (1, 0))
    b = doc.blocks.new("B", base_point=(0, 0))
    b.add_blockref("C", (10, 0))
    a = doc.blocks.new("A", base_point=(0, 0))
    a.add_blockref("B", (100, 0))
    door = doc.blocks.new("DOOR", base_point=(5, 5))
    door.add_line((5, 5), (15, 5), dxfattribs={"color": 0})
    door.add_circle((5, 5), 2)
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (100, 50, 0), dxfattribs={"layer": "WALL", "color": 256})
    msp.add_line((0, 0, 1), (10, 0, 5), dxfattribs={"layer": "WALL", "color": 5})
    msp.add_point((3, 4, 5), dxfattribs={"layer": "12_DOOR"})
    msp.add_circle((10, 20), 5, dxfattribs={"layer": "HW"})
    msp.add_arc((0, 0), 10, 0, 360)
    msp.add_arc((0, 0), 10, 30, 90, dxfattribs={"thickness": 2})
    msp.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)])
    msp.add_solid([(0, 0), (10, 0), (0, 10)])
    msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    msp.add_blockref("DOOR", (50, 50), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    msp.add_blockref("A", (0, 0), dxfattribs={"zscale": 3})
    msp.add_blockref("DOOR", (1, 2), dxfattribs={"column_count": 3, "row_count": 2,
                                                  "column_spacing": 5, "row_spacing": 5})
    msp.add_circle((10, 0, 0), 1, dxfattribs={"extrusion": (0, 0, -1), "thickness": 2})
    msp.add_text("skipped for now")
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "OFF"})
    doc.layouts.get("Layout1").add_line((0, 0), (297, 210))


doc = ezdxf.new()  # R2013
basic(doc)
doc.layers.add("壁", color=4)
doc.modelspace().add_line((7, 7), (8, 8), dxfattribs={"layer": "壁"})
doc.modelspace().add_lwpolyline([(0, 0), (1, 0), (1, 1)])
doc.modelspace().add_mtext("skipped")
hatch = doc.modelspace().add_hatch(color=2)
hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
doc.saveas("ezdxf_r2013.dxf")
doc.saveas("ezdxf_r2013_binary.dxf", fmt="bin")

doc = ezdxf.new("R12")
basic(doc)
doc.modelspace().add_polyline2d([(0, 0), (1, 0), (1, 1)])
doc.saveas("ezdxf_r12.dxf")
doc.saveas("ezdxf_r12_binary.dxf", fmt="bin")

with r12writer("ezdxf_r12writer.dxf") as dxf:
    dxf.add_line((0, 0), (10, 0))
    dxf.add_line((0, 0, 1), (0, 10, 1), layer="7_ROOF", color=1)
    dxf.add_circle((0, 0), 3)
    dxf.add_arc((0, 0), 3, 0, 90)

# Seeds of the DXF fuzz target: small files of each form.
import os
seeds = os.path.join("..", "..", "..", "fuzz", "corpus", "dxf")
os.makedirs(seeds, exist_ok=True)
doc = ezdxf.new("R12")
doc.layers.add("1_WALL", color=1)
doc.linetypes.add("DASH2", pattern=[0.75, 0.5, -0.25])
blk = doc.blocks.new("B")
blk.add_line((0, 0), (1, 0), dxfattribs={"color": 0})
doc.modelspace().add_blockref("B", (1, 1))
doc.modelspace().add_arc((0, 0), 1, 0, 90)
doc.modelspace().add_solid([(0, 0), (1, 0), (0, 1)])
doc.saveas(os.path.join(seeds, "r12_tables_blocks.dxf"))
doc.saveas(os.path.join(seeds, "r12_binary.dxf"), fmt="bin")
doc = ezdxf.new("R2000")
doc.modelspace().add_line((0, 0, 0), (1, 1, 1))
doc.modelspace().add_circle((0, 0), 1, dxfattribs={"extrusion": (0.1, 0, 0.995)})
doc.modelspace().add_lwpolyline([(0, 0), (1, 0)])
doc.saveas(os.path.join(seeds, "r2000_minimal.dxf"))

# Polylines, meshes, ellipses and splines, each kind in a known order.
doc = ezdxf.new()  # R2013
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0, 1), (2, 0, 0), (2, 2, 0)], format="xyb")              # arc, line
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], close=True, dxfattribs={"elevation": 3})
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 0)], close=True)  # last repeats first
msp.add_lwpolyline([(0, 0, 0, 0, -1), (2, 0, 0, 0, 0)], format="xyseb")         # clockwise arc
msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True, dxfattribs={"thickness": 2})
msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], close=True)
mesh = msp.add_polymesh((3, 2))
for i in range(3):
    for j in range(2):
        mesh.set_mesh_vertex((i, j), (i, j, i * j))
face = msp.add_polyface()
face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
face.append_face([(0, 0, 0), (1, 1, 0), (0, 1, 1), (0, 0, 1)])
msp.add_ellipse((5, 5), major_axis=(10, 10, 0), ratio=0.5)
msp.add_ellipse((0, 0), major_axis=(4, 0, 0), ratio=0.5, start_param=0, end_param=math.pi)
msp.add_ellipse((0, 0), major_axis=(4, 0, 0), ratio=0.5, start_param=0.5, end_param=1.0,
                dxfattribs={"extrusion": (0, 0, -1)})
msp.add_open_spline([(0, 0), (1, 1), (2, 0), (3, 1), (4, 0)], degree=3)
msp.add_spline(fit_points=[(0, 0), (10, 5), (20, 0), (30, 5)])
doc.saveas("ezdxf_curves.dxf")
doc.saveas(os.path.join(seeds, "curves.dxf"))

# Texts: TEXT in every justification, attributes, MTEXT with format and
# font codes and a text over 250 bytes (written in pieces).
from ezdxf.enums import TextEntityAlignment
doc = ezdxf.new()  # R2013
msp = doc.modelspace()
for k, align in enumerate(TextEntityAlignment):
    text = msp.add_text("J%d%%%%d" % k, dxfattribs={"height": 2})
    text.set_placement((0, 10 * k), (40, 10 * k), align=align)
blk = doc.blocks.new("TAGGED")
blk.add_attdef("ROOM", (0, 0), dxfattribs={"height": 1})
ref = msp.add_blockref("TAGGED", (5, 5))
ref.add_attrib("ROOM", "居間", (5, 5), dxfattribs={"height": 1})
msp.add_mtext("{\\fArial|b1|i0|c128|p34;Hello}\\PWorld", dxfattribs={"char_height": 2, "attachment_point": 5})
msp.add_mtext("x" * 300 + "\\Pend", dxfattribs={"char_height": 2})
doc.saveas("ezdxf_texts.dxf")
doc.saveas(os.path.join(seeds, "texts.dxf"))

# Hatches: a pattern with an island, a solid fill and every edge kind.
doc = ezdxf.new()  # R2013
msp = doc.modelspace()
hatch = msp.add_hatch()
hatch.set_pattern_fill("ANSI31", scale=1)
hatch.paths.add_polyline_path([(0, 0), (20, 0), (20, 20), (0, 20)], is_closed=True, flags=1)
hatch.paths.add_polyline_path([(5, 5), (15, 5), (15, 15), (5, 15)], is_closed=True, flags=16)
hatch = msp.add_hatch(color=3)
path = hatch.paths.add_edge_path()
path.add_line((30, 0), (40, 0))
path.add_arc((40, 5), 5, -90, 90)
path.add_ellipse((35, 10), (5, 0), 0.5, 0, 180)
path.add_spline(control_points=[(30, 10), (29, 7), (31, 3), (30, 0)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
hatch = msp.add_hatch(color=5)
hatch.paths.add_polyline_path([(50, 0, 0.5), (60, 0, 0), (60, 10, 0)], is_closed=True)
doc.saveas("ezdxf_hatches.dxf")
doc.saveas(os.path.join(seeds, "hatches.dxf"))

# Dimensions of every kind ezdxf writes and leaders, with DSTYLE overrides.
doc = ezdxf.new(setup=True)  # R2013, with the arrow blocks' styles
msp = doc.modelspace()
# 0: rotated, rotation 0: P1 (0, 5), P2 (10, 5), value 10.
msp.add_linear_dim(base=(10, 5), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF").render()
# 1: rotated 90 degrees.
msp.add_linear_dim(base=(5, 10), p1=(0, 0), p2=(0, 10), angle=90, dimstyle="EZDXF").render()
# 2: aligned (written as rotated by the line's angle) with overrides: scale 2, arrow "_Dot", first extension line off,
# explicit text.
msp.add_aligned_dim(p1=(0, 0), p2=(30, 40), distance=5, text="ABC",
                    override={"dimscale": 2, "dimblk": "DOT", "dimse1": 1,
                              "dimclrd": 1, "dimclrt": 3}).render()
# 3: radius and 4: diameter.
msp.add_radius_dim(center=(50, 0), radius=10, angle=45, dimstyle="EZDXF").render()
msp.add_diameter_dim(center=(80, 0), radius=10, angle=30, dimstyle="EZDXF").render()
# 5: angular by two lines and 6: by three points.
msp.add_angular_dim_2l(base=(110, 10), line1=((100, 0), (120, 0)), line2=((100, 0), (110, 20)),
                       dimstyle="EZDXF").render()
msp.add_angular_dim_3p(base=(140, 10), center=(130, 0), p1=(140, 0), p2=(130, 10),
                       dimstyle="EZDXF").render()
# 7: ordinate.
msp.add_ordinate_x_dim(feature_location=(200, 10), offset=(0, 10), dimstyle="EZDXF").render()
# 8: a leader of the style's arrow with overridden sizes (ezdxf writes no
# hook line), 9: a short leader of two points with an "_Open30" arrow.
msp.add_leader([(0, 100), (10, 110), (20, 110)], dimstyle="EZDXF",
               override={"dimasz": 2.5, "dimscale": 10})
leader = msp.add_leader([(0, 200), (10, 210)], override={"dimldrblk": "OPEN30"})
doc.saveas("ezdxf_dimensions.dxf")
doc.saveas(os.path.join(seeds, "dimensions.dxf"))

# Solid fills of loose edges: a square's sides out of order and direction
# with a stray line, a spline closed by a line, three sides that do not
# close; and a pattern inside a spline boundary.
doc = ezdxf.new()  # R2013
msp = doc.modelspace()
hatch = msp.add_hatch(color=1)
path = hatch.paths.add_edge_path()
path.add_line((10, 10), (0, 10))
path.add_line((0, 0), (10, 0))
path.add_line((50, 50), (60, 60))
path.add_line((10, 10), (10, 0))
path.add_line((0, 0), (0, 10))
path = hatch.paths.add_edge_path()
path.add_spline(control_points=[(20, 0), (25, 10), (35, 10), (40, 0)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
path.add_line((40, 0), (20, 0))
hatch = msp.add_hatch(color=2)
path = hatch.paths.add_edge_path()
path.add_line((0, 20), (10, 20))
path.add_line((10, 20), (10, 30))
path.add_line((10, 30), (0, 30))
hatch = msp.add_hatch()
hatch.set_pattern_fill("ANSI31", scale=1)
path = hatch.paths.add_edge_path()
path.add_spline(control_points=[(50, 0), (55, 10), (65, 10), (70, 0)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
path.add_line((70, 0), (50, 0))
doc.saveas("ezdxf_loose_fills.dxf")
doc.saveas(os.path.join(seeds, "loose_fills.dxf"))

# A lightweight polyline, a polyline of vertices and a circle in a plane
# seen from below (extrusion 0, 0, -1), each 2.5 up that plane's normal and
# 0.75 thick: the world has them 2.5 below the ground; and a block of a
# rising 3D line placed in that plane, which falls in the world.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.blocks.new("RISE").add_line((0, 0, 0), (1, 0, 2))
msp.add_blockref("RISE", (10, 4, 1.5), dxfattribs={"extrusion": (0, 0, -1), "rotation": 30, "xscale": 2,
                                                   "yscale": 3, "zscale": 1.5})
below = {"extrusion": (0, 0, -1), "thickness": 0.75}
msp.add_lwpolyline([(30, 0, 0, 0, 1), (40, 0, 0, 0, 0), (40, 10)], format="xyseb",
                   dxfattribs=dict(below, elevation=2.5, layer="12_WALLS", color=3))
msp.add_polyline2d([(30, 20), (40, 20), (40, 30)], dxfattribs=dict(below, elevation=(0, 0, 2.5)))
msp.add_circle((5, 5, 2.5), 1.5, dxfattribs=below)
doc.saveas(os.path.join(seeds, "heights_below.dxf"))
