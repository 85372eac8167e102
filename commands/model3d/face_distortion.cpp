/*
 * Measures how far closed 3D loops are from flat and builds flattened copies of them. Both halves
 * rest on corner planes, the plane through two successive edges, compared by NormalsDeviate. The
 * checks compare corners with the normal of the whole loop and holes with the outer loop, and
 * gather the findings as bits. The repair compares corners with each other, picks the one that
 * agrees with most of the rest and projects each loop onto its plane. The input records are read
 * only; results go into a new vector.
 */
#include "commands/model3d/face_distortion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

namespace l3 = geometry::fields::line3d;
using geometry::PrimitiveRecord;

// 1 - cos 0.1°.
constexpr double kDeviation = 1.523086712301197e-6;

struct Unit3 {
  double x = 0, y = 0, z = 0;
  bool zero = true;
};

Unit3 Normalised(double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  // Written as a negated comparison so that a NaN length also ends up as the zero normal instead
  // of spreading through the later tests.
  if (!(l > 0)) return {};
  return {x / l, y / l, z / l, false};
}

// The unit normal of a loop; zero when |m|² < 1e-8.
Unit3 LoopNormal(const PrimitiveRecord* head, int available) {
  double x = 0, y = 0, z = 0;
  geometry::CalcPolylineNormal(head, available, &x, &y, &z);
  // The limit applies to the squared length, so a normal shorter than 1e-4 counts as none. The
  // test comes before normalising, which would hide how small the vector was.
  if (x * x + y * y + z * z < 1e-8) return {};
  return Normalised(x, y, z);
}

// Collects pointers into the caller's records in walk order, so they are valid only as long as
// that array stays in place.
std::vector<const PrimitiveRecord*> Edges(const PrimitiveRecord* head, int available) {
  std::vector<const PrimitiveRecord*> edges;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, available))
    if (head[m.index].type() == geometry::OBJ_3DLINE) edges.push_back(head + m.index);
  return edges;
}

}  // namespace

bool NormalsDeviate(double ax, double ay, double az, double bx, double by, double bz) {
  // The absolute value makes opposite normals equal, which matters for reflex corners and for
  // holes wound against the outline. Normals 0.2 degrees apart give about 6.1e-6 and deviate; 0.05
  // degrees give about 3.8e-7 and do not.
  return 1 - std::fabs(ax * bx + ay * by + az * bz) > kDeviation;
}

int CheckPolygon(const PrimitiveRecord* head, int available) {
  if (!head || available < 1) return 0;
  const Unit3 m = LoopNormal(head, available);
  // Tested before the edge count, so a collapsed triangle is still reported as having no normal.
  if (m.zero) return kZeroNormal;
  // The record count includes the head, so 5 means four edges. Three vertices share a plane by
  // nature and need no corner test.
  if (std::min<int>(head->nrec(), available) < 5) return 0;
  const std::vector<const PrimitiveRecord*> edges = Edges(head, available);
  for (std::size_t i = 1; i < edges.size(); ++i) {
    const PrimitiveRecord* a = edges[i - 1];
    const PrimitiveRecord* b = edges[i];
    double x = 0, y = 0, z = 0;
    geometry::CalcPlaneNormal(Get(a, l3::x1), Get(a, l3::y1), Get(a, l3::z1), Get(b, l3::x1),
                              Get(b, l3::y1), Get(b, l3::z1), Get(b, l3::x2), Get(b, l3::y2),
                              Get(b, l3::z2), &x, &y, &z);
    const Unit3 c = Normalised(x, y, z);
    // One bad corner settles the result, so the remaining corners are not looked at.
    if (c.zero || NormalsDeviate(c.x, c.y, c.z, m.x, m.y, m.z)) return kDistortedCorner;
  }
  return 0;
}

