// Whether two colours match within a tolerance, as the colour tools ask it,
// and the program's hue-saturation-lightness model (hue 0-246 in six
// sectors of 41).
#pragma once

#include <cstdint>

namespace imageeditor {

struct Hsl {
  int hue = 0, saturation = 0, lightness = 0;
};
Hsl RGBToHSL(int red, int green, int blue);

enum MatchMode : int { kMatchRgb = 0, kMatchHue = 1, kMatchBrightness = 2 };

// Colours are 0x00BBGGRR. Tolerance 0-200. False when the colours match,
// and for an unknown mode.
bool IsColorOutsideTolerance(std::uint32_t first, std::uint32_t second, int tolerance, int mode);

// The same test between colour-table entry `index` (blue, green, red, 0 per
// entry) and a colour.
bool IsPaletteEntryOutsideTolerance(int index, std::uint32_t colour, int tolerance,
                                    const std::uint8_t* table, int mode);

}  // namespace imageeditor
