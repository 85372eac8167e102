// The engines that remap colour values one channel at a time through a
// 256-entry tone table: highlight, shadow, brightness, contrast, solarize,
// midtone, gamma, posterize; the red/green/blue balance; replacing a colour
// table; counting colours.
//
// A table applies to the pixels of a 24-bit image, to the indices of a grey
// 8-bit image, and to the colour table of any other image.
#pragma once

#include <array>
#include <cstdint>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

using ToneTable = std::array<std::uint8_t, 256>;

enum ToneMode : int {
  kToneHighlight = 0,
  kToneShadow = 1,
  kToneBrightness = 2,
  kToneContrast = 3,
  kToneSolarize = 4,
  kToneMidtone = 5,
};

// The table of a mode; false for an unknown mode.
bool MakeToneTable(int mode, int amount, ToneTable* table);
ToneTable MakeHighlightMidtoneShadowTable(int highlight, int midtone, int shadow);
// Empty for a gamma below 0.0001.
bool MakeGammaTable(float gamma, ToneTable* table);
// False for bits outside 1..8.
bool MakePosterizeTable(int bits, ToneTable* table);

// Applies a table to a copy of the source by the rule above.
Status ApplyToneTable(EngineProgress* progress, const HDIB& source, HDIB* result,
                      const ToneTable& table);

Status ApplyDIBToneCurve(EngineProgress* progress, const HDIB& source, HDIB* result, int amount,
                         int mode);
Status AdjustDIBHighlightMidtoneShadow(EngineProgress* progress, const HDIB& source,
                                       HDIB* result, int highlight, int midtone, int shadow);
Status AdjustDIBGamma(EngineProgress* progress, const HDIB& source, HDIB* result, float gamma);
// Bits outside 1..8 give 101 (a hand-edited setting must not loop for ever).
Status PosterizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int bits);
// Each percentage -100..100.
Status AdjustDIBRGB(EngineProgress* progress, const HDIB& source, HDIB* result, int red,
                    int green, int blue);

constexpr Status kPaletteSizeDiffers = 601;
// Replaces the first `entries` colour-table entries when the source has
// exactly that many; 601 otherwise.
Status ReplaceDIBColorTable(const HDIB& source, HDIB* result, std::uint32_t entries,
                            const std::uint8_t* palette);

// Distinct colours used by the pixels of a 4-, 8- or 24-bit image.
Status CountDIBColors(EngineProgress* progress, const HDIB& source, std::uint32_t* count);

}  // namespace imageeditor
