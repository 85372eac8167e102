// How the tweezers command carries a part of a straight, radius or
// diameter dimension (kinds 1, 2, 4 and 5): which part the click grabbed
// (a definition point, the dimension line, the text) and how the dimension
// follows the cursor while it keeps measuring what it should, its value
// text revalued or placed again.
#pragma once

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The grabbed part: -1 the whole dimension line, 0 P1, 1 P2, 2 E1, 3 E2,
// 4 the text; `end_flag` when P2 lay at least as near to the click as P1.
struct DimensionGrip {
  int grip = -1;
  bool end_flag = false;
  command::Point2d point;  // the grabbed point
};

// The grip nearest to the click (in the view's plane). False for a
// dimension that cannot be grabbed: kind 7, the angle and arc-length kinds
// (3 and 6), and one without a dimension line.
bool ChooseDimensionGrip(command::CommandView* view, const geometry::PrimitiveRecord* dim,
                         int count, command::Point2d pick, DimensionGrip* grip);

// The placement code of a value text dropped at `point` about the
// dimension line P1-P2: one of six sectors of 60 degrees counted from the
// line's reading direction (`drafter_angle` the view's drafter turn).
int DimensionTextCode(int dimflag, command::Point2d p1, command::Point2d p2,
                      command::Point2d point, double drafter_angle);

// Deforms `dim` (the work copy, `count` records) from `picked` (the
// dimension as grabbed) for the cursor point q. `ctrl`: the constrained
// variant; `text_follows` ("DimNT"): a text with a place of its own stays
// beside the point of the line it sat nearest to.
void DeformDimension(document::COrvaneDoc& doc, const geometry::PrimitiveRecord* picked,
                     geometry::PrimitiveRecord* dim, int count, const DimensionGrip& grip,
                     command::Point2d q, bool ctrl, bool text_follows, double drafter_angle);

// A stretched dimension whose two ends of the dimension line meet is not
// stored.
bool DimensionStillMeasures(const geometry::PrimitiveRecord* dim, int count);

}  // namespace commands::edit
