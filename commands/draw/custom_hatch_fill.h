// Custom hatch fills: a pattern drawing (its lines, circles and arcs),
// scaled and spaced into a cell, laid out as a grid of tiles over each
// closed region of a boundary and cut at the region's edge.
//
// The regions are those of the hatch fill (hatch_fill.h): circles, closed
// polylines and the closed chains of loose lines. The boundary is turned as
// a copy into the pattern's frame; the drawing's own primitives never move.
// All cutting happens on the tiles in memory, and the pieces are added at
// the end, so a fill is one undo step, whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// The values of settings section "CusHatch" that a fill reads. Lengths are
// entered units (plotted sizes with `plot`).
struct CustomHatchOptions {
  int plot = 0;
  int size_x_on = 0, size_y_on = 0;
  double size_x = 100.0, size_y = 100.0;
  int left_on = 0, under_on = 0, right_on = 0, upper_on = 0;
  double left = 10.0, under = 10.0, right = 10.0, upper = 10.0;
  int rotate_on = 0;
  double rotate = 0.0;
  int base_point_on = 0;
  double base_x = 0.0, base_y = 0.0;
  int origin_on = 0;  // "OrginChk": the pattern's origin lies on the base-point grid
  int group_on = 0, group = 1, group_advance = 0;
  int active_on = 0;  // the pieces take the drawing's current attributes
  double err = 0.004;
};

// A pattern as read from its drawing: its lines, circles, arcs and points
// (each circle and arc two records), ended by an end marker, and the
// drawing's origin point.
struct HatchPattern {
  std::vector<geometry::PrimitiveRecord> records;
  double origin_x = 0.0, origin_y = 0.0;
};

// The lines, circles, arcs and points of a drawing's live primitives,
// polyline members and the members of packages as primitives of their own;
// false (and an empty pattern) when nothing but points, texts or other
// kinds is there, or when a coordinate is not finite.
bool ReadHatchPattern(const document::COrvaneDoc& drawing, HatchPattern* pattern);

// ----- Cutting at a region's edge
// A polygon: its vertices in order and the first again.
struct ClipPolygon {
  std::vector<double> xs, ys;
};

// 1 when both a horizontal and a vertical ray from the point cross the
// polygon's edges an odd number of times (a crossing at an edge's end
// vertex is not counted), else 0.
int IsInsidePolygon(double x, double y, const ClipPolygon& polygon);

// The inside parts of one line, circle or arc (its records from `p`),
// appended to *out as primitives of their own; nothing for the parts
// outside. Other kinds are passed over.
void ClipPrimitiveToPolygon(const geometry::PrimitiveRecord* p, const ClipPolygon& polygon,
                            std::vector<geometry::PrimitiveRecord>* out);
void ClipPrimitiveToCircle(const geometry::PrimitiveRecord* p, double cx, double cy, double r,
                           std::vector<geometry::PrimitiveRecord>* out);

enum class CustomHatchResult {
  kDone,          // filled (also when the boundary holds no closed region)
  kNoBoundary,    // nothing selected or given
  kBadPattern,    // no pattern primitives, or a cell of no width or height
  kArcInRegion,   // a region with an arc side (message 46513)
  kLoopsFailed,   // the regions could not be built
  kNoTile,        // a region received no tile: the whole fill is taken back
  kCancelled,     // Escape during the tiling
  kFull,          // the drawing could not take the pieces (message 46505)
};

inline constexpr int kCustomHatchFullMessage = 46505;
inline constexpr int kCustomHatchArcMessage = 46513;

// The pieces a fill of the boundary run would add, without adding them.
CustomHatchResult ComputeCustomHatch(const document::COrvaneDoc& doc, command::CommandView* view,
                                     const geometry::PrimitiveRecord* boundary, int count,
                                     const HatchPattern& pattern, const CustomHatchOptions& options,
                                     std::vector<geometry::PrimitiveRecord>* pieces);

// Fills the regions of records first .. first + count - 1 (count 0 or
// less: of the selection, moved to the end of the drawing first) as one
// undo step; "GroupNo" may advance. Anything but kDone adds nothing.
CustomHatchResult FillCustomHatch(document::COrvaneDoc& doc, command::CommandView* view, int first,
                                  int count, const HatchPattern& pattern,
                                  CustomHatchOptions& options);

}  // namespace commands::draw
