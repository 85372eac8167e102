/*
 * Takes normals and planes from polygon vertices, reverses loops in place, and tests points and
 * corners against the result. Record forms walk a loop's members within the caller's record count
 * and turn them into points or edges as they come, so only reversal needs memory of its own. A
 * normal's sign carries the loop's running direction: IsPolygonConcave, and IsPointInPolygon3D
 * outside plan mode, first call CalcPolylineNormal, normalise its result and measure every turn
 * against it. Nothing is kept between calls.
 */
#include "geometry/polygon_normals.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"

namespace geometry {
namespace {

struct Point3 {
  double x, y, z;
};

// Start, middle and end point of an arc member in its running direction.
void ArcMemberPoints(const PrimitiveRecord* arc, Point3* first, Point3* middle, Point3* last) {
  namespace c = fields::circle;
  const double cx = Get(arc, c::x), cy = Get(arc, c::y), r = Get(arc, c::r);
  double s = Get(arc, c::sdeg), e = Get(arc, c::edeg);
  NormalizeAngleDeg(&s);
  NormalizeAngleDeg(&e);
  // A sweep of zero or less gains a full turn: from 350 to 10 degrees it is -340 + 360 = 20, with
  // the middle at 360. Equal angles give a whole circle.
  double sweep = e - s;
  if (sweep <= 0) sweep += 360;
  const double m = s + sweep / 2;
  auto at = [&](double deg) {
    return Point3{cx + r * std::cos(deg * kDegToRad), cy + r * std::sin(deg * kDegToRad), 0};
  };
  *first = at(s);
  *middle = at(m);
  *last = at(e);
  // Angles are stored the same way for both directions, so a reversed arc only trades its ends;
  // the middle point serves both.
  if (arc->flag() & kFlagReversed) std::swap(*first, *last);
}

// The head of the loop whose normal a face or polyline has: the primitive
// itself, or the first OBJ_3DPOLY member of a face with holes. Sets *bound to
// the records readable from it.
const PrimitiveRecord* NormalLoop(const PrimitiveRecord* head, int available, int* bound) {
  *bound = available;
  // Every other kind passes through unchecked; VisitNormalPoints turns away those that have no
  // normal.
  if (head->type() != OBJ_3DHOLE) return head;
  for (PrimitiveSpan m : WalkMembers(head, 0, available)) {
    // The member's own span becomes the bound, so reading the loop cannot run on into the next
    // one.
    if (head[m.index].type() == OBJ_3DPOLY) {
      *bound = m.count;
      return head + m.index;
    }
  }
  return nullptr;
}

// The Newell normal's sums, an edge at a time.
struct NewellSums {
  double x = 0, y = 0, z = 0;
  // The unit square run anticlockwise in plan adds 0, 0, 2 and 0 to z: twice its area, and
  // positive. Clockwise gives -2. An edge between equal points adds nothing.
  void AddEdge(const Point3& a, const Point3& b) {
    x += (a.y - b.y) * (a.z + b.z);
    y += (a.z - b.z) * (a.x + b.x);
    z += (a.y + b.y) * (a.x - b.x);
  }
};

// Calls add(point) for the points of the loop for its normal: each
// member's start (arcs three points), then the closing point.
template <class Add>
bool VisitNormalPoints(const PrimitiveRecord* head, int available, Add&& add) {
  const std::uint8_t kind = head->type();
  if (kind != OBJ_POLYLINE && kind != OBJ_3DPOLY) return false;
  bool have_first = false;
  Point3 first{0, 0, 0}, last{0, 0, 0};
  for (PrimitiveSpan m : WalkMembers(head, 0, available)) {
    const PrimitiveRecord* r = head + m.index;
    Point3 start, end;
    if (r->type() == OBJ_LINE) {
      namespace l = fields::line;
      start = {Get(r, l::x1), Get(r, l::y1), 0};
      end = {Get(r, l::x2), Get(r, l::y2), 0};
      add(start);
    } else if (r->type() == OBJ_3DLINE) {
      namespace l = fields::line3d;
      start = {Get(r, l::x1), Get(r, l::y1), Get(r, l::z1)};
      end = {Get(r, l::x2), Get(r, l::y2), Get(r, l::z2)};
      // An arc's radius and angles lie in its second record, so an arc cut down to one record is
      // skipped like an unknown member.
      add(start);
    } else if (r->type() == OBJ_ARC && m.count >= 2) {
      Point3 middle;
      ArcMemberPoints(r, &start, &middle, &end);
      add(start);
      add(middle);
      add(end);
    } else {
      continue;
    }
    if (!have_first) first = start;
    have_first = true;
    last = end;
  }
  // A loop without usable members still succeeds; its normal comes out as zero.
  if (!have_first) return true;
  // Lines add only their start, so the final edge is still open here. A closed loop returns to its
  // first point, whatever end its last member stores; an open one finishes at its last end. After
  // an arc that end repeats a point and adds a zero edge.
  const bool closed = head->bytes[17] & fields::polyline::kClosed;
  add(closed ? first : last);
  return true;
}

// Signed angle from u to v as seen from the tested point, positive anticlockwise and at most half
// a turn either way.
double AngleSumTerm(double ux, double uy, double vx, double vy) {
  const double cross = ux * vy - uy * vx;
  const double dot = ux * vx + uy * vy;
  // The point sits on a corner. Without this test a negative zero in dot would make atan2 return
  // pi instead of 0.
  if (cross == 0 && dot == 0) return 0;
  return std::atan2(cross, dot);
}

// Byte 17 holds the polyflag in OBJ_POLYLINE and OBJ_3DPOLY heads alike; for other kinds it means
// something else, so callers check the type first.
bool IsClosed(const PrimitiveRecord* head) {
  return head->bytes[17] & fields::polyline::kClosed;
}

}  // namespace

int CalcPolygonNormal(int n, const double* xs, const double* ys, const double* zs, double* nx,
                      double* ny, double* nz) {
  NewellSums sums;
  // Fewer than two points leave all sums at zero, still with result 1.
  for (int i = 0; i + 1 < n; ++i)
    sums.AddEdge({xs[i], ys[i], zs[i]}, {xs[i + 1], ys[i + 1], zs[i + 1]});
  *nx = sums.x;
  *ny = sums.y;
  *nz = sums.z;
  return 1;
}

int CalcPlaneNormal(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                    double y3, double z3, double* nx, double* ny, double* nz) {
  // Both edges lead away from the corner p2. For (0,0), (1,0), (1,1) in plan, a = (0,1) and b =
  // (-1,0) give nz = 1, so an anticlockwise turn is positive. Points in one line give zero.
  const double ax = x3 - x2, ay = y3 - y2, az = z3 - z2;
  const double bx = x1 - x2, by = y1 - y2, bz = z1 - z2;
  *nx = ay * bz - az * by;
  *ny = az * bx - ax * bz;
  *nz = ax * by - ay * bx;
  return 1;
}

int CalcPolylineNormal(const PrimitiveRecord* head, int available, double* nx, double* ny,
                       double* nz) {
  if (head == nullptr || available < 1) return 0;
  int bound = 0;
  const PrimitiveRecord* loop = NormalLoop(head, available, &bound);
  if (loop == nullptr) return 0;
  // The sums taken as the points come, in CalcPolygonNormal's order: a
  // list of them would cost allocations for every face of a scene.
  NewellSums sums;
  Point3 previous{0, 0, 0};
  // Keeps the first point from forming an edge with the zero that previous starts with.
  bool started = false;
  if (!VisitNormalPoints(loop, bound, [&](const Point3& p) {
        if (started) sums.AddEdge(previous, p);
        previous = p;
        started = true;
      }))
    return 0;
  *nx = sums.x;
  *ny = sums.y;
  *nz = sums.z;
  return 1;
}

namespace {

int ReverseLoop(PrimitiveRecord* head, int available) {
  std::vector<PrimitiveSpan> members;
  for (PrimitiveSpan m : WalkMembers(head, 0, available)) members.push_back(m);
  if (members.empty()) return 1;
  const int first = members.front().index;
  const int end = members.back().index + members.back().count;
  // The members are rewritten from a copy, because the write-back below overwrites records that
  // are still to be read.
  std::vector<PrimitiveRecord> copy(head + first, head + end);
  for (PrimitiveSpan m : members) {
    PrimitiveRecord* r = copy.data() + (m.index - first);
    if (r->type() == OBJ_LINE) {
      // Bytes 16-31 hold x1 and y1, bytes 32-47 x2 and y2; swapping raw bytes needs no decoding.
      for (int k = 0; k < 16; ++k) std::swap(r->bytes[16 + k], r->bytes[32 + k]);
    } else if (r->type() == OBJ_3DLINE) {
      // Three doubles per point here: bytes 16-39 against 40-63.
      for (int k = 0; k < 24; ++k) std::swap(r->bytes[16 + k], r->bytes[40 + k]);
    } else if (r->type() == OBJ_ARC) {
      // The angles stay as they are and only the direction bit flips, so a second reversal
      // restores the arc.
      r->set_flag(r->flag() ^ kFlagReversed);
    }
  }
  // Members differ in length, so the write position advances by each one's count: lengths 1, 2, 1
  // from records 1, 2, 4 return as old 4 at 1, old 2-3 at 2 and old 1 at 4.
  int out = first;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    std::memcpy(head + out, copy.data() + (it->index - first),
                static_cast<std::size_t>(it->count) * kRecordSize);
    out += it->count;
  }
  return 1;
}

}  // namespace

