// Noise, mosaic, wind and the horizontal streak, for 24-bit and 8-bit grey
// images (the index taken as the grey level).
#pragma once

#include <cstdint>
#include <functional>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

// A source of 15-bit random values (0 to 32,767); tests give their own.
using Random15 = std::function<int()>;
// The C library's generator.
Random15 LibraryRandom();

enum NoiseType : int { kNoiseRandom = 0, kNoiseUniform = 1 };

// Uniform noise moves every byte by percent × a sample of -128..127 / 100;
// random noise moves a pixel by whole samples when a draw passes the
// percentage. 101 for another depth or type, or a percentage outside 0..100.
Status AddNoiseDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int type,
                   int percent, const Random15& random = LibraryRandom());

// Blocks from the top-left corner down, each averaged; sizes below 1 count
// as 1.
Status MosaicDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int block_width,
                 int block_height);

// Streaks swept from the right (direction 1) or the left (0), keeping 78 +
// strength per cent of the streak (78 for strengths above 20).
Status WindDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int strength,
               int direction);

// Each byte the mean of itself and up to 14 pixels to its right.
Status HorizontalStreakDIB(EngineProgress* progress, const HDIB& source, HDIB* result);

}  // namespace imageeditor
