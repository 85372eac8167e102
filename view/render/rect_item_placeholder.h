// How an embedded item's placement record shows in a view. No embedded
// object can run on this system, so no live item is ever found for a
// record: on screen it stands as a crossed box (a package of its outline
// and both diagonals), in rubber bands and drag images as its outline,
// and on paper not at all. The temporary records carry the placement
// record's attributes, so they take the draw mode's colours.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace view {

class Canvas;
class PrimitivePainter;
struct DrawArgs;

// The closed outline: an OBJ_POLYLINE head (5 records) and its four sides
// along (x1, y1), (x1 + w, y1), (x1 + w, y1 - h), (x1, y1 - h). Empty when
// a value of the rectangle is not finite.
std::vector<geometry::PrimitiveRecord> RectItemOutlineRecords(const geometry::PrimitiveRecord& item);

// The crossed box: an OBJ_PACKAGE head of 8 records (kind 0), the outline
// above and the two diagonals. Empty when the outline is.
std::vector<geometry::PrimitiveRecord> RectItemPlaceholderRecords(
    const geometry::PrimitiveRecord& item);

// Draws the record as above: the outline while the canvas draws in XOR,
// nothing on a printer, the crossed box otherwise.
int DrawRectItemPrimitive(PrimitivePainter& painter, Canvas& canvas,
                          const geometry::PrimitiveRecord* record, int available,
                          const DrawArgs& args);

}  // namespace view
