// Points on circles, ellipses and spline segments, arcs from a tangent or
// from three points, nearest-point searches and the whole-degree sine and
// cosine tables. Angles are degrees counter-clockwise unless stated.
#pragma once

namespace geometry {

// Fills sine[0..360] and cosine[0..360] with the values at whole degrees;
// entry 360 repeats entry 0.
void InitSinCosTables(double sine[361], double cosine[361]);

// (cx + r cos a, cy + r sin a).
void CalcPointOnCircle(double cx, double cy, double r, double angle, double* x, double* y);

// The point (a cos t, b sin t) of the parametric angle t, rotated by
// `rotation` and moved to the centre.
void CalcPointOnEllipse(double cx, double cy, double a, double b, double rotation, double t,
                        double* x, double* y);

// Converts between the direction (polar) angle of a point of the ellipse
// with semi-axes a along x and b along y and its parametric angle. With
// to_polar the input is the parametric angle. Angles are degrees, or radians
// with `radians`; the result lies in 0..360 (or 0..2π).
double ConvertEllipseAngle(double a, double b, double angle, int to_polar, int radians);
// The same for a rotated ellipse: the rotation (degrees) is taken off the
// angle first; the result is measured from the ellipse's first axis.
double ConvertEllipseAngleRotated(double a, double b, double rotation, double angle, int to_polar,
                                  int radians);

// Points of the uniform quadratic and cubic B-spline segments and of the
// cubic Bezier segment, t from 0 to 1.
void CalcQuadBSplinePoint(double x0, double y0, double x1, double y1, double x2, double y2,
                          double t, double* x, double* y);
void CalcCubicBSplinePoint(double x0, double y0, double x1, double y1, double x2, double y2,
                           double x3, double y3, double t, double* x, double* y);
void CalcBezierPoint(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                     double y3, double t, double* x, double* y);

// Control points of the cubic B-spline that passes through the n given
// points (closed or open), refined until the largest correction of a sweep
// is not above `tolerance`, or no longer shrinks (the points lie so far out
// that rounding alone moves them). *count := n; control_xs/ys take n points
// (the guard points are not returned); *sweeps_made, when given, the number
// of sweeps. 0; -1 for n < 2 or a tolerance that is not positive (nothing
// written).
int CalcInterpolatingBSplineControlPoints(int n, const double* xs, const double* ys, int closed,
                                          int* count, double* control_xs, double* control_ys,
                                          double tolerance, int* sweeps_made = nullptr);

// The arc that leaves (sx, sy) along the unit tangent (tx, ty) and ends at
// (ex, ey), stored counter-clockwise from *start_angle to *end_angle;
// *clockwise is 1 when the way along the tangent runs clockwise (the angles
// are then exchanged). 1, or 0 when the end lies on the tangent line.
int CalcArcFromTangent(double sx, double sy, double tx, double ty, double ex, double ey,
                       double* cx, double* cy, double* r, double* start_angle,
                       double* end_angle, int* clockwise);

// The circle through three points and the arc from point 1 to point 2 that
// passes point 3 (counter-clockwise from *angle1 to *angle2). 1, or 0 for
// collinear points.
int CalcArcFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                       double* cx, double* cy, double* r, double* angle1, double* angle2);
// The same; *exchanged is 1 when the angles were exchanged to pass point 3.
int CalcArcFrom3PointsDir(double x1, double y1, double x2, double y2, double x3, double y3,
                          double* cx, double* cy, double* r, double* angle1, double* angle2,
                          int* exchanged);

// Index of the point of the list nearest to (px, py) and its coordinates;
// a tie keeps the earlier point. -1 for an empty list (nothing written).
int FindNearestVertex(int count, double px, double py, const double* xs, const double* ys,
                      double* x, double* y);
// The nearest of four points; a tie keeps the later point.
void FindNearestOf4Points(double px, double py, double x1, double y1, double x2, double y2,
                          double x3, double y3, double x4, double y4, double* x, double* y);

double CalcDistance2D(double x1, double y1, double x2, double y2);

}  // namespace geometry
