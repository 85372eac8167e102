// Feet of normals and tangent points on ellipses and elliptic arcs, and lines
// in space. Ellipses and elliptic arcs are given as in ellipse_intersections.h
// (centre, semi-axes a and b, rotation in degrees, parametric start and end in
// degrees). Feet fill the first slots of xs[4] and ys[4] and never go beyond
// them; no function lets an exception escape.
#pragma once

#include <cstdint>

namespace geometry {

// Points of the ellipse where the line to (px, py) is perpendicular to the
// curve: 0 to 4. A circle seen from its centre, a semi-axis not above 1e-8 or
// non-finite input give 0.
std::int16_t CalcEllipseNormalFeet(double px, double py, double cx, double cy, double a, double b,
                                   double rotation, double xs[4], double ys[4]);
// The same, keeping the feet on the elliptic arc, in the order found.
std::int16_t CalcEllipticArcNormalFeet(double px, double py, double cx, double cy, double a,
                                       double b, double rotation, double start, double end,
                                       double xs[4], double ys[4]);

// Tangent points from (px, py) on the axis-aligned ellipse centred at the
// origin: 0 (inside or at the centre), 1 (on the ellipse: both slots hold the
// point) or 2. Seen from the centre the first lies clockwise of the direction
// to the point, the second counter-clockwise.
std::int16_t CalcEllipseTangentPointsAtOrigin(double px, double py, double a, double b,
                                              double* xa, double* ya, double* xb, double* yb);
std::int16_t CalcEllipseTangentPoints(double px, double py, double cx, double cy, double a,
                                      double b, double rotation, double* xa, double* ya,
                                      double* xb, double* yb);

// 1 when segment p1-p2 is parallel or antiparallel to p3-p4 (within 1e-7 on
// the cosine), 0 otherwise or when either has zero length.
int IsParallel3D(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                 double y3, double z3, double x4, double y4, double z4);

// Foot of p on the infinite line p1-p2; 1, or 0 without writing when p1 == p2.
int CalcPerpendicularFoot3D(double px, double py, double pz, double x1, double y1, double z1,
                            double x2, double y2, double z2, double* fx, double* fy, double* fz);

// Crossing of the infinite lines p1-p2 and p3-p4: 1 with the point written;
// 0 parallel; -1 no usable answer (a line shorter than 1e-4, skew lines 1e-3
// or more apart, p3 on the first line — then p3 is written — or non-finite
// input). It does not say whether the point lies within the segments.
int IntersectLine3DLine3D(double x1, double y1, double z1, double x2, double y2, double z2,
                          double x3, double y3, double z3, double x4, double y4, double z4,
                          double* x, double* y, double* z);

}  // namespace geometry
