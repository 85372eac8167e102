// Faces and contours built record by record for the scene tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "render/engine/render_engine.h"

namespace render::engine::scene_fixtures {

using geometry::PrimitiveRecord;

struct Point {
  double x, y, z;
};

inline PrimitiveRecord Edge(Point a, Point b) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_3DLINE);
  r.set_nrec(1);
  const double values[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  for (int i = 0; i < 6; ++i) r.Set<double>(16 + 8 * i, values[i]);
  return r;
}

// A contour: its head and one edge per vertex, closing on the first.
inline std::vector<PrimitiveRecord> Contour(const std::vector<Point>& points, int layer = 0) {
  std::vector<PrimitiveRecord> records(1);
  records[0].set_type(geometry::OBJ_3DPOLY);
  records[0].set_nrec(static_cast<std::uint16_t>(points.size() + 1));
  records[0].set_attr(static_cast<std::uint16_t>(layer));
  records[0].bytes[17] = 1;
  for (std::size_t i = 0; i < points.size(); ++i)
    records.push_back(Edge(points[i], points[(i + 1) % points.size()]));
  return records;
}

inline std::vector<PrimitiveRecord> HoleFace(const std::vector<Point>& outer,
                                      const std::vector<Point>& hole) {
  std::vector<PrimitiveRecord> records(1);
  records[0].set_type(geometry::OBJ_3DHOLE);
  for (const auto& part : {Contour(outer), Contour(hole)})
    records.insert(records.end(), part.begin(), part.end());
  records[0].set_nrec(static_cast<std::uint16_t>(records.size()));
  return records;
}

// Looks from the eye at the target, z up (the eye must not lie straight
// above the target).
inline void LookAt(RenderEngine* e, CRtVector eye, CRtVector target) {
  e->eye = eye;
  e->target = target;
  CRtVector f = target - eye;
  f.Normalize();
  CRtVector r = f.Cross({0, 0, 1});
  r.Normalize();
  const CRtVector u = r.Cross(f);
  e->rotation_a = {r.x, -u.x, f.x};
  e->rotation_b = {-r.y, u.y, f.y};
  e->rotation_c = {r.z, u.z, f.z};
}

// A drawing of extents 0 … 10 on every axis and an engine over it with a
// grid of 4 × 4 × 4 cells (−1 … 11, cells 3 wide).
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    EXPECT_EQ(doc.InitDrawingData(1000), 1);
    engine.document = &doc;
    engine.list_x = engine.list_y = engine.list_z = 4;
    SetExtents({0, 0, 0}, {10, 10, 10});
  }
  void SetExtents(Point lo, Point hi) {
    double* e = doc.extents();
    e[0] = lo.x, e[1] = lo.y, e[2] = lo.z, e[3] = hi.x, e[4] = hi.y, e[5] = hi.z;
  }
  int Add(const std::vector<PrimitiveRecord>& records) {
    return doc.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  document::COrvaneDoc doc;
  RenderEngine engine;
};

}  // namespace render::engine::scene_fixtures
