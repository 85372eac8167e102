// Drawing vector pictures into images: the frame placed by the mapping
// mode, polygons filled by even-odd spans through pixel centres, thin lines
// stepped cell by cell, wide lines as the quadrilateral of each segment.
#include "imageeditor/formats/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "platform/image/metafile_player.h"
#include "platform/image/raster.h"

namespace imageeditor {

namespace {

using platform::image::Raster;

struct Placement {
  double scale_x = 1, scale_y = 1, offset_x = 0, offset_y = 0;
  MetaPoint operator()(const MetaPoint& p) const { return {p.x * scale_x + offset_x, p.y * scale_y + offset_y}; }
};

// Pixel units of one logical unit in the fixed-scale modes (96 an inch).
double PixelsPerUnit(int mapping) {
  switch (mapping) {
    case kMapLoMetric: return 96.0 / 254.0;
    case kMapHiMetric: return 96.0 / 2540.0;
    case kMapLoEnglish: return 0.96;
    case kMapHiEnglish: return 0.096;
    case kMapTwips: return 96.0 / 1440.0;
    default: return 1.0;
  }
}

bool Place(int mapping, int left, int top, int right, int bottom, int width, int height, Placement* out) {
  const double frame_w = static_cast<double>(right) - left, frame_h = static_cast<double>(bottom) - top;
  switch (mapping) {
    case kMapText:
      *out = {1, 1, -static_cast<double>(left), -static_cast<double>(top)};
      return true;
    case kMapLoMetric:
    case kMapHiMetric:
    case kMapLoEnglish:
    case kMapHiEnglish:
    case kMapTwips: {
      // y grows upwards: the frame's top edge is the picture's first row.
      const double k = PixelsPerUnit(mapping);
      *out = {k, -k, -left * k, top * k};
      return true;
    }
    case kMapAnisotropic:
    case kMapIsotropic: {
      if (frame_w == 0 || frame_h == 0) return false;
      double sx = width / frame_w, sy = height / frame_h;
      double ox = 0, oy = 0;
      if (mapping == kMapIsotropic) {
        const double s = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(s, sx);
        sy = std::copysign(s, sy);
        ox = (width - std::abs(frame_w * s)) / 2;
        oy = (height - std::abs(frame_h * s)) / 2;
      }
      *out = {sx, sy, ox - left * sx, oy - top * sy};
      return true;
    }
    default: return false;
  }
}

class Canvas {
 public:
  explicit Canvas(Raster* raster) : r_(raster) {}

  // The first row pixel by pixel, each further row copied from it: a large
  // frame has hundreds of millions of pixels.
  void Clear(std::uint32_t colour) {
    if (r_->width == 0 || r_->height == 0) return;
    for (std::uint32_t x = 0; x < r_->width; ++x) Set(static_cast<int>(x), 0, colour);
    const std::size_t bytes = std::size_t{r_->width} * 3;
    for (std::uint32_t y = 1; y < r_->height; ++y) std::memcpy(r_->row(y), r_->row(0), bytes);
  }

  // Even-odd fill of the loops: a pixel is inside when its centre is.
  void FillPolygon(const std::vector<MetaPath>& loops, std::uint32_t colour) {
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const auto& loop : loops)
      for (const auto& p : loop) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    if (!(top <= bottom)) return;
    // Loops wholly above or below the picture keep rows within it.
    top = std::clamp(top, -1.0, static_cast<double>(r_->height));
    bottom = std::clamp(bottom, -1.0, static_cast<double>(r_->height));
    const int first = std::max(0, static_cast<int>(std::floor(top)));
    const int last = std::min(static_cast<int>(r_->height) - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int y = first; y <= last; ++y) {
      const double yc = y + 0.5;
      crossings.clear();
      for (const auto& loop : loops) {
        for (std::size_t i = 0; loop.size() >= 2 && i < loop.size(); ++i) {
          const MetaPoint& a = loop[i];
          const MetaPoint& b = loop[(i + 1) % loop.size()];
          if ((a.y <= yc) == (b.y <= yc)) continue;
          const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
          if (!std::isnan(x)) crossings.push_back(x);
        }
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        // Pixels whose centres lie in [from, to).
        const double from = std::clamp(std::ceil(crossings[i] - 0.5), 0.0, static_cast<double>(r_->width));
        const double to = std::clamp(std::ceil(crossings[i + 1] - 0.5), 0.0, static_cast<double>(r_->width));
        for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) Set(x, y, colour);
      }
    }
  }

