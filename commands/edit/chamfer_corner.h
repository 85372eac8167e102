// The corner figures of CHAMFER: two line records that meet (or would meet
// when extended) become the first line trimmed or lengthened to the figure,
// the figure itself and the second line likewise. Pure functions of the two
// records, the two pick points and the options, so that chains, polylines
// and the range mode all build their corners the same way.
//
// Corner code (0-3): which end of each line lies at the corner after
// trimming, 2 x (A's corner end is its end point) + (B's corner end is its
// end point). Code 2 is the order of consecutive polyline members: A ends
// where B starts.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

enum ChamferFigure { kChamferLine = 0, kChamferFillet = 1, kChamferConcave = 2, kChamferStep = 3 };

struct ChamferPoint {
  double x = 0, y = 0;
};

struct ChamferCornerOptions {
  int figure = kChamferLine;
  bool two_distances = false;  // d2 along the second line (figures 0 and 3)
  double d1 = 1000, d2 = 1000;  // drawing lengths (entered lengths x factor)
  // Drawing length within which an arc end counts as touching a line end.
  double tolerance = 1.0;
  // New figures of two stand-alone lines take the current attributes of
  // this drawing (null: they keep the first line's).
  const document::COrvaneDoc* current_attributes_from = nullptr;
  // The pick points: the first lies on or near A, the second on or near B.
  ChamferPoint pick1, pick2;
};

// 1 when the point lies on the segment (within 1e-10).
int IsPointOnSegment(ChamferPoint p, double x1, double y1, double x2, double y2);

// Moves one end of each line to the corner; the corner code, or -1 when the
// lines are parallel (less than 0.01 degree apart), degenerate or not finite.
int TrimToCorner(geometry::PrimitiveRecord* a, geometry::PrimitiveRecord* b, ChamferPoint pick1,
                 ChamferPoint pick2);

// Moves the corner ends back by d1 along A and d2 along B (past the far end
// when the line is shorter). 1 with the cut points, or 0.
int CutBackTwo(geometry::PrimitiveRecord* a, geometry::PrimitiveRecord* b, int code, double d1,
               double d2, ChamferPoint* pa, ChamferPoint* pb);

// The fillet of radius r at the corner shared by A and B (already trimmed):
// both corner ends move to the tangent points; the arc's centre and its
// counter-clockwise angles (degrees) of the minor arc. 1, or 0.
int CalcFilletArc(ChamferPoint corner, double r, geometry::PrimitiveRecord* a,
                  geometry::PrimitiveRecord* b, ChamferPoint* centre, double* start,
                  double* end);

// Appends A, the corner figure and B (a line: 3 records; an arc or a step:
// 4) to `out`, without an end marker. Link numbers of both lines are
// cleared. 1, or 0 (nothing appended) when the figure cannot be built.
int MakeCornerFigure(geometry::PrimitiveRecord a, geometry::PrimitiveRecord b,
                     const ChamferCornerOptions& options,
                     std::vector<geometry::PrimitiveRecord>* out);

}  // namespace commands::edit
