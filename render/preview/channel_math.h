// Turning shaded values into colour channels. The previews multiply record
// values that may be zero, huge or negative (a cleared attenuation divides
// by zero), so no double reaches an integer before it is known finite and in
// range.
#pragma once

#include <cmath>

namespace render::preview {

// A shaded channel value as a byte: truncated toward zero and held to
// 0..255; +infinity is 255, -infinity 0 and NaN 0.
inline int ChannelFromDouble(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  if (value >= 255) return 255;
  return static_cast<int>(value);
}

// A double as an int for pixel arithmetic: truncated toward zero, NaN 0,
// and held to +-1e9 so that later sums cannot overflow.
inline int PixelFromDouble(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 1e9) return 1000000000;
  if (value <= -1e9) return -1000000000;
  return static_cast<int>(value);
}

}  // namespace render::preview
