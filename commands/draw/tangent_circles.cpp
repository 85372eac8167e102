/*
 * Builds up to eight centres of circles that have a given radius and touch two given circles, then
 * picks the one nearest the pointer. The pair is put in order of size and classified, and the
 * class decides which combinations of outer contact, inner contact and enclosure are tried. A
 * centre's distance from each given centre is known for a combination, so most pairs come from one
 * circle-circle intersection, while contacts on the line of centres are built directly. A
 * combination without a solution repeats the first centre.
 */
#include "commands/draw/tangent_circles.h"

#include <cmath>
#include <utility>

#include "geometry/intersections.h"

namespace commands::draw {

namespace {

// A gap that exceeds the diameter by no more than this still counts as filled.
constexpr double kGapTolerance = 1e-6;

// The two points of the circle (centre, radius) on the line through `from`
// along `u`, in the order of the line; one touching point twice.
std::array<Point2d, 2> OnLine(Point2d centre, double radius, Point2d from, Point2d u) {
  // Without a meeting both points keep these initial values, as the count is not passed on.
  std::array<Point2d, 2> out{};
  const int n = geometry::IntersectLineCircle(centre.x, centre.y, std::fabs(radius), from.x,
                                              from.y, from.x + u.x, from.y + u.y, &out[0].x,
                                              &out[0].y, &out[1].x, &out[1].y);
  if (n == 1) out[1] = out[0];
  return out;
}

// The result pointer is borrowed, so this helper must not outlive the candidates it fills.
struct Construction {
  Point2d p1, p2;
  TwoCircleCandidates* out;
  // Circle (p1, q1) with circle (p2, q2) into C(k) and C(k + 1) (k from 1);
  // radii count by their magnitude. No crossing leaves the pair as it is.
  void Pair(int k, double q1, double q2) {
    Point2d a, b;
    const int n = geometry::IntersectCircleCircle(p1.x, p1.y, std::fabs(q1), p2.x, p2.y,
                                                  std::fabs(q2), &a.x, &a.y, &b.x, &b.y);
    if (n < 1 || !std::isfinite(a.x) || !std::isfinite(a.y)) return;
    if (n == 1 || !std::isfinite(b.x) || !std::isfinite(b.y)) b = a;
    out->centres[k - 1] = a;
    out->centres[k] = b;
  }
  // Has to follow the writing of C1 and precede Pair(3) and higher, whose results it would
  // overwrite. C2 is left alone.
  void RepeatFirst() {
    for (int k = 2; k < 8; ++k) out->centres[k] = out->centres[0];
  }
};

}  // namespace

TwoCircleCandidates TangentCirclesOfTwoCircles(Circle2d first, Circle2d second, double radius) {
  TwoCircleCandidates out;
  // Gives r1 <= r2, which ClassifyCirclePair requires and the limits below build on.
  if (first.radius > second.radius) std::swap(first, second);
  const Point2d p1 = first.centre, p2 = second.centre;
  const double r1 = first.radius, r2 = second.radius, big_r = radius;
  const double d = PointDistance(p1, p2);
  // The line of centres; along x for concentric circles.
  const Point2d u = d > 0 ? Point2d{(p2.x - p1.x) / d, (p2.y - p1.y) / d} : Point2d{1, 0};
  Construction c{p1, p2, &out};
  out.relation = ClassifyCirclePair(p1, r1, p2, r2);
  switch (out.relation) {
    case kCirclesApart: {
      const double gap = d - r1 - r2;
      // With r1 = 1, r2 = 2 and d = 10 the gap is 7: radius 3 is refused, 3.5 just bridges it. A
      // refusal leaves the centres unfilled, so status comes first for the caller.
      if (gap - kGapTolerance > 2 * big_r) {
        out.status = TwoFigureStatus::kRadiusTooSmall;
        return out;
      }
      if (gap > 2 * big_r) {
        // Fits the gap within the tolerance: the middle of the gap.
        const Point2d leave{p1.x + r1 * u.x, p1.y + r1 * u.y};
        const Point2d enter{p2.x - r2 * u.x, p2.y - r2 * u.y};
        out.centres[0] = {(leave.x + enter.x) / 2, (leave.y + enter.y) / 2};
        c.RepeatFirst();
        return out;
      }
      c.Pair(1, r1 + big_r, r2 + big_r);
      c.RepeatFirst();
      // The limits rise because r1 <= r2, so the first one missed ends the case. For r1 = 1, r2 =
      // 2, d = 10, circles enclosing circle 1 start at radius 4.5, those enclosing circle 2 at 5.5
      // and those enclosing both at 6.5.
      if (2 * big_r < d + r1 - r2) break;
      c.Pair(3, big_r - r1, r2 + big_r);
      if (2 * big_r < d - r1 + r2) break;
      c.Pair(5, r1 + big_r, big_r - r2);
      if (2 * big_r < d + r1 + r2) break;
      c.Pair(7, big_r - r1, big_r - r2);
      break;
    }
    case kCirclesTouchOutside: {
      const std::array<Point2d, 2> on1 = OnLine(p1, r1, p1, u);
      const Point2d t = NearerOfTwoPoints(p2, on1[0], on1[1]);
      // A circle through t centred on the line of centres touches both circles at t, so stepping
      // big_r to either side gives two solutions.
      const std::array<Point2d, 2> around = OnLine(t, big_r, p1, u);
      out.centres[0] = around[0];
      out.centres[1] = around[1];
      c.RepeatFirst();
      c.Pair(3, r1 + big_r, r2 + big_r);
      if (2 * big_r >= d + r1 + r2) c.Pair(5, big_r - r1, big_r - r2);
      break;
    }
    case kCirclesCross: {
      const std::array<Point2d, 2> on1 = OnLine(p1, r1, p1, u), on2 = OnLine(p2, r2, p1, u);
      // t1 and t2 bound the overlap on the line of centres: r1 = 2, r2 = 3, d = 4 puts them 2 and
      // 1 from p1, an overlap of 1.
      const Point2d t1 = NearerOfTwoPoints(p2, on1[0], on1[1]);
      const Point2d t2 = NearerOfTwoPoints(p1, on2[0], on2[1]);
      c.Pair(1, r1 + big_r, r2 + big_r);
      c.RepeatFirst();
      // Crossing circles have d > r2 - r1, so enclosing both needs big_r > r2; this branch and the
      // next exclude each other.
      if (2 * big_r >= d + r1 + r2) {
        c.Pair(3, big_r - r1, big_r - r2);
      } else if (big_r <= r2) {
        c.Pair(3, r1 + big_r, r2 - big_r);
        if (big_r <= r1) {
          c.Pair(5, r1 - big_r, r2 + big_r);
          if (PointDistance(t1, t2) >= big_r) c.Pair(7, r1 - big_r, r2 - big_r);
        }
      }
      break;
    }
    case kCirclesTouchInside: {
      const std::array<Point2d, 2> outer = OnLine(p2, r2 + big_r, p1, u);
      out.centres[0] = NearerOfTwoPoints(p1, outer[0], outer[1]);
      // Both branches land big_r inward from the contact point. With r1 = 2 at 0 and r2 = 5 at 3,
      // contact is at -2: radius 1 gives -1, radius 4 gives 2.
      if (big_r <= r1) {
        const std::array<Point2d, 2> inner = OnLine(p1, r1 - big_r, p1, u);
        out.centres[1] = NearerOfTwoPoints(out.centres[0], inner[0], inner[1]);
      } else {
        const std::array<Point2d, 2> inner = OnLine(p1, big_r - r1, p1, u);
        out.centres[1] = NearerOfTwoPoints(p2, inner[0], inner[1]);
      }
      c.RepeatFirst();
      if (r2 - r1 >= big_r) c.Pair(3, r1 + big_r, r2 - big_r);
      break;
    }
    case kCircleInside:
    default: {
      // Ua: the point of circle 2 nearest to circle 1's centre; Va: the
      // point of circle 1 nearest to Ua. The narrowest gap is Ua-Va, the
      // widest Ub-Vb.
      std::array<Point2d, 2> on2 = OnLine(p2, r2, p1, u), on1 = OnLine(p1, r1, p1, u);
      if (PointDistance(p1, on2[1]) < PointDistance(p1, on2[0])) std::swap(on2[0], on2[1]);
      if (PointDistance(on2[0], on1[1]) < PointDistance(on2[0], on1[0])) std::swap(on1[0], on1[1]);
      if (PointDistance(on2[0], on1[0]) > 2 * big_r) {
        out.status = TwoFigureStatus::kRadiusTooSmall;
        return out;
      }
      if (PointDistance(on2[1], on1[1]) < 2 * big_r) {
        out.status = TwoFigureStatus::kRadiusTooLarge;
        return out;
      }
      c.Pair(1, r1 + big_r, r2 - big_r);
      c.RepeatFirst();
      c.Pair(3, big_r - r1, r2 - big_r);
      break;
    }
  }
  return out;
}

// Slots repeating C1 compete as C1, so they add no false choice.
Point2d ChooseTwoCircleCentre(const TwoCircleCandidates& c, Point2d cursor) {
  const Point2d low =
      NearestOfFourPoints(cursor, {c.centres[0], c.centres[1], c.centres[2], c.centres[3]});
  const Point2d high =
      NearestOfFourPoints(cursor, {c.centres[4], c.centres[5], c.centres[6], c.centres[7]});
  return NearerOfTwoPoints(cursor, low, high);
}

}  // namespace commands::draw
