/*
 * Answers the questions a running filter puts to the host and does the image services' resampling.
 * Colour conversion goes through r, g, b in the middle, so a new space needs one case on each
 * side. Both interpolation functions share the same scheme: Usable vets the planes once, Target
 * leaves out destination pixels beyond the plane, and Pixel clamps source positions to the nearest
 * edge. The only state is in PluginAbort, where the stop request and the beep already given are
 * kept until Reset.
 */
#include "imageeditor/processing/plugins/plugin_host.h"

#include <algorithm>

#include "imageeditor/processing/plugins/plugin_buffers.h"
#include "platform/user_services.h"

namespace imageeditor {

std::int32_t PluginPropertyValue(std::string_view key, std::uint32_t bits, bool has_mask_channel) {
  if (key == "bndH" || key == "bndV") return 10;
  if (key == "intp") return 2;
  if (key == "mode") return bits == 24 ? 3 : 1;
  // Counts 8-bit channels: 24 bits with a mask channel give 3 + 1 = 4.
  if (key == "nuch") return static_cast<std::int32_t>(bits / 8 + (has_mask_channel ? 1 : 0));
  return 0;
}

int ConvertPluginColour(int source_space, const std::int16_t in[4], int result_space,
                        std::int16_t out[4]) {
  int r = 0, g = 0, b = 0;
  switch (source_space) {
    case kSpaceChosen:  // taken as RGB
    case kSpaceRgb:
      r = in[0], g = in[1], b = in[2];
      break;
    case kSpaceCmyk: {
      const int w = 255 - in[3];
      r = std::max(in[0] - w, 0), g = std::max(in[1] - w, 0), b = std::max(in[2] - w, 0);
      break;
    }
    case kSpaceGrey:
      r = g = b = in[0];
      break;
    default:
      // An unsupported source space returns before anything is written to out.
      return kPluginBadParameters;
  }
  switch (result_space) {
    case kSpaceChosen:
    case kSpaceRgb:
      out[0] = static_cast<std::int16_t>(r), out[1] = static_cast<std::int16_t>(g),
      out[2] = static_cast<std::int16_t>(b);
      return 0;
    case kSpaceCmyk: {
      const int k = std::min({r, g, b});
      out[0] = static_cast<std::int16_t>(r - k), out[1] = static_cast<std::int16_t>(g - k),
      out[2] = static_cast<std::int16_t>(b - k), out[3] = static_cast<std::int16_t>(255 - k);
      return 0;
    }
    case kSpaceGrey:
      // The weights add up to 100, so white stays 255; pure red (255, 0, 0) gives 7650 / 100 = 76.
      // Only out[0] is set.
      out[0] = static_cast<std::int16_t>((30 * r + 59 * g + 11 * b) / 100);
      return 0;
    default:
      return kPluginBadParameters;
  }
}

int PluginProgressPercent(std::int32_t done, std::int32_t total) {
  // The product is taken in 64 bits because 100 * done passes the 32-bit range from about 21
  // million on. The result is not held to 100 when done exceeds total.
  return total == 0 ? 0 : static_cast<int>(std::int64_t{100} * done / total);
}

bool PluginAbort::ShouldStop() {
  if (!requested_.load()) return false;
  // RequestStop may come from another thread because requested_ is atomic. beeped_ is a plain
  // bool, so ShouldStop and Reset belong to one thread.
  if (!beeped_) {
    beeped_ = true;
    platform::UserServices().Beep(platform::kBeepOk);
  }
  return true;
}

namespace {

std::uint8_t Pixel(const PluginPlane& p, int column, int row) {
  // Clamping needs a plane at least one pixel wide and high, which Usable guarantees before the
  // loops start. It also lets the blends ask for column whole + 1 at the right edge.
  column = std::clamp(column, p.left, p.right - 1);
  row = std::clamp(row, p.top, p.bottom - 1);
  return p.data[static_cast<std::ptrdiff_t>(row - p.top) * p.row_bytes +
                static_cast<std::ptrdiff_t>(column - p.left) * p.column_bytes];
}

std::uint8_t* Target(PluginPlane& p, int column, int row) {
  // Destination positions are not clamped: a null here makes the caller leave the pixel out, where
  // clamping would overwrite edge pixels.
  if (column < p.left || column >= p.right || row < p.top || row >= p.bottom) return nullptr;
  return p.data + static_cast<std::ptrdiff_t>(row - p.top) * p.row_bytes +
         static_cast<std::ptrdiff_t>(column - p.left) * p.column_bytes;
}

bool Usable(const PluginPlane& p) { return p.data && p.right > p.left && p.bottom > p.top; }

}  // namespace

int PluginInterpolate1D(const PluginPlane& source, PluginPlane& destination, const PluginArea& area,
                        const std::int32_t* coordinates, std::size_t count, int method) {
  if (!Usable(source) || !Usable(destination)) return kPluginBadParameters;
  const int width = area.right - area.left;
  for (int row = area.top; row < area.bottom; ++row)
    for (int column = area.left; column < area.right; ++column) {
      // Coordinates are packed by the area, not by the plane: with left 5 and width 10, column 7
      // of the second row is entry 12. The entry is counted even when its pixel lies outside the
      // destination.
      const auto index = static_cast<std::size_t>(row - area.top) * width + (column - area.left);
      std::uint8_t* out = Target(destination, column, row);
      if (index >= count || !out) continue;
      const std::int32_t x = coordinates[index];
      if (method == 0) {
        *out = Pixel(source, RoundFixed(x), row);
      } else {
        // The shift rounds down for negative values too, so the fraction stays positive: -0.5
        // becomes -1 and 0x8000. The weights add up to 65535, the divisor: pixels 100 and 200 at
        // fraction 0x8000 give 9830300 / 65535 = 150.
        const int whole = x >> 16;
        const std::int64_t fraction = x & 0xFFFF;
        *out = static_cast<std::uint8_t>((Pixel(source, whole, row) * (65535 - fraction) +
                                          Pixel(source, whole + 1, row) * fraction) / 65535);
      }
    }
  return 0;
}

int PluginInterpolate2D(const PluginPlane& source, PluginPlane& destination, const PluginArea& area,
                        const std::int32_t* coordinates, std::size_t count, int method) {
  if (!Usable(source) || !Usable(destination)) return kPluginBadParameters;
  const int width = area.right - area.left;
  for (int row = area.top; row < area.bottom; ++row)
    for (int column = area.left; column < area.right; ++column) {
      // Each pixel takes two entries, row first, and both must be within count.
      const auto index = (static_cast<std::size_t>(row - area.top) * width + (column - area.left)) * 2;
      std::uint8_t* out = Target(destination, column, row);
      if (index + 1 >= count || !out) continue;
      const std::int64_t y = coordinates[index], x = coordinates[index + 1];
      // Compared in 64 bits, since a bound shifted by 16 may not fit 32. The far bounds are
      // exclusive.
      if (y < std::int64_t{source.top} << 16 || y >= std::int64_t{source.bottom} << 16 ||
          x < std::int64_t{source.left} << 16 || x >= std::int64_t{source.right} << 16)
        continue;
      // Rounding can still step onto the excluded bound: column 9.6 in a source with right 10
      // rounds to 10, and Pixel brings it back to 9.
      if (method == 0) {
        *out = Pixel(source, RoundFixed(static_cast<std::int32_t>(x)),
                     RoundFixed(static_cast<std::int32_t>(y)));
        continue;
      }
      const int x0 = static_cast<int>(x >> 16), y0 = static_cast<int>(y >> 16);
      const std::int64_t fx = x & 0xFFFF, fy = y & 0xFFFF;
      // Each weight and each weighted pixel is cut down separately, so the sum of the four cannot
      // pass 255 and the cast loses nothing.
      const std::int64_t w00 = (65535 - fx) * (65535 - fy) / 65535, w10 = fx * (65535 - fy) / 65535,
                         w01 = (65535 - fx) * fy / 65535, w11 = fx * fy / 65535;
      *out = static_cast<std::uint8_t>(w00 * Pixel(source, x0, y0) / 65535 +
                                       w10 * Pixel(source, x0 + 1, y0) / 65535 +
                                       w01 * Pixel(source, x0, y0 + 1) / 65535 +
                                       w11 * Pixel(source, x0 + 1, y0 + 1) / 65535);
    }
  return 0;
}

}  // namespace imageeditor