  // Each pixel whose centre falls in the parallelogram takes the colour of
  // the cell under it.
  void Cells(const MetaPath& corners, const MetaElement& grid) {
    if (corners.size() != 3 || grid.columns == 0 || grid.rows == 0) return;
    const MetaPoint p = corners[0], across{corners[1].x - p.x, corners[1].y - p.y},
                    down{corners[2].x - corners[1].x, corners[2].y - corners[1].y};
    const double det = across.x * down.y - across.y * down.x;
    if (std::abs(det) < 1e-12) return;
    double x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (const MetaPoint& c : {corners[1], corners[2], MetaPoint{p.x + down.x, p.y + down.y}}) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const int first_x = static_cast<int>(std::clamp(std::floor(x0), 0.0, static_cast<double>(r_->width)));
    const int last_x = static_cast<int>(std::clamp(std::ceil(x1), 0.0, static_cast<double>(r_->width)));
    const int first_y = static_cast<int>(std::clamp(std::floor(y0), 0.0, static_cast<double>(r_->height)));
    const int last_y = static_cast<int>(std::clamp(std::ceil(y1), 0.0, static_cast<double>(r_->height)));
    for (int y = first_y; y < last_y; ++y)
      for (int x = first_x; x < last_x; ++x) {
        const double dx = x + 0.5 - p.x, dy = y + 0.5 - p.y;
        const double u = (dx * down.y - dy * down.x) / det, v = (across.x * dy - across.y * dx) / det;
        if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
        const auto column = static_cast<std::uint32_t>(u * grid.columns), row = static_cast<std::uint32_t>(v * grid.rows);
        Set(x, y, grid.cells[static_cast<std::size_t>(row) * grid.columns + column]);
      }
  }

  void Line(MetaPoint a, MetaPoint b, double width, std::uint32_t colour) {
    if (width > 1.5) {
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      if (length == 0) return;
      const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
      FillPolygon({{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}},
                  colour);
      return;
    }
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    if (!Clip(&a, &b)) return;
    // Bresenham between the end cells, both drawn.
    int x = static_cast<int>(std::floor(a.x)), y = static_cast<int>(std::floor(a.y));
    const int x1 = static_cast<int>(std::floor(b.x)), y1 = static_cast<int>(std::floor(b.y));
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y), step_x = x < x1 ? 1 : -1, step_y = y < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
      Set(x, y, colour);
      if (x == x1 && y == y1) return;
      const int twice = 2 * error;
      if (twice >= dy) error += dy, x += step_x;
      if (twice <= dx) error += dx, y += step_y;
    }
  }

 private:
  // The segment cut to the picture with a cell's margin (Liang-Barsky), so
  // far-away points cost nothing to step over.
  bool Clip(MetaPoint* a, MetaPoint* b) const {
    const double x_min = -1, y_min = -1, x_max = r_->width + 1.0, y_max = r_->height + 1.0;
    const double dx = b->x - a->x, dy = b->y - a->y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a->x - x_min, x_max - a->x, a->y - y_min, y_max - a->y};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    // Far-away ends lose the cut's precision (or give infinities and NaN
    // when their distance overflows): the cut ends are held to the margin
    // box, so the cells stepped over stay within it.
    const auto hold = [](double value, double low, double high) {
      return std::isnan(value) ? low : std::clamp(value, low, high);
    };
    const MetaPoint start{hold(a->x + dx * t0, x_min, x_max), hold(a->y + dy * t0, y_min, y_max)};
    const MetaPoint end{hold(a->x + dx * t1, x_min, x_max), hold(a->y + dy * t1, y_min, y_max)};
    *a = start;
    *b = end;
    return true;
  }

  void Set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= static_cast<int>(r_->width) || y >= static_cast<int>(r_->height)) return;
    std::uint8_t* p = r_->row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(x) * 3;
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
  }

  Raster* r_;
};

