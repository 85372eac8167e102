// The retouch brush: lightens, darkens, softens, sharpens or embosses the
// pixels under each dab with a 3 x 3 kernel, or smudges them by carrying
// the colour picked up at the press along the stroke. 24-bit and 8-bit
// grey images only.
#pragma once

#include <memory>

#include "imageeditor/paint/stroke.h"

namespace imageeditor::paint {

enum RetouchMode : int {
  kRetouchLighten = 0,
  kRetouchDarken = 1,
  kRetouchSoften = 2,
  kRetouchSharpen = 3,
  kRetouchEmboss = 4,
  kRetouchSmudge = 5,
};

struct RetouchKernel {
  int weights[3][3];  // top row first: the row above the pixel on the screen
  int divisor;
  int bias;
};
const RetouchKernel& RetouchKernelFor(int mode);  // modes 0-4

// Message 1467 and null on another kind of image; null without a tip.
std::unique_ptr<PaintStroke> RetouchStroke(CQRXDoc& doc, ImagePoint press, bool shift, int mode,
                                           StrokeView* view = nullptr);
std::unique_ptr<PaintStroke> SmudgeStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                          StrokeView* view = nullptr);

// "RetouchMode" 0-4 gives RetouchStroke, larger values SmudgeStroke.
std::unique_ptr<PaintStroke> RetouchBrushStroke(CQRXDoc& doc, ImagePoint press, bool shift,
                                                StrokeView* view = nullptr);

}  // namespace imageeditor::paint
