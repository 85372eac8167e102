/*
 * Finds the segments along which two planar faces meet. Each face is read into loops of edges, and
 * the two planes give a common line. Each face's edges are then cut by the other face's plane, and
 * the cuts are sorted by position along that line. Consecutive pairs of cuts bound the stretches
 * inside a face, and the overlaps between the two faces' stretches are the result. Both lists must
 * be measured from the same origin and direction, or their positions could not be compared.
 */
#include "geometry/face_intersection.h"

#include <algorithm>
#include <cmath>

#include "geometry/polygon_normals.h"

namespace geometry {

namespace {

namespace l3 = fields::line3d;

struct Edge {
  double p1[3], p2[3];
};
using EdgeLoop = std::vector<Edge>;

// The loops of a face: the face itself, or every loop after the head of a
// face with holes. Empty when the face is of another kind, a loop has fewer
// than 3 edges or a coordinate is not finite.
std::vector<EdgeLoop> FaceLoops(const PrimitiveRecord* face, int available) {
  std::vector<EdgeLoop> loops;
  if (!face || available < 1) return loops;
  // at is an offset from the face's first record, and bound is the offset where reading must stop.
  // A false result makes the code below return no loops at all, dropping those already collected.
  auto read_loop = [&](int at, int bound) -> bool {
    const PrimitiveRecord* head = face + at;
    if (head->type() != OBJ_3DPOLY) return false;
    // A loop whose count runs past the records at hand is skipped whole.
    if (at + std::max<int>(1, head->nrec()) > bound) return false;
    const int end = at + std::max<int>(1, head->nrec());
    EdgeLoop loop;
    for (int k = at + 1; k < end; ++k) {
      const PrimitiveRecord* e = face + k;
      if (e->type() != OBJ_3DLINE) continue;
      Edge edge{{Get(e, l3::x1), Get(e, l3::y1), Get(e, l3::z1)},
                {Get(e, l3::x2), Get(e, l3::y2), Get(e, l3::z2)}};
      for (int c = 0; c < 3; ++c)
        if (!std::isfinite(edge.p1[c]) || !std::isfinite(edge.p2[c])) return false;
      loop.push_back(edge);
    }
    if (loop.size() < 3) return false;
    loops.push_back(std::move(loop));
    return true;
  };
  if (face->type() == OBJ_3DPOLY) {
    // This flag bit is required only of a plain OBJ_3DPOLY; loops inside an OBJ_3DHOLE are not
    // tested for it.
    if (!(Get(face, fields::poly3d::polyflag) & 1)) return {};
    if (!read_loop(0, available)) return {};
  } else if (face->type() == OBJ_3DHOLE) {
    if (face->nrec() > available) return {};
    const int end = std::max<int>(1, face->nrec());
    for (int i = 1; i < end;) {
      const PrimitiveRecord* r = face + i;
      // A step of at least 1 keeps the walk moving when a record's count is 0.
      const int step = std::max<int>(1, r->nrec());
      if (r->type() == OBJ_3DPOLY && !read_loop(i, end)) return {};
      i += step;
    }
  }
  return loops;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Signed distance of q from the plane through p with unit normal n.
double PlaneDistance(const double q[3], const double p[3], const double n[3]) {
  const double v[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  return Dot(v, n);
}

void Extents(const std::vector<EdgeLoop>& loops, double lo[3], double hi[3]) {
  for (int c = 0; c < 3; ++c) {
    lo[c] = HUGE_VAL;
    hi[c] = -HUGE_VAL;
  }
  for (const EdgeLoop& loop : loops)
    for (const Edge& e : loop)
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min({lo[c], e.p1[c], e.p2[c]});
        hi[c] = std::max({hi[c], e.p1[c], e.p2[c]});
      }
}

// The unit normal of the face's first loop; false when it is zero.
bool UnitNormal(const PrimitiveRecord* face, int available, double n[3]) {
  if (!CalcPolylineNormal(face, available, &n[0], &n[1], &n[2])) return false;
  const double len = std::sqrt(Dot(n, n));
  if (!(len > 0) || !std::isfinite(len)) return false;
  for (int c = 0; c < 3; ++c) n[c] /= len;
  return true;
}

std::vector<FaceCrossing> LoopCrossings(const std::vector<EdgeLoop>& loops, const double p[3],
                                        const double n[3], const double l0[3],
                                        const double d[3], const FaceIntersectionOptions& o) {
  std::vector<FaceCrossing> crossings;
  auto record = [&](CrossingKind kind, const double q[3]) {
    const double v[3] = {q[0] - l0[0], q[1] - l0[1], q[2] - l0[2]};
    crossings.push_back({kind, q[0], q[1], q[2], Dot(d, v)});
  };
  for (const EdgeLoop& loop : loops) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const Edge& e = loop[k];
      const Edge& next = loop[(k + 1) % loop.size()];
      // z1 and z2 are the signed distances of the edge's ends from the plane. g is that of the
      // next edge's end, which shows where the loop goes when p2 lies in the plane; the last edge
      // wraps round to the first.
      const double z1 = PlaneDistance(e.p1, p, n), z2 = PlaneDistance(e.p2, p, n);
      const double g = PlaneDistance(next.p2, p, n);
      if (std::fabs(z1) < o.roff && std::fabs(z2) < o.roff) {
        if (o.contact) record(CrossingKind::kInPlane, e.p2);
      } else if (std::fabs(z2) >= o.roff) {
        // Ends on the same side, or p1 exactly in the plane, give no crossing here. Otherwise z1 =
        // 2 and z2 = -6 give h = -2 / -8 = 0.25, a quarter of the way from p1 to p2.
        if (z1 * z2 >= 0 || z2 == z1) continue;
        const double h = -z1 / (z2 - z1);
        const double q[3] = {e.p1[0] + h * (e.p2[0] - e.p1[0]), e.p1[1] + h * (e.p2[1] - e.p1[1]),
                             e.p1[2] + h * (e.p2[2] - e.p1[2])};
        record(CrossingKind::kThrough, q);
      } else if (std::fabs(g) >= o.roff) {
        // The loop reaches the plane at p2 and crosses it only if the next edge ends on the other
        // side; a loop that turns back records nothing.
        if (z1 * g < 0) record(CrossingKind::kTouchEnd, e.p2);
      } else if (o.contact) {
        record(CrossingKind::kRunEnd, e.p2);
      }
    }
  }
  // Pairing in IntersectFaces needs ascending positions; cuts at equal positions keep their loop
  // order.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const FaceCrossing& a, const FaceCrossing& b) { return a.position < b.position; });
  return crossings;
}

}  // namespace

