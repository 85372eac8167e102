// The figures of the break-line symbol: three strokes in three shapes, with
// optional connecting lines to the ends, or three arcs (figure 3), written
// as records ended by an end marker; and the split of a polyline around the
// symbol placed over one of its segments. Pure: the drawing comes in as the
// pen (the attributes the strokes take) and as copied records.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

using command::Point2d;

// What shapes the symbol; lengths in entered units, times `unit_ratio` in
// the drawing.
struct BreakLineShape {
  int figure = 0;  // 0-2 strokes, 3 arcs
  int length_on = 0;
  int width_on = 0;  // the length option switches it on
  double length = 0, width = 1000.0;
  double arc_ratio = 0.5;
  double unit_ratio = 1.0;
  // Primitive mode: the symbol stands at the foot of the click on the line
  // instead of halfway between the points.
  bool primitive_mode = false;
  Point2d foot;
  // The point that decides the side and the loop of figure 3.
  Point2d direction;
};

// Room a symbol needs: six records and the end marker, with some to spare.
inline constexpr int kBreakLineRecords = 12;

// The builders of the symbol; the command BREAKL (CHadan) has them as its
// own.
class BreakLineFigures {
 public:
  // The symbol from p1 to p2 into `out` with the pen's attributes: the
  // number of lines written (3 to 5) with the end marker after them; 6 for
  // figure 3 (three arcs), or 0 for an arc ratio below 0.5 (the end marker
  // alone); -1 when there is no symbol (no span, no height).
  static int BuildFigure(BreakLineShape* shape, const geometry::PrimitiveRecord& pen,
                         geometry::PrimitiveRecord* out, Point2d p1, Point2d p2);
  // Figure 3: 6, or 0 (only the end marker) for an arc ratio below 0.5.
  static int BuildArcFigure(const BreakLineShape& shape, const geometry::PrimitiveRecord& pen,
                            geometry::PrimitiveRecord* out, Point2d d, Point2d p1, Point2d p2);
  // As BuildFigure; in primitive mode the strokes take the layer, colour,
  // line type, width and group of the line in out[0] (the pen keeps the
  // rest). -1 when there is no symbol.
  static int BuildWithRecordAttributes(BreakLineShape* shape, geometry::PrimitiveRecord pen,
                                       geometry::PrimitiveRecord* out, Point2d p1, Point2d p2);
  // The symbol over a line record, into `out` (kBreakLineRecords records);
  // -1 when it has none, or no stroke.
  static int BuildOnLineRecord(BreakLineShape* shape, const geometry::PrimitiveRecord& pen,
                               const geometry::PrimitiveRecord& line,
                               geometry::PrimitiveRecord* out);

  // The polyline of `count` records (head and members) split at member
  // `k` (a line, 1 <= k < count): an open unfilled polyline up to the
  // symbol's first stroke, the strokes between as lines, and an open
  // unfilled polyline from the symbol's last stroke on, ended by an end
  // marker. Empty when the symbol cannot be built there (figure 3 is not
  // placed into polylines).
  static std::vector<geometry::PrimitiveRecord> SplitPolyline(
      BreakLineShape* shape, const geometry::PrimitiveRecord& pen,
      const geometry::PrimitiveRecord* polyline, int count, int k);
};

}  // namespace commands::draw
