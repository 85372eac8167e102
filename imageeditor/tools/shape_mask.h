// The selection tools' shape masks: an 8-bit mask of a rectangle, an
// ellipse inscribed in it, or a polygon (points relative to the
// rectangle's corner), softened by the feather width.
#pragma once

#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

// Shape 0 rectangle, 1 ellipse, 2 polygon. 101 for an empty rectangle or an
// unknown shape; the mask's rectangle is `rect` itself (a polygon's
// rectangle holds its largest coordinates, so it is one pixel wider).
Status BuildSelectionShapeMask(int shape, const DibRect& rect, int feather,
                               const std::vector<ViewPoint>& points, HDIB* mask,
                               DibRect* mask_rect);

}  // namespace imageeditor
