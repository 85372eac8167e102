// The figures of the 3D equal division (DIVIDE3D): everything it adds keeps
// its height. Points between two points, curves between two curves, radial
// lines of a curve, lines between two 3D lines by distance or by angle, and
// the points, marks or lines to a base point at the division points of a
// stretch or a figure. Pure geometry: the command adds the figures.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

// One figure to add: a point (p1), a 3D line (p1-p2), or a circle, arc,
// ellipse or elliptic arc (centre cx, cy at height h; radius a, or semi-axes
// a and b with rotation; start and end angles).
struct Figure3D {
  int type = 0;
  command::Point3d p1, p2;
  double cx = 0, cy = 0, h = 0, a = 0, b = 0, rotation = 0, start = 0, end = 0;
};

// A line in space from a to b.
struct Line3 {
  command::Point3d a, b;
};

// The ends of a line or 3D line record (a line at its elevation).
Line3 LineOf(const geometry::PrimitiveRecord* r);

// The point of the ellipse on the ray from its centre at `angle` degrees as
// measured in the drawing (the rotation included).
command::Point2d EllipsePointAtPolarAngle(double cx, double cy, double a, double b,
                                          double rotation, double angle);

// N - 1 points evenly between two points.
std::vector<Figure3D> DividePointToPoint(command::Point3d a, command::Point3d b, int n);
// N - 1 curves of the type of `first` whose centre, height, radii and
// angles (the short way round) run evenly from `first` to `second`.
std::vector<Figure3D> DivideBetweenCurves(const geometry::PrimitiveRecord* first,
                                          const geometry::PrimitiveRecord* second, int n);
// Radial lines from a circle (N), arc (N - 1), ellipse (N) or elliptic arc
// (N - 1) to its centre, at its height.
std::vector<Figure3D> DivideCurveByAngle(const geometry::PrimitiveRecord* curve, int n);

// Intersects two picked lines and brings their ends into order (f1, f2 the
// points nearest to the picks): 1 crossing (each line then runs from its
// picked side to the crossing *x), 0 parallel (line 2 turned to run the
// way line 1 runs), -1 skew (each line's first end the nearer to its pick).
int OrientLinePair(Line3* l1, Line3* l2, command::Point3d f1, command::Point3d f2,
                   command::Point3d* x);
// N - 1 lines evenly between two ordered lines (by distance).
std::vector<Figure3D> DivideBetweenLines(const Line3& l1, const Line3& l2, int n);
// The distances d[0] = |l1.a - x|, d[1] = |l1.b - x|, d[2] = |l2.a - x|,
// d[3] = |l2.b - x| and the ray length: with `outer` the smaller of d[0]
// and d[2], else 1.1 times the largest of the four.
double CalcRayLength(const Line3& l1, const Line3& l2, command::Point3d x, double d[4], bool outer);
// The angle `a` (degrees, 0..180, measured in the plane of the picture)
// between two lines crossing at x, divided into N parts: N - 1 lines
// through x from chord to chord; with `outer` the outer angle 360 - a by N
// - 1 rays of the length min(d11, d21) from x.
std::vector<Figure3D> DivideAngleBetweenLines(const Line3& l1, const Line3& l2,
                                              command::Point3d x, double a, int n, bool outer);

// What a division draws at its division points.
enum class DivisionMode { kCentred = 0, kOneSided = 1, kToBase = 2 };
struct DivisionOptions {
  bool points = false;          // points only (mode ignored)
  DivisionMode mode = DivisionMode::kToBase;
  double length = 0;            // L of the segment modes, drawing units
  command::Point3d base;        // the base or direction point
  bool upright = false;         // Ctrl: segments on curves stand upright
  bool inside = false;          // the base point lies inside the curve
};
// The stretch s-e in N parts.
std::vector<Figure3D> DivideTwoPoints(command::Point3d s, command::Point3d e, int n,
                                      const DivisionOptions& o);
// A line, 3D line, circle, arc, ellipse or elliptic arc in N parts.
std::vector<Figure3D> DividePrimitive(const geometry::PrimitiveRecord* r, int n,
                                      const DivisionOptions& o);

}  // namespace commands::model3d
