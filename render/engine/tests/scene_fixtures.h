// Faces and contours built record by record for the scene tests.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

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

}  // namespace render::engine::scene_fixtures
