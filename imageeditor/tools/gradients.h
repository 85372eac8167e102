// The fill tool's four gradients between two colours, each made as a new
// 24-bit image of the fill area's size (rows bottom-up, no colour table).
//
// Rows in the origins count from the bottom row (row 0) upwards, as the rows
// are stored; columns from the left. Every builder returns 101 for a zero
// side or a missing out image, 102 when memory runs out; nothing is made then.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {

// Straight bands whose slope follows `direction` (whole degrees 0-359,
// clockwise from straight up; others are pulled into that range): the first
// colour on the side the direction comes from, the second where it points
// (0: first at the bottom, 90: first at the left).
Status LinearGradient(std::uint32_t width, std::uint32_t height, HDIB* out, RgbColour first,
                      RgbColour second, int direction);

// The first colour at the origin falling off in rectangles towards the
// second colour at the farther edges.
Status RectangularGradient(std::uint32_t width, std::uint32_t height, int origin_x, int origin_y,
                           HDIB* out, RgbColour first, RgbColour second);

// The first colour at the origin, the second at the farthest corner, in
// circles.
Status CircularGradient(std::uint32_t width, std::uint32_t height, int origin_x, int origin_y,
                        HDIB* out, RgbColour first, RgbColour second);

// A sweep around the origin from the second colour straight below it to
// the first straight above it, the same on the left and the right.
Status RadialGradient(std::uint32_t width, std::uint32_t height, int origin_x, int origin_y,
                      HDIB* out, RgbColour first, RgbColour second);

// The colours a gradient is built from on `image` (the active document's):
// on an image with a colour table each becomes its nearest table entry, so
// the fill shows colours the image holds. Unchanged for 24 bits or none.
void MatchGradientColours(const HDIB* image, RgbColour* first, RgbColour* second);

// An origin in per cent (x from the left, y from the bottom) as a pixel of
// an area: per cent x side / 100, at most side - 1.
int GradientOriginPixel(int per_cent, std::uint32_t side);

}  // namespace imageeditor
