/*
 * Finds where lines, segments, circles and arcs meet ellipses by solving for the whole curves
 * first and filtering afterwards. Line cases go through IntersectLineEllipse, which moves the line
 * into the ellipse's own frame, solves there and moves the points back. Curve cases go through
 * IntersectEllipseEllipse and the numeric library, with a circle given as an ellipse of equal
 * semi-axes. Segment and arc variants then drop the points outside their range and close the gaps,
 * so the count always refers to the first slots.
 */
#include "geometry/ellipse_intersections.h"

#include <cmath>
#include <initializer_list>

#include "geometry/angles.h"
#include "geometry/bounds.h"
#include "geometry/curve_points.h"
#include "geometry/numeric/ellipse_curve.h"
#include "geometry/numeric/numeric_basics.h"

namespace geometry {

namespace {


bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The filtering rule shared by every function that keeps some of one or two
// points: a failing first point is replaced by a passing second one.
std::int16_t KeepPassingPoints(std::int16_t count, bool firstPasses, bool secondPasses, double* xa,
                               double* ya, double* xb, double* yb) {
  if (count == 1) return firstPasses ? 1 : 0;
  if (count != 2) return 0;
  if (firstPasses) return secondPasses ? 2 : 1;
  // Only the second point passed, so it moves to the first slot, where callers look when the count
  // is 1.
  if (secondPasses) {
    *xa = *xb;
    *ya = *yb;
    return 1;
  }
  return 0;
}

// Parameter of (x, y) along the segment, on the segment's dominant axis.
bool IsOnSegment(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Dividing by the larger difference keeps the divisor away from zero: on (0, 0)-(10, 2) the
  // point (5, 1) gives t = 5 / 10 = 0.5. The other coordinate is not checked, so the point must
  // already lie on the line. A zero-length segment gives NaN or infinity here, which fails the
  // test below.
  const double t = std::fabs(dy) >= std::fabs(dx) ? (y - y1) / dy : (x - x1) / dx;
  return t >= 0 && t <= 1;
}

// Moves the points that pass to the first slots, in order; returns how many.
template <class Test>
std::int16_t KeepPoints(std::int16_t count, double xs[4], double ys[4], Test passes) {
  std::int16_t kept = 0;
  // kept never runs ahead of i, so a write cannot destroy a point still to be tested. If only the
  // second and fourth of four points pass, they end up in slots 0 and 1.
  for (std::int16_t i = 0; i < count && i < 4; ++i) {
    if (passes(xs[i], ys[i])) {
      xs[kept] = xs[i];
      ys[kept] = ys[i];
      ++kept;
    }
  }
  return kept;
}

// Tests only the direction from the centre, not the distance, so the point must already lie on the
// circle.
bool IsOnCircularArc(double x, double y, double cx, double cy, double start, double end) {
  return IsAngleOnArc(start, end, CalcAngleDeg(x - cx, y - cy)) == 1;
}

}  // namespace

bool IsPointOnEllipticArc(double x, double y, double cx, double cy, double a, double b,
                          double rotation, double start, double end) {
  // Polar and parametric angles differ off the axes unless a equals b: with a = 2 and b = 1,
  // parametric 45 degrees is the point (1.414, 0.707), whose polar angle is about 26.6. Comparing
  // the polar angle with start and end directly would misplace the ends of the arc.
  const double polar = CalcAngleDeg(x - cx, y - cy) - rotation;
  return IsAngleOnArc(start, end, ConvertEllipseAngle(a, b, polar, 0, 0)) == 1;
}

std::int16_t IntersectLineEllipseAtOrigin(double a, double b, double x1, double y1, double x2,
                                          double y2, double* xa, double* ya, double* xb,
                                          double* yb) {
  const double o = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  // Written so that NaN and infinite input end here too.
  if (!(o > 0) || !std::isfinite(o)) return 0;
  const double c = (x2 - x1) / o, s = (y2 - y1) / o;
  // (c, s) is the line's unit direction and h its signed distance from the centre; the two meet
  // when h * h does not exceed w. With a = 2, b = 1 and the line y = 0.6 running towards +x, w =
  // 1, h = 0.6 and q = 0.8, which gives (1.6, 0.6) and then (-1.6, 0.6).
  const double w = (b * c) * (b * c) + (a * s) * (a * s);
  if (w == 0) return 0;
  const double h = c * y1 - s * x1;
  const double disc = w - h * h;
  // A negative disc means that the line misses the ellipse; NaN fails this comparison too.
  if (!(disc >= 0) || !std::isfinite(disc)) return 0;
  const double q = std::sqrt(disc);
  *xa = a * (q * b * c - h * a * s) / w;
  *ya = b * (q * a * s + h * b * c) / w;
  *xb = a * (-q * b * c - h * a * s) / w;
  *yb = b * (h * b * c - q * a * s) / w;
  // Touching is an exact zero, so rounding can turn a near tangent into two close points or none.
  return disc == 0 ? 1 : 2;
}

std::int16_t IntersectLineEllipse(double cx, double cy, double a, double b, double rotation,
                                  double x1, double y1, double x2, double y2, double* xa,
                                  double* ya, double* xb, double* yb) {
  if (!AllFinite({cx, cy, a, b, rotation, x1, y1, x2, y2})) return 0;
  double lx1 = x1 - cx, ly1 = y1 - cy, lx2 = x2 - cx, ly2 = y2 - cy;
  const double rho = rotation * kDegToRad;
  const double c = std::cos(rho), s = std::sin(rho);
  // Applies the inverse rotation about the centre: with rotation 90 and the centre at the origin,
  // (0, 5) becomes (5, 0) in the ellipse's frame.
  if (rotation != 0) {
    lx1 = c * (x1 - cx) + s * (y1 - cy);
    ly1 = c * (y1 - cy) - s * (x1 - cx);
    lx2 = c * (x2 - cx) + s * (y2 - cy);
    ly2 = c * (y2 - cy) - s * (x2 - cx);
  }
  const std::int16_t count = IntersectLineEllipseAtOrigin(a, b, lx1, ly1, lx2, ly2, xa, ya, xb, yb);
  // The slots may be unset when the count is 0. With a count of 1 both are filled, so both can be
  // moved back.
  if (count > 0) {
    if (rotation != 0) {
      const double pax = *xa, pay = *ya, pbx = *xb, pby = *yb;
      *xa = cx + c * pax - s * pay;
      *ya = cy + s * pax + c * pay;
      *xb = cx + c * pbx - s * pby;
      *yb = cy + s * pbx + c * pby;
    } else {
      *xa += cx;
      *ya += cy;
      *xb += cx;
      *yb += cy;
    }
  }
  return count;
}

std::int16_t IntersectSegmentEllipse(double cx, double cy, double a, double b, double rotation,
                                     double x1, double y1, double x2, double y2, double* xa,
                                     double* ya, double* xb, double* yb) {
  if (!AllFinite({cx, cy, a, b, rotation, x1, y1, x2, y2})) return 0;
  if (x2 - x1 == 0 && y2 - y1 == 0) return 0;
  double exmin, eymin, ezmin, exmax, eymax, ezmax;
  CalcEllipseBounds(cx, cy, a, b, rotation, 0, 0, exmin, eymin, ezmin, exmax, eymax, ezmax);
  // Skips the solve when the boxes of segment and ellipse lie apart; boxes that merely touch go on
  // to the exact test.
  if (std::fmax(x1, x2) < exmin || std::fmin(x1, x2) > exmax || std::fmax(y1, y2) < eymin ||
      std::fmin(y1, y2) > eymax) {
    return 0;
  }
  const std::int16_t count = IntersectLineEllipse(cx, cy, a, b, rotation, x1, y1, x2, y2, xa, ya, xb, yb);
  if (count == 0) return 0;
  const bool first = IsOnSegment(*xa, *ya, x1, y1, x2, y2);
  const bool second = count == 2 && IsOnSegment(*xb, *yb, x1, y1, x2, y2);
  return KeepPassingPoints(count, first, second, xa, ya, xb, yb);
}

std::int16_t IntersectLineEllipticArc(double cx, double cy, double a, double b, double rotation,
                                      double start, double end, double x1, double y1, double x2,
                                      double y2, double* xa, double* ya, double* xb, double* yb) {
  // Only the angles are checked here, since IntersectLineEllipse checks the other values.
  if (!AllFinite({start, end})) return 0;
  const std::int16_t count = IntersectLineEllipse(cx, cy, a, b, rotation, x1, y1, x2, y2, xa, ya, xb, yb);
  if (count == 0) return 0;
  const bool first = IsPointOnEllipticArc(*xa, *ya, cx, cy, a, b, rotation, start, end);
  const bool second = count == 2 && IsPointOnEllipticArc(*xb, *yb, cx, cy, a, b, rotation, start, end);
  return KeepPassingPoints(count, first, second, xa, ya, xb, yb);
}

std::int16_t IntersectSegmentEllipticArc(double cx, double cy, double a, double b,
                                         double rotation, double start, double end, double x1,
                                         double y1, double x2, double y2, double* xa, double* ya,
                                         double* xb, double* yb) {
  if (!AllFinite({start, end})) return 0;
  // The segment filter runs first; its survivors, already packed into the first slots, are then
  // tested against the arc.
  const std::int16_t count =
      IntersectSegmentEllipse(cx, cy, a, b, rotation, x1, y1, x2, y2, xa, ya, xb, yb);
  if (count == 0) return 0;
  const bool first = IsPointOnEllipticArc(*xa, *ya, cx, cy, a, b, rotation, start, end);
  const bool second = count == 2 && IsPointOnEllipticArc(*xb, *yb, cx, cy, a, b, rotation, start, end);
  return KeepPassingPoints(count, first, second, xa, ya, xb, yb);
}

std::int16_t IntersectEllipseEllipse(double cx1, double cy1, double a1, double b1,
                                     double rotation1, double cx2, double cy2, double a2,
                                     double b2, double rotation2, double xs[4], double ys[4]) {
  using namespace numeric;
  if (!AllFinite({cx1, cy1, a1, b1, rotation1, cx2, cy2, a2, b2, rotation2})) return 0;
  try {
    // The library takes radians, unlike this interface, and -pi to pi spans the whole ellipse.
    // Construction stays inside the try block so that a rejected semi-axis also ends as 0 points.
    const CArcOfEllipse arc1(CEllipseCurve(a1, b1, rotation1 * kDegToRad, CVector2D(cx1, cy1)),
                             -kPi, kPi);
    const CArcOfEllipse arc2(CEllipseCurve(a2, b2, rotation2 * kDegToRad, CVector2D(cx2, cy2)),
                             -kPi, kPi);
    const CPointArray points = CArcOfEllipse::Intersect(arc1, arc2);
    std::int16_t count = 0;
    // The limit on count protects the four-slot arrays however many points come back; a non-finite
    // point takes up no slot.
    for (std::int32_t i = 0; i < points.count() && count < 4; ++i) {
      if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) continue;
      xs[count] = points[i].x;
      ys[count] = points[i].y;
      ++count;
    }
    return count;
  } catch (...) {
    // Every failure of the numeric library (a semi-axis not above 1e-8, a
    // degenerate pencil, an allocation) means no points.
    return 0;
  }
}

