#include "imageeditor/processing/filters/deformations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imageeditor {

Status SkewDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int horizontal,
               int vertical, int first, int second, int third) {
  if (!result) return kBadArgument;
  *result = HDIB();
  horizontal = std::clamp(horizontal, -45, 45);
  vertical = std::clamp(vertical, -45, 45);
  const DibLayout in = LayoutOf(source);
  if ((horizontal == 0 && vertical == 0) || !in.valid || (in.bits != 8 && in.bits != 24) ||
      in.width <= 4 || in.height <= 4)
    return kBadArgument;
  ProgressStep(progress, 0);
  const bool across = horizontal != 0;
  const int angle = across ? horizontal : vertical;
  const int W = static_cast<int>(in.width), H = static_cast<int>(in.height);
  const float radians = static_cast<float>(std::abs(angle)) * 3.1415927f * 0.0055555557f;
  const int shift = std::max(static_cast<int>(std::tan(radians) * static_cast<float>(across ? H : W)), 1);
  const int out_w = across ? W + shift : W, out_h = across ? H : H + shift;
  HDIB out = AllocateDib(static_cast<std::uint32_t>(out_w), static_cast<std::uint32_t>(out_h), in.bits, in.colours);
  if (!out) return kOutOfMemory;
  std::memcpy(out.data() + in.table_offset, source.data() + in.table_offset, 4 * in.colours);
  const DibLayout ol = LayoutOf(out);
  const int bpp = static_cast<int>(in.bits / 8);
  const std::uint8_t background[3] = {static_cast<std::uint8_t>(third), static_cast<std::uint8_t>(second),
                                      static_cast<std::uint8_t>(first)};
  const std::uint8_t* fill = bpp == 3 ? background : background + 2;
  const std::uint8_t* src = source.data() + in.pixel_offset;
  std::uint8_t* pixels = out.data() + ol.pixel_offset;
  // Storage rows count from the bottom.
  auto copy = [&](int ox, int oy, int sx, int sy, bool inside) {
    std::uint8_t* to = pixels + static_cast<std::size_t>(oy) * ol.stride + ox * bpp;
    if (!inside) {
      std::memcpy(to, fill, bpp);
      return;
    }
    sx = std::clamp(sx, 0, W - 1);
    sy = std::clamp(sy, 0, H - 1);
    std::memcpy(to, src + static_cast<std::size_t>(sy) * in.stride + sx * bpp, bpp);
  };
  if (across) {
    const float s = static_cast<float>(H) / static_cast<float>(shift);
    for (int i = 0; i < out_h; ++i) {
      if (ProgressStep(progress, i * 100 / out_h)) return kCancelled;
      int left, right;
      if (angle > 0) {
        const int o = static_cast<int>(-(static_cast<float>(W) * s));
        left = static_cast<int>(static_cast<float>(i) / s);
        right = static_cast<int>(static_cast<float>(i - o) / s);
      } else {
        const int o = static_cast<int>(static_cast<float>(W + shift) * s);
        left = static_cast<int>(static_cast<float>(i - H) / -s);
        right = static_cast<int>(static_cast<float>(i - o) / -s);
      }
      for (int j = 0; j < out_w; ++j) copy(j, i, j - left, i, j >= left && j <= right);
    }
  } else {
    const float s = static_cast<float>(shift) / static_cast<float>(W);
    for (int i = 0; i < out_w; ++i) {
      if (ProgressStep(progress, i * 100 / out_w)) return kCancelled;
      int lower, upper;
      if (angle > 0) {
        lower = static_cast<int>(static_cast<float>(i) * s);
        upper = static_cast<int>(static_cast<float>(i) * s + static_cast<float>(H));
      } else {
        lower = shift + static_cast<int>(-static_cast<float>(i) * s);
        upper = static_cast<int>(-static_cast<float>(i) * s + static_cast<float>(H + shift));
      }
      for (int j = 0; j < out_h; ++j) copy(i, j, i, j - lower, j >= lower && j <= upper);
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
