// The frame of a text: the rotated rectangle that a text occupies, as five
// corner points (the fifth repeats the first) in the order bottom-left,
// top-left, top-right, bottom-right, bottom-left, taken in the text's own
// rotated frame (left is where the lines start, top is the first line).
//
// The frame comes from the character metrics alone, without any font: every
// character, single- or double-byte, is one cell of the character width
// followed by the spacing; lines are the height high and the pitch apart.
#pragma once

#include <string_view>

namespace geometry {

struct PrimitiveRecord;

// Frame of a text given by values. `text` is Shift-JIS; a carriage return
// ends a line. The alignment code places the origin on the frame: code % 4
// is the horizontal position (0 left, 1 centre, 2 right, 3 as 0), code / 4
// the vertical one (0 bottom, 1 middle, 2 top, others as 0). `z` is not used;
// it is there so that callers can pass the same values as to the bounds.
void CalcTextFrameCorners(std::string_view text, double x, double y, double z, double height,
                          double width, double spacing, double pitch, double angle, int code,
                          double xs[5], double ys[5]);

// Frame of a text primitive (head at `text`, `available` records readable
// from it; nothing beyond the primitive's own records is read). Chooses the
// boxed, the fitted or the general form. Sizes kept in paper units are
// divided by `drawing_scale`.
void CalcTextRecordFrame(const PrimitiveRecord* text, int available, double drawing_scale,
                         double xs[5], double ys[5]);

// Frame of a text set into a box: the box from record 1 (never scaled), its
// top-left corner at the origin, turned about the origin by the rotation.
void CalcBoxedTextCorners(const PrimitiveRecord* text, int available, double xs[5], double ys[5]);

// Frame of a text fitted to a fixed width (record 1's x1), its bottom-left
// corner at the origin whatever the alignment code, turned by the rotation.
void CalcFixedWidthTextCorners(const PrimitiveRecord* text, int available, double drawing_scale,
                               double xs[5], double ys[5]);

}  // namespace geometry
