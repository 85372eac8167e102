#include "display3d/zbuffer_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace display3d {
namespace {

// Past this many cells a picture is refused rather than risk exhausting
// memory (a 16,000 x 8,000 raster is well within it).
constexpr std::size_t kMaxCells = std::size_t{1} << 28;

constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

std::int16_t ClampDepth(double v) {
  if (!(v > -32768.0)) return -32768;
  if (v > 32767.0) return 32767;
  return static_cast<std::int16_t>(v);
}

int ClampInt(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int>(v);
}

bool Cancelled(const CellPaint& paint) {
  return paint.cancel != nullptr && *paint.cancel && (*paint.cancel)();
}

}  // namespace

int BayerThreshold(int x, int y) { return kBayer[((x % 8) + 8) % 8][((y % 8) + 8) % 8]; }

bool ZBufferRaster::Allocate(int w, int h, bool face_index) {
  if (w < 0 || h < 0) return false;
  const std::size_t cells = static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1);
  if (cells > kMaxCells) return false;
  try {
    depth_.assign(cells, kEmptyDepth);
    if (face_index) face_index_.assign(cells, -1);
    else face_index_.clear();
  } catch (const std::bad_alloc&) {
    depth_.clear();
    face_index_.clear();
    return false;
  }
  w_ = w;
  h_ = h;
  SetDeviceRect(0, 0, w, h);
  return true;
}

bool ZBufferRaster::AllocatePicture() {
  try {
    picture_.assign(depth_.size(), kUnpainted);
  } catch (const std::bad_alloc&) {
    picture_.clear();
    return false;
  }
  return true;
}

std::int16_t* ZBufferRaster::DepthRow(int y) {
  return depth_.empty() || y < 0 || y > h_ ? nullptr : depth_.data() + Cell(0, y);
}
const std::int16_t* ZBufferRaster::DepthRow(int y) const {
  return depth_.empty() || y < 0 || y > h_ ? nullptr : depth_.data() + Cell(0, y);
}
const int* ZBufferRaster::FaceIndexRow(int y) const {
  return face_index_.empty() || y < 0 || y > h_ ? nullptr : face_index_.data() + Cell(0, y);
}
const std::uint32_t* ZBufferRaster::PictureRow(int y) const {
  return picture_.empty() || y < 0 || y > h_ ? nullptr : picture_.data() + Cell(0, y);
}

void ZBufferRaster::SetDeviceRect(int left, int top, int right, int bottom) {
  left_ = std::max(0, left);
  top_ = std::max(0, top);
  right_ = std::min(w_, right);
  bottom_ = std::min(h_, bottom);
}

void ZBufferRaster::PaintCell(int x, int y, std::uint32_t colour) {
  if (!picture_.empty()) picture_[Cell(x, y)] = colour & 0xFFFFFFu;
}

