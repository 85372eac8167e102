// The shapes the solid commands place, in the frame of the work plane
// (a, b in the plane, h along its normal) or in world coordinates: the 3D
// rectangle, the cuboid, regular prisms and pyramids and the division of
// their base circle. Every solid's faces run counter-clockwise seen from
// outside.
#pragma once

#include <array>
#include <vector>

#include "commands/model3d/solid_kit.h"

namespace commands::model3d {

// The corners of a 3D rectangle from two opposite corners in plane
// coordinates: sorted (a1 <= a2, b1 <= b2), then shrunk by `inset` on every
// side; C1 (a1, b1), C2 (a2, b1), C3 (a2, b2), C4 (a1, b2).
std::array<command::Point2d, 4> RectangleCorners(command::Point2d p1, command::Point2d p2,
                                                 double inset);

// A cuboid centred on `centre`, half sizes hx, hy, hz along the world axes,
// turned about the vertical through `pivot` by `angle` degrees: four side
// faces (front, right, back, left), the bottom and the top.
std::vector<Loop> CuboidFaces(Point3d centre, double hx, double hy, double hz, Point3d pivot,
                              double angle);
// Its twelve edges (bottom ring, verticals, top ring).
std::vector<std::array<Point3d, 2>> CuboidEdges(Point3d centre, double hx, double hy, double hz,
                                                Point3d pivot, double angle);

// How the base circle of a prism or pyramid is divided.
struct DivisionSettings {
  int kind = 0;          // 0 by angle, 1 by side length, 2 by number of sides
  double angle = 30;     // degrees
  double length = 1000;  // drawing units
  int sides = 8;
};
struct Division {
  int n = 0;          // 0: no division (a side as long as the diameter or more)
  double step = 0;    // degrees
};
// The side count rounds up with a tolerance, so that a step that divides
// 360 only up to rounding adds no side of almost no length; a kind outside
// 0-2 counts as 0.
Division CalcPolygonDivision(const DivisionSettings& settings, double radius);

// The base ring of n vertices at i * step degrees from the plane's a axis
// around (a, b) at height h (reversed order for `downwards`).
std::vector<Point3d> BaseRing(Point3d centre, double radius, const Division& d, bool downwards);

// A prism (`apex` false) or pyramid of height `height` standing on the
// ring, in plane coordinates; a height of 0 gives the base face alone.
std::vector<Loop> PolygonalSolidFaces(Point3d centre, double radius, double height,
                                      const Division& d, bool apex);
// Records of such a solid: 7n + 3 for a prism, 5n + 2 for a pyramid.
int PolygonalSolidRecords(int n, bool apex);
// The largest side count whose solid a head can count.
int LargestSideCount(bool apex);

}  // namespace commands::model3d
