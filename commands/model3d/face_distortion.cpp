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
  if (!(l > 0)) return {};
  return {x / l, y / l, z / l, false};
}

// The unit normal of a loop; zero when |m|² < 1e-8.
Unit3 LoopNormal(const PrimitiveRecord* head, int available) {
  double x = 0, y = 0, z = 0;
  geometry::CalcPolylineNormal(head, available, &x, &y, &z);
  if (x * x + y * y + z * z < 1e-8) return {};
  return Normalised(x, y, z);
}

std::vector<const PrimitiveRecord*> Edges(const PrimitiveRecord* head, int available) {
  std::vector<const PrimitiveRecord*> edges;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, available))
    if (head[m.index].type() == geometry::OBJ_3DLINE) edges.push_back(head + m.index);
  return edges;
}

}  // namespace

bool NormalsDeviate(double ax, double ay, double az, double bx, double by, double bz) {
  return 1 - std::fabs(ax * bx + ay * by + az * bz) > kDeviation;
}

int CheckPolygon(const PrimitiveRecord* head, int available) {
  if (!head || available < 1) return 0;
  const Unit3 m = LoopNormal(head, available);
  if (m.zero) return kZeroNormal;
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
  for (const geometry::PrimitiveSpan& loop : loops) bits |= CheckPolygon(head + loop.index, loop.count);
  if (loops.empty()) return bits;
  const PrimitiveRecord* outer = head + loops[0].index;
  const Unit3 mo = LoopNormal(outer, loops[0].count);
  const std::vector<const PrimitiveRecord*> outer_edges = Edges(outer, loops[0].count);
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
    if (!mh.zero && NormalsDeviate(mh.x, mh.y, mh.z, mo.x, mo.y, mo.z)) bits |= kHoleTilted;
  }
  return bits;
}

}  // namespace commands::model3d
