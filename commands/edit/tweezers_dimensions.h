// How the tweezers command carries a part of a dimension (straight, angle,
// radius, diameter and arc length: kinds 1 to 6) or of a leader: which part the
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
// dimension that cannot be grabbed: kind 7 and above, one without a
// dimension line, and an angle or arc-length dimension (kinds 3 and 6)
// without its arc.
bool ChooseDimensionGrip(command::CommandView* view, const geometry::PrimitiveRecord* dim,
                         int count, command::Point2d pick, DimensionGrip* grip);

// The placement code of a value text dropped at `point` about the
// dimension line P1-P2: one of six sectors of 60 degrees counted from the
// line's reading direction (`drafter_angle` the view's drafter turn).
int DimensionTextCode(int dimflag, command::Point2d p1, command::Point2d p2,
                      command::Point2d point, double drafter_angle);

// The placement code of the value text of an angle or arc-length
// dimension about c (radius r, from `start` to `end` degrees) dropped at
// `point`: the nearest of six places just outside and inside the arc at its
// start, middle and end, outside and inside exchanged when the arc reads
// the other way round.
int ArcDimensionTextCode(int dimflag, command::Point2d c, double r, double start, double end,
                         command::Point2d point, double drafter_angle);

// Deforms `dim` (the work copy, `count` records) from `picked` (the
// dimension as grabbed) for the cursor point q. `ctrl`: the constrained
// variant; `text_follows` ("DimNT"): a text with a place of its own stays
// beside the point of the line it sat nearest to.
void DeformDimension(document::COrvaneDoc& doc, const geometry::PrimitiveRecord* picked,
                     geometry::PrimitiveRecord* dim, int count, const DimensionGrip& grip,
                     command::Point2d q, bool ctrl, bool text_follows, double drafter_angle);

// A stretched dimension whose two ends of the dimension line meet (for an
// angle or arc-length dimension: an end on the centre) is not stored.
bool DimensionStillMeasures(const geometry::PrimitiveRecord* dim, int count);

// The grabbed part of a leader: a vertex (0 the arrow point to the line
// count, the end of the last line), a line (1 to the line count; `end_flag`
// when its end lay at least as near to the click as its start) or its text.
struct LeaderGrip {
  int vertex = -1;
  int segment = -1;
  bool end_flag = false;
  bool text = false;
  command::Point2d point;
};

// The part nearest to the click. Stretching: the vertices, the middles of
// the lines that have a length (a leader of two lines or more) and the
// text; a vertex wins when strictly nearest, then a line, then the text,
// and a vertex wins its tie with a line when there is no text. Splitting
// (`split`): the nearest point of each line that has a length, the point
// grabbed. False for a leader whose line count runs past its records or
// holds a record that is no leader line, or that offers no candidate.
bool ChooseLeaderGrip(command::CommandView* view, const geometry::PrimitiveRecord* leader,
                      int count, command::Point2d pick, bool split, LeaderGrip* grip);

// Deforms `leader` (the work copy) from `picked` for the cursor point q:
// the arrow point and the last vertex slide along their lines (to q itself
// with `ctrl`), an inner vertex goes onto the nearer of its two lines, and
// the frame and text follow the last vertex; a grabbed line is carried
// parallel through q with its ends on the neighbouring lines (with `ctrl`
// its nearer end goes to q, its length and direction kept; without, a line
// parallel to a neighbour stays); the text grip moves the frame and the
// text.
void DeformLeader(const geometry::PrimitiveRecord* picked, geometry::PrimitiveRecord* leader,
                  int count, const LeaderGrip& grip, command::Point2d q, bool ctrl);

// The split work copy of a leader: the grabbed line twice (`out` holds
// count + 1 records), the line count one more. False when the leader's
// lines run past its records.
bool MakeLeaderSplitCopy(const geometry::PrimitiveRecord* leader, int count, int segment,
                         geometry::PrimitiveRecord* out);
// The split copy's new vertex (between line `segment` and the next) at q.
void MoveLeaderSplitVertex(geometry::PrimitiveRecord* leader, int count, int segment,
                           command::Point2d q);

// A leader of one line that has no length is not stored.
bool LeaderStillPoints(const geometry::PrimitiveRecord* leader, int count);

}  // namespace commands::edit
