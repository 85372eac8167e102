#include "imageeditor/processing/filters/effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imageeditor/processing/colour/colour_rows.h"
#include "imageeditor/processing/colour/resampling.h"

namespace imageeditor {
namespace {

// A colour as the bytes of a pixel: blue, green, red, or on an 8-bit image
// the index of the nearest table entry.
void ColourBytes(const HDIB& image, RgbColour colour, int bytes[3]) {
  bytes[0] = colour.blue;
  bytes[1] = colour.green;
  bytes[2] = colour.red;
  if (LayoutOf(image).bits == 8) {
    std::uint8_t r = colour.red, g = colour.green, b = colour.blue;
    bytes[0] = static_cast<int>(FindNearestPaletteIndex(image, r, g, b, false));
  }
}

}  // namespace

Status ButtonizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int edge_width,
                    int edge_height, bool transparent_edge, RgbColour background) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid || (layout.bits != 8 && layout.bits != 24)) return kBadArgument;
  HDIB out;
  const Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  // Held to the image: a band never reaches past the middle.
  const int W = std::clamp(edge_width, 0, w), H = std::clamp(edge_height, 0, h);
  const int bpp = static_cast<int>(layout.bits / 8);
  int colour[3];
  ColourBytes(source, background, colour);
  const double d = W == 0 ? 0.0 : static_cast<double>(H) / W;
  const std::uint8_t* src = source.data() + layout.pixel_offset;
  std::uint8_t* pixels = out.data() + layout.pixel_offset;

  enum Formula { kLeft, kRight, kTop, kBottom, kTopRight, kBottomLeft };
  // The value of one byte: p the picture's, C the colour's, D the distance
  // from the top edge, e from the right edge.
  auto value = [&](Formula f, int p, int C, int x, int y, int D) {
    const int c = C / 2, e = w - x;
    if (transparent_edge) {
      switch (f) {
        case kLeft: return (W - x) * (c + x * c / W) / W + x * p / W;
        case kRight: return p * e / W + (W - e) * (c * e / W) / W;
        case kTop: return (H - D) * (c + c * D / H) / H + p * D / H;
        case kBottom: return p * y / H + (c * y / H) * (H - y) / H;
        case kTopRight: return ((c + c * D / H + c * e / W) / 2) * (W - e) / W + p * e / W;
        case kBottomLeft: return (W - x) * ((c + c * x / W + c * y / H) / 2) / W + x * p / W;
      }
    }
    switch (f) {
      case kLeft: return (W - x) * c / W + x * C / W;
      case kRight: return e * c / W;
      case kTop: return (H - D) * c / H + D * C / H;
      case kBottom: return y * c / H;
      case kTopRight: return ((H - D) * c / H + D * C / H + e * c / W) / 2;
      case kBottomLeft: return ((W - x) * c / W + x * C / W + y * c / H) / 2;
    }
    return p;
  };
  auto put = [&](Formula f, int x, int y, int D) {
    const std::uint8_t* in = src + static_cast<std::size_t>(y) * layout.stride + x * bpp;
    std::uint8_t* to = pixels + static_cast<std::size_t>(y) * layout.stride + x * bpp;
    for (int k = 0; k < bpp; ++k)
      to[k] = static_cast<std::uint8_t>(std::clamp(value(f, in[k], colour[k], x, y, D), 0, 255));
  };
  const int total = 2 * (w + h);
  auto step = [&](long long counter) {
    return ProgressStep(progress, static_cast<int>(std::min<long long>(counter / total, 100)));
  };

  long long counter = static_cast<long long>(H) * 100 + 100;
  for (int y = H; y < h - H; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    for (int x = 0; x < W; ++x) put(kLeft, x, y, 0);
  }
  counter = static_cast<long long>(h) * 100 + 100;
  for (int y = H; y < h - H; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    for (int x = std::max(w - W, 0); x < w; ++x) put(kRight, x, y, 0);
  }
  counter = static_cast<long long>(h - H) * 300 + 100;
  for (int y = h - H; y < h; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    const int D = h - y;
    const int a = W == 0 ? 0 : static_cast<int>(D / d);
    for (int x = 0; x < w; ++x) {
      if (x < a) put(kLeft, x, y, D);
      else if (x <= w - a - 1) put(kTop, x, y, D);
      else if (x == w - a) put(kTopRight, x, y, D);
      else put(kRight, x, y, D);
    }
  }
  counter = static_cast<long long>(h) * 300 - static_cast<long long>(H) * 200 + 100;
  for (int y = 0; y < H; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    const int a = W == 0 ? 0 : static_cast<int>(y / d);
    for (int x = 0; x < w; ++x) {
      if (x < a) put(kLeft, x, y, 0);
      else if (x == a) put(W == 0 ? kBottom : kBottomLeft, x, y, 0);
      else if (x <= w - a - 1) put(kBottom, x, y, 0);
      else put(kRight, x, y, 0);
    }
  }
  *result = std::move(out);
  return kOk;
}

