// Small geometric operations of the tangent constructions (circles tangent
// to lines and circles, tangent lines). Their tie rules decide which of two
// equally near candidates a preview shows, and the commands rely on them.
#pragma once

#include <array>

#include "command/input_request.h"

namespace geometry {
struct PrimitiveRecord;
}

namespace commands::draw {

using command::Point2d;

// A straight line given by two of its points (an infinite line where the
// constructions say so).
struct Line2d {
  Point2d a, b;
};

// The end points of a line record.
Line2d LineOfRecord(const geometry::PrimitiveRecord* head);

double PointDistance(double x1, double y1, double x2, double y2);
inline double PointDistance(Point2d p, Point2d q) { return PointDistance(p.x, p.y, q.x, q.y); }

// Both coordinates equal.
inline bool SamePoint(Point2d p, Point2d q) { return p.x == q.x && p.y == q.y; }

// A when B is farther from the reference than A, otherwise B (a tie gives B).
Point2d NearerOfTwoPoints(Point2d reference, Point2d a, Point2d b);

// The one of the four points nearest to `point`; among equal distances the
// later point wins.
Point2d NearestOfFourPoints(Point2d point, const std::array<Point2d, 4>& points);

// The four points in ascending order of their distance from the reference
// (the order of equal distances is not fixed).
std::array<Point2d, 4> SortFourPointsByDistance(Point2d reference, std::array<Point2d, 4> points);

// How two circles lie, called with r1 <= r2 (tolerance 1e-6, tested in this
// order): -1 apart, -2 the smaller inside the larger without contact,
// 2 touching from outside, 1 touching from inside, 0 crossing at two points.
enum CirclePair : int {
  kCirclesApart = -1,
  kCircleInside = -2,
  kCirclesTouchOutside = 2,
  kCirclesTouchInside = 1,
  kCirclesCross = 0,
};
int ClassifyCirclePair(Point2d c1, double r1, Point2d c2, double r2);

// The two parallels of a segment at `distance`: first the one to the left of
// the direction from its first to its second point, then the one to the
// right.
std::array<Line2d, 2> OffsetSegmentBothSides(const Line2d& line, double distance);

// The distance from a point to the infinite line; false (nothing written)
// when the line has no length, where callers show 43970 "接点が見つかりません。"
// and start their construction again.
bool DistanceToLine(const Line2d& line, Point2d point, double* distance);

// Moves a point onto the primitive whose head record is given: onto a line,
// its perpendicular foot on the infinite line (unchanged for a line of no
// length); onto a circle or arc, the nearer of the two points where the line
// from the centre through the point meets the full circle (the second on a
// tie; the point at angle 0 when the point is the centre). Any other type
// (a polyline head among them: pass its picked member) leaves it unchanged.
void ProjectPointOntoFigure(const geometry::PrimitiveRecord* record, Point2d* point);

}  // namespace commands::draw