bool ZBufferRaster::FillPolygon(const std::vector<ScreenLoop>& loops, const CellPaint& paint) {
  if (depth_.empty()) return true;
  int ymin = 0, ymax = -1;
  bool any = false;
  for (const ScreenLoop& loop : loops)
    for (const ScreenPoint& p : loop) {
      if (!any) ymin = ymax = p.y;
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
      any = true;
    }
  if (!any) return true;
  ymin = std::max(ymin, top_);
  ymax = std::min(ymax, bottom_);
  if (ymin > ymax) return true;

  // The edges, each starting half a row above its lower end. The work
  // areas are the raster's own, reused from face to face.
  std::vector<Edge>& edges = edges_;
  edges.clear();
  for (const ScreenLoop& loop : loops) {
    for (std::size_t i = 1; i < loop.size(); ++i) {
      double x0 = loop[i - 1].x, y0 = loop[i - 1].y, z0 = loop[i - 1].depth;
      double x1 = loop[i].x, y1 = loop[i].y, z1 = loop[i].depth;
      if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
      }
      if (y0 >= bottom_ || y1 <= top_) continue;
      if (y1 > bottom_) {
        const double t = (bottom_ - y0) / (y1 - y0);
        x1 = x0 + (x1 - x0) * t;
        z1 = z0 + (z1 - z0) * t;
        y1 = bottom_;
      }
      if (y0 < top_) {
        const double t = (top_ - y0) / (y1 - y0);
        x0 = x0 + (x1 - x0) * t;
        z0 = z0 + (z1 - z0) * t;
        y0 = top_;
      }
      if (y0 == y1) continue;
      const int row = static_cast<int>(y1);
      if (row < ymin || row > ymax) continue;
      const double dx = (x0 - x1) / (y1 - y0), dz = (z0 - z1) / (y1 - y0);
      edges.push_back({x1 + dx / 2, dx, z1 + dz / 2, dz, static_cast<int>(y1 - y0), row});
    }
  }
  if (edges.empty()) return true;

  // The order the edges join the scan, which runs from the bottom row up:
  // by their lower row, and in the order they were made within a row (the
  // earlier of two edges at the same x is the left one of its span). Few
  // edges are sorted in place; many go through buckets by row, so that no
  // picture height or edge count costs more than a pass over each.
  std::vector<int>& order = order_;
  order.clear();
  constexpr std::size_t kSortedInPlace = 16;
  if (edges.size() <= kSortedInPlace) {
    for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
      const int row = edges[static_cast<std::size_t>(e)].row;
      std::size_t j = order.size();
      order.push_back(e);
      for (; j > 0 && edges[static_cast<std::size_t>(order[j - 1])].row < row; --j)
        order[j] = order[j - 1];
      order[j] = e;
    }
  } else {
    std::vector<int>& bucket = bucket_;
    std::vector<int>& bucket_next = bucket_next_;
    bucket.assign(static_cast<std::size_t>(ymax - ymin + 1), -1);
    bucket_next.assign(edges.size(), -1);
    // Each bucket is filled back to front, so that walking it gives the
    // edges in the order they were made.
    for (int e = static_cast<int>(edges.size()) - 1; e >= 0; --e) {
      int& head = bucket[static_cast<std::size_t>(edges[static_cast<std::size_t>(e)].row - ymin)];
      bucket_next[static_cast<std::size_t>(e)] = head;
      head = e;
    }
    for (int y = ymax; y >= ymin; --y)
      for (int e = bucket[static_cast<std::size_t>(y - ymin)]; e >= 0;
           e = bucket_next[static_cast<std::size_t>(e)])
        order.push_back(e);
  }

  // Most faces take plain cells (a depth, perhaps a face index, perhaps a
  // colour): their spans are written by a loop made for the buffers there
  // are; dithered and shadowed cells go cell by cell.
  const bool plain = !paint.paint || (!paint.dither && paint.shadow == nullptr);
  const bool index = !face_index_.empty();
  const bool picture = paint.paint && !picture_.empty();
  if (!plain) return ScanRows<Cells::kEach>(ymin, paint);
  if (index && picture) return ScanRows<Cells::kIndexAndColour>(ymin, paint);
  if (index) return ScanRows<Cells::kIndex>(ymin, paint);
  if (picture) return ScanRows<Cells::kColour>(ymin, paint);
  return ScanRows<Cells::kDepth>(ymin, paint);
}

namespace {

// A cell's depth in a span of plain cells: base + trunc(k dz) for column k
// counted from the span's start, clamped to the 16-bit range.
inline int PlainDepth(double k, double dz, int base) {
  return std::clamp(static_cast<int>(k * dz) + base, -32768, 32767);
}

}  // namespace