std::int16_t IntersectCircleEllipse(double ecx, double ecy, double a, double b, double rotation,
                                    double ccx, double ccy, double r, double xs[4], double ys[4]) {
  // Both semi-axes are r, so the radius is bound by the same lower limit as a semi-axis.
  return IntersectEllipseEllipse(ecx, ecy, a, b, rotation, ccx, ccy, r, r, 0, xs, ys);
}

std::int16_t IntersectArcEllipse(double ecx, double ecy, double a, double b, double rotation,
                                 double acx, double acy, double r, double start, double end,
                                 double xs[4], double ys[4]) {
  if (!AllFinite({start, end})) return 0;
  const std::int16_t count = IntersectEllipseEllipse(ecx, ecy, a, b, rotation, acx, acy, r, r, 0, xs, ys);
  // A zero count needs no early return: KeepPoints then tests nothing and returns 0.
  return KeepPoints(count, xs, ys, [&](double x, double y) {
    return IsOnCircularArc(x, y, acx, acy, start, end);
  });
}

std::int16_t IntersectEllipseEllipticArc(double cx1, double cy1, double a1, double b1,
                                         double rotation1, double cx2, double cy2, double a2,
                                         double b2, double rotation2, double start2, double end2,
                                         double xs[4], double ys[4]) {
  if (!AllFinite({start2, end2})) return 0;
  const std::int16_t count =
      IntersectEllipseEllipse(cx1, cy1, a1, b1, rotation1, cx2, cy2, a2, b2, rotation2, xs, ys);
  return KeepPoints(count, xs, ys, [&](double x, double y) {
    return IsPointOnEllipticArc(x, y, cx2, cy2, a2, b2, rotation2, start2, end2);
  });
}

