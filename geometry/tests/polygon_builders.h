// Builders of polyline, 3D polygon and face records for the geometry tests.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace geometry::testing {

struct P3 {
  double x, y, z;
};

inline PrimitiveRecord MakeHead(std::uint8_t type, int nrec, bool closed) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_nrec(static_cast<std::uint16_t>(nrec));
  r.bytes[17] = closed ? 1 : 0;
  return r;
}

inline PrimitiveRecord Line2(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(OBJ_LINE);
  r.set_nrec(1);
  Set(&r, fields::line::x1, x1);
  Set(&r, fields::line::y1, y1);
  Set(&r, fields::line::x2, x2);
  Set(&r, fields::line::y2, y2);
  return r;
}

// An arc as two records; clockwise sets the reversed bit.
inline void AppendArc(std::vector<PrimitiveRecord>* out, double cx, double cy, double r,
                      double s, double e, bool clockwise = false, std::uint8_t type = OBJ_ARC) {
  PrimitiveRecord rec[2] = {};
  rec[0].set_type(type);
  rec[0].set_nrec(2);
  if (clockwise) rec[0].set_flag(kFlagReversed);
  rec[1].set_type(CMARK);
  Set(rec, fields::circle::x, cx);
  Set(rec, fields::circle::y, cy);
  Set(rec, fields::circle::r, r);
  Set(rec, fields::circle::sdeg, s);
  Set(rec, fields::circle::edeg, e);
  out->push_back(rec[0]);
  out->push_back(rec[1]);
}

// A closed or open OBJ_POLYLINE of line members through the points.
inline std::vector<PrimitiveRecord> Polyline2D(const std::vector<P3>& pts, bool closed) {
  std::vector<PrimitiveRecord> out;
  out.push_back(MakeHead(OBJ_POLYLINE, 0, closed));
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    out.push_back(Line2(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y));
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

inline PrimitiveRecord Line3(const P3& a, const P3& b) {
  PrimitiveRecord r{};
  r.set_type(OBJ_3DLINE);
  r.set_nrec(1);
  Set(&r, fields::line3d::x1, a.x);
  Set(&r, fields::line3d::y1, a.y);
  Set(&r, fields::line3d::z1, a.z);
  Set(&r, fields::line3d::x2, b.x);
  Set(&r, fields::line3d::y2, b.y);
  Set(&r, fields::line3d::z2, b.z);
  return r;
}

// A closed OBJ_3DPOLY through the vertices (the closing member included).
inline std::vector<PrimitiveRecord> Polygon3D(const std::vector<P3>& v) {
  std::vector<PrimitiveRecord> out;
  out.push_back(MakeHead(OBJ_3DPOLY, static_cast<int>(v.size()) + 1, true));
  for (std::size_t i = 0; i < v.size(); ++i) out.push_back(Line3(v[i], v[(i + 1) % v.size()]));
  return out;
}

// A comb, counter-clockwise: a base from y = 0 up to `base`, 2 * teeth + 1
// wide, with `teeth` teeth 1 wide and 5 high standing 1 apart on it.
inline std::vector<P3> Comb(int teeth, double base) {
  std::vector<P3> comb = {{0, 0, 0}, {2.0 * teeth + 1, 0, 0}, {2.0 * teeth + 1, base, 0}};
  for (int k = teeth - 1; k >= 0; --k) {
    comb.push_back({2.0 * k + 2, base, 0});
    comb.push_back({2.0 * k + 2, base + 5, 0});
    comb.push_back({2.0 * k + 1, base + 5, 0});
    comb.push_back({2.0 * k + 1, base, 0});
  }
  comb.push_back({0, base, 0});
  return comb;
}

// A face with holes: the outer loop, then each hole.
inline std::vector<PrimitiveRecord> Face(const std::vector<std::vector<P3>>& loops) {
  std::vector<PrimitiveRecord> out;
  out.push_back(MakeHead(OBJ_3DHOLE, 0, false));
  for (const auto& loop : loops) {
    auto poly = Polygon3D(loop);
    out.insert(out.end(), poly.begin(), poly.end());
  }
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  Set(out.data(), fields::hole3d::nHole, loops.size() - 1);
  return out;
}

}  // namespace geometry::testing
