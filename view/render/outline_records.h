// Temporary records a renderer draws through the dispatcher in place of a
// record it cannot show as itself (an embedded item's box, a picture's
// frame). They carry the original record's attributes, so they take its
// colour, line type and width and the draw mode's colours.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace view {

// A zeroed record of `type` and `count` records with the layer, colour,
// line type, width, material and group of `from`.
geometry::PrimitiveRecord RecordLike(const geometry::PrimitiveRecord& from, int type, int count);

// An OBJ_LINE from (x1, y1) to (x2, y2) like `from`; a polyline's member
// when `member`.
geometry::PrimitiveRecord SideLike(const geometry::PrimitiveRecord& from, double x1, double y1,
                                   double x2, double y2, bool member);

// The closed outline through four corners: an OBJ_POLYLINE head of 5
// records and the sides corner 0-1, 1-2, 2-3, 3-0, all like `from`. Empty
// when a corner is not finite.
std::vector<geometry::PrimitiveRecord> ClosedOutlineLike(const geometry::PrimitiveRecord& from,
                                                         const double xs[4], const double ys[4]);

}  // namespace view
