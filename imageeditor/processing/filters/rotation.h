// Left-right mirror, exact quarter and half turns for every depth, and the
// rotation by any angle with bilinear interpolation (24-bit and 8-bit).
//
// Every engine sets its result to none first and makes a new image; the
// source stays as it was. With a progress it reports as its rows or
// columns are done and, when cancelled, frees its work and returns 100.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

Status MirrorDIB(EngineProgress* progress, const HDIB& source, HDIB* result);
Status RotateDIB180(EngineProgress* progress, const HDIB& source, HDIB* result);
// The source's top row becomes the result's right column.
Status RotateDIBRight90(EngineProgress* progress, const HDIB& source, HDIB* result);
// The source's top row becomes the result's left column.
Status RotateDIBLeft90(EngineProgress* progress, const HDIB& source, HDIB* result);

// Turns by `angle` degrees, clockwise with direction 1, counter-clockwise
// with 0. Angles whose whole part is 90, 180 or 270 (after reducing below
// 360) are exact turns; 0 and 360 give 101. The background is red, green,
// blue (24 bits) or the index `first` (8 bits); `blend_edges` mixes it into
// the picture's border, else outside neighbours get no weight.
Status RotateDIB(EngineProgress* progress, const HDIB& source, HDIB* result, double angle,
                 int direction, int first, int second, int third, bool blend_edges);

// Whether RotateDIB with `angle` and `direction` gives a picture of the
// source's own sides: a half turn, or a quarter turn of a square picture.
bool RotationKeepsSize(double angle, int direction, std::uint32_t width, std::uint32_t height);

}  // namespace imageeditor