int ReversePolyline(PrimitiveRecord* head, int available) {
  if (head == nullptr || available < 1) return 0;
  // ReverseLoop allocates everything before its first write, so a loop whose allocation fails
  // keeps its old order.
  try {
    if (head->type() == OBJ_POLYLINE || head->type() == OBJ_3DPOLY)
      return ReverseLoop(head, available);
    if (head->type() == OBJ_3DHOLE) {
      for (PrimitiveSpan m : WalkMembers(head, 0, available))
        if (head[m.index].type() == OBJ_3DPOLY) ReverseLoop(head + m.index, m.count);
      return 1;
    }
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

int ReversePointArrays(int n, double* xs, double* ys, double* zs) {
  // The middle element of an odd count stays put, and n of 0 or 1 changes nothing.
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    std::swap(xs[i], xs[j]);
    std::swap(ys[i], ys[j]);
    std::swap(zs[i], zs[j]);
  }
  return 1;
}

int IsPointInPolyline2D(double x, double y, const PrimitiveRecord* head, int available) {
  if (head == nullptr || available < 1 || head->type() != OBJ_POLYLINE || !IsClosed(head))
    return 0;
  double sum = 0;
  for (PrimitiveSpan m : WalkMembers(head, 0, available)) {
    const PrimitiveRecord* r = head + m.index;
    if (r->type() != OBJ_LINE) continue;
    namespace l = fields::line;
    sum += AngleSumTerm(Get(r, l::x1) - x, Get(r, l::y1) - y, Get(r, l::x2) - x,
                        Get(r, l::y2) - y);
  }
  // The angles add up to a full turn around an inside point and to 0 for an outside one, so half a
  // turn separates them. The absolute value makes the running direction irrelevant.
  return std::fabs(sum) > M_PI ? 1 : 0;
}

int IsPointInPolygon3D(double x, double y, double z, const PrimitiveRecord* head, int available,
                       int plane_only) {
  if (head == nullptr || available < 1 || head->type() != OBJ_3DPOLY || !IsClosed(head)) return 0;
  // Edges are one record each, so they are counted rather than walked; a record count of 0 or 1
  // leaves none.
  const int members = std::min<int>(head->nrec(), available) - 1;
  if (members < 1) return 0;
  namespace l = fields::line3d;
  double sum = 0;
  if (plane_only) {
    for (int i = 1; i <= members; ++i) {
      const PrimitiveRecord* r = head + i;
      sum += AngleSumTerm(Get(r, l::x1) - x, Get(r, l::y1) - y, Get(r, l::x2) - x,
                          Get(r, l::y2) - y);
    }
    return std::fabs(sum) > M_PI ? 1 : 0;
  }
  double nx, ny, nz;
  if (!CalcPolylineNormal(head, available, &nx, &ny, &nz)) return 0;
  // ProjectPointToPlane needs a unit normal. A zero one means the loop spans no plane, and no
  // point counts as inside.
  NormalizeVector3(&nx, &ny, &nz);
  if (nx == 0 && ny == 0 && nz == 0) return 0;
  ProjectPointToPlane(&x, &y, &z, Get(head + 1, l::x1), Get(head + 1, l::y1),
                      Get(head + 1, l::z1), nx, ny, nz);
  for (int i = 1; i <= members; ++i) {
    const PrimitiveRecord* r = head + i;
    const double ux = Get(r, l::x1) - x, uy = Get(r, l::y1) - y, uz = Get(r, l::z1) - z;
    const double vx = Get(r, l::x2) - x, vy = Get(r, l::y2) - y, vz = Get(r, l::z2) - z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    // The cross product's length has no sign, so its side of the normal supplies it; angles
    // running backwards then subtract, as a concave outline needs.
    double sine = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (cx * nx + cy * ny + cz * nz < 0) sine = -sine;
    const double cosine = ux * vx + uy * vy + uz * vz;
    if (sine == 0 && cosine == 0) continue;
    sum += std::atan2(sine, cosine);
  }
  return std::fabs(sum) > M_PI ? 1 : 0;
}

int ProjectPointToPlane(double* x, double* y, double* z, double px, double py, double pz,
                        double nx, double ny, double nz) {
  // Signed distance to the plane along the normal: from z = 2 to the plane z = 5 with normal
  // (0,0,1), h is 3. A normal of length 2 would move the point four times too far.
  const double h = nx * (px - *x) + ny * (py - *y) + nz * (pz - *z);
  *x += h * nx;
  *y += h * ny;
  *z += h * nz;
  return 1;
}

int IsPolygonConcave(const PrimitiveRecord* head, int available) {
  if (head == nullptr || available < 1 || head->type() != OBJ_3DPOLY) return 0;
  double nx, ny, nz;
  if (!CalcPolylineNormal(head, available, &nx, &ny, &nz)) return 0;
  NormalizeVector3(&nx, &ny, &nz);
  namespace l = fields::line3d;
  const PrimitiveRecord* first = nullptr;
  const PrimitiveRecord* previous = nullptr;
  // Tests the corner at prev's end, between prev's start and the next edge's end. Its normal
  // opposes the polygon's at a concave corner; a straight corner gives zero and passes.
  auto turns_against = [&](const PrimitiveRecord* prev, double ex, double ey, double ez) {
    double cx, cy, cz;
    CalcPlaneNormal(Get(prev, l::x1), Get(prev, l::y1), Get(prev, l::z1), Get(prev, l::x2),
                    Get(prev, l::y2), Get(prev, l::z2), ex, ey, ez, &cx, &cy, &cz);
    NormalizeVector3(&cx, &cy, &cz);
    return cx * nx + cy * ny + cz * nz < 0;
  };
  for (PrimitiveSpan m : WalkMembers(head, 0, available)) {
    const PrimitiveRecord* r = head + m.index;
    if (r->type() != OBJ_3DLINE) continue;
    if (previous == nullptr) {
      first = previous = r;
      continue;
    }
    if (turns_against(previous, Get(r, l::x2), Get(r, l::y2), Get(r, l::z2))) return 1;
    previous = r;
  }
  if (first == nullptr) return 0;
  // The walk has covered the corners between successive edges; the one from the last edge back to
  // the first remains.
  return turns_against(previous, Get(first, l::x2), Get(first, l::y2), Get(first, l::z2)) ? 1
                                                                                          : 0;
}

double CalcPointPlaneDistance(double x, double y, double z, double px, double py, double pz,
                              double nx, double ny, double nz) {
  const double len2 = nx * nx + ny * ny + nz * nz;
  if (len2 == 0) return 0;
  const double m = nx * (x - px) + ny * (y - py) + nz * (z - pz);
  // Dividing by the squared length lets the normal have any length: normal (0,0,2) and a point 3
  // above the plane give 36 / 4, so 3.
  return std::sqrt(std::fabs(m * m / len2));
}

int IntersectPlanes(double px1, double py1, double pz1, double nx1, double ny1, double nz1,
                    double px2, double py2, double pz2, double nx2, double ny2, double nz2,
                    double* px, double* py, double* pz, double* dx, double* dy, double* dz) {
  const double ddx = ny1 * nz2 - nz1 * ny2;
  const double ddy = nz1 * nx2 - nx1 * nz2;
  const double ddz = nx1 * ny2 - ny1 * nx2;
  *dx = ddx;
  *dy = ddy;
  *dz = ddz;
  const double d2 = ddx * ddx + ddy * ddy + ddz * ddz;
  if (d2 == 0) return 0;
  // Planes x = 1 and y = 2 with unit normals give h1 = -1, h2 = -2 and d = (0,0,1); a is then
  // (-2,1,0) and the point (1,2,0). The lengths of the normals cancel out.
  const double h1 = -(nx1 * px1 + ny1 * py1 + nz1 * pz1);
  const double h2 = -(nx2 * px2 + ny2 * py2 + nz2 * pz2);
  // The point nearest the origin: ((h2 n1 - h1 n2) x d) / |d|^2, with the
  // planes written n . p + h = 0.
  const double ax = h2 * nx1 - h1 * nx2, ay = h2 * ny1 - h1 * ny2, az = h2 * nz1 - h1 * nz2;
  *px = (ay * ddz - az * ddy) / d2;
  *py = (az * ddx - ax * ddz) / d2;
  *pz = (ax * ddy - ay * ddx) / d2;
  return 1;
}

}  // namespace geometry
