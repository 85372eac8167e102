/*
 * Tests colours against a tolerance by channel, by hue and saturation, or by weighted brightness,
 * in integer arithmetic throughout. The palette test turns its table entry into a packed colour
 * and uses the same comparison.
 */
#include "imageeditor/colour_match.h"

#include <algorithm>
#include <cstdlib>

namespace imageeditor {

Hsl RGBToHSL(int red, int green, int blue) {
  Hsl hsl;
  const int max = std::max({red, green, blue});
  const int min = std::min({red, green, blue});
  hsl.lightness = (max + min + 1) / 2;
  // Greys leave with hue and saturation 0, which also keeps the divisors d and sum below from
  // being zero.
  if (hsl.lightness == 0 || max == min) return hsl;
  const int d = max - min;
  const int sum = hsl.lightness > 128 ? 510 - max - min : max + min;
  // Fixed point with 12 fraction bits, where 2048 rounds to nearest: d 100 and sum 200 give 2048 *
  // 255 + 2048, shifted down to 128.
  hsl.saturation = ((d * 4096 / sum) * 255 + 2048) >> 12;
  int hue;
  // The largest channel picks a pair of sectors and the smallest picks one of the two. Pure red
  // gives 246, green 82 and blue 164.
  if (red == max) {
    hue = green == min ? 205 + (max - blue) * 41 / d : 41 + (green - max) * 41 / d;
  } else if (green == max) {
    hue = blue == min ? 41 + (max - red) * 41 / d : 123 + (blue - max) * 41 / d;
  } else {
    hue = red == min ? 123 + (max - green) * 41 / d : 205 + (red - max) * 41 / d;
  }
  hsl.hue = hue & 0xFF;
  return hsl;
}

namespace {

int R(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
int G(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int B(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }

}  // namespace

bool IsColorOutsideTolerance(std::uint32_t first, std::uint32_t second, int tolerance, int mode) {
  // Scales 0-200 to channel steps, rounding down: 20 gives 25. A difference equal to the limit
  // still matches.
  const int t = tolerance * 255 / 200;
  switch (mode) {
    case kMatchRgb:
      return std::abs(R(first) - R(second)) > t || std::abs(G(first) - G(second)) > t ||
             std::abs(B(first) - B(second)) > t;
    case kMatchHue: {
      const Hsl a = RGBToHSL(R(first), G(first), B(first));
      const Hsl b = RGBToHSL(R(second), G(second), B(second));
      return std::abs(a.hue - b.hue) > tolerance * 240 / 200 ||
             std::abs(a.saturation - b.saturation) > t;
    }
    case kMatchBrightness: {
      // The weights add up to 100, so the limit is also 100 times larger: tolerance 20 allows
      // 2550, or 25.5 levels.
      const int ya = 30 * R(first) + 59 * G(first) + 11 * B(first);
      const int yb = 30 * R(second) + 59 * G(second) + 11 * B(second);
      return std::abs(ya - yb) > tolerance * 255 / 2;
    }
    default:
      return false;
  }
}

bool IsPaletteEntryOutsideTolerance(int index, std::uint32_t colour, int tolerance,
                                    const std::uint8_t* table, int mode) {
  const std::uint8_t* e = table + 4 * index;
  // Table bytes start with blue, so they are swapped to put red in the low byte. The index is not
  // checked and must lie inside the table.
  const std::uint32_t entry = e[2] | e[1] << 8 | e[0] << 16;
  return IsColorOutsideTolerance(entry, colour, tolerance, mode);
}

}  // namespace imageeditor
