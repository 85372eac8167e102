// Lines cut where they cross each other inside a rectangle, the stubs
// inside dropped alternately along each line: how CHAMFER's range mode and
// the simple envelope clean up overlapping and crossing wall lines.
#pragma once

#include <functional>
#include <vector>

#include "command/command_view.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

struct RangeRect {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// One gathered line with its crossings inside the rectangle (kept in the
// three-array layout SortIntersections orders: x, y and the squared distance
// from the line's start).
struct RangeLine {
  static constexpr int kMaxCrossings = 256;
  geometry::PrimitiveRecord line{};
  std::vector<double> xs, ys, keys;
  int outside = 0;  // bit 0 the start lies outside the rectangle, bit 1 the end
  int group = 0;    // only lines of one group cross each other
};

// A piece of a gathered line from (x1, y1) to (x2, y2): the line's
// attributes, material, elevation and height, nothing else.
geometry::PrimitiveRecord RangePiece(const geometry::PrimitiveRecord& from, double x1, double y1,
                                     double x2, double y2);

// Adds every crossing of two lines of one group that lies within both
// segments and
// inside the rectangle (its border included) to both lines, up to 256 a
// line. The first time a line would take more, `go_on` is asked once: false
// stops with false; true goes on and drops the further crossings of full
// lines.
bool IntersectRangeLines(std::vector<RangeLine>* lines, const RangeRect& rect,
                         const std::function<bool()>& go_on);
// The outside flags of the ends, then the crossings in order along each line.
void MarkAndSortRangeLines(std::vector<RangeLine>* lines, const RangeRect& rect);
// The pieces that stay: with an odd count the middle crossing is ignored;
// a line with an end outside keeps its outer pieces and every second one
// between, a line inside keeps the pieces between the pairs of crossings.
// Pieces keep the line's attributes, material, elevation and height.
std::vector<geometry::PrimitiveRecord> BuildRangePieces(const std::vector<RangeLine>& lines);

// The lines of the drawing (live, on visible unlocked layers) that the
// view's rectangle test finds inside or crossing the rectangle, in the
// order of the drawing; `indices` gets their primitive indices.
std::vector<RangeLine> GatherRectLines(document::COrvaneDoc& doc, command::CommandView* view,
                                       const RangeRect& rect, std::vector<int>* indices);

// CHAMFER's range: gathers the lines and builds their pieces. `sources` gets their indices. 1 with the pieces; 0
// when fewer than two lines were found; -1 when the too-many-crossings
// question (46104, OK/Cancel) was cancelled.
int CollectRangePieces(document::COrvaneDoc& doc, command::CommandView* view,
                       const RangeRect& rect, std::vector<int>* sources,
                       std::vector<geometry::PrimitiveRecord>* pieces);

}  // namespace commands::edit
