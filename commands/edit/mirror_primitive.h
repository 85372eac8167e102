// Mirroring primitives about a line: points are reflected across it; angles
// are mirrored in one of three ways (see MirrorAngle); texts, block
// references, dimensions, leaders and images follow rules of their own so
// that they stay readable unless asked otherwise.
#pragma once

#include "geometry/primitive_record.h"

namespace commands::edit {

// The mirror line through (x1, y1) and (x2, y2), and its direction in
// degrees brought below 180.
struct MirrorLine {
  double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
  double angle = 0;
};
MirrorLine MakeMirrorLine(double x1, double y1, double x2, double y2);

// The three ways an angle x is mirrored about a line of direction a:
// kind 0 (a direction): 2a - x; kind 1 (a parameter angle in the figure's
// own frame): -x; kind 2 (a text or frame angle, kept readable): 2a - x +
// 180. The result lies in 0..360 with 360 given as 0.
double MirrorAngle(int kind, double x, double line_angle);

// Reflects a point across the line.
void MirrorPoint(const MirrorLine& line, double* x, double* y);

// A text's alignment code (column 0-2 + 4 x row 0-2) with left and right
// (0 and 2, 4 and 6, 8 and 10) and/or top and bottom (0 and 8, 1 and 9, 2
// and 10) exchanged.
int FlipTextAlignment(int code, bool left_right, bool top_bottom);
// A dimension's text-position byte: with left_right the low four bits 1
// and 5, 2 and 4 exchange; with top_bottom the high four bits 1 and 3.
int FlipDimensionPosition(int code, bool left_right, bool top_bottom);

struct MirrorOptions {
  bool text_angle = false;       // "TKaiten": mirror texts' angles
  bool text_left_right = false;  // "TXGenten"
  bool text_top_bottom = false;  // "TYGenten"
  bool block_upside = false;     // "TBlock": turn block references over by x
};

// Types that can be mirrored: 1-8, 10, 18-20, 22, 23, 25-27, 32, 48-50.
bool IsMirrorable(int type);

// Mirrors one primitive of which `available` records can be read, in
// place. The result is 1 when the primitive owns a generated package (a
// block reference, dimension or leader) that must be built again, else 0.
int MirrorPrimitive(geometry::PrimitiveRecord* record, int available, const MirrorLine& line,
                    const MirrorOptions& options);

}  // namespace commands::edit