int CheckHoleFace(const PrimitiveRecord* head, int available) {
  if (!head || available < 1 || head->type() != geometry::OBJ_3DHOLE) return 0;
  std::vector<geometry::PrimitiveSpan> loops;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, available))
    if (head[m.index].type() == geometry::OBJ_3DPOLY) loops.push_back(m);
  int bits = 0;
  // Bits of all loops are merged, so the result tells what is wrong but not in which loop. A
  // distorted corner together with a tilted hole gives 1 | 4 = 5.
  for (const geometry::PrimitiveSpan& loop : loops) bits |= CheckPolygon(head + loop.index, loop.count);
  if (loops.empty()) return bits;
  // The first loop in record order is taken as the outline; the others are measured against it as
  // holes.
  const PrimitiveRecord* outer = head + loops[0].index;
  const Unit3 mo = LoopNormal(outer, loops[0].count);
  const std::vector<const PrimitiveRecord*> outer_edges = Edges(outer, loops[0].count);
  // Without an outer normal or a point on its plane there is nothing to compare holes with, so
  // only the loops' own bits are returned.
  if (mo.zero || outer_edges.empty()) return bits;
  const PrimitiveRecord* po = outer_edges.front();
  for (std::size_t k = 1; k < loops.size(); ++k) {
    const PrimitiveRecord* hole = head + loops[k].index;
    const std::vector<const PrimitiveRecord*> edges = Edges(hole, loops[k].count);
    if (!edges.empty() &&
        geometry::CalcPointPlaneDistance(Get(edges[0], l3::x1), Get(edges[0], l3::y1),
                                         Get(edges[0], l3::z1), Get(po, l3::x1), Get(po, l3::y1),
                                         Get(po, l3::z1), mo.x, mo.y, mo.z) > 0.001)
      bits |= kHoleOffPlane;
    const Unit3 mh = LoopNormal(hole, loops[k].count);
    // A hole without a normal is left out here, because CheckPolygon has already reported it
    // through its own bit.
    if (!mh.zero && NormalsDeviate(mh.x, mh.y, mh.z, mo.x, mo.y, mo.z)) bits |= kHoleTilted;
  }
  return bits;
}

namespace {

struct Corner {
  double px = 0, py = 0, pz = 0;  // the middle vertex
  Unit3 n;
};

Corner CornerOf(const PrimitiveRecord* in, const PrimitiveRecord* out) {
  Corner c;
  // The middle vertex is read from the start of the outgoing edge; the end of the incoming edge is
  // taken to be the same point. It later serves as the base point of the repair plane.
  c.px = Get(out, l3::x1);
  c.py = Get(out, l3::y1);
  c.pz = Get(out, l3::z1);
  double x = 0, y = 0, z = 0;
  geometry::CalcPlaneNormal(Get(in, l3::x1), Get(in, l3::y1), Get(in, l3::z1), c.px, c.py, c.pz,
                            Get(out, l3::x2), Get(out, l3::y2), Get(out, l3::z2), &x, &y, &z);
  c.n = Normalised(x, y, z);
  return c;
}

bool CornersDeviate(const Corner& a, const Corner& b) {
  // A corner without a plane agrees with no other corner, so it raises the score of each usable
  // one equally.
  if (a.n.zero || b.n.zero) return true;
  return NormalsDeviate(a.n.x, a.n.y, a.n.z, b.n.x, b.n.y, b.n.z);
}

// The corners of a loop: the closing one first, then one per edge from
// the second on.
std::vector<Corner> Corners(const PrimitiveRecord* head, int available) {
  const std::vector<const PrimitiveRecord*> edges = Edges(head, available);
  std::vector<Corner> corners;
  if (edges.size() < 2) return corners;
  // The closing corner must stay at index 0, because BestCorner treats that index specially and
  // FlattenFace looks up the winner by the same numbering.
  corners.push_back(CornerOf(edges.back(), edges.front()));
  for (std::size_t i = 1; i < edges.size(); ++i) corners.push_back(CornerOf(edges[i - 1], edges[i]));
  return corners;
}

// The outline of a face with holes, or the polygon itself.
const PrimitiveRecord* Outline(const PrimitiveRecord* head, int available, int* count) {
  *count = available;
  if (head->type() != geometry::OBJ_3DHOLE) return head;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, available)) {
    if (head[m.index].type() != geometry::OBJ_3DPOLY) continue;
    *count = m.count;
    return head + m.index;
  }
  *count = 0;
  return nullptr;
}

}  // namespace

