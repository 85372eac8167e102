// The tangent lines of TANLINE: from a point to a circle, from a point of a
// circle along its tangent, and the common tangents of two circles, with
// the choice among them by the clicked points or by the pointer. Arcs count
// as their full circles.
#pragma once

#include <array>
#include <optional>

#include "commands/draw/circle_tangents.h"

namespace commands::draw {

struct Segment2d {
  Point2d start, end;
};

// ----- Point to circle
// The two points where the tangents from `base` touch the circle, in the
// order the circle intersection gives them; nullopt when the base lies
// inside the circle or on it (the circle is asked again).
std::optional<std::array<Point2d, 2>> PointCircleTouchingPoints(Point2d base,
                                                                const Circle2d& circle);

// ----- Circle to point
// The tangent of the circle at its point `touching` (on the circle), from
// there to the foot of `position` on it. A touching point at the centre
// gives the segment of no length at the centre.
Segment2d TangentFoot(const Circle2d& circle, Point2d touching, Point2d position);

// ----- Circle to circle
struct CircleCircleTangents {
  // False when one circle lies inside the other, touching or not: no common
  // tangent (circle 2 is asked again, silently).
  bool exist = false;
  int relation = 0;  // ClassifyCirclePair with the smaller circle first
  // The outer tangents a[k]-b[k] (a on circle 1) and, for circles apart,
  // the inner ones q[k]-r[k] (q on circle 1).
  std::array<Point2d, 2> a{}, b{}, q{}, r{};
  bool has_inner = false;
};
CircleCircleTangents CommonTangents(const Circle2d& circle1, const Circle2d& circle2);

// The tangent a click without Ctrl adds: circle 1 was picked at `first`
// (moved onto it), circle 2 at `second`. For circles apart the inner
// tangent nearer to the first pick when the segment between the picks
// crosses the one between the centres, else the outer tangent nearer to
// the first pick.
Segment2d ChooseClickedTangent(const CircleCircleTangents& t, const Circle2d& circle1,
                               const Circle2d& circle2, Point2d first, Point2d second);

// The tangent the direction step previews and adds for the pointer at
// `cursor`: the one whose end on circle 2 is nearest to it (for circles
// apart among the outer and inner tangents, the later on a tie; otherwise
// between the outer ones, the second on a tie).
Segment2d ChoosePointedTangent(const CircleCircleTangents& t, Point2d cursor);

}  // namespace commands::draw
