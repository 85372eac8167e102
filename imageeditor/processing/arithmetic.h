// Image arithmetic: two images combined pixel by pixel into a new one (add,
// subtract, multiply, absolute difference, darkest, lightest), on all three
// colour channels or on one chosen channel of each, with a divisor, a bias
// and clipping or wrap-around.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

enum ArithmeticFunction : int {
  kArithmeticAdd = 0,
  kArithmeticSubtract = 1,
  kArithmeticMultiply = 2,
  kArithmeticDifference = 3,
  kArithmeticDarkest = 4,
  kArithmeticLightest = 5,
};

// The value one pixel gets: bias + op(a, b) / divisor (truncating toward
// zero), clipped to 0..255 or (wrap) its low 8 bits.
std::uint8_t ArithmeticValue(int function, int a, int b, int divisor, int bias, bool wrap);

// `channel_*` 4 for all channels (a 24-bit result), else 3 red, 2 green,
// 1 blue (an 8-bit grey result of the chosen bytes). Images below 24 bits
// are converted first and a second image of another size is resampled to
// the first's size; the result has the first image's size. 101 for a
// divisor outside 1..255, a bias outside -255..255 or another function;
// 100 when the progress was cancelled.
Status CombineImagesArithmetic(EngineProgress* progress, const HDIB& first, const HDIB& second,
                               HDIB* result, int channel_first, int channel_second, int divisor,
                               int bias, bool wrap, int function);

}  // namespace imageeditor
