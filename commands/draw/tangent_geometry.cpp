/*
 * Supplies the distance, nearest-point, offset and projection steps that the tangent constructions
 * share. Distances go through one function, so comparisons and classification measure alike.
 * Functions that may find no perpendicular foot either report it or leave the caller's point as it
 * was.
 */
#include "commands/draw/tangent_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

namespace {
// Width of the band around exact contact in which two circles count as touching.
constexpr double kTolerance = 1e-6;
}

// The record's type is not checked here, so the caller must pass a line.
Line2d LineOfRecord(const geometry::PrimitiveRecord* head) {
  namespace f = geometry::fields::line;
  return {{Get(head, f::x1), Get(head, f::y1)}, {Get(head, f::x2), Get(head, f::y2)}};
}

double PointDistance(double x1, double y1, double x2, double y2) {
  return geometry::CalcDistance2D(x1, y1, x2, y2);
}

// The strict comparison is what hands a tie to b; swapping the arguments changes the result for
// equal distances.
Point2d NearerOfTwoPoints(Point2d reference, Point2d a, Point2d b) {
  return PointDistance(reference, b) > PointDistance(reference, a) ? a : b;
}

Point2d NearestOfFourPoints(Point2d point, const std::array<Point2d, 4>& p) {
  Point2d out;
  geometry::FindNearestOf4Points(point.x, point.y, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x,
                                 p[2].y, p[3].x, p[3].y, &out.x, &out.y);
  return out;
}

// Works on its own copy of the array, so the caller's points keep their order.
std::array<Point2d, 4> SortFourPointsByDistance(Point2d reference, std::array<Point2d, 4> points) {
  std::stable_sort(points.begin(), points.end(), [&](Point2d a, Point2d b) {
    return PointDistance(reference, a) < PointDistance(reference, b);
  });
  return points;
}

// For r1 = 2 and r2 = 5, d = 8 is apart, 7 touches outside, 5 crosses, 3 touches inside and 1 lies
// inside. With the radii reversed t turns negative, and a contained circle would be reported as
// crossing.
int ClassifyCirclePair(Point2d c1, double r1, Point2d c2, double r2) {
  const double d = PointDistance(c1, c2);
  const double s = r1 + r2, t = r2 - r1;
  if (d > s + kTolerance) return kCirclesApart;
  if (d < t - kTolerance) return kCircleInside;
  if (s - kTolerance < d && d < s + kTolerance) return kCirclesTouchOutside;
  if (t - kTolerance < d && d < t + kTolerance) return kCirclesTouchInside;
  return kCirclesCross;
}

// (-s, c) is the unit normal to the left. For (0,0) to (10,0) and e = 2 the parallels run at y = 2
// and y = -2, both in the segment's direction.
std::array<Line2d, 2> OffsetSegmentBothSides(const Line2d& line, double e) {
  const double a = geometry::CalcAngleRad(line.b.x - line.a.x, line.b.y - line.a.y);
  const double s = std::sin(a), c = std::cos(a);
  const Line2d left{{line.a.x - e * s, line.a.y + e * c}, {line.b.x - e * s, line.b.y + e * c}};
  const Line2d right{{line.a.x + e * s, line.a.y - e * c}, {line.b.x + e * s, line.b.y - e * c}};
  return {left, right};
}

bool DistanceToLine(const Line2d& line, Point2d point, double* distance) {
  Point2d foot;
  if (!geometry::CalcPerpendicularFoot(point.x, point.y, line.a.x, line.a.y, line.b.x, line.b.y,
                                       &foot.x, &foot.y)) {
    return false;
  }
  *distance = PointDistance(point, foot);
  return true;
}

void ProjectPointOntoFigure(const geometry::PrimitiveRecord* record, Point2d* point) {
  if (!record) return;
  const int type = record->type();
  if (type == geometry::OBJ_LINE) {
    namespace f = geometry::fields::line;
    Point2d foot;
    if (geometry::CalcPerpendicularFoot(point->x, point->y, Get(record, f::x1), Get(record, f::y1),
                                        Get(record, f::x2), Get(record, f::y2), &foot.x,
                                        &foot.y)) {
      *point = foot;
    }
    return;
  }
  if (type != geometry::OBJ_CIRCLE && type != geometry::OBJ_ARC) return;
  namespace f = geometry::fields::circle;
  const Point2d c{Get(record, f::x), Get(record, f::y)};
  const double r = Get(record, f::r);
  // At the centre there is no second point to give the line a direction, so this case is settled
  // before the intersection.
  if (point->x == c.x && point->y == c.y) {
    *point = {c.x + r, c.y};
    return;
  }
  // The line passes through the centre and meets the circle on both sides; the nearer point is the
  // one on the side of the given point.
  Point2d p1, p2;
  const int n = geometry::IntersectLineCircle(c.x, c.y, r, c.x, c.y, point->x, point->y, &p1.x,
                                              &p1.y, &p2.x, &p2.y);
  if (n == 1) {
    *point = p1;
  } else if (n == 2) {
    *point = NearerOfTwoPoints(*point, p1, p2);
  }
}

}  // namespace commands::draw
