// Deformations that move pixels: the parallelogram (skew).
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/engine_progress.h"

namespace imageeditor {

// Slants the picture by the non-zero angle (degrees, held to -45..45; the
// horizontal one wins): a positive horizontal angle moves the top to the
// right, a positive vertical one raises the right side. The uncovered
// corners are the background: red `first`, green `second`, blue `third`
// (24 bits) or the index `first` (8 bits). 101 for both angles 0, another
// depth, or a side of 4 pixels or less.
Status SkewDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int horizontal,
               int vertical, int first, int second, int third);

}  // namespace imageeditor
