/*
 * Blurs 8-bit and 24-bit images by replacing each pixel with the mean of samples on a straight
 * line through it. MotionBlurStep turns the angle into a fixed-point step, and MotionBlurDIB walks
 * that step both ways from each pixel. Samples are read from the source and the means go into a
 * duplicate, so blurred pixels never feed later ones; the caller gets the duplicate only once it
 * is finished.
 */
#include "imageeditor/processing/filters/motion_blur.h"

#include <algorithm>
#include <cmath>

namespace imageeditor {

void MotionBlurStep(int direction, int* dx, int* dy) {
  // Folds 0 to 359 degrees into 1 to 180, since a line and its reverse are the same: 45 becomes
  // 405, then 45, and steps 707 * 256 / 1000 = 180 both ways; 90 becomes 360, then 180, the last
  // branch.
  int t = 450 - direction;
  if (t > 360) t = 90 - direction;
  if (t > 180) t -= 180;
  const double kRadians = 0.017453292;
  if (t < 90) {
    *dx = static_cast<int>(std::cos(t * kRadians) * 1000) * 256 / 1000;
    *dy = static_cast<int>(std::sin(t * kRadians) * 1000) * 256 / 1000;
  } else if (t == 90) {
    *dx = 0;
    *dy = 256;
  } else if (t < 180) {
    const int u = 180 - t;
    *dx = static_cast<int>(std::cos(u * kRadians) * 1000) * 256 / -1000;
    *dy = static_cast<int>(std::sin(u * kRadians) * 1000) * 256 / 1000;
  } else {
    *dx = -256;
    *dy = 0;
  }
}

Status MotionBlurDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int distance,
                     int direction) {
  if (!result) return kBadArgument;
  *result = HDIB();
  HDIB out;
  const Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  const DibLayout layout = LayoutOf(out);
  if (layout.bits != 8 && layout.bits != 24) {
    *result = std::move(out);
    return kOk;
  }
  // Held to the dialog's ranges.
  distance = std::clamp(distance, 0, 40);
  direction = ((direction % 360) + 360) % 360;
  int dx = 0, dy = 0;
  MotionBlurStep(direction, &dx, &dy);
  // A distance of 5 gives 2 samples behind and 3 ahead.
  const int back = distance / 2, ahead = distance - back;
  const int bpp = static_cast<int>(layout.bits / 8);
  const long long w = layout.width, h = layout.height;
  const std::uint8_t* src = source.data() + layout.pixel_offset;
  std::uint8_t* pixels = out.data() + layout.pixel_offset;
  for (long long y = 0; y < h; ++y) {
    if (ProgressStep(progress, static_cast<int>((y + 1) * 100 / h))) return kCancelled;
    for (long long x = 0; x < w; ++x) {
      int sums[3] = {0, 0, 0};
      int count = 0;
      auto take = [&](long long px, long long py) {
        if (px < 0 || py < 0) return false;
        px >>= 8;
        py >>= 8;
        if (px >= w || py >= h) return false;
        const std::uint8_t* p = src + py * layout.stride + px * bpp;
        for (int c = 0; c < bpp; ++c) sums[c] += p[c];
        ++count;
        return true;
      };
      // The pixel itself lies inside the image, so count is at least 1 when the sums are divided.
      take(x * 256, y * 256);
      for (int j = 1; j <= back && take(x * 256 - j * dx, y * 256 - j * dy); ++j) {
      }
      for (int k = 1; k <= ahead && take(x * 256 + k * dx, y * 256 + k * dy); ++k) {
      }
      std::uint8_t* p = pixels + y * layout.stride + x * bpp;
      for (int c = 0; c < bpp; ++c) p[c] = static_cast<std::uint8_t>(sums[c] / count);
    }
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