std::int16_t IntersectCircleEllipticArc(double ecx, double ecy, double a, double b,
                                        double rotation, double start, double end, double ccx,
                                        double ccy, double r, double xs[4], double ys[4]) {
  if (!AllFinite({start, end})) return 0;
  const std::int16_t count = IntersectEllipseEllipse(ecx, ecy, a, b, rotation, ccx, ccy, r, r, 0, xs, ys);
  return KeepPoints(count, xs, ys, [&](double x, double y) {
    return IsPointOnEllipticArc(x, y, ecx, ecy, a, b, rotation, start, end);
  });
}

std::int16_t IntersectArcEllipticArc(double ecx, double ecy, double a, double b, double rotation,
                                     double start, double end, double acx, double acy, double r,
                                     double astart, double aend, double xs[4], double ys[4]) {
  if (!AllFinite({astart, aend})) return 0;
  // The call applies the elliptic arc's range and the filter below the circular arc's, so a point
  // must pass both.
  const std::int16_t count =
      IntersectCircleEllipticArc(ecx, ecy, a, b, rotation, start, end, acx, acy, r, xs, ys);
  return KeepPoints(count, xs, ys, [&](double x, double y) {
    return IsOnCircularArc(x, y, acx, acy, astart, aend);
  });
}

std::int16_t IntersectEllipticArcEllipticArc(double cx1, double cy1, double a1, double b1,
                                             double rotation1, double start1, double end1,
                                             double cx2, double cy2, double a2, double b2,
                                             double rotation2, double start2, double end2,
                                             double xs[4], double ys[4]) {
  if (!AllFinite({start1, end1})) return 0;
  const std::int16_t count = IntersectEllipseEllipticArc(
      cx1, cy1, a1, b1, rotation1, cx2, cy2, a2, b2, rotation2, start2, end2, xs, ys);
  // The second arc has already been applied by the call above; this pass applies the first, using
  // that ellipse's own centre, axes and rotation.
  return KeepPoints(count, xs, ys, [&](double x, double y) {
    return IsPointOnEllipticArc(x, y, cx1, cy1, a1, b1, rotation1, start1, end1);
  });
}

}  // namespace geometry
