// Intersections of lines, segments, circles and circular arcs with ellipses
// and elliptic arcs, and of ellipses and elliptic arcs with each other.
//
// An ellipse is its centre, semi-axis a along its own x axis, semi-axis b
// along its own y axis and a rotation in degrees (counter-clockwise from the
// drawing's x axis to the ellipse's own x axis). An elliptic arc adds start
// and end parametric angles in degrees: the point at t is the centre plus the
// rotation applied to (a cos t, b sin t); the arc sweeps counter-clockwise
// from start to end, start equal to end being the whole ellipse.
//
// Functions with lines return up to 2 points in (xa, ya), (xb, yb); functions
// between two curved figures fill the first slots of xs[4] and ys[4] and never
// write beyond them. Counts are signed 16-bit; a slot beyond the count may have
// been written and means nothing. No function lets an exception escape:
// degenerate or non-finite input gives 0 points.
#pragma once

#include <cstdint>

namespace geometry {

// The infinite line p1-p2 on the axis-aligned ellipse centred at the origin.
// Both slots are always written when the line meets the ellipse; the first is
// the point farther along p1 → p2 (the reverse of the circle order). 1 when
// the line touches (both slots hold the same point).
std::int16_t IntersectLineEllipseAtOrigin(double a, double b, double x1, double y1, double x2,
                                          double y2, double* xa, double* ya, double* xb,
                                          double* yb);

std::int16_t IntersectLineEllipse(double cx, double cy, double a, double b, double rotation,
                                  double x1, double y1, double x2, double y2, double* xa,
                                  double* ya, double* xb, double* yb);
std::int16_t IntersectSegmentEllipse(double cx, double cy, double a, double b, double rotation,
                                     double x1, double y1, double x2, double y2, double* xa,
                                     double* ya, double* xb, double* yb);
std::int16_t IntersectLineEllipticArc(double cx, double cy, double a, double b, double rotation,
                                      double start, double end, double x1, double y1, double x2,
                                      double y2, double* xa, double* ya, double* xb, double* yb);
std::int16_t IntersectSegmentEllipticArc(double cx, double cy, double a, double b,
                                         double rotation, double start, double end, double x1,
                                         double y1, double x2, double y2, double* xa, double* ya,
                                         double* xb, double* yb);

std::int16_t IntersectEllipseEllipse(double cx1, double cy1, double a1, double b1,
                                     double rotation1, double cx2, double cy2, double a2,
                                     double b2, double rotation2, double xs[4], double ys[4]);
// The ellipse comes first.
std::int16_t IntersectCircleEllipse(double ecx, double ecy, double a, double b, double rotation,
                                    double ccx, double ccy, double r, double xs[4], double ys[4]);
std::int16_t IntersectArcEllipse(double ecx, double ecy, double a, double b, double rotation,
                                 double acx, double acy, double r, double start, double end,
                                 double xs[4], double ys[4]);
std::int16_t IntersectEllipseEllipticArc(double cx1, double cy1, double a1, double b1,
                                         double rotation1, double cx2, double cy2, double a2,
                                         double b2, double rotation2, double start2, double end2,
                                         double xs[4], double ys[4]);
// The elliptic arc comes first, the circle or arc second.
std::int16_t IntersectCircleEllipticArc(double ecx, double ecy, double a, double b,
                                        double rotation, double start, double end, double ccx,
                                        double ccy, double r, double xs[4], double ys[4]);
std::int16_t IntersectArcEllipticArc(double ecx, double ecy, double a, double b, double rotation,
                                     double start, double end, double acx, double acy, double r,
                                     double astart, double aend, double xs[4], double ys[4]);
std::int16_t IntersectEllipticArcEllipticArc(double cx1, double cy1, double a1, double b1,
                                             double rotation1, double start1, double end1,
                                             double cx2, double cy2, double a2, double b2,
                                             double rotation2, double start2, double end2,
                                             double xs[4], double ys[4]);

// Whether a point found on the ellipse lies on the elliptic arc: its polar
// angle in the ellipse's frame is converted into the parametric angle and
// tested against start and end (ends included).
bool IsPointOnEllipticArc(double x, double y, double cx, double cy, double a, double b,
                          double rotation, double start, double end);

}  // namespace geometry