int BestCorner(const PrimitiveRecord* head, int available) {
  if (!head || available < 1) return -1;
  int count = 0;
  const PrimitiveRecord* outline = Outline(head, available, &count);
  if (!outline) return -1;
  const std::vector<Corner> corners = Corners(outline, count);
  int best = -1, best_score = 0;
  auto score = [&](std::size_t k) {
    int s = 0;
    for (std::size_t j = 0; j < corners.size(); ++j)
      if (j != k && CornersDeviate(corners[k], corners[j])) ++s;
    return s;
  };
  // For the square (0,0,0), (1,0,0), (1,1,1), (0,1,0) the four corner planes all differ, so each
  // corner scores 3. Corner 1 is met first and wins; corner 0, compared last, does not score
  // lower. The effort grows with the square of the corner count.
  for (std::size_t k = 1; k < corners.size(); ++k) {
    if (corners[k].n.zero) continue;
    const int s = score(k);
    if (best < 0 || s < best_score) {
      best = static_cast<int>(k);
      best_score = s;
    }
  }
  if (!corners.empty() && !corners[0].n.zero && (best < 0 || score(0) < best_score)) best = 0;
  return best;
}

std::vector<PrimitiveRecord> FlattenFace(const PrimitiveRecord* head, int available) {
  std::vector<PrimitiveRecord> out;
  const int best = BestCorner(head, available);
  if (best < 0) return out;
  int count = 0;
  const PrimitiveRecord* outline = Outline(head, available, &count);
  // Rebuilt from the same outline that BestCorner used, so the index it returned fits this list.
  const std::vector<Corner> corners = Corners(outline, count);
  if (best >= static_cast<int>(corners.size())) return out;
  const Corner plane = corners[best];
  // In the square example the plane is z = y, so three vertices stay where they are and (0,1,0)
  // moves to (0,0.5,0.5). Holes use this same plane, which brings them level with the outline.
  auto project = [&](double* x, double* y, double* z) {
    geometry::ProjectPointToPlane(x, y, z, plane.px, plane.py, plane.pz, plane.n.x, plane.n.y,
                                  plane.n.z);
  };
  const int n = std::min<int>(geometry::RecordStep(*head), available);
  for (int i = 0; i < n;) {
    const PrimitiveRecord& r = head[i];
    if (r.type() != geometry::OBJ_3DPOLY) {
      out.push_back(r);
      ++i;
      continue;
    }
    // A loop: its head, then its edges moved, the short ones dropped.
    const int loop_end = std::min(n, i + geometry::RecordStep(r));
    const std::size_t loop_head = out.size();
    out.push_back(r);
    for (int k = i + 1; k < loop_end; ++k) {
      PrimitiveRecord e = head[k];
      if (e.type() == geometry::OBJ_3DLINE) {
        double x1 = Get(&e, l3::x1), y1 = Get(&e, l3::y1), z1 = Get(&e, l3::z1);
        double x2 = Get(&e, l3::x2), y2 = Get(&e, l3::y2), z2 = Get(&e, l3::z2);
        project(&x1, &y1, &z1);
        project(&x2, &y2, &z2);
        const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
        // Length is measured after the projection, since an edge nearly perpendicular to the plane
        // can shrink to nothing there.
        if (length <= 1e-8) continue;
        Set(&e, l3::x1, x1);
        Set(&e, l3::y1, y1);
        Set(&e, l3::z1, z1);
        Set(&e, l3::x2, x2);
        Set(&e, l3::y2, y2);
        Set(&e, l3::z2, z2);
      }
      out.push_back(e);
    }
    // The count includes the loop head and is taken from what was written, so dropped edges are
    // already left out.
    out[loop_head].set_nrec(static_cast<std::uint16_t>(out.size() - loop_head));
    i = loop_end;
  }
  // The head of a face with holes was copied as the very first record, and its count spans all
  // loops, so it can be set only once they are complete.
  if (head->type() == geometry::OBJ_3DHOLE) out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

}  // namespace commands::model3d
