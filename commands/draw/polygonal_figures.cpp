/*
 * Turns a side plan and entered points into chains of straight sides. A plan first becomes a side
 * count with a central angle per side, then a builder walks round the centre from vertex to
 * vertex. Arcs stop at their end direction, where the last side is cut, while circles close at
 * their first vertex. Only the direction tracker carries state between calls, so one tracker must
 * be passed to successive builds while the pointer moves. The two check functions test values
 * alone and return a message number, or 0.
 */
#include "commands/draw/polygonal_figures.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"

namespace commands::draw {
namespace {

using geometry::CalcAngleDeg;

double AngleFrom(Point2d centre, Point2d p) { return CalcAngleDeg(p.x - centre.x, p.y - centre.y); }

bool Finite(Point2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Sides of a full turn at `side_angle` each; counted in double so that a
// tiny angle cannot overflow before it is refused.
SideCount FullTurnAt(double side_angle) {
  // Rounding up keeps the last, shorter side: 50 degrees gives 7.2, so 8 sides, and in a circle
  // the eighth spans only the 10 degrees from 350 to 360.
  const double count = std::ceil(360.0 / side_angle);
  SideCount sides;
  sides.side_angle = side_angle;
  sides.count = count > kMaxPolygonalSides ? kMaxPolygonalSides + 1 : static_cast<int>(count);
  return sides;
}

// By angle, shared by arcs and circles: 0 counts as 360.
SideCount ByAngle(double angle) {
  if (!std::isfinite(angle) || angle < 0) return {};
  return FullTurnAt(angle == 0 ? 360.0 : angle);
}

// By length for a positive radius: a side too long for the circle counts
// as a full turn.
SideCount ByLength(double radius, double length) {
  // The negated comparison also turns away NaN. The empty result has a count of 0, which the
  // builders take as nothing to draw.
  if (!std::isfinite(radius) || !(length > 0) || !std::isfinite(length)) return {};
  const double angle = ChordCentralAngle(radius, length);
  return FullTurnAt(angle == 0 ? 360.0 : angle);
}

}  // namespace

// The three points lie on one line (the test the commands refuse with).
bool OnOneLine(Point2d p1, Point2d p2, Point2d p3) {
  // This is twice the signed area of the triangle, compared with zero without a tolerance. Two
  // equal points also give zero.
  return (p3.y - p1.y) * p2.x + (p2.y - p3.y) * p1.x + (p1.y - p2.y) * p3.x == 0;
}

double ChordCentralAngle(double radius, double length) {
  if (!(radius > 0) || !(length >= 0) || length > 2 * radius) return 0.0;
  // Half the chord over the radius is the sine of half the angle. Radius 800 and length 1000 give
  // asin(0.625), about 38.7 degrees, so about 77.4 per side and 5 sides in a full turn.
  return 2.0 * std::asin(length / (2 * radius)) * geometry::kRadToDeg;
}

SideCount ArcSideCount(const PolygonalPlan& plan, double radius, double sweep) {
  switch (plan.plan) {
    case PolygonalPlan::kByAngle:
      return ByAngle(plan.angle);
    case PolygonalPlan::kByLength:
      if (!(radius > 0)) return {};
      return ByLength(radius, plan.side_length);
    case PolygonalPlan::kBySideCount: {
      SideCount sides;
      // Raising the count to 1 keeps the division below from dividing by zero.
      const int count = plan.side_count < 1 ? 1 : plan.side_count;
      sides.count = count > kMaxPolygonalSides ? kMaxPolygonalSides + 1 : count;
      sides.side_angle = sweep / count;
      return sides;
    }
  }
  return {};
}

SideCount CircleSideCount(const PolygonalPlan& plan, double radius) {
  switch (plan.plan) {
    case PolygonalPlan::kByAngle:
      return ByAngle(plan.angle);
    case PolygonalPlan::kByLength:
      if (!(radius > 0)) return SideCount{3, 120.0};
      return ByLength(radius, plan.side_length);
    case PolygonalPlan::kBySideCount: {
      if (plan.side_count < 0) return {};
      const int count = plan.side_count == 0 ? 360 : plan.side_count;
      SideCount sides;
      sides.count = count > kMaxPolygonalSides ? kMaxPolygonalSides + 1 : count;
      sides.side_angle = 360.0 / count;
      return sides;
    }
  }
  return {};
}

double SweepAngle(double start, double end, bool counter_clockwise) {
  // At most one turn is added, so both angles must come from the same 360 degree range. From 350
  // to 20 the sweep is 30 counter-clockwise and 330 clockwise.
  if (counter_clockwise) return end >= start ? end - start : end + 360 - start;
  return start >= end ? start - end : start + 360 - end;
}

Point2d PolarPoint(Point2d centre, double radius, double angle) {
  const double a = angle * geometry::kDegToRad;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

Point2d CrossingOfLines(Point2d p1, Point2d p2, Point2d p3, Point2d p4) {
  Point2d crossing;
  if (geometry::IntersectLineLine(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, &crossing.x,
                                  &crossing.y) == 0)
    return p3;
  return crossing;
}

std::vector<Point2d> ChainVertices(const std::vector<Segment2d>& sides) {
  std::vector<Point2d> vertices;
  if (sides.empty()) return vertices;
  // One vertex more than sides; for a closed polygon the first vertex therefore appears again at
  // the end.
  vertices.reserve(sides.size() + 1);
  vertices.push_back(sides.front().start);
  for (const Segment2d& s : sides) vertices.push_back(s.end);
  return vertices;
}

ArcDirectionTracker ArcDirectionTracker::Begin(Point2d centre, Point2d start_point) {
  ArcDirectionTracker tracker;
  // Starting 45 degrees clockwise puts the remembered position in quadrant 3, so a first pointer
  // position in quadrant 0 already counts as a crossing and turns the arc counter-clockwise.
  double angle = AngleFrom(centre, start_point) - 45;
  tracker.end_angle = geometry::NormalizeAngleDeg(&angle);
  return tracker;
}

double ArcDirectionTracker::Follow(Point2d centre, Point2d start_point, Point2d point) {
  // Quadrant 0 lies up to 90 degrees counter-clockwise of the start
  // direction, quadrant 3 up to 90 degrees clockwise of it; only a crossing
  // between these two changes the direction.
  const double start = AngleFrom(centre, start_point);
  const double angle = AngleFrom(centre, point);
  // Adding 4 keeps the value positive for differences above -360, so truncation rounds down as
  // needed. With start 90, direction 60 gives 3.67, quadrant 3, and 120 gives 4.33, which wraps to
  // quadrant 0.
  const auto quadrant = [start](double a) {
    return static_cast<int>(std::trunc((a - start) / 90 + 4)) % 4;
  };
  // The old position must be read before end_angle is overwritten below. With start 90, a pointer
  // going 45, 120, 200, 300, 60 turns counter-clockwise at 120 and stays so, as it comes back to
  // quadrant 3 from quadrant 2; the sweep can thus grow to 330 degrees.
  const int now = quadrant(angle), before = quadrant(end_angle);
  if (now == 0 && before == 3) counter_clockwise = true;
  if (now == 3 && before == 0) counter_clockwise = false;
  end_angle = angle;
  return angle;
}

PolygonalArc BuildPolygonalArc(const PolygonalArcInput& input, const PolygonalPlan& plan,
                               ArcDirectionTracker* tracker) {
  PolygonalArc arc;
  if (!Finite(input.first) || !Finite(input.second) || !Finite(input.third)) return arc;
  Point2d end_point;  // the point that gives the end direction
  if (input.type == kArcThreePoints) {
    if (SamePoint(input.first, input.second) || OnOneLine(input.first, input.second, input.third))
      return arc;
    double a1 = 0, a2 = 0;
    if (!geometry::CalcArcFrom3Points(input.first.x, input.first.y, input.second.x,
                                      input.second.y, input.third.x, input.third.y,
                                      &arc.centre.x, &arc.centre.y, &arc.radius, &a1, &a2))
      return arc;
    // The directions are taken from the points in their entered order; a1 and a2 only receive
    // outputs that are not used here.
    arc.start = AngleFrom(arc.centre, input.first);
    arc.end = AngleFrom(arc.centre, input.second);
    // The third point chooses between the two arcs joining start and end. With start 0 and end 90,
    // a third point at 45 gives the counter-clockwise quarter, one at 200 the clockwise arc of 270
    // degrees.
    arc.counter_clockwise =
        geometry::IsAngleOnArc(arc.start, arc.end, AngleFrom(arc.centre, input.third)) != 0;
    end_point = input.second;
  } else {
    arc.centre = input.first;
    const bool radius_given = input.type == kArcRadiusByPoint && input.start_radius > 0;
    if (SamePoint(input.third, arc.centre) ||
        (SamePoint(input.second, arc.centre) && !radius_given))
      return arc;
    arc.start = AngleFrom(arc.centre, input.second);
    // Refusals up to the radius test return before Follow is called, so a refused point does not
    // change the caller's tracker.
    if (geometry::AnglesEqual(arc.start, AngleFrom(arc.centre, input.third))) return arc;
    arc.radius = input.type == kArcFixedRadius ? input.fixed_radius
                 : radius_given                 ? input.start_radius
                                                : PointDistance(arc.centre, input.second);
    if (!(arc.radius > 0) || !std::isfinite(arc.radius)) return arc;
    // Without a caller's tracker the direction rests on this single step: with start 0, an end at
    // 60 turns counter-clockwise, but an end at 120 gives the clockwise arc of 240 degrees.
    ArcDirectionTracker own = ArcDirectionTracker::Begin(arc.centre, input.second);
    ArcDirectionTracker* follow = tracker ? tracker : &own;
    arc.end = follow->Follow(arc.centre, input.second, input.third);
    arc.counter_clockwise = follow->counter_clockwise;
    end_point = input.third;
  }
  // Must precede the counting, since ByLength would turn a side longer than the diameter into one
  // side of 360 degrees. A side equal to the diameter is refused too.
  if (plan.plan == PolygonalPlan::kByLength && !(2 * arc.radius > plan.side_length)) {
    arc.status = PolygonalArc::kSideTooLong;
    return arc;
  }
  arc.sides = ArcSideCount(plan, arc.radius,
                           SweepAngle(arc.start, arc.end, arc.counter_clockwise));
  if (arc.sides.too_many()) {
    arc.status = PolygonalArc::kTooManySides;
    return arc;
  }
  // Set in advance for every early exit below; only a walk that leaves at least one segment
  // changes it to kOk.
  arc.status = PolygonalArc::kNoSides;
  if (arc.sides.count <= 0) return arc;

  arc.vertex_radius = arc.radius;
  if (plan.circumscribe) {
    // Moving the vertices out by the cosine of half a side makes the side's middle touch the arc:
    // radius 1000 with 60 degree sides puts them at about 1154.7.
    const double c = std::cos(arc.sides.side_angle * geometry::kDegToRad / 2);
    if (c != 0) arc.vertex_radius /= c;
  }
  const double step = arc.counter_clockwise ? arc.sides.side_angle : -arc.sides.side_angle;
  Point2d first_vertex = PolarPoint(arc.centre, arc.vertex_radius, arc.start);
  // Without circumscribing the entered start point is the first vertex
  // itself (type 0's second point only gives a direction).
  if (!plan.circumscribe && input.type == kArcRadiusByPoint) first_vertex = input.second;
  if (!plan.circumscribe && input.type == kArcThreePoints) first_vertex = input.first;

  Point2d v = first_vertex;
  // With 30 degrees per side and a sweep of 100, three whole sides are kept and the fourth, from
  // 90 to 120, is cut at 100.
  for (int i = 0; i < arc.sides.count; ++i) {
    // By angle and by length the count covers a full turn: its last side
    // would close it at the first vertex.
    Point2d w = (plan.plan != PolygonalPlan::kBySideCount && i == arc.sides.count - 1)
                    ? first_vertex
                    : PolarPoint(arc.centre, arc.vertex_radius, arc.start + step * (i + 1));
    const double av = AngleFrom(arc.centre, v), aw = AngleFrom(arc.centre, w);
    // The angle test takes its bounds in counter-clockwise order, so a clockwise side swaps its
    // ends.
    const double low = arc.counter_clockwise ? av : aw;
    const double high = arc.counter_clockwise ? aw : av;
    bool last = false;
    if (geometry::IsAngleOnArc(low, high, arc.end)) {
      // The side reaches the end direction: cut it there.
      w = CrossingOfLines(arc.centre, end_point, v, w);
      last = true;
    } else {
      last = geometry::AnglesEqual(arc.end, aw) != 0;
    }
    // When the cut falls on the side's own start, or CrossingOfLines finds parallel lines and
    // returns v, no zero-length side is added.
    if (SamePoint(v, w)) break;
    if (last && i == 0 && input.type == kArcThreePoints) {
      arc.segments.clear();
      return arc;
    }
    arc.segments.push_back({v, w});
    v = w;
    if (last) break;
  }
  if (!arc.segments.empty()) arc.status = PolygonalArc::kOk;
  return arc;
}

Point2d PolygonVertex(Point2d centre, double radius, double a, const PolygonShape& shape) {
  const double rad = a * geometry::kDegToRad;
  const double x = radius * std::cos(rad);
  const double y = shape.vertical_ratio * radius * std::sin(rad);
  // The parameter is not the final direction: radius 100, ratio 0.5 and parameter 45 give a vertex
  // at about 26.6 degrees. The rotation is added after the squeeze, so the squeezed axis turns
  // with the figure.
  return PolarPoint(centre, std::hypot(x, y), shape.rotation + CalcAngleDeg(x, y));
}

std::vector<Segment2d> PolygonSides(Point2d centre, double radius, const SideCount& sides,
                                    const PolygonShape& shape) {
  std::vector<Segment2d> segments;
  if (sides.count <= 0 || sides.too_many()) return segments;
  segments.reserve(static_cast<std::size_t>(sides.count));
  const Point2d first = PolygonVertex(centre, radius, 0, shape);
  Point2d v = first;
  for (int i = 0; i < sides.count; ++i) {
    // Reusing the first vertex closes the polygon exactly, without a rounding gap, and lets the
    // last side take up whatever angle remains.
    const Point2d w = i == sides.count - 1
                          ? first
                          : PolygonVertex(centre, radius, sides.side_angle * (i + 1), shape);
    segments.push_back({v, w});
    v = w;
  }
  return segments;
}

bool PolygonalCircleOfPoints(int type, Point2d first, Point2d second, Point2d third,
                             Point2d* centre, double* radius) {
  // The third point is tested only on the three-point path, so type 1 ignores it.
  if (!Finite(first) || !Finite(second)) return false;
  if (type == 1) {
    if (SamePoint(first, second)) return false;
    *centre = first;
    *radius = PointDistance(first, second);
    return true;
  }
  if (!Finite(third) || SamePoint(first, second) || OnOneLine(first, second, third)) return false;
  double a1 = 0, a2 = 0;
  return geometry::CalcArcFrom3Points(first.x, first.y, second.x, second.y, third.x, third.y,
                                      &centre->x, &centre->y, radius, &a1, &a2) != 0;
}

int CheckPolygonalArcValues(int type, double radius, const PolygonalPlan& plan) {
  switch (plan.plan) {
    case PolygonalPlan::kByAngle:
      if (!(plan.angle > 0 && plan.angle < 360)) return 43108;
      if (ByAngle(plan.angle).too_many()) return 43113;
      break;
    case PolygonalPlan::kByLength:
      if (!(plan.side_length > 0) || !std::isfinite(plan.side_length)) return 43109;
      break;
    case PolygonalPlan::kBySideCount:
      if (plan.side_count < 2) return 43110;
      if (plan.side_count > kMaxPolygonalSides) return 43113;
      break;
  }
  // Other types get their radius from points later, so only the fixed radius can be checked here;
  // BuildPolygonalArc repeats the length and count tests with the real radius.
  if (type == kArcFixedRadius) {
    if (!(radius > 0) || !std::isfinite(radius)) return 43111;
    if (plan.plan == PolygonalPlan::kByLength) {
      if (!(2 * radius > plan.side_length)) return 43112;
      if (ByLength(radius, plan.side_length).too_many()) return 43113;
    }
  }
  return 0;
}

int CheckPolygonalCircleValues(int type, double radius, const PolygonalPlan& plan, bool squeeze,
                               double vertical_ratio) {
  switch (plan.plan) {
    case PolygonalPlan::kByAngle:
      // An angle below 180 guarantees three sides: 179 gives 2.01, rounded up to 3.
      if (!(plan.angle > 0 && plan.angle < 180)) return 43089;
      if (std::trunc(360 / plan.angle) > kMaxPolygonalSides) return 43095;
      break;
    case PolygonalPlan::kByLength:
      if (!(plan.side_length > 0) || !std::isfinite(plan.side_length)) return 43090;
      break;
    case PolygonalPlan::kBySideCount:
      if (plan.side_count < 3) return 43091;
      if (plan.side_count > kMaxPolygonalSides) return 43095;
      break;
  }
  if (type == 0) {
    // The upper bound keeps 2 * radius finite in the length test and refuses infinity.
    if (!(radius > 0 && radius < 8.98846567431158e307)) return 43092;
    if (plan.plan == PolygonalPlan::kByLength) {
      if (!(2 * radius > plan.side_length)) return 43093;
      if (ByLength(radius, plan.side_length).too_many()) return 43095;
    }
  }
  if (squeeze && !(vertical_ratio > 0 && std::isfinite(vertical_ratio))) return 43094;
  return 0;
}

}  // namespace commands::draw
