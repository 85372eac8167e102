/*
 * Turns world points into chains of straight sides, and chains into primitive records. Both
 * builders map the points into the work plane's frame, drop the height, let the plane polygon
 * functions work in two dimensions and lift the result to the first point's height before mapping
 * it back. A figure that fails carries a status and no vertices, so the status has to be tested
 * before the vertices go on to SpaceChainRecords.
 */
#include "commands/model3d/space_arc_figures.h"

#include <cmath>

#include "commands/draw/tangent_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"

namespace commands::model3d {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;

Point2d Flat(Point3d p) { return {p.x, p.y}; }

// The height h is measured in the plane's frame, so one value for the whole chain keeps it
// parallel to the work plane even where the world z differs between vertices.
std::vector<Point3d> Lift(const PlaneMap& plane, const std::vector<Point2d>& points, double h) {
  std::vector<Point3d> world;
  world.reserve(points.size());
  for (const Point2d& p : points) world.push_back(plane.ToWorld({p.x, p.y, h}));
  return world;
}

}  // namespace

draw::ArcDirectionTracker BeginSpaceArcTracker(const PlaneMap& plane, Point3d centre,
                                               Point3d start_point) {
  return draw::ArcDirectionTracker::Begin(Flat(plane.ToPlane(centre)),
                                          Flat(plane.ToPlane(start_point)));
}

SpaceArc BuildSpaceArc(const PlaneMap& plane, const SpaceArcInput& input,
                       const draw::PolygonalPlan& plan, draw::ArcDirectionTracker* tracker) {
  const Point3d w1 = plane.ToPlane(input.first), w2 = plane.ToPlane(input.second),
                w3 = plane.ToPlane(input.third);
  draw::PolygonalArcInput flat;
  flat.type = input.type;
  flat.first = Flat(w1);
  flat.second = Flat(w2);
  flat.third = Flat(w3);
  flat.fixed_radius = input.fixed_radius;
  // With the centre at (0, 0, 0) and the start at (3, 0, 4) in plane coordinates this gives sqrt(9
  // + 0 + 16) = 5, although the flattened points lie only 3 apart.
  if (input.type == draw::kArcRadiusByPoint)
    flat.start_radius = std::sqrt((w2.x - w1.x) * (w2.x - w1.x) + (w2.y - w1.y) * (w2.y - w1.y) +
                                  (w2.z - w1.z) * (w2.z - w1.z));
  SpaceArc result;
  result.arc = draw::BuildPolygonalArc(flat, plan, tracker);
  if (result.arc.status == draw::PolygonalArc::kOk)
    result.vertices = Lift(plane, draw::ChainVertices(result.arc.segments), w1.z);
  return result;
}

