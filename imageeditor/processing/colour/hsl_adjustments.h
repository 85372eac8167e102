// Hue, saturation and lightness adjustment, colorize, and histogram stretch
// and equalisation of the brightness, on the program's HSL model (hue 0-246
// in six sectors of 41) and a fixed-point luminance/colour-difference split.
#pragma once

#include <array>
#include <cstdint>

#include "imageeditor/colour_match.h"
#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

// Back from the program's HSL to red, green, blue.
RgbColour HSLToRGB(int hue, int saturation, int lightness);

// Luminance and colour differences (fixed point, factors x 1024).
struct Ycc {
  int y = 0, cb = 0, cr = 0;
};
Ycc RGBToYcc(int red, int green, int blue);
RgbColour YccToRGB(int y, int cb, int cr);

// Each percentage -100..100; hue capped at 240.
Status AdjustDIBHSL(EngineProgress* progress, const HDIB& source, HDIB* result, int hue,
                    int saturation, int lightness);
// Hue and saturation 0..255; every colour keeps its lightness.
Status ColorizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int hue,
                   int saturation);
// 8- and 24-bit images.
Status StretchDIBHistogram(EngineProgress* progress, const HDIB& source, HDIB* result);
// Entry j = (pixels of brightness 0..j) x 255 / all pixels.
std::array<int, 256> MakeEqualisationTable(const std::array<std::uint64_t, 256>& counts,
                                           std::uint64_t pixels);
Status EqualizeDIBHistogram(EngineProgress* progress, const HDIB& source, HDIB* result);

}  // namespace imageeditor
