// Reduction of a 4-, 8- or 24-bit image to black and white (1 bit), on a
// chosen channel, optionally weighted by a fixed tone curve, by a plain
// threshold or by Floyd-Steinberg, Burkes or Stucki error diffusion.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

enum TwoColourDiffusion : int { kPlainThreshold = 0, kFloydSteinberg = 1, kBurkes = 2, kStucki = 3 };
enum TwoColourChannel : int { kChannelGrey = 0, kChannelRed = 1, kChannelGreen = 2, kChannelBlue = 3 };

// The weighting curve: darker shadows, lighter highlights.
const std::uint8_t* TwoColourToneCurve();

Status ReduceDIBToTwoColors(EngineProgress* progress, const HDIB& source, HDIB* result,
                            int diffusion, int channel, bool weighted);

// A 24-bit image's channel as an 8-bit grey image (other channels: 0).
Status ExtractChannelToGrey(const HDIB& source, HDIB* result, int channel);

}  // namespace imageeditor