SpaceCircle BuildSpaceCircle(const PlaneMap& plane, const SpaceCircleInput& input,
                             const draw::PolygonalPlan& plan) {
  SpaceCircle result;
  const Point3d w1 = plane.ToPlane(input.first);
  Point2d centre = Flat(w1);
  double radius = 0;
  if (input.type == 0) {
    radius = input.fixed_radius;
  } else if (input.type == 1) {
    radius = draw::PointDistance(centre, Flat(plane.ToPlane(input.second)));
  } else if (!draw::PolygonalCircleOfPoints(2, Flat(w1), Flat(plane.ToPlane(input.second)),
                                            Flat(plane.ToPlane(input.third)), &centre,
                                            &radius)) {
    return result;
  }
  // Leaves with the initial status kNoCircle. A radius of exactly 0 passes this test.
  if (!std::isfinite(radius) || radius < 0 || !std::isfinite(centre.x) ||
      !std::isfinite(centre.y))
    return result;
  // A side is a chord and must be shorter than the diameter: radius 5 takes a side of 9 but
  // refuses 10. The negated comparison also refuses a side length that is not a number. The test
  // uses the radius before any circumscribing enlarges it.
  if (plan.plan == draw::PolygonalPlan::kByLength && !(2 * radius > plan.side_length)) {
    result.status = SpaceCircle::kSideTooLong;
    return result;
  }
  result.sides = draw::CircleSideCount(plan, radius);
  if (result.sides.too_many()) {
    result.status = SpaceCircle::kTooManySides;
    return result;
  }
  // Set ahead of the work, so that an early return below reports a figure without sides; only a
  // finished chain replaces it.
  result.status = SpaceCircle::kNoSides;
  // Moves the corners outwards until the sides touch the circle. For a side angle of 90 degrees
  // and radius 10 the corners go to 10 / cos 45 = 14.14, and the middle of each side lies 10 from
  // the centre.
  if (plan.circumscribe) {
    const double c = std::cos(result.sides.side_angle * geometry::kDegToRad / 2);
    if (c != 0) radius /= c;
  }
  const std::vector<draw::Segment2d> sides =
      draw::PolygonSides(centre, radius, result.sides, input.shape);
  std::vector<Point2d> chain;
  // Each side adds its end and the first one its start too, so four sides give five vertices.
  for (const draw::Segment2d& s : sides) {
    if (draw::SamePoint(s.start, s.end)) break;
    if (chain.empty()) chain.push_back(s.start);
    chain.push_back(s.end);
  }
  if (chain.size() < 2) return result;
  result.status = SpaceCircle::kOk;
  result.vertices = Lift(plane, chain, w1.z);
  return result;
}

std::vector<PrimitiveRecord> SpaceChainRecords(const document::COrvaneDoc* doc,
                                               const std::vector<Point3d>& vertices,
                                               bool closed) {
  namespace poly3d = geometry::fields::poly3d;
  namespace line3d = geometry::fields::line3d;
  // There is one side fewer than vertices: five vertices give n = 4 and six records, namely the
  // head, four edges and the end marker. The head's nrec is then 5, as it leaves out the marker.
  // Fewer than two vertices leave just head and marker.
  const int n = vertices.size() < 2 ? 0 : static_cast<int>(vertices.size()) - 1;
  std::vector<PrimitiveRecord> records(static_cast<std::size_t>(n) + 2);
  PrimitiveRecord& head = records[0];
  head.Clear();
  if (doc) doc->GetCurrentAttributes(&head);
  head.set_type(geometry::OBJ_3DPOLY);
  head.set_nrec(static_cast<std::uint16_t>(n + 1));
  Set(&head, poly3d::polyid, std::uint8_t{0});
  Set(&head, poly3d::polyflag, static_cast<std::uint8_t>(closed ? 1 : 0));
  Set(&head, poly3d::fillcolor, std::uint8_t{0});
  if (closed && doc) {
    const document::CurrentAttributes& current = doc->current_attributes();
    Set(&head, poly3d::fillcolor, current.fillcolor);
    if (current.fillcolor == 253) Set(&head, geometry::fields::polyline::fillrgb, current.fillrgb);
  }
  // Edge k runs from vertex k to vertex k + 1, and no closing edge is added here. A closed chain
  // must therefore arrive with its first vertex repeated at the end.
  for (int k = 0; k < n; ++k) {
    PrimitiveRecord& e = records[k + 1];
    e.Clear();
    if (doc) doc->GetCurrentAttributes(&e);
    // Type, flag and count are set after the attributes, so the attribute call cannot overwrite
    // them.
    e.set_type(geometry::OBJ_3DLINE);
    e.set_flag(geometry::kFlagMember);
    e.set_nrec(1);
    Set(&e, line3d::x1, vertices[k].x);
    Set(&e, line3d::y1, vertices[k].y);
    Set(&e, line3d::z1, vertices[k].z);
    Set(&e, line3d::x2, vertices[k + 1].x);
    Set(&e, line3d::y2, vertices[k + 1].y);
    Set(&e, line3d::z2, vertices[k + 1].z);
  }
  records[n + 1] = geometry::EndMarkerRecord();
  return records;
}

}  // namespace commands::model3d
