// The crossings a line drawn across the drawing leaves on one figure: where
// it crosses the figure (a line, circle or arc, crossed once), and on each
// side of that crossing the nearest (and farthest) point where the figure
// meets another one. The cut and break commands cut or break the figure
// between these points.
#pragma once

#include "command/input_request.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::edit {

struct CrossLineHits {
  // The figure: a line from (x1, y1) to (x2, y2), or a circle (arc false)
  // or arc around (cx, cy).
  bool line = false, arc = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double cx = 0, cy = 0, r = 0, start = 0, end = 360;
  // Where the drawn line crosses it, on the figure.
  command::Point2d crossing;
  // Side 1 lies towards a line's first end, or counter-clockwise after the
  // crossing on a curve; side 2 the other way. Squared distances from the
  // crossing; -1 where a side has no point.
  double nearest[3] = {-1, -1, -1}, farthest[3] = {-1, -1, -1};
  command::Point2d near_at[3], far_at[3];

  bool Any() const { return nearest[1] >= 0 || nearest[2] >= 0; }
  // The nearer side with a point (ties to side 2).
  int NearerSide() const {
    return nearest[1] < 0 || (nearest[2] >= 0 && nearest[2] <= nearest[1]) ? 2 : 1;
  }
};

// The hits on the figure at `index` of the drawn line from (cross[0],
// cross[1]) to (cross[2], cross[3]) in the view's plane. The other figures
// are the unselected, live ones on visible layers from `start` on (only
// the one at `start` without `all`), with the segments of plain and
// curve-generated polylines. False when the figure is no usable line,
// circle or arc, or the line does not cross it exactly once.
bool ScanCrossLine(const document::COrvaneDoc& doc, const command::CommandView* view,
                   const double cross[4], int index, int start, int all, CrossLineHits* hits);

struct PieceSplit;

// A circle crossed by the drawn line loses the arc through the crossing
// between its nearest crossings on the two sides; with one side empty the
// farthest crossing of the other side stands in. False when nothing is to
// change (no crossing, or both ends at one angle).
bool SplitCircleAtCrossings(const CrossLineHits& hits, PieceSplit* split);

}  // namespace commands::edit
