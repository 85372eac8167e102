#!/usr/bin/env python3
"""Writes the hand-made SFC fixtures of the SXF tests (CP932 text).

Each file is written out here as text in the published SFC syntax, not by
the program's writer, so the tests read what another writer would produce.
Run it in this folder; the .sfc files are kept in the repository.
"""

HEADER = """ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');
FILE_NAME('{name}','2026-12-18T10:00:00',('設計者'),('設計事務所'),'SCADEC_API_Ver3.30$$2.0','hand','');
FILE_SCHEMA(('ASSOCIATIVE_DRAFTING'));
ENDSEC;
DATA;
"""
FOOTER = "ENDSEC;\nEND-ISO-10303-21;\n"


def sxf(lines):
    out = []
    n = 10
    for line in lines:
        out.append("/*SXF\n#%d = %s\nSXF*/\n" % (n, line))
        n += 10
    return "".join(out)


TABLES = [
    "layer_feature('基準線','1')",
    "layer_feature('隠しレイヤ','0')",
    "layer_feature('300','1')",
    "pre_defined_font_feature('continuous')",
    "pre_defined_font_feature('dashed')",
    "pre_defined_font_feature('chain')",
    "user_defined_font_feature('$$dashed_7','2',('6.25','1.5'))",
    "user_defined_font_feature('一点鎖線','4',('12.0','1.5','0.25','1.5'))",
    "pre_defined_colour_feature('black')",
    "pre_defined_colour_feature('red')",
    "user_defined_colour_feature('10','20','30')",
    "width_feature('0.13')",
    "width_feature('0.35')",
    "text_font_feature('ＭＳ ゴシック')",
    "text_font_feature('VELMOR')",
]

# A composite curve, a group, a partial drawing placed on the sheet, and one
# feature of every kind.
DRAWING = TABLES + [
    # composite curve 1: a closed outline of a polyline and an arc
    "polyline_feature('1','1','1','1','3',('0.0','100.0','100.0'),('0.0','0.0','50.0'))",
    "arc_feature('1','1','1','1','50.0','50.0','50.0','0','0.0','180.0')",
    "composite_curve_org_feature('2','1','2','1')",
    # composite curve 2: a circle hole
    "circle_feature('1','1','1','1','50.0','25.0','10.0')",
    "composite_curve_org_feature('1','1','1','0')",
    # a drawing group
    "line_feature('1','2','1','1','0.0','0.0','10.0','10.0')",
    "text_string_feature('1','1','1','表示\\\\文字''s','5.0','5.0','3.5','14.0','0.5','90.0','0.0','1','2')",
    "sfig_org_feature('グループ1','3')",
    # the partial drawing with every feature kind
    "point_marker_feature('1','1','10.0','20.0','3','0.0','1.0')",
    "line_feature('300','17','16','2','0.0','0.0','100.0','50.0')",
    "circle_feature('1','1','1','1','10.0','10.0','5.0')",
    "arc_feature('1','1','1','1','0.0','0.0','20.0','1','30.0','120.0')",
    "ellipse_feature('1','1','1','1','0.0','0.0','20.0','10.0','45.0')",
    "ellipse_arc_feature('1','1','1','1','0.0','0.0','20.0','10.0','0','15.0','0.0','90.0')",
    "polyline_feature('1','1','1','1','2',('0.0','10.0'),('0.0','0.0'))",
    "spline_feature('1','1','1','1','0','4',('0.0','1.0','2.0','3.0'),('0.0','1.0','1.0','0.0'))",
    "sfig_locate_feature('1','グループ1','20.0','30.0','15.0','2.0','2.0')",
    "externally_defined_symbol_feature('1','1','2','north','5.0','6.0','0.0','1.0')",
    "linear_dim_feature('1','1','1','1','0.0','0.0','100.0','0.0',"
    "'1','0.0','-10.0','0.0','-2.0','0.0','1.0',"
    "'1','100.0','-10.0','100.0','-2.0','100.0','1.0',"
    "'1','0','0.0','0.0','2.5','1','0','100.0','0.0','2.5',"
    "'1','1','100','50.0','1.0','3.5','10.5','0.0','0.0','0.0','2','1')",
    "angular_dim_feature('1','1','1','1','0.0','0.0','30.0','0.0','90.0',"
    "'0','0.0','0.0','0.0','0.0','0.0','0.0','0','0.0','0.0','0.0','0.0','0.0','0.0',"
    "'2','0','30.0','0.0','2.0','2','0','0.0','30.0','2.0',"
    "'1','1','90°','21.2','21.2','3.0','9.0','0.0','45.0','0.0','2','1')",
    "radius_dim_feature('1','1','1','1','0.0','0.0','20.0','0.0','3','1','20.0','0.0','2.0',"
    "'1','1','R20','10.0','1.0','3.0','9.0','0.0','0.0','0.0','2','1')",
    "diameter_dim_feature('1','1','1','1','-20.0','0.0','20.0','0.0','1','1','-20.0','0.0','2.0',"
    "'1','1','20.0','0.0','2.0','1','1','φ40','0.0','1.0','3.0','9.0','0.0','0.0','0.0','2','1')",
    "label_feature('1','1','1','1','3',('0.0','10.0','20.0'),('0.0','10.0','10.0'),'1','2.0',"
    "'1','1','注記','12.0','11.0','3.0','6.0','0.0','0.0','0.0','1','1')",
    "balloon_feature('1','1','1','1','2',('0.0','10.0'),('0.0','10.0'),'15.0','15.0','5.0','1','2.0',"
    "'1','1','A','15.0','15.0','3.0','2.0','0.0','0.0','0.0','5','1')",
    "fill_area_style_colour_feature('1','2','1','1',('2'))",
    "fill_area_style_hatching_feature('1','2',('1','2'),('1','2'),('1','1'),('0.0','0.0'),('0.0','0.0'),"
    "('5.0','5.0'),('45.0','135.0'),'1','0',())",
    "fill_area_style_tiles_feature('1','sxf_hatch_style_8_symbol','1','0.0','0.0','20.0','0.0','20.0','90.0','1.0','1.0',"
    "'0.0','1','1',('2'))",
    "externally_defined_hatch_feature('1','brick')",
    "sfig_org_feature('平面図','1')",
    # the sheet places the partial drawing
    "sfig_locate_feature('1','平面図','10.0','10.0','0.0','0.01','0.01')",
    "drawing_sheet_feature('図面 A3','3','1','420','297')",
]

