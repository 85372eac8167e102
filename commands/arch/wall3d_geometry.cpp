/*
 * Turns a base line in work-plane coordinates into the faces of a wall. WallPieces closes the line
 * if asked, then chooses by height and width between a polyline, single upright faces, and boxes
 * or flat strips. For the last two it works out a right and a left corner at every point first,
 * and SegmentFaces joins the corners of neighbouring points. Both segments at a joint use the same
 * stored corners, so their faces meet exactly. Directions and offsets are taken from x and y
 * alone; z only sets the level of each point.
 */
#include "commands/arch/wall3d_geometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/intersections.h"

namespace commands::arch {

namespace {

// Repeats the first point at the end, so the list must not be empty. A negative h turns the
// upright faces upside down, and reversing the order keeps them facing outwards.
Loop Closed(std::vector<Point3d> points, double h) {
  points.push_back(points.front());
  if (h < 0) std::reverse(points.begin(), points.end());
  return points;
}

Point2d Plan(Point3d p) { return {p.x, p.y}; }

}  // namespace

bool SamePlanPoint(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y; }

bool OffsetSegment(double d, Point2d a, Point2d b, Point2d* a_out, Point2d* b_out) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  // Written this way the test also refuses a length that is not a number.
  if (!(length > 0)) return false;
  // From (0,0) to (10,0) with d = 1 this gives ox = 0 and oy = -1: the segment moves to y = -1, on
  // its right.
  const double ox = d * dy / length, oy = -d * dx / length;
  *a_out = {a.x + ox, a.y + oy};
  *b_out = {b.x + ox, b.y + oy};
  return true;
}

bool CalcMitreCorners(double w, Point2d previous, Point2d current, Point2d next, Point2d* right,
                      Point2d* left) {
  // For (0,0), (10,0), (10,10) and w = 2 the right offsets y = -1 and x = 11 cross at (11,-1), the
  // left ones at (9,1).
  for (int side = 0; side < 2; ++side) {
    const double d = side == 0 ? w / 2 : -w / 2;
    Point2d a1, a2, b1, b2;
    if (!OffsetSegment(d, previous, current, &a1, &a2) ||
        !OffsetSegment(d, current, next, &b1, &b2))
      return false;
    Point2d corner = a2;
    if (geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &corner.x,
                                    &corner.y) == 0)
      corner = a2;
    *(side == 0 ? right : left) = corner;
  }
  return true;
}

std::vector<Loop> SegmentFaces(Point2d a2, Point2d b2, double z0, Point2d c2, Point2d d2,
                               double z1, double h, int caps) {
  const Point3d A{a2.x, a2.y, z0}, B{b2.x, b2.y, z0}, C{c2.x, c2.y, z1}, D{d2.x, d2.y, z1};
  if (h == 0) return {Closed({C, D, B, A}, 1)};
  auto up = [h](Point3d p) { return Point3d{p.x, p.y, p.z + h}; };
  const Point3d A1 = up(A), B1 = up(B), C1 = up(C), D1 = up(D);
  std::vector<Loop> faces;
  if (caps & 1) faces.push_back(Closed({B, A, A1, B1}, h));
  faces.push_back(Closed({A, C, C1, A1}, h));
  faces.push_back(Closed({D, B, B1, D1}, h));
  faces.push_back(Closed({A, B, D, C}, h));
  faces.push_back(Closed({C1, D1, B1, A1}, h));
  if (caps & 2) faces.push_back(Closed({D, D1, C1, C}, h));
  return faces;
}

std::optional<std::vector<Piece>> WallPieces(std::vector<Point3d> p, const Wall3DShape& shape) {
  if (p.size() < 2) return std::nullopt;
  if (shape.closed) {
    const Point3d first = p.front(), last = p.back();
    const bool same = first.x == last.x && first.y == last.y && first.z == last.z;
    if (!same && !SamePlanPoint(first, last)) p.push_back(first);
    else if (!same) p.back() = first;  // the closing segment has no length in the plane
  }
  const int n = static_cast<int>(p.size());
  const double h = shape.height, w = shape.width;
  std::vector<Piece> pieces;
  if (h == 0 && w == 0) {
    Piece line;
    line.face_flag = shape.closed ? model3d::kClosedFace : 0;
    line.faces.push_back(p);
    pieces.push_back(line);
    return pieces;
  }
  // The polyline above may hold segments along the normal; the forms below need a direction in the
  // plane for each segment.
  for (int i = 0; i + 1 < n; ++i)
    if (SamePlanPoint(p[i], p[i + 1])) return std::nullopt;
  if (w == 0) {
    Piece all;
    all.package = shape.each_package ? 0 : model3d::kFacePackage;
    for (int i = 0; i + 1 < n; ++i) {
      const Point3d a = p[i], b = p[i + 1];
      all.faces.push_back(Closed({a, b, {b.x, b.y, b.z + h}, {a.x, a.y, a.z + h}}, 1));
    }
    pieces.push_back(all);
    return pieces;
  }
  // Right and left corners at every point.
  std::vector<Point2d> right(n), left(n);
  const bool closed = shape.closed && n >= 3;
  for (int i = 0; i < n; ++i) {
    bool ok = true;
    // In a closed wall the first and last entries are the same point and get the same mitre. A
    // triangle has n = 4, so its corner at p[0] lies between p[2] and p[1].
    if (i == 0 || i == n - 1) {
      if (closed) {
        ok = CalcMitreCorners(w, Plan(p[n - 2]), Plan(p[0]), Plan(p[1]), &right[i], &left[i]);
      } else if (i == 0) {
        Point2d end;
        ok = OffsetSegment(w / 2, Plan(p[0]), Plan(p[1]), &right[0], &end) &&
             OffsetSegment(-w / 2, Plan(p[0]), Plan(p[1]), &left[0], &end);
      } else {
        Point2d start;
        ok = OffsetSegment(w / 2, Plan(p[n - 2]), Plan(p[n - 1]), &start, &right[i]) &&
             OffsetSegment(-w / 2, Plan(p[n - 2]), Plan(p[n - 1]), &start, &left[i]);
      }
    } else {
      ok = CalcMitreCorners(w, Plan(p[i - 1]), Plan(p[i]), Plan(p[i + 1]), &right[i], &left[i]);
    }
    if (!ok) return std::nullopt;
  }
  Piece whole;
  whole.package = model3d::kSolidPackage;
  for (int i = 1; i < n; ++i) {
    // In one package, end faces at the joints would stand inside the wall. An open wall of two
    // segments therefore gets cap 1 on the first and cap 2 on the second, a lone segment both, and
    // a closed wall none.
    int caps = 3;
    if (!shape.each_package) {
      caps = 0;
      if (!closed && i == 1) caps |= 1;
      if (!closed && i == n - 1) caps |= 2;
    }
    std::vector<Loop> faces =
        SegmentFaces(right[i - 1], left[i - 1], p[i - 1].z, right[i], left[i], p[i].z, h, caps);
    if (!shape.each_package) {
      whole.faces.insert(whole.faces.end(), faces.begin(), faces.end());
    } else {
      Piece piece;
      piece.package = h != 0 ? model3d::kSolidPackage : 0;
      piece.faces = std::move(faces);
      pieces.push_back(std::move(piece));
    }
  }
  if (!shape.each_package) pieces.push_back(std::move(whole));
  return pieces;
}

}  // namespace commands::arch
