/*
 * Computes the corners, edges and face loops of cuboids, prisms and pyramids as plain points,
 * without touching a drawing. CalcPolygonDivision turns the settings into a side count and a step
 * angle, BaseRing places the vertices, and PolygonalSolidFaces builds the loops from them. Faces
 * are wound so that they look outward, and each loop repeats its first point at the end. Angles
 * are in degrees until they reach the sine and cosine.
 */
#include "commands/model3d/solid_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/angles.h"
#include "geometry/intersections.h"

namespace commands::model3d {

namespace {

constexpr double kDegree = 0.017453292519943295;
// A quotient 360 / step this close above a whole number counts as it.
constexpr double kDivisionTolerance = 1e-9;

// Turns about the vertical axis through the pivot, so z is unchanged. Sine and cosine come from
// the caller, which works them out once for all corners.
Point3d Turn(Point3d p, Point3d pivot, double c, double s) {
  const double dx = p.x - pivot.x, dy = p.y - pivot.y;
  return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, p.z};
}

Loop Closed(std::vector<Point3d> points) {
  if (!points.empty()) points.push_back(points.front());
  return points;
}

}  // namespace

std::array<command::Point2d, 4> RectangleCorners(command::Point2d p1, command::Point2d p2,
                                                 double inset) {
  double a1 = p1.x, b1 = p1.y, a2 = p2.x, b2 = p2.y;
  if (a2 < a1) std::swap(a1, a2);
  if (b2 < b1) std::swap(b1, b2);
  // The inset works inward only because the corners were sorted first: (10,4) and (0,0) with inset
  // 1 give 1 to 9 and 1 to 3. A negative inset enlarges the rectangle.
  a1 += inset;
  b1 += inset;
  a2 -= inset;
  b2 -= inset;
  return {{{a1, b1}, {a2, b1}, {a2, b2}, {a1, b2}}};
}

namespace {
struct Box {
  std::array<Point3d, 4> bottom, top;
};
Box CuboidCorners(Point3d centre, double hx, double hy, double hz, Point3d pivot, double angle) {
  const double x0 = centre.x - hx, x1 = centre.x + hx, y0 = centre.y - hy, y1 = centre.y + hy;
  const double z0 = centre.z - hz, z1 = centre.z + hz;
  const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  const command::Point2d ring[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  Box box;
  for (int i = 0; i < 4; ++i) {
    // bottom[i] and top[i] lie on one vertical edge; the face and edge builders rely on this
    // pairing.
    box.bottom[i] = Turn({ring[i].x, ring[i].y, z0}, pivot, c, s);
    box.top[i] = Turn({ring[i].x, ring[i].y, z1}, pivot, c, s);
  }
  return box;
}
}  // namespace

std::vector<Loop> CuboidFaces(Point3d centre, double hx, double hy, double hz, Point3d pivot,
                              double angle) {
  const Box b = CuboidCorners(centre, hx, hy, hz, pivot, angle);
  std::vector<Loop> faces;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    faces.push_back(Closed({b.bottom[i], b.bottom[j], b.top[j], b.top[i]}));
  }
  // The bottom runs against the ring and the top along it, so one looks down and the other up.
  // Every edge is then walked in opposite directions by its two faces.
  faces.push_back(Closed({b.bottom[0], b.bottom[3], b.bottom[2], b.bottom[1]}));
  faces.push_back(Closed({b.top[0], b.top[1], b.top[2], b.top[3]}));
  return faces;
}

std::vector<std::array<Point3d, 2>> CuboidEdges(Point3d centre, double hx, double hy, double hz,
                                                Point3d pivot, double angle) {
  const Box b = CuboidCorners(centre, hx, hy, hz, pivot, angle);
  std::vector<std::array<Point3d, 2>> edges;
  // Four bottom edges, four uprights and four top edges, so each of the twelve comes once.
  for (int i = 0; i < 4; ++i) edges.push_back({b.bottom[i], b.bottom[(i + 1) % 4]});
  for (int i = 0; i < 4; ++i) edges.push_back({b.top[i], b.bottom[i]});
  for (int i = 0; i < 4; ++i) edges.push_back({b.top[i], b.top[(i + 1) % 4]});
  return edges;
}