# Misfits the reader skips while keeping what fits.
BAD = TABLES[:1] + [
    "line_feature('1','1','1','1','0.0','0.0','10.0')",             # one argument short
    "line_feature('1','1','1','1','0.0','0.0','10.0','10.0','9')",  # one too many
    "line_feature('1','1','1','1','0.0','NaN','10.0','10.0')",      # not finite
    "line_feature('1','1','1','1','0.0','1e999','10.0','10.0')",    # overflows
    "circle_feature('x','1','1','1','0.0','0.0','1.0')",            # no number
    "polyline_feature('1','1','1','1','3',('0.0','1.0'),('0.0','1.0'))",  # count misfits
    "sfig_locate_feature('1','どこにもない','0.0','0.0','0.0','1.0','1.0')",  # no such figure
    "fill_area_style_colour_feature('1','1','5','0',())",           # no such curve
    "clothoid_feature('1','1','1','1','0.0','0.0','1.0','0.0','0','0.0','1.0')",  # a kind not read
    "pre_defined_colour_feature('purple')",                         # not a predefined name
    "user_defined_font_feature('odd','3',('1.0','1.0','1.0'))",     # odd pitch count
    "line_feature('1','1','1','1','0.0','0.0','10.0','10.0')",      # fits
    "drawing_sheet_feature('S','9','1','500','300')",
]


def write(name, lines, tail=""):
    text = HEADER.format(name=name) + sxf(lines) + tail + FOOTER
    with open(name, "wb") as f:
        f.write(text.encode("cp932"))


write("tables.sfc", TABLES)
write("drawing.sfc", DRAWING)
write("bad_instances.sfc", BAD,
      "/* a plain comment */\n/*SXF\n#900 = line_feature('1','1'\nSXF*/\n")
