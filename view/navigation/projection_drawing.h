// The new plan drawing made from what a 3D view shows: the converted
// records in a drawing of their own, with the source's colours, line types
// and widths, its scale fitted and its paper centred on the records.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace view::navigation {

// The view menu id that makes it, and the ids the main frame then runs in
// the new drawing's window: the 2D plan, the whole drawing and, in 3D mode,
// the 3D editing mode.
inline constexpr int kViewProjectionDrawing = 33276;
inline constexpr int kFollowUpIds2D[] = {33061, 32773};
inline constexpr int kFollowUp3DEditing = 33087;

// Fills the new, empty `drawing` with `records` (plan records without end
// marker). From a perspective the records are scaled about the middle of
// their extents to 80 % of the paper in its tighter direction (only by a
// finite factor above 0). False when the records could not be added: the
// drawing is then to be emptied and closed.
bool FillProjectionDrawing(const document::COrvaneDoc& source,
                           const std::vector<geometry::PrimitiveRecord>& records,
                           bool from_perspective, document::COrvaneDoc* drawing);

// The fitting both projection drawings share, once their records are in:
// from a perspective the records scaled as above, the drawing scale chosen
// from the extents (document::FitScaleToPaper with `fit_flag`) and the
// paper centred on the extents.
void FitProjectionDrawing(document::COrvaneDoc* drawing, bool from_perspective, int fit_flag);

}  // namespace view::navigation
