// How the tweezers command carries a part of a straight, radius or
// diameter dimension (kinds 1, 2, 4 and 5) or of a leader: which part the
// click grabbed (a definition point, the dimension line, a leader vertex,
// the text) and how the annotation follows the cursor while it stays
// valid: a dimension keeps measuring what it should, its value text
// revalued or placed again; a leader keeps its lines joined, its frame and
// text with its last point.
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

// The grabbed part of a leader: a vertex (0 the arrow point to the line
// count, the end of the last line) or its text.
struct LeaderGrip {
  int vertex = -1;
  bool text = false;
  command::Point2d point;
};

// The vertex or text nearest to the click; a vertex wins ties with the
// text, also when the leader has no text. False for a leader whose line
// count runs past its records or holds a record that is no leader line.
bool ChooseLeaderGrip(command::CommandView* view, const geometry::PrimitiveRecord* leader,
                      int count, command::Point2d pick, LeaderGrip* grip);

// Deforms `leader` (the work copy) from `picked` for the cursor point q:
// the arrow point and the last vertex slide along their lines (to q itself
// with `ctrl`), an inner vertex goes onto the nearer of its two lines, and
// the frame and text follow the last vertex; the text grip moves the frame
// and the text.
void DeformLeader(const geometry::PrimitiveRecord* picked, geometry::PrimitiveRecord* leader,
                  int count, const LeaderGrip& grip, command::Point2d q, bool ctrl);

// A leader of one line that has no length is not stored.
bool LeaderStillPoints(const geometry::PrimitiveRecord* leader, int count);

}  // namespace commands::edit
