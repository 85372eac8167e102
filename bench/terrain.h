// The rolling terrain the 3D display benchmarks draw: a grid of squares of
// 100 units, each split into two triangles, heights from a product of sine
// and cosine; in a drawing as closed 3D polygons of colour 3 (green).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "document/orvane_doc.h"

namespace bench {

// x, y, z of the three corners of each triangle.
using TerrainTriangle = std::array<double, 9>;

inline std::vector<TerrainTriangle> TerrainTriangles(int grid) {
  auto height = [](int i, int j) { return 300 * std::sin(i * 0.07) * std::cos(j * 0.05); };
  std::vector<TerrainTriangle> triangles;
  triangles.reserve(static_cast<std::size_t>(grid) * grid * 2);
  for (int i = 0; i < grid; ++i)
    for (int j = 0; j < grid; ++j) {
      const double x0 = i * 100, y0 = j * 100, x1 = x0 + 100, y1 = y0 + 100;
      const double a = height(i, j), b = height(i + 1, j), c = height(i + 1, j + 1),
                   d = height(i, j + 1);
      triangles.push_back({x0, y0, a, x1, y0, b, x1, y1, c});
      triangles.push_back({x0, y0, a, x1, y1, c, x0, y1, d});
    }
  return triangles;
}

// A new drawing holding the triangles, with its extents worked out.
inline void AddTerrain(document::COrvaneDoc& doc, const std::vector<TerrainTriangle>& triangles) {
  doc.InitDrawingData(static_cast<int>(triangles.size()) * 5 + 1000);
  doc.current_attributes().color = 3;
  doc.color_table()[3].Set<std::uint32_t>(document::color_entry::kColor, 0x30A060u);
  for (const TerrainTriangle& t : triangles) {
    const double xs[] = {t[0], t[3], t[6], t[0]}, ys[] = {t[1], t[4], t[7], t[1]},
                 zs[] = {t[2], t[5], t[8], t[2]};
    doc.Add3DPolyline(4, xs, ys, zs, 1);
  }
  doc.CalcExtents(1);
}

}  // namespace bench
