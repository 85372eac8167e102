// The colour engine behind the save path's conversions: what an image
// becomes when its format needs fewer or more colours.
#pragma once

#include "imageeditor/save_image.h"

namespace imageeditor {

class ColourEngineConversions : public ColourConversions {
 public:
  // `colour_data` is the "QCD.DAT" to use (empty: looked for beside the
  // program).
  explicit ColourEngineConversions(std::string colour_data = {});

  Status IncreaseColorDepth(const HDIB& in, HDIB* out, int bits) override;
  // 256 optimised colours by error diffusion, reduce-bleed on.
  Status ReduceTo256Colours(const HDIB& in, HDIB* out) override;
  // Floyd-Steinberg on the grey level with the tone curve.
  Status ReduceToTwoColours(const HDIB& in, HDIB* out) override;
  // The 16 standard colours by error diffusion through "QCD.DAT".
  Status ReduceTo16Colours(const HDIB& in, HDIB* out) override;
  Status ConvertToGreyScale(const HDIB& in, HDIB* out) override;
  Status MakeMacPaintPage(const HDIB& in, HDIB* out) override;

 private:
  std::string colour_data_;
};

}  // namespace imageeditor
