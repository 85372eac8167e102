/*
 * Evaluates circles, ellipses and spline segments, builds arcs from points and searches for
 * nearest points. The functions keep no state between calls and return their results through the
 * caller's pointers. The arc builders work out centre and radius first and take the angles from
 * them, then exchange the two angles where needed so that the stored arc runs counter-clockwise.
 * The interpolating fit iterates on private arrays that carry one guard point at either end.
 */
#include "geometry/curve_points.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/ellipse_intersections.h"

namespace geometry {

void InitSinCosTables(double sine[361], double cosine[361]) {
  for (int i = 0; i < 360; ++i) {
    sine[i] = std::sin(i * kDegToRad);
    cosine[i] = std::cos(i * kDegToRad);
  }
  // Copied rather than computed, because the sine of 360 degrees in floating point is a tiny
  // non-zero number and the table would not close exactly.
  sine[360] = sine[0];
  cosine[360] = cosine[0];
}

void CalcPointOnCircle(double cx, double cy, double r, double angle, double* x, double* y) {
  const double a = angle * kDegToRad;
  *x = cx + r * std::cos(a);
  *y = cy + r * std::sin(a);
}

void CalcPointOnEllipse(double cx, double cy, double a, double b, double rotation, double t,
                        double* x, double* y) {
  const double px = a * std::cos(t * kDegToRad), py = b * std::sin(t * kDegToRad);
  const double c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
  *x = cx + px * c - py * s;
  *y = cy + px * s + py * c;
}

// Works by building a point whose direction is the wanted angle. From parametric to polar that is
// the ellipse point itself. The other way, the ellipse point in the given direction is moved
// parallel to y onto the circle of radius a, where the direction equals the parametric angle. With
// a = 2, b = 1 and 45 degrees, x is 0.894, y becomes sqrt(4 - 0.8) = 1.789 and the result is about
// 63.4.
double ConvertEllipseAngle(double a, double b, double angle, int to_polar, int radians) {
  double degrees = radians ? angle * kRadToDeg : angle;
  NormalizeAngleDeg(&degrees);
  const double c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  double x = 0, y = 0;
  if (to_polar) {
    x = a * c;
    y = b * s;
  } else {
    double xa = 0, ya = 0, xb = 0, yb = 0;
    if (IntersectLineEllipseAtOrigin(a, b, 0, 0, c, s, &xa, &ya, &xb, &yb) == 0) {
      // A degenerate ellipse has no point in that direction: keep the angle.
      x = c;
      y = s;
    } else {
      // The line through the centre meets the ellipse at two opposite points; the one nearer the
      // unit vector (c, s) lies on the side the angle points to.
      const double da = (xa - c) * (xa - c) + (ya - s) * (ya - s);
      const double db = (xb - c) * (xb - c) + (yb - s) * (yb - s);
      x = db < da ? xb : xa;
      // Rounding can push |x| a hair past a.
      y = std::sqrt(std::fmax(a * a - x * x, 0.0));
      // The square root loses the sign, so the lower half is restored from the input angle.
      if (degrees > 180 && degrees <= 360) y = -y;
    }
  }
  return radians ? CalcAngleRad(x, y) : CalcAngleDeg(x, y);
}

double ConvertEllipseAngleRotated(double a, double b, double rotation, double angle, int to_polar,
                                  int radians) {
  // The rotation stays in degrees even when the angle is in radians, hence the conversion. The
  // difference may be negative, since ConvertEllipseAngle normalizes it.
  if (rotation != 0) angle -= radians ? rotation * kDegToRad : rotation;
  return ConvertEllipseAngle(a, b, angle, to_polar, radians);
}

void CalcQuadBSplinePoint(double x0, double y0, double x1, double y1, double x2, double y2,
                          double t, double* x, double* y) {
  const double u = 1 - t;
  // The weights add up to 1. At t = 0 they are 1/2, 1/2, 0, so a span starts midway between its
  // first two control points and ends midway between the last two.
  const double w0 = u * u / 2, w1 = (-2 * t * t + 2 * t + 1) / 2, w2 = t * t / 2;
  *x = w0 * x0 + w1 * x1 + w2 * x2;
  *y = w0 * y0 + w1 * y1 + w2 * y2;
}

void CalcCubicBSplinePoint(double x0, double y0, double x1, double y1, double x2, double y2,
                           double x3, double y3, double t, double* x, double* y) {
  const double u = 1 - t, t2 = t * t, t3 = t2 * t;
  // The same curve as CalcCubicBSplinePoint3D but with another order of operations, so the last
  // bits of the two may differ.
  const double w0 = u * u * u / 6, w1 = (3 * t3 - 6 * t2 + 4) / 6,
               w2 = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6, w3 = t3 / 6;
  *x = w0 * x0 + w1 * x1 + w2 * x2 + w3 * x3;
  *y = w0 * y0 + w1 * y1 + w2 * y2 + w3 * y3;
}

void CalcBezierPoint(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                     double y3, double t, double* x, double* y) {
  const double u = 1 - t;
  // At t = 0 only w0 is left and at t = 1 only w3, so the curve touches its outer control points;
  // at t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8.
  const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
  *x = w0 * x0 + w1 * x1 + w2 * x2 + w3 * x3;
  *y = w0 * y0 + w1 * y1 + w2 * y2 + w3 * y3;
}

namespace {

// Guard points c[0] and c[n + 1] around the control points c[1..n].
void SetGuards(int n, double* c, int closed) {
  if (closed) {
    c[0] = c[n];
    c[n + 1] = c[1];
  } else {
    // Mirroring the neighbour makes (c[0] + 4 c[1] + c[2]) / 6 equal c[1], so an open curve starts
    // on its first control point, and likewise ends on its last. This reads c[2] and c[n - 1],
    // which exist because n is at least 2.
    c[0] = 2 * c[1] - c[2];
    c[n + 1] = 2 * c[n] - c[n - 1];
  }
}

}  // namespace

int CalcInterpolatingBSplineControlPoints(int n, const double* xs, const double* ys, int closed,
                                          int* count, double* control_xs, double* control_ys,
                                          double tolerance, int* sweeps_made) {
  // Written as a negation so that a NaN tolerance is refused too.
  if (n < 2 || !(tolerance > 0)) return -1;
  // The sweeps read xs and ys throughout and the results are copied out only at the end, so the
  // output arrays may be the input arrays.
  double* cx = new double[n + 2];
  double* cy = new double[n + 2];
  for (int i = 0; i < n; ++i) {
    cx[i + 1] = xs[i];
    cy[i + 1] = ys[i];
  }
  // Each sweep shrinks the largest correction to at most 7/8 of the last
  // one's (the open ends) and to about a half elsewhere, so a few dozen
  // sweeps reach any sensible tolerance. A sweep whose largest correction is
  // no smaller than the last one's is therefore working on rounding alone:
  // far from the origin the spacing of doubles is coarser than the
  // tolerance, and sweeping on would only spin for the whole cap.
  int sweeps = 0;
  double previous_largest = 0;
  while (sweeps < 10000) {
    SetGuards(n, cx, closed);
    SetGuards(n, cy, closed);
    double largest = 0;
    for (int i = 1; i <= n; ++i) {
      const double px = xs[i - 1], py = ys[i - 1];
      // One and a half times the point, less a quarter of both neighbours, less the current value:
      // zero when the spline passes through the point. The left neighbour already holds this
      // sweep's value.
      const double dx = (px - (cx[i - 1] + cx[i + 1]) / 2) / 2 + (px - cx[i]);
      const double dy = (py - (cy[i - 1] + cy[i + 1]) / 2) / 2 + (py - cy[i]);
      cx[i] += dx;
      cy[i] += dy;
      largest = std::fmax(largest, std::hypot(dx, dy));
    }
    ++sweeps;
    if (!(largest > tolerance)) break;
    // The first sweep has nothing to compare with; previous_largest is still 0 then and would end
    // the loop at once.
    if (sweeps > 1 && !(largest < previous_largest)) break;
    previous_largest = largest;
  }
  for (int i = 0; i < n; ++i) {
    control_xs[i] = cx[i + 1];
    control_ys[i] = cy[i + 1];
  }
  delete[] cx;
  delete[] cy;
  *count = n;
  if (sweeps_made) *sweeps_made = sweeps;
  return 0;
}

int CalcArcFromTangent(double sx, double sy, double tx, double ty, double ex, double ey,
                       double* cx, double* cy, double* r, double* start_angle,
                       double* end_angle, int* clockwise) {
  const double dx = ex - sx, dy = ey - sy;
  // The cross product of tangent and chord: positive when the end lies left of the tangent, so the
  // arc turns counter-clockwise. It is also zero when start and end coincide.
  const double det = dy * tx - dx * ty;
  if (std::fabs(det) < 1e-9) return 0;
  // The signed radius, measured along the left normal (-ty, tx). From (0, 0) along (1, 0) to (1,
  // 1), det = 1 and k = 1, so the centre is (0, 1) and the arc runs from 270 to 0 degrees.
  const double k = (dx * dx + dy * dy) / (2 * det);
  *cx = sx - k * ty;
  *cy = sy + k * tx;
  *r = std::hypot(sx - *cx, sy - *cy);
  *start_angle = CalcAngleDeg(sx - *cx, sy - *cy);
  *end_angle = CalcAngleDeg(ex - *cx, ey - *cy);
  *clockwise = 0;
  if (det < 0) {
    const double swap = *start_angle;
    *start_angle = *end_angle;
    *end_angle = swap;
    *clockwise = 1;
  }
  return 1;
}

int CalcArcFrom3PointsDir(double x1, double y1, double x2, double y2, double x3, double y3,
                          double* cx, double* cy, double* r, double* angle1, double* angle2,
                          int* exchanged) {
  // The determinant of the two equations saying that the centre is equally far from points 1 and 3
  // and from points 1 and 2. u and v are differences of squares in factored form, and the centre
  // follows by Cramer's rule.
  const double d = (x1 - x3) * (y1 - y2) - (y1 - y3) * (x1 - x2);
  if (d == 0) return 0;
  const double u = (x1 + x3) * (x1 - x3) + (y1 + y3) * (y1 - y3);
  const double v = (x1 + x2) * (x1 - x2) + (y1 + y2) * (y1 - y2);
  *cx = ((y1 - y2) * u - (y1 - y3) * v) / (2 * d);
  *cy = -((x1 - x2) * u - (x1 - x3) * v) / (2 * d);
  *r = std::hypot(x1 - *cx, y1 - *cy);
  *angle1 = CalcAngleDeg(x1 - *cx, y1 - *cy);
  *angle2 = CalcAngleDeg(x2 - *cx, y2 - *cy);
  *exchanged = 0;
  // Two points split the circle into two arcs. For points at 0 and 90 degrees with the third at
  // 270, the arc 0 to 90 misses it, so the angles become 90 to 0.
  if (IsAngleOnArc(*angle1, *angle2, CalcAngleDeg(x3 - *cx, y3 - *cy)) == 0) {
    const double swap = *angle1;
    *angle1 = *angle2;
    *angle2 = swap;
    *exchanged = 1;
  }
  return 1;
}

int CalcArcFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                       double* cx, double* cy, double* r, double* angle1, double* angle2) {
  int exchanged = 0;
  return CalcArcFrom3PointsDir(x1, y1, x2, y2, x3, y3, cx, cy, r, angle1, angle2, &exchanged);
}

int FindNearestVertex(int count, double px, double py, const double* xs, const double* ys,
                      double* x, double* y) {
  if (count < 1) return -1;
  int best = 0;
  double best_distance = CalcDistance2D(px, py, xs[0], ys[0]);
  for (int i = 1; i < count; ++i) {
    const double distance = CalcDistance2D(px, py, xs[i], ys[i]);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  *x = xs[best];
  *y = ys[best];
  return best;
}

void FindNearestOf4Points(double px, double py, double x1, double y1, double x2, double y2,
                          double x3, double y3, double x4, double y4, double* x, double* y) {
  const double xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  int best = 0;
  double best_distance = CalcDistance2D(px, py, x1, y1);
  for (int i = 1; i < 4; ++i) {
    const double distance = CalcDistance2D(px, py, xs[i], ys[i]);
    // Accepts equality, unlike FindNearestVertex, so four equally distant points give the fourth.
    if (distance <= best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  *x = xs[best];
  *y = ys[best];
}

double CalcDistance2D(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace geometry
