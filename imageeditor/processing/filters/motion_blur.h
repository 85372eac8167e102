// Averages each pixel with the samples along a line through it.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

// The fixed-point step (256 = one pixel) along a row and across rows
// (bottom row first) of the line at `direction` degrees (0 runs along the
// columns, 90 along the rows).
void MotionBlurStep(int direction, int* dx, int* dy);

// `distance` samples besides the pixel, half behind and the rest ahead;
// each run stops at the image's edge. 8-bit and 24-bit images are blurred;
// other depths come back as copied.
Status MotionBlurDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int distance,
                     int direction);

}  // namespace imageeditor