Division CalcPolygonDivision(const DivisionSettings& settings, double radius) {
  Division d;
  switch (settings.kind) {
    case 1: {
      double xa = 0, ya = 0, xb = 0, yb = 0;
      // Two crossings only: a side as long as the diameter or more leaves
      // no polygon.
      if (!(settings.length > 0) ||
          geometry::IntersectCircleCircle(0, 0, radius, radius, 0, settings.length, &xa, &ya, &xb,
                                          &yb) != 2)
        return d;
      d.step = geometry::CalcAngleDeg(ya >= yb ? xa : xb, ya >= yb ? ya : yb);
      // Keeps the division below from running into zero.
      if (d.step == 0) d.step = 360;
      break;
    }
    case 2:
      if (settings.sides < 1) return d;
      d.n = settings.sides;
      d.step = 360.0 / d.n;
      return d;
    default:
      // Written as a negation so that a value that is not a number is refused too.
      if (!(settings.angle > 0)) return d;
      d.step = settings.angle;
      break;
  }
  const double q = 360.0 / d.step;
  if (!std::isfinite(q) || q > 1e9) return {};
  // A step that does not divide the circle gets a narrower last side: 100 degrees gives 3.6 and so
  // 4 sides, the last spanning 60. The tolerance stops a quotient such as 8.0000000001 from
  // becoming 9.
  d.n = static_cast<int>(std::ceil(q - kDivisionTolerance));
  if (d.n < 1) d.n = 1;
  return d;
}

std::vector<Point3d> BaseRing(Point3d centre, double radius, const Division& d, bool downwards) {
  std::vector<Point3d> ring;
  ring.reserve(d.n);
  // For a solid built downwards the ring runs clockwise, which keeps the side faces looking
  // outward although the base is then on top.
  const double sign = downwards ? -1.0 : 1.0;
  for (int i = 0; i < d.n; ++i) {
    const double a = sign * i * d.step * kDegree;
    ring.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z});
  }
  return ring;
}

std::vector<Loop> PolygonalSolidFaces(Point3d centre, double radius, double height,
                                      const Division& d, bool apex) {
  const std::vector<Point3d> base = BaseRing(centre, radius, d, height < 0);
  std::vector<Loop> faces;
  // Without height there are no sides, and the base alone is the result.
  if (height == 0) {
    faces.push_back(Closed(base));
    return faces;
  }
  const int n = d.n;
  std::vector<Point3d> top = base;
  for (Point3d& p : top) p.z += height;
  const Point3d tip{centre.x, centre.y, centre.z + height};
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    faces.push_back(apex ? Closed({base[i], base[j], tip})
                         : Closed({base[i], base[j], top[j], top[i]}));
  }
  // The base ring reversed, from vertex 0.
  std::vector<Point3d> bottom{base[0]};
  // With 4 vertices the order is 0, 3, 2, 1, so the base looks away from the solid.
  for (int i = n - 1; i >= 1; --i) bottom.push_back(base[i]);
  faces.push_back(Closed(bottom));
  if (!apex) faces.push_back(Closed(top));
  return faces;
}

// A pyramid has n loops of 4 points and a base of n + 1, a prism n loops of 5 and two of n + 1,
// each with one record more. For n = 6 that makes 32 and 45.
int PolygonalSolidRecords(int n, bool apex) { return apex ? 5 * n + 2 : 7 * n + 3; }

// Solves the record count for n; the integer division rounds down, so the result still fits into
// kMaxHeadRecords.
int LargestSideCount(bool apex) { return apex ? (kMaxHeadRecords - 2) / 5 : (kMaxHeadRecords - 3) / 7; }

}  // namespace commands::model3d
