// Plane regions made of polygons with holes: the outline of their union and
// the parts of a line that lie inside a polygon. The shadow engine works in
// the 2D frame of its measurement plane with these.
#pragma once

#include <vector>

namespace analysis::sunshadow {

struct Vec2 {
  double x = 0, y = 0;
};
using Ring2 = std::vector<Vec2>;  // closed implicitly: last joins first

// A polygon with holes; the holes lie inside the outline.
struct Shape2 {
  Ring2 outline;
  std::vector<Ring2> holes;
};

// Signed area (positive counter-clockwise).
double RingArea(const Ring2& ring);
// Even-odd test; points on an edge may go either way.
bool PointInRing(const Ring2& ring, Vec2 p);
bool PointInShape(const Shape2& shape, Vec2 p);

// The boundary of the union of the shapes as closed loops, the union on the
// left of each loop (outer loops counter-clockwise, holes clockwise). Shared
// and overlapping edges, touching corners and crossing edges are resolved;
// what is left of a loop after merging collinear runs has at least three
// vertices.
std::vector<Ring2> UnionOutline(const std::vector<Shape2>& shapes);

// A line (open, or closed when `closed`) cut by the edge of a polygon: the
// runs inside it. A closed line wholly inside comes back closed.
struct ClippedLine {
  std::vector<Vec2> points;
  bool closed = false;
};
std::vector<ClippedLine> ClipLineToRing(const std::vector<Vec2>& line, bool closed,
                                        const Ring2& clip);

}  // namespace analysis::sunshadow
