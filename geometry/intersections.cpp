/*
 * Intersects lines, segments, circles and arcs by solving the unbounded case first and then
 * dropping points outside the bounded shape. IntersectLineCircle and IntersectCircleCircle do the
 * solving; the segment and arc variants run their results through KeepPassingPoints with a test of
 * their own. Points travel in the caller's two slots, which are filtered in place, so the returned
 * count alone says which slots are valid.
 */
#include "geometry/intersections.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"

namespace geometry {
namespace {

// Keeps the points of an underlying intersection that pass `passes`, by the
// two-point rule.
template <typename Test>
std::int16_t KeepPassingPoints(std::int16_t found, double* xa, double* ya, double* xb,
                               double* yb, Test passes) {
  // The second slot is read only when two points were found, since with one it may never have been
  // written. Surviving points keep their order.
  if (found <= 0) return 0;
  const bool first = passes(*xa, *ya);
  if (found == 1) return first ? 1 : 0;
  const bool second = passes(*xb, *yb);
  if (first) return second ? 2 : 1;
  if (second) {
    *xa = *xb;
    *ya = *yb;
    return 1;
  }
  return 0;
}

// Tests direction only, not distance from the centre, so it suits points already known to lie on
// the arc's circle.
bool OnArc(double cx, double cy, double start, double end, double x, double y) {
  return IsAngleOnArc(start, end, CalcAngleDeg(x - cx, y - cy)) == 1;
}

}  // namespace

// The cross product of the two directions, compared with exactly 0. A line of zero length makes
// both products 0 and so counts as parallel.
int IsParallel(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4) {
  return (y2 - y1) * (x4 - x3) - (x2 - x1) * (y4 - y3) == 0 ? 1 : 0;
}

int CalcPerpendicularFoot(double px, double py, double x1, double y1, double x2, double y2,
                          double* fx, double* fy) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (dx == 0 && dy == 0) return 0;
  // The two axis-aligned cases copy coordinates instead of computing them, so no rounding enters.
  if (x1 == x2) {
    *fx = x1;
    *fy = py;
  } else if (y1 == y2) {
    *fx = px;
    *fy = y1;
  } else {
    // For the point (2, 0) and the line (0, 0)-(2, 2), t is 4 / 8 = 0.5 and the foot is (1, 1).
    const double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
    *fx = (1 - t) * x1 + t * x2;
    *fy = (1 - t) * y1 + t * y2;
  }
  return 1;
}

std::int16_t IntersectLineLine(double x1, double y1, double x2, double y2, double x3,
                               double y3, double x4, double y4, double* x, double* y) {
  const double d1x = x2 - x1, d1y = y2 - y1;
  const double d2x = x4 - x3, d2y = y4 - y3;
  // Cramer's rule for the positions t on p1-p2 and u on p3-p4. For (0, 0)-(4, 0) and (1, -1)-(1,
  // 1), det is -8, t is 0.25 and u is 0.5, so the lines cross at (1, 0) and the result is 1. A
  // line of zero length gives a det of 0.
  const double det = d1y * d2x - d1x * d2y;
  if (det == 0) return 0;
  const double t = (d2x * (y3 - y1) - d2y * (x3 - x1)) / det;
  const double u = (d1x * (y3 - y1) - d1y * (x3 - x1)) / det;
  *x = x1 + t * d1x;
  *y = y1 + t * d1y;
  // NaN fails these comparisons, so NaN input gives -1 with NaN written, not 0.
  return (t >= 0 && t <= 1 && u >= 0 && u <= 1) ? 1 : -1;
}

std::int16_t IntersectLineCircle(double cx, double cy, double r, double x1, double y1,
                                 double x2, double y2, double* xa, double* ya, double* xb,
                                 double* yb) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length2 = dx * dx + dy * dy;
  if (length2 == 0) return 0;
  // c is the centre's distance from the line times the line's length. Comparing c * c with r * r *
  // length2 therefore needs no square root. For radius 5 at the origin and the line (0, 3)-(1, 3),
  // c is -3, the discriminant 16 and the parameters -4 and 4, giving (-4, 3) and (4, 3).
  const double c = dx * (cy - y1) - (cx - x1) * dy;
  const double discriminant = r * r * length2 - c * c;
  if (discriminant < 0) return 0;
  const double s = (cy - y1) * dy + (cx - x1) * dx;
  if (discriminant == 0) {
    *xa = x1 + (s / length2) * dx;
    *ya = y1 + (s / length2) * dy;
    return 1;
  }
  const double root = std::sqrt(discriminant);
  const double ta = (s - root) / length2;
  const double tb = (s + root) / length2;
  *xa = x1 + ta * dx;
  *ya = y1 + ta * dy;
  *xb = x1 + tb * dx;
  *yb = y1 + tb * dy;
  return 2;
}

