// ARCP3D and CIRCLEP3D: arcs and circles of straight 3D sides in a plane
// parallel to the work plane. The figure is built in the work plane's
// coordinates (u, v) by the polygonal arcs and circles of ARCP and CIRCLEP,
// all its vertices at the height of the first point above the work plane,
// and mapped back to the world. The same functions give the live preview
// and the stored chain, so the two always agree.
#pragma once

#include <vector>

#include "commands/draw/polygonal_figures.h"
#include "commands/model3d/solid_kit.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// The entered points in world coordinates; their roles by type as for
// draw::PolygonalArcInput.
struct SpaceArcInput {
  int type = draw::kArcFixedRadius;
  Point3d first, second, third;
  double fixed_radius = 0.0;  // type 0, drawing units
};

struct SpaceArc {
  draw::PolygonalArc arc;         // in (u, v) of the work plane
  std::vector<Point3d> vertices;  // the chain's vertices in the world; empty unless kOk
};

// The direction tracker of an arc of type 0 or 1 when its end is first
// asked, in the plane's frame.
draw::ArcDirectionTracker BeginSpaceArcTracker(const PlaneMap& plane, Point3d centre,
                                               Point3d start_point);

// Builds the chain of an arc. Type 1's radius is the start point's
// distance from the centre in space (its height difference included), and
// its first vertex is the start point's (u, v) at the centre's height.
SpaceArc BuildSpaceArc(const PlaneMap& plane, const SpaceArcInput& input,
                       const draw::PolygonalPlan& plan, draw::ArcDirectionTracker* tracker);

// The circle's points in world coordinates: type 0 the centre (radius
// `fixed_radius`), type 1 the centre and a point on the circle, type 2
// three points on it.
struct SpaceCircleInput {
  int type = 0;
  Point3d first, second, third;
  double fixed_radius = 0.0;
  draw::PolygonShape shape;  // squeeze and turn, the orientation included
};

struct SpaceCircle {
  enum Status : int { kOk = 0, kNoCircle, kSideTooLong, kTooManySides, kNoSides };
  Status status = kNoCircle;
  draw::SideCount sides;
  // The closed chain's vertices in the world, the last the first again;
  // empty unless kOk.
  std::vector<Point3d> vertices;
};

// Builds the closed chain of a circle. Type 1's radius is measured in the
// plane only; type 2's three points must not lie on one line in the plane.
// The chain ends before its first side of no length in the plane.
SpaceCircle BuildSpaceCircle(const PlaneMap& plane, const SpaceCircleInput& input,
                             const draw::PolygonalPlan& plan);

// The primitive of a chain through `vertices`: a 3D polygon head with the
// document's current attributes and one 3D line edge per side, then the end
// marker. A closed chain is marked closed and takes the current fill.
std::vector<geometry::PrimitiveRecord> SpaceChainRecords(const document::COrvaneDoc* doc,
                                                         const std::vector<Point3d>& vertices,
                                                         bool closed);

}  // namespace commands::model3d