template <ZBufferRaster::Cells kCells>
bool ZBufferRaster::ScanRows(int ymin, const CellPaint& paint) {
  std::vector<Edge>& edges = edges_;
  const std::vector<int>& order = order_;
  std::vector<int>& active = active_;
  std::vector<std::pair<double, double>>& sorted = sorted_;  // x, depth
  const bool polled = paint.cancel != nullptr && *paint.cancel;
  const std::uint32_t colour = paint.colour & 0xFFFFFFu;
  const std::size_t stride = static_cast<std::size_t>(w_) + 1;
  const int face = paint.index;

  // One span of row y; false when the paint's cancel asked to stop.
  auto span = [&](int y, double xl, double xr, double zl, double zr) {
    if constexpr (kCells == Cells::kEach) {
      return SpanCells(y, xl, xr, zl, zr, paint);
    } else {
      // trunc before ClampInt changes nothing: the clamp's bounds are whole.
      const int x0 = ClampInt(xl + 0.5), x1 = ClampInt(xr - 0.5);
      if (x0 > x1) return true;
      // The end depths are rounded towards each other; the cells take
      // zs0 + trunc(dz / 2) + trunc(k dz). With ends well inside the int
      // range every one of these whole numbers is computed in int exactly
      // as in double, and |k dz| never exceeds |zs1 - zs0|.
      constexpr double kIntDepths = 1 << 27;
      if (!(std::fabs(zl) < kIntDepths && std::fabs(zr) < kIntDepths))
        return SpanCells(y, xl, xr, zl, zr, paint);
      const int from = std::max(x0, left_), to = std::min(x1, right_);
      if (from <= to) {
        int zs0, zs1;
        if (zl <= zr) {
          zs0 = static_cast<int>(zl + 0.5);
          zs1 = static_cast<int>(zr - 0.5);
        } else {
          zs0 = static_cast<int>(zl - 0.5);
          zs1 = static_cast<int>(zr + 0.5);
        }
        const int n = x1 - x0 + 1;
        // A span of one cell divides by 1: its step is the difference itself.
        const double dz = n == 1 ? static_cast<double>(zs1 - zs0)
                                 : static_cast<double>(zs1 - zs0) / static_cast<double>(n);
        const int base = zs0 + static_cast<int>(dz * 0.5);
        const std::size_t row = static_cast<std::size_t>(y) * stride;
        std::int16_t* depth = depth_.data() + row;
        double k = static_cast<double>(from - x0);
        for (int x = from; x <= to; ++x, k += 1) {
          const int z = PlainDepth(k, dz, base);
          if (z > depth[x]) continue;
          depth[x] = static_cast<std::int16_t>(z);
          if constexpr (kCells == Cells::kIndex || kCells == Cells::kIndexAndColour)
            face_index_[row + static_cast<std::size_t>(x)] = face;
          if constexpr (kCells == Cells::kColour || kCells == Cells::kIndexAndColour)
            picture_[row + static_cast<std::size_t>(x)] = colour;
        }
      }
      return !(polled && (*paint.cancel)());
    }
  };

  // The active edges, in the order they joined, in room for all of them.
  active.resize(edges.size());
  int* const live = active.data();
  std::size_t count = 0, next = 0;
  const std::size_t total = order.size();
  for (int y = edges[static_cast<std::size_t>(order.front())].row; y >= ymin; --y) {
    for (; next < total && edges[static_cast<std::size_t>(order[next])].row == y; ++next)
      live[count++] = order[next];
    if (count == 0) {
      if (next == total) break;
      continue;
    }
    if (count == 2) {
      // The usual row of a face: one span, the earlier edge first at equal x.
      const Edge& a = edges[static_cast<std::size_t>(live[0])];
      const Edge& b = edges[static_cast<std::size_t>(live[1])];
      const bool ok = b.x < a.x ? span(y, b.x, a.x, b.z, a.z) : span(y, a.x, b.x, a.z, b.z);
      if (!ok) return false;
    } else {
      sorted.clear();
      for (std::size_t i = 0; i < count; ++i)
        sorted.emplace_back(edges[static_cast<std::size_t>(live[i])].x,
                            edges[static_cast<std::size_t>(live[i])].z);
      // Insertion sort: few entries, and the earlier of equal values stays first.
      for (std::size_t k = 1; k < sorted.size(); ++k)
        for (std::size_t j = k; j > 0 && sorted[j].first < sorted[j - 1].first; --j)
          std::swap(sorted[j], sorted[j - 1]);
      for (std::size_t k = 0; k + 1 < sorted.size(); k += 2)
        if (!span(y, sorted[k].first, sorted[k + 1].first, sorted[k].second, sorted[k + 1].second))
          return false;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      Edge& edge = edges[static_cast<std::size_t>(live[i])];
      if (--edge.rows <= 0) continue;
      edge.x += edge.dx;
      edge.z += edge.dz;
      live[kept++] = live[i];
    }
    count = kept;
  }
  return true;
}

bool ZBufferRaster::FillSpan(int y, double xl, double xr, double zl, double zr,
                             const CellPaint& paint) {
  if (y < top_ || y > bottom_ || depth_.empty()) return true;
  return SpanCells(y, xl, xr, zl, zr, paint);
}