std::int16_t IntersectSegmentCircle(double cx, double cy, double r, double x1, double y1,
                                    double x2, double y2, double* xa, double* ya, double* xb,
                                    double* yb) {
  const double dx = x2 - x1, dy = y2 - y1;
  // Besides rejecting a zero-length segment, this guarantees that the larger of |dx| and |dy|, the
  // divisor in the test below, is not 0.
  if (dx == 0 && dy == 0) return 0;
  // Boxes that only touch overlap.
  if (std::max(x1, x2) < cx - r || std::min(x1, x2) > cx + r || std::max(y1, y2) < cy - r ||
      std::min(y1, y2) > cy + r)
    return 0;
  const std::int16_t found = IntersectLineCircle(cx, cy, r, x1, y1, x2, y2, xa, ya, xb, yb);
  // Dividing by the larger component keeps t well conditioned and avoids dividing by 0 on
  // horizontal and vertical segments.
  const bool along_y = std::fabs(dy) >= std::fabs(dx);
  return KeepPassingPoints(found, xa, ya, xb, yb, [&](double x, double y) {
    const double t = along_y ? (y - y1) / dy : (x - x1) / dx;
    return t >= 0 && t <= 1;
  });
}

std::int16_t IntersectLineArc(double cx, double cy, double r, double start, double end,
                              double x1, double y1, double x2, double y2, double* xa,
                              double* ya, double* xb, double* yb) {
  // Take the circle of radius 5 at the origin, the line y = 3 run towards positive x and an arc
  // from 0 to 90 degrees: (-4, 3) fails, (4, 3) passes and moves to the first slot, and the result
  // is 1.
  const std::int16_t found = IntersectLineCircle(cx, cy, r, x1, y1, x2, y2, xa, ya, xb, yb);
  return KeepPassingPoints(found, xa, ya, xb, yb, [&](double x, double y) {
    return OnArc(cx, cy, start, end, x, y);
  });
}

std::int16_t IntersectSegmentArc(double cx, double cy, double r, double start, double end,
                                 double x1, double y1, double x2, double y2, double* xa,
                                 double* ya, double* xb, double* yb) {
  // Filtered twice: the segment test has already packed its survivors from the first slot, so its
  // count is valid input for the arc test.
  const std::int16_t found =
      IntersectSegmentCircle(cx, cy, r, x1, y1, x2, y2, xa, ya, xb, yb);
  return KeepPassingPoints(found, xa, ya, xb, yb, [&](double x, double y) {
    return OnArc(cx, cy, start, end, x, y);
  });
}

std::int16_t IntersectCircleCircle(double cx1, double cy1, double r1, double cx2, double cy2,
                                   double r2, double* xa, double* ya, double* xb, double* yb) {
  // Equal centres would make length2 0, and it is a divisor below. Identical circles therefore
  // also report no points.
  if (cx1 == cx2 && cy1 == cy2) return 0;
  const double dx = cx2 - cx1, dy = cy2 - cy1;
  const double length2 = dx * dx + dy * dy;
  const double q = r2 * r2 - r1 * r1;
  // w is 16 times the squared area of the triangle with sides r1, r2 and the centre distance. It
  // is negative when no such triangle exists, that is when the circles are apart or nested.
  const double w = 2 * (r1 * r1 + r2 * r2) * length2 - length2 * length2 - q * q;
  if (w < 0) return 0;
  // e is the fraction of the way from the first centre to the second at which the common chord
  // crosses. Equal radii give 0.5.
  const double e = 0.5 - q * (0.5 / length2);
  const double fx = cx1 + e * dx;
  const double fy = cy1 + e * dy;
  if (w == 0) {
    *xa = fx;
    *ya = fy;
    return 1;
  }
  // Half the chord length divided by the centre distance, because it scales (dx, dy), which has
  // that length. For radii 5 and centres (0, 0) and (6, 0), w is 2304 and j is 2/3, so the points
  // are (3, 4) and (3, -4).
  const double j = std::sqrt(w) * 0.5 / length2;
  *xa = fx - j * dy;
  *ya = fy + j * dx;
  *xb = fx + j * dy;
  *yb = fy - j * dx;
  return 2;
}

std::int16_t IntersectCircleArc(double cx1, double cy1, double r1, double cx2, double cy2,
                                double r2, double start2, double end2, double* xa, double* ya,
                                double* xb, double* yb) {
  const std::int16_t found = IntersectCircleCircle(cx1, cy1, r1, cx2, cy2, r2, xa, ya, xb, yb);
  return KeepPassingPoints(found, xa, ya, xb, yb, [&](double x, double y) {
    return OnArc(cx2, cy2, start2, end2, x, y);
  });
}

std::int16_t IntersectArcArc(double cx1, double cy1, double r1, double start1, double end1,
                             double cx2, double cy2, double r2, double start2, double end2,
                             double* xa, double* ya, double* xb, double* yb) {
  const std::int16_t found = IntersectCircleCircle(cx1, cy1, r1, cx2, cy2, r2, xa, ya, xb, yb);
  // One combined test is enough, because each found point lies on both circles and only its two
  // directions are left to check.
  return KeepPassingPoints(found, xa, ya, xb, yb, [&](double x, double y) {
    return OnArc(cx1, cy1, start1, end1, x, y) && OnArc(cx2, cy2, start2, end2, x, y);
  });
}

std::int16_t CalcOutcode(double x, double y, double xmin, double xmax, double ymin,
                         double ymax) {
  // Bits add up, so a corner region carries two: (-1, 12) against 0 to 10 on both axes gives 1 + 8
  // = 9. A NaN coordinate sets no bit.
  std::int16_t code = 0;
  if (x < xmin) code |= kOutLeft;
  if (x > xmax) code |= kOutRight;
  if (y < ymin) code |= kOutBelow;
  if (y > ymax) code |= kOutAbove;
  return code;
}

}  // namespace geometry