Status GrowMaskStep(HDIB* mask, int step) {
  if (!mask) return kBadArgument;
  const DibLayout layout = LayoutOf(*mask);
  if (!layout.valid || layout.bits != 8) return kBadArgument;
  const HDIB before = *mask;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  const std::uint8_t* in = before.data() + layout.pixel_offset;
  std::uint8_t* out = mask->data() + layout.pixel_offset;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (in[y * layout.stride + x] == 255) continue;
      int largest = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h)
            largest = std::max<int>(largest, in[ny * layout.stride + nx]);
        }
      if (largest > 0) out[y * layout.stride + x] = static_cast<std::uint8_t>(std::max(largest - step, 0));
    }
  return kOk;
}

Status ChiselDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                 const HDIB& selection_mask, const DibRect& selection, int size,
                 RgbColour background, bool transparent) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  const DibLayout mask_layout = LayoutOf(selection_mask);
  if (!layout.valid || (layout.bits != 8 && layout.bits != 24) || !mask_layout.valid ||
      mask_layout.bits != 8 || size < 1 ||
      mask_layout.width != static_cast<std::uint32_t>(selection.right - selection.left) ||
      mask_layout.height != static_cast<std::uint32_t>(selection.bottom - selection.top))
    return kBadArgument;
  size = std::min(size, 255);
  const int step = 255 / size;
  HDIB out;
  Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  HDIB solid = selection_mask;
  for (std::size_t i = mask_layout.pixel_offset; i < solid.size(); ++i)
    if (solid.data()[i] != 0) solid.data()[i] = 255;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  const int left = std::clamp(selection.left, 0, size), top = std::clamp(selection.top, 0, size);
  const int right = std::clamp(w - selection.right, 0, size);
  const int bottom = std::clamp(h - selection.bottom, 0, size);
  HDIB grown;
  status = ExpandDIBCanvas(nullptr, solid, &grown, top, bottom, right, left, 0, 0, 0);
  if (Failed(status)) return status;
  for (int i = 0; i < size; ++i) GrowMaskStep(&grown, step);

  const DibView mask(grown);
  const int mw = static_cast<int>(mask.width()), mh = static_cast<int>(mask.height());
  // Mask rows from the top; a missing neighbour row or column is the
  // pixel's own.
  auto at = [&](int x, int y) {
    return static_cast<int>(mask.row(static_cast<std::uint32_t>(std::clamp(y, 0, mh - 1)))[std::clamp(x, 0, mw - 1)]);
  };
  const int lx = -31, ly = -31, lz = 251, normal = 34;
  const int bpp = static_cast<int>(layout.bits / 8);
  int colour[3];
  ColourBytes(source, background, colour);
  DibAccess pixels(out);
  for (int y = 0; y < mh; ++y) {
    if (ProgressStep(progress, (y + 1) * 100 / mh)) return kCancelled;
    const int iy = selection.top - top + y;
    if (iy < 0 || iy >= h) continue;
    std::uint8_t* row = pixels.row(static_cast<std::uint32_t>(iy));
    for (int x = 0; x < mw; ++x) {
      const int m = at(x, y);
      const int ix = selection.left - left + x;
      if (m == 0 || m == 255 || ix < 0 || ix >= w) continue;
      int gx = 0, gy = 0;
      for (int d = -1; d <= 1; ++d) {
        if (y + d >= 0 && y + d < mh) gx += at(x - 1, y + d) - at(x + 1, y + d);
        if (x + d >= 0 && x + d < mw) gy += at(x + d, y - 1) - at(x + d, y + 1);
      }
      int light = lz;
      if (gx != 0 || gy != 0) {
        const int dot = gx * lx + gy * ly + normal * lz;
        light = dot < 0 ? 0 : static_cast<int>(dot / std::sqrt(static_cast<double>(gx * gx + gy * gy + normal * normal)));
      }
      std::uint8_t* p = row + ix * bpp;
      for (int k = 0; k < bpp; ++k)
        p[k] = static_cast<std::uint8_t>(std::min(((transparent ? p[k] : colour[k]) * light) >> 8, 255));
    }
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