void DrawElement(const MetaElement& element, const Placement& place, double width_scale, Canvas* canvas) {
  std::vector<MetaPath> paths;
  paths.reserve(element.paths.size());
  for (const auto& path : element.paths) {
    paths.emplace_back();
    paths.back().reserve(path.size());
    for (const auto& p : path) {
      const MetaPoint at = place(p);
      // Points the placement sends beyond any number are not drawable.
      if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
      paths.back().push_back(at);
    }
  }
  const double width = element.line_width * width_scale;
  if (!std::isfinite(width)) return;
  if (element.kind == MetaElement::Kind::kCells) {
    if (!paths.empty() && element.cells.size() == static_cast<std::size_t>(element.columns) * element.rows)
      canvas->Cells(paths[0], element);
    return;
  }
  if (element.kind == MetaElement::Kind::kPolygon) {
    if (element.filled) canvas->FillPolygon(paths, element.colour);
    if (!element.edged) return;
    for (const auto& points : paths)
      for (std::size_t i = 0; points.size() >= 2 && i < points.size(); ++i)
        canvas->Line(points[i], points[(i + 1) % points.size()], width, element.edge_colour);
    return;
  }
  for (const auto& points : paths) {
    if (points.size() == 1) canvas->Line(points[0], points[0], width, element.colour);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) canvas->Line(points[i], points[i + 1], width, element.colour);
  }
}

}  // namespace

Status MetaToDIB(const Metafile& meta, HDIB* out, int mapping, int left, int top, int right, int bottom,
                 int width, int height, MetafileSizePrompt* prompt) {
  if (!out) return kBadArgument;
  *out = HDIB();
  if (prompt && !prompt->Ask(&width, &height)) return kCancelled;
  // The picture drawn is refused beyond the one limit before anything draws
  // it (the metafile player itself fails on sizes far beyond it).
  if (width <= 0 || height <= 0 ||
      !DibWithinLimit(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 24))
    return kBadArgument;
  Raster drawn;
  if (!meta.wmf.empty()) {
    switch (platform::image::PlayMetafile(meta.wmf, static_cast<std::uint32_t>(width),
                                          static_cast<std::uint32_t>(height), &drawn)) {
      case platform::image::CodecResult::kOk: return RasterToDib(drawn, out, nullptr);
      case platform::image::CodecResult::kNotThisFormat: return kWrongKind;
      case platform::image::CodecResult::kOutOfMemory: return kOutOfMemory;
      case platform::image::CodecResult::kTooLarge: return kBadArgument;
      default: return kReadError;
    }
  }
  Placement place;
  if (!Place(mapping, left, top, right, bottom, width, height, &place)) return kBadArgument;
  switch (platform::image::AllocateRaster(&drawn, static_cast<std::uint32_t>(width),
                                          static_cast<std::uint32_t>(height), platform::image::PixelLayout::kRgb)) {
    case platform::image::CodecResult::kOk: break;
    case platform::image::CodecResult::kOutOfMemory: return kOutOfMemory;
    default: return kBadArgument;
  }
  Canvas canvas(&drawn);
  canvas.Clear(meta.background);
  // Line widths follow the mean of the two scales.
  const double width_scale = (std::abs(place.scale_x) + std::abs(place.scale_y)) / 2;
  for (const auto& element : meta.elements) DrawElement(element, place, width_scale, &canvas);
  return RasterToDib(drawn, out, nullptr);
}

}  // namespace imageeditor
