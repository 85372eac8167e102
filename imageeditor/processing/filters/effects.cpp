#include "imageeditor/processing/filters/effects.h"

#include <algorithm>

namespace imageeditor {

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
  if (bpp == 1) {
    std::uint8_t r = background.red, g = background.green, b = background.blue;
    colour[0] = static_cast<int>(FindNearestPaletteIndex(source, r, g, b, false));
  } else {
    colour[0] = background.blue;
    colour[1] = background.green;
    colour[2] = background.red;
  }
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

}  // namespace imageeditor
