// The small 3D vector work shared by the shadow calculations: points as
// plain triples, rings cleaned of unusable and repeated points, and the
// Newell normal that stays sound for slightly non-planar loops.
#pragma once

#include <cmath>
#include <vector>

#include "analysis/sunshadow/shadow_request.h"

namespace analysis::sunshadow::vec3 {

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 Of(const Point3& p) { return {p.x, p.y, p.z}; }
inline V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 Scale(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(V3 a) { return std::sqrt(Dot(a, a)); }

inline bool Finite(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A ring without non-finite points and repeated neighbours; empty when
// fewer than three distinct points are left.
inline std::vector<V3> CleanRing(const Ring3& ring) {
  std::vector<V3> out;
  for (const Point3& p : ring) {
    if (!Finite(p)) return {};
    const V3 v = Of(p);
    if (!out.empty() && Length(Sub(v, out.back())) <= 1e-9 * (1 + Length(v))) continue;
    out.push_back(v);
  }
  while (out.size() > 1 && Length(Sub(out.front(), out.back())) <= 1e-9 * (1 + Length(out.front()))) {
    out.pop_back();
  }
  if (out.size() < 3) return {};
  return out;
}

// Newell's normal of a closed ring (not normalised).
inline V3 NewellNormal(const std::vector<V3>& ring) {
  V3 n{};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const V3& a = ring[i];
    const V3& b = ring[(i + 1) % ring.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

}  // namespace analysis::sunshadow::vec3
