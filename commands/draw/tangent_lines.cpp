/*
 * Computes tangent segments from points and circles and selects one of them by click or pointer.
 * Common tangents are kept as matching pairs, index k on circle 1 with index k on circle 2, and
 * both choosers depend on that pairing. The choosers find an end point by distance and then return
 * the segment with the same index. They expect a result whose exist flag is set.
 */
#include "commands/draw/tangent_lines.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"

namespace commands::draw {

namespace {

// Exact comparison is enough for the choosers, because the nearest-point helpers hand back one of
// the candidates.
bool Same(Point2d p, Point2d q) { return p.x == q.x && p.y == q.y; }

// The two points of the circle on the line from its centre along `u`.
std::array<Point2d, 2> CircleOnRay(const Circle2d& c, Point2d u) {
  std::array<Point2d, 2> out{};
  geometry::IntersectLineCircle(c.centre.x, c.centre.y, c.radius, c.centre.x, c.centre.y,
                                c.centre.x + u.x, c.centre.y + u.y, &out[0].x, &out[0].y,
                                &out[1].x, &out[1].y);
  return out;
}

// Circle with circle; a touching pair gives its one point twice.
std::array<Point2d, 2> CircleCircle(Point2d c1, double r1, Point2d c2, double r2) {
  std::array<Point2d, 2> out{};
  const int n = geometry::IntersectCircleCircle(c1.x, c1.y, r1, c2.x, c2.y, r2, &out[0].x,
                                                &out[0].y, &out[1].x, &out[1].y);
  if (n == 1) out[1] = out[0];
  return out;
}

}  // namespace

std::optional<std::array<Point2d, 2>> PointCircleTouchingPoints(Point2d base,
                                                                const Circle2d& circle) {
  const double dx = base.x - circle.centre.x, dy = base.y - circle.centre.y;
  const double r = circle.radius;
  // Written as a negation so that a NaN coordinate also ends in nullopt.
  if (!(r * r < dx * dx + dy * dy)) return std::nullopt;
  // Base, centre and touching point form a right triangle: distance 5 and radius 3 give a tangent
  // length of 4. The circle of that length about the base cuts the given circle at both touching
  // points.
  const double t = std::sqrt(dx * dx + dy * dy - r * r);
  return CircleCircle(circle.centre, r, base, t);
}

Segment2d TangentFoot(const Circle2d& circle, Point2d touching, Point2d position) {
  const Point2d c = circle.centre;
  // Turning the radius by 90 degrees gives the tangent's direction. For radius 2 about the origin,
  // touching (2,0) and position (5,3), s is (0,2), the tangent is x = 2 and the foot is (2,3).
  const double a = geometry::CalcAngleDeg(touching.x - c.x, touching.y - c.y);
  Point2d s;
  geometry::CalcPointOnCircle(c.x, c.y, circle.radius, a + 90, &s.x, &s.y);
  const Point2d d{touching.x + (s.x - c.x), touching.y + (s.y - c.y)};
  // Starts at the touching point so that the end is defined even if no foot is written.
  Point2d foot = touching;
  geometry::CalcPerpendicularFoot(position.x, position.y, touching.x, touching.y, d.x, d.y,
                                  &foot.x, &foot.y);
  return {touching, foot};
}

CircleCircleTangents CommonTangents(const Circle2d& circle1, const Circle2d& circle2) {
  CircleCircleTangents t;
  // Only the classification needs the order by size; a, b, q and r stay tied to circle 1 and
  // circle 2 as passed.
  const Circle2d& small = circle1.radius <= circle2.radius ? circle1 : circle2;
  const Circle2d& large = circle1.radius <= circle2.radius ? circle2 : circle1;
  t.relation = ClassifyCirclePair(small.centre, small.radius, large.centre, large.radius);
  if (t.relation == kCircleInside || t.relation == kCirclesTouchInside) return t;
  const Point2d c1 = circle1.centre, c2 = circle2.centre;
  const double r1 = circle1.radius, r2 = circle2.radius;
  const double d = PointDistance(c1, c2);
  if (!(d > 0)) return t;
  const Point2d u{(c2.x - c1.x) / d, (c2.y - c1.y) / d};

  // Outer tangents: the radii to the touching points make the angle alpha
  // with the line of centres.
  const double s = (r2 - r1) / d;
  // This is the arc cosine of s. Contained pairs have already returned, so for radii well above
  // the tolerance d exceeds the radius difference and the root stays positive.
  const double alpha = std::atan2(-s / std::sqrt(1 - s * s), 1.0) + 2 * std::atan2(1.0, 1.0);
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  const Point2d ua{ca * u.x - sa * u.y, sa * u.x + ca * u.y};
  const Point2d ub{ca * u.x + sa * u.y, ca * u.y - sa * u.x};
  const std::array<Point2d, 2> x01 = CircleOnRay(circle1, ua), x23 = CircleOnRay(circle1, ub);
  const std::array<Point2d, 2> x45 = CircleOnRay(circle2, ua), x67 = CircleOnRay(circle2, ub);
  if (r1 == r2) {
    t.a = {x01[0], x01[1]};
    t.b = {x45[0], x45[1]};
  } else {
    // Each circle yields four points, of which two are touching points. On the larger circle these
    // are the two nearer the other centre, on the smaller the two farther away. With r1 = 1 at
    // (0,0) and r2 = 3 at (4,0) they are (-0.5, ±0.866) and (2.5, ±2.598).
    const std::array<Point2d, 4> on1 =
        SortFourPointsByDistance(c2, {x01[0], x01[1], x23[0], x23[1]});
    const std::array<Point2d, 4> on2 =
        SortFourPointsByDistance(c1, {x45[0], x45[1], x67[0], x67[1]});
    if (r1 > r2) {
      t.a = {on1[0], on1[1]};
      t.b = {on2[2], on2[3]};
    } else {
      t.a = {on1[2], on1[3]};
      t.b = {on2[0], on2[1]};
    }
  }
  // The ends of an outer tangent lie on the same side of the line of centres, so the nearer b
  // belongs to a[0].
  if (PointDistance(t.a[0], t.b[1]) < PointDistance(t.a[0], t.b[0])) std::swap(t.b[0], t.b[1]);
  t.exist = true;
  if (t.relation != kCirclesApart) return t;

  // Inner tangents through the inner centre of similitude.
  const double a1 = r1 * d / (r1 + r2), a2 = r2 * d / (r1 + r2);
  const Point2d h1 = NearerOfTwoPoints(c2, {c1.x + a1 * u.x, c1.y + a1 * u.y},
                                       {c1.x - a1 * u.x, c1.y - a1 * u.y});
  const Point2d h2 = NearerOfTwoPoints(c1, {c2.x + a2 * u.x, c2.y + a2 * u.y},
                                       {c2.x - a2 * u.x, c2.y - a2 * u.y});
  const double t1 = std::sqrt(a1 * a1 - r1 * r1), t2 = std::sqrt(a2 * a2 - r2 * r2);
  const std::array<Point2d, 2> q = CircleCircle(c1, r1, h1, t1);
  std::array<Point2d, 2> r = CircleCircle(c2, r2, h2, t2);
  // r[0] is the touching point on circle 2 farther from q[0].
  if (PointDistance(q[0], r[1]) > PointDistance(q[0], r[0])) std::swap(r[0], r[1]);
  t.q = q;
  t.r = r;
  t.has_inner = true;
  return t;
}

Segment2d ChooseClickedTangent(const CircleCircleTangents& t, const Circle2d& circle1,
                               const Circle2d& circle2, Point2d first, Point2d second) {
  if (t.has_inner) {
    Point2d x;
    const int crossing = geometry::IntersectLineLine(
        first.x, first.y, second.x, second.y, circle1.centre.x, circle1.centre.y,
        circle2.centre.x, circle2.centre.y, &x.x, &x.y);
    // Picks on opposite sides of the line of centres select an inner tangent. The second pick
    // matters only for this test.
    if (crossing == 1) {
      const Point2d q = NearerOfTwoPoints(first, t.q[0], t.q[1]);
      return Same(q, t.q[0]) ? Segment2d{t.q[0], t.r[0]} : Segment2d{t.q[1], t.r[1]};
    }
  }
  const Point2d a = NearerOfTwoPoints(first, t.a[0], t.a[1]);
  return Same(a, t.a[0]) ? Segment2d{t.a[0], t.b[0]} : Segment2d{t.a[1], t.b[1]};
}

Segment2d ChoosePointedTangent(const CircleCircleTangents& t, Point2d cursor) {
  if (t.has_inner) {
    const Point2d p = NearestOfFourPoints(cursor, {t.b[0], t.b[1], t.r[0], t.r[1]});
    // Tested from the last candidate to the first, so that coinciding ends also resolve to the
    // later one.
    if (Same(p, t.r[1])) return {t.q[1], t.r[1]};
    if (Same(p, t.r[0])) return {t.q[0], t.r[0]};
    if (Same(p, t.b[1])) return {t.a[1], t.b[1]};
    return {t.a[0], t.b[0]};
  }
  const Point2d p = NearerOfTwoPoints(cursor, t.b[0], t.b[1]);
  return Same(p, t.b[0]) ? Segment2d{t.a[0], t.b[0]} : Segment2d{t.a[1], t.b[1]};
}

}  // namespace commands::draw
