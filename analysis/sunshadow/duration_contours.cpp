/*
 * Traces closed lines around the high nodes of a grid in two passes. The first looks at each cell
 * and stores in `next` which crossed edge follows which; the second walks these links, erasing
 * them, and turns each edge into a point by interpolation. Neighbouring cells number their shared
 * edge alike, which joins the links across cells. `values` has to hold (nx + 1) * (ny + 1)
 * numbers.
 */
#include "analysis/sunshadow/duration_contours.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace analysis::sunshadow {

std::vector<Ring2> TraceContours(const std::vector<double>& values, int nx, int ny, double x0,
                                 double y0, double step, double level) {
  const int row = nx + 1;
  auto value = [&](int i, int j) {
    if (i <= 0 || j <= 0 || i >= nx || j >= ny) return -1e300;
    return values[static_cast<std::size_t>(j) * row + i];
  };
  // A node within 1e-9 under the level still counts as high; the interpolation factor can then
  // fall just outside 0 to 1 and is clamped.
  const double threshold = level - 1e-9;
  auto high = [&](int i, int j) { return value(i, j) >= threshold; };
  // Edge ids: 2 * node + 0 for the edge to (i + 1, j), + 1 for (i, j + 1).
  auto edge_point = [&](std::int64_t id) {
    const std::int64_t node = id / 2;
    const int i = static_cast<int>(node % row), j = static_cast<int>(node / row);
    const int i2 = (id % 2 == 0) ? i + 1 : i, j2 = (id % 2 == 0) ? j : j + 1;
    const double a = std::max(value(i, j), -1e9), b = std::max(value(i2, j2), -1e9);
    double f = (b == a) ? 0.5 : (level - a) / (b - a);
    f = std::clamp(f, 0.0, 1.0);
    return Vec2{x0 + (i + f * (i2 - i)) * step, y0 + (j + f * (j2 - j)) * step};
  };
  std::unordered_map<std::int64_t, std::int64_t> next;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Corners counter-clockwise and the cell's edges from corner k to k+1.
      const int ci[4] = {i, i + 1, i + 1, i};
      const int cj[4] = {j, j, j + 1, j + 1};
      const std::int64_t node = static_cast<std::int64_t>(j) * row + i;
      const std::int64_t edge[4] = {2 * node, 2 * (node + 1) + 1, 2 * (node + row),
                                    2 * node + 1};
      bool h[4];
      for (int k = 0; k < 4; ++k) h[k] = high(ci[k], cj[k]);
      int leaving[2], entering[2], nl = 0, ne = 0;
      for (int k = 0; k < 4; ++k) {
        const bool a = h[k], b = h[(k + 1) % 4];
        if (a && !b) leaving[nl++] = k;
        if (!a && b) entering[ne++] = k;
      }
      if (nl == 0) continue;
      if (nl == 1) {
        next[edge[leaving[0]]] = edge[entering[0]];
        continue;
      }
      // Corners 4, 1, 4, 1 have the mean 2.5: joined at level 2 (edge 0 leads to 1), separated at
      // level 3 (edge 0 leads to 3).
      double mean = 0;
      for (int k = 0; k < 4; ++k) mean += value(ci[k], cj[k]);
      const bool joined = mean / 4 >= threshold;
      for (int m = 0; m < 2; ++m) {
        const int k = leaving[m];
        // Joined high corners: the line bends round the low corner after
        // the leaving edge; separated ones: round the high corner before it.
        const int to = joined ? (k + 1) % 4 : (k + 3) % 4;
        next[edge[k]] = edge[to];
      }
    }
  }
  std::vector<Ring2> loops;
  while (!next.empty()) {
    // Map order is unspecified, so neither the order of the loops nor their first points can be
    // relied on.
    const std::int64_t start = next.begin()->first;
    Ring2 loop;
    std::int64_t at = start;
    for (;;) {
      auto it = next.find(at);
      if (it == next.end()) break;
      loop.push_back(edge_point(at));
      const std::int64_t to = it->second;
      next.erase(it);
      at = to;
      if (at == start) break;
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace analysis::sunshadow
