// The selection tools' shape masks: an 8-bit mask of a rectangle, an
// ellipse inscribed in it, or a polygon (points relative to the
// rectangle's corner). With a feather width the rectangle grows by it on
// every side (cut at the image's edges) so the softened edge has room, and
// the mask is softened by SmoothMask with that width.
#pragma once

#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

// Shape 0 rectangle, 1 ellipse, 2 polygon. 101 for an empty rectangle or an
// unknown shape. The mask's rectangle is `rect` (a polygon's rectangle
// holds its largest coordinates, so it is one pixel wider), grown by the
// feather.
Status BuildSelectionShapeMask(int shape, const DibRect& rect, int feather, int image_width,
                               int image_height,
                               const std::vector<ViewPoint>& points, HDIB* mask,
                               DibRect* mask_rect);

}  // namespace imageeditor
