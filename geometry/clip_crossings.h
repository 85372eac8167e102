// Where a line, circle, arc, ellipse or elliptic-arc primitive crosses a
// clip boundary (a closed polygon or a circle), ordered along the primitive.
//
// Each calculator takes the head of the primitive (with its second record
// for the curved kinds) and writes three arrays in step: x and y of each
// crossing and its position along the primitive, sorted ascending:
//   line: the parameter 0..1 from (x1, y1) to (x2, y2);
//   circle: the direction angle about the centre, 0..360;
//   arc: that angle made not smaller than the start angle (360 added), so
//     positions grow from the start along the arc;
//   ellipse: the parametric angle, 0..360; elliptic arc: the parametric
//     angle made not smaller than the start angle.
// The result is the number of crossings. A polygon is n points closed by
// repeating the first; the arrays must hold 2 (n - 1) entries. A polygon
// vertex met by two edges is recorded once; a circle touched by an edge is
// recorded twice (a touching pair), so the pieces between crossings stay
// well defined. Circle calculators write at most 2 entries (4 for ellipses).
#pragma once

#include "geometry/primitive_record.h"

namespace geometry {

// Positions closer than this to one already recorded are the same crossing.
inline constexpr double kSameCrossing = 1e-9;

int CalcLinePolygonCrossings(const PrimitiveRecord* line, const double* px, const double* py,
                             int n, double* xs, double* ys, double* ts);
int CalcCirclePolygonCrossings(const PrimitiveRecord* circle, const double* px,
                               const double* py, int n, double* xs, double* ys, double* angles);
int CalcArcPolygonCrossings(const PrimitiveRecord* arc, const double* px, const double* py,
                            int n, double* xs, double* ys, double* angles);
int CalcEllipsePolygonCrossings(const PrimitiveRecord* ellipse, const double* px,
                                const double* py, int n, double* xs, double* ys,
                                double* angles);
int CalcEllipticArcPolygonCrossings(const PrimitiveRecord* arc, const double* px,
                                    const double* py, int n, double* xs, double* ys,
                                    double* angles);

int CalcLineCircleCuts(const PrimitiveRecord* line, double cx, double cy, double r, double* xs,
                       double* ys, double* ts);
int CalcCircleCircleCuts(const PrimitiveRecord* circle, double cx, double cy, double r,
                         double* xs, double* ys, double* angles);
int CalcArcCircleCuts(const PrimitiveRecord* arc, double cx, double cy, double r, double* xs,
                      double* ys, double* angles);
int CalcEllipseCircleCuts(const PrimitiveRecord* ellipse, double cx, double cy, double r,
                          double* xs, double* ys, double* angles);
int CalcEllipticArcCircleCuts(const PrimitiveRecord* arc, double cx, double cy, double r,
                              double* xs, double* ys, double* angles);


// Sorts the three arrays together ascending by position.
void SortCrossings(int n, double* xs, double* ys, double* positions);

}  // namespace geometry