bool ZBufferRaster::SpanCells(int y, double xl, double xr, double zl, double zr,
                              const CellPaint& paint) {
  const int x0 = ClampInt(std::trunc(xl + 0.5)), x1 = ClampInt(std::trunc(xr - 0.5));
  if (x0 > x1) return true;
  double zs0, zs1;
  if (zl <= zr) {
    zs0 = std::trunc(zl + 0.5);
    zs1 = std::trunc(zr - 0.5);
  } else {
    zs0 = std::trunc(zl - 0.5);
    zs1 = std::trunc(zr + 0.5);
  }
  const double dz = (zs1 - zs0) / (static_cast<double>(x1) - x0 + 1);
  const double half_step = std::trunc(dz / 2);
  std::int16_t* depth = depth_.data() + Cell(0, y);
  int* index = face_index_.empty() ? nullptr : face_index_.data() + Cell(0, y);
  const int from = std::max(x0, left_), to = std::min(x1, right_);
  for (int x = from; x <= to; ++x) {
    const std::int16_t z =
        ClampDepth(std::trunc((static_cast<double>(x) - x0) * dz) + zs0 + half_step);
    if (z > depth[x]) continue;
    depth[x] = z;
    if (index != nullptr) index[x] = paint.index;
    if (!paint.paint) continue;
    std::uint32_t colour = paint.colour;
    const bool shadowed = paint.shadow != nullptr && (*paint.shadow)(x, y);
    if (paint.dither) {
      const int level = shadowed ? static_cast<int>(paint.level * paint.shadow_ratio) : paint.level;
      if (BayerThreshold(x, y) >= level) colour = paint.printer ? 0xFFFFFFu : 0x000000u;
    } else if (shadowed) {
      auto channel = [&](int shift) {
        const double c = ((colour >> shift) & 0xFF) * paint.shadow_ratio;
        return static_cast<std::uint32_t>(std::clamp(c, 0.0, 255.0)) << shift;
      };
      colour = channel(0) | channel(8) | channel(16);
    }
    PaintCell(x, y, colour);
  }
  return !Cancelled(paint);
}

void ZBufferRaster::TraceLine(int x0, int y0, int x1, int y1, std::vector<int>* xs,
                              std::vector<int>* ys) {
  xs->clear();
  ys->clear();
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const long long n = std::max(dx, dy);
  xs->reserve(static_cast<std::size_t>(n));
  ys->reserve(static_cast<std::size_t>(n));
  long long x = x0, y = y0;
  if (dx >= dy) {
    long long err = 2 * dy - dx;
    for (long long k = 0; k < n; ++k) {
      xs->push_back(static_cast<int>(x));
      ys->push_back(static_cast<int>(y));
      if (err > 0) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
    }
  } else {
    long long err = 2 * dx - dy;
    for (long long k = 0; k < n; ++k) {
      xs->push_back(static_cast<int>(x));
      ys->push_back(static_cast<int>(y));
      if (err > 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      y += sy;
    }
  }
}

bool ZBufferRaster::DrawPolylineZ(const std::vector<ScreenLoop>& loops, const CellPaint& paint) {
  if (depth_.empty()) return true;
  for (const ScreenLoop& loop : loops) {
    for (std::size_t i = 1; i < loop.size(); ++i) {
      const ScreenPoint& p = loop[i - 1];
      const ScreenPoint& q = loop[i];
      // Lines far outside the picture are walked only where they could
      // reach it: a line is clipped beforehand, so this only guards
      // against absurd lengths.
      TraceLine(p.x, p.y, q.x, q.y, &line_xs_, &line_ys_);
      const std::size_t n = line_xs_.size();
      if (n == 0) continue;
      const double dz = (static_cast<double>(q.depth) - p.depth) / static_cast<double>(n);
      const double half_step = std::trunc(dz / 2);
      for (std::size_t k = 0; k < n; ++k) {
        const int x = line_xs_[k], y = line_ys_[k];
        if (x < left_ || x > right_ || y < top_ || y > bottom_) continue;
        const std::int16_t z =
            ClampDepth(std::trunc(static_cast<double>(k) * dz) + p.depth + half_step);
        std::int16_t& stored = depth_[Cell(x, y)];
        if (stored < z) continue;
        stored = z;
        if (paint.paint) PaintCell(x, y, paint.colour);
      }
      if (paint.paint && Cancelled(paint)) return false;
    }
  }
  return true;
}

}  // namespace display3d