std::vector<FaceCrossing> CollectFaceCrossings(const PrimitiveRecord* face, int available,
                                               const double p[3], const double n[3],
                                               const double l0[3], const double d[3],
                                               const FaceIntersectionOptions& options) {
  return LoopCrossings(FaceLoops(face, available), p, n, l0, d, options);
}

std::vector<FaceSegment> IntersectFaces(const PrimitiveRecord* a, int available_a,
                                        const PrimitiveRecord* b, int available_b,
                                        const FaceIntersectionOptions& options) {
  std::vector<FaceSegment> segments;
  const std::vector<EdgeLoop> loops_a = FaceLoops(a, available_a);
  const std::vector<EdgeLoop> loops_b = FaceLoops(b, available_b);
  // Must come before loops_a[0][0] and loops_b[0][0] are used below.
  if (loops_a.empty() || loops_b.empty()) return segments;
  // Extents apart on some axis: nothing (touching counts as meeting).
  double lo_a[3], hi_a[3], lo_b[3], hi_b[3];
  Extents(loops_a, lo_a, hi_a);
  Extents(loops_b, lo_b, hi_b);
  for (int c = 0; c < 3; ++c)
    if (lo_a[c] > hi_b[c] || lo_b[c] > hi_a[c]) return segments;
  double na[3], nb[3];
  if (!UnitNormal(a, available_a, na) || !UnitNormal(b, available_b, nb)) return segments;
  if (na[0] == nb[0] && na[1] == nb[1] && na[2] == nb[2]) return segments;
  // One vertex and the normal fix each plane. The pointers refer into the loop vectors, which must
  // stay unchanged while they are in use.
  const double* pa = loops_a[0][0].p1;
  const double* pb = loops_b[0][0].p1;
  double l0[3], d[3];
  if (!IntersectPlanes(pa[0], pa[1], pa[2], na[0], na[1], na[2], pb[0], pb[1], pb[2], nb[0],
                       nb[1], nb[2], &l0[0], &l0[1], &l0[2], &d[0], &d[1], &d[2]))
    return segments;
  const double len = std::sqrt(Dot(d, d));
  if (!(len > 0) || !std::isfinite(len)) return segments;
  // With d at unit length, a cut's position is its distance from l0 along the line.
  for (int c = 0; c < 3; ++c) d[c] /= len;
  // B's crossings of A's plane bound B's intervals on the line, and the
  // other way round.
  const std::vector<FaceCrossing> in_b = LoopCrossings(loops_b, pa, na, l0, d, options);
  const std::vector<FaceCrossing> in_a = LoopCrossings(loops_a, pb, nb, l0, d, options);
  // An outline cut at 0 and 10 with a hole cut at 4 and 6 gives the stretches 0 to 4 and 6 to 10.
  // A last cut without a partner is ignored.
  for (std::size_t i = 0; i + 1 < in_a.size(); i += 2) {
    const FaceCrossing &a0 = in_a[i], &a1 = in_a[i + 1];
    for (std::size_t j = 0; j + 1 < in_b.size(); j += 2) {
      const FaceCrossing &b0 = in_b[j], &b1 = in_b[j + 1];
      // Stretches that only touch pass this test and give a segment of zero length.
      if (!(b0.position <= a1.position && b1.position >= a0.position)) continue;
      // The overlap runs from the later start to the earlier end: 0 to 4 against 3 to 8 gives 3 to
      // 4.
      const FaceCrossing& from = a0.position >= b0.position ? a0 : b0;
      const FaceCrossing& to = a1.position <= b1.position ? a1 : b1;
      segments.push_back({from.x, from.y, from.z, to.x, to.y, to.z});
    }
  }
  return segments;
}

}  // namespace geometry
