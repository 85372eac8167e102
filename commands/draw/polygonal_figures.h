// Arcs and circles made of straight sides (ARCP and CIRCLEP): how many
// sides a plan gives, where the vertices lie and which way an arc turns
// while the pointer moves round its centre. Pure functions, no document.
#pragma once

#include <vector>

#include "commands/draw/tangent_lines.h"

namespace commands::draw {

// More sides than this are refused before anything is built or allocated.
inline constexpr int kMaxPolygonalSides = 10000;
// From this many sides up a preview shows the true arc or circle.
inline constexpr int kTrueCurvePreviewSides = 50;

// How the sides are made ("Plan" with its values; lengths in drawing units).
struct PolygonalPlan {
  enum Kind : int { kByAngle = 0, kByLength = 1, kBySideCount = 2 };
  int plan = kByAngle;
  bool circumscribe = false;  // the sides touch the curve instead of the vertices lying on it
  double angle = 30.0;        // central angle per side, degrees
  double side_length = 1000.0;
  int side_count = 3;
};

struct SideCount {
  int count = 0;            // sides of the figure; kMaxPolygonalSides + 1 stands for "too many"
  double side_angle = 0.0;  // central angle of one side, degrees
  bool too_many() const { return count > kMaxPolygonalSides; }
};

// Central angle (degrees, 0..180) of a chord of `length` in a circle of
// `radius`; 0 when the chord is longer than the diameter.
double ChordCentralAngle(double radius, double length);

// Sides of an arc of `sweep` degrees. By angle: a full turn's count
// (angle 0 counts as 360), the walk stops at the arc's end. By length: the
// chord angle (a side too long for the radius counts as 360; radius <= 0
// gives no sides). By count: `side_count` equal parts of the sweep (0 counts
// as 1). Angles that are negative or not finite give no sides.
SideCount ArcSideCount(const PolygonalPlan& plan, double radius, double sweep);

// Sides of a full circle: as for arcs, except that by length a radius <= 0
// gives 3 sides of 120 degrees and by count 0 means 360 sides.
SideCount CircleSideCount(const PolygonalPlan& plan, double radius);

// Sweep in degrees from `start` to `end` in the given direction; equal
// angles give 0.
double SweepAngle(double start, double end, bool counter_clockwise);

// The three points lie on one line (the exact test the commands refuse with).
bool OnOneLine(Point2d p1, Point2d p2, Point2d p3);

// The point at `angle` degrees and distance `radius` from the centre.
Point2d PolarPoint(Point2d centre, double radius, double angle);

// Crossing of the infinite lines p1-p2 and p3-p4; p3 when they are
// parallel.
Point2d CrossingOfLines(Point2d p1, Point2d p2, Point2d p3, Point2d p4);

// The vertices of a chain of sides, each side starting where the one
// before ends: the first side's start, then every side's end.
std::vector<Point2d> ChainVertices(const std::vector<Segment2d>& sides);

// ----- Polygonal arcs
// The arc types: centre with a fixed radius, centre and start point, or
// start point, end point and a point on the arc.
enum PolygonalArcType : int { kArcFixedRadius = 0, kArcRadiusByPoint = 1, kArcThreePoints = 2 };

// The turning direction of an arc of type 0 or 1 follows the pointer: it
// turns towards the side on which the pointer last crossed the start
// direction. Start a tracker when the end direction is first asked.
struct ArcDirectionTracker {
  bool counter_clockwise = false;
  double end_angle = 0.0;  // direction of the last pointer position from the centre
  // As if the pointer had last been 45 degrees clockwise of the start direction.
  static ArcDirectionTracker Begin(Point2d centre, Point2d start_point);
  // Takes the pointer at `point`; returns the direction angle of the point.
  double Follow(Point2d centre, Point2d start_point, Point2d point);
};

struct PolygonalArcInput {
  int type = kArcFixedRadius;
  // Types 0 and 1: centre, a point giving the start (type 1: the start
  // point itself), a point giving the end direction.
  // Type 2: start point, end point, a point on the arc.
  Point2d first, second, third;
  double fixed_radius = 0.0;  // type 0, drawing units
  // Type 1 in space: the start point's distance from the centre measured
  // with its height, when above 0. The start point may then lie on the
  // centre in the plane (straight above it).
  double start_radius = 0.0;
};

struct PolygonalArc {
  enum Status : int {
    kOk = 0,
    kNoArc,       // the points give no arc (equal points, same direction, one line)
    kSideTooLong, // by length: the side does not fit the radius
    kTooManySides,
    kNoSides,     // nothing to draw (the arc is shorter than one side, or 0 sides)
  };
  Status status = kNoArc;
  Point2d centre;
  double radius = 0.0;  // of the arc; the vertices lie at vertex_radius
  double vertex_radius = 0.0;
  double start = 0.0, end = 0.0;  // direction angles of the start and the end
  bool counter_clockwise = true;
  SideCount sides;
  std::vector<Segment2d> segments;
};

// Builds the sides of the arc. For types 0 and 1 `tracker` gives and keeps
// the turning direction (it is fed the third point); type 2 turns through
// its third point. A side of no length ends the walk; an arc of type 2 whose
// first side already reaches the end gives kNoSides.
PolygonalArc BuildPolygonalArc(const PolygonalArcInput& input, const PolygonalPlan& plan,
                               ArcDirectionTracker* tracker);

// ----- Polygonal circles
struct PolygonShape {
  double vertical_ratio = 1.0;  // squeeze of the circle's y half axis
  double rotation = 0.0;        // degrees, about the centre
};

// The vertex at parameter `a` (degrees) of the ellipse with half axes
// radius and ratio x radius, turned by the shape's rotation.
Point2d PolygonVertex(Point2d centre, double radius, double a, const PolygonShape& shape);

// The closed polygon of `count` sides of `side_angle` each from parameter
// 0; the last side returns to the first vertex. Empty when the count is 0
// or too many.
std::vector<Segment2d> PolygonSides(Point2d centre, double radius, const SideCount& sides,
                                    const PolygonShape& shape);

// The circle of CIRCLEP's types 1 (centre, point on the circle) and 2
// (three points); false when the points give none.
bool PolygonalCircleOfPoints(int type, Point2d first, Point2d second, Point2d third,
                             Point2d* centre, double* radius);

// ----- Value checks before a figure is built (the dialogs' own rules, so
// that values reaching the command by a measuring button or the settings
// cannot build a degenerate figure). 0 when the values are sound, else the
// message that refuses them.
int CheckPolygonalArcValues(int type, double radius, const PolygonalPlan& plan);
int CheckPolygonalCircleValues(int type, double radius, const PolygonalPlan& plan,
                               bool squeeze, double vertical_ratio);

}  // namespace commands::draw
