// The font sample window of the text dialogs: what it draws for a style.
// The request is worked out here, without any window; the Qt side paints
// it.
#pragma once

#include <string>

#include "text/style_record.h"

namespace text {

// The sample's text when the dialog gives none.
inline constexpr std::string_view kDefaultSampleText = "XxYyZz123";
// The sample's character height in pixels.
inline constexpr int kSamplePixelHeight = 24;
// The baseline lies this far below the centre of the window.
inline constexpr int kSampleBaselineDrop = 12;

struct SampleFont {
  bool draw = false;         // false: nothing (a style without a face)
  bool vector_font = false;  // the name "VEL-MOR" itself in the window's font
  std::string face;          // CP932
  std::string text;          // CP932
  int pixel_height = 0;
  int pixel_width = 0;       // 0: the face's own width
  int extra_spacing = 0;     // pixels between characters
  int weight = 400;
  bool italic = false, underline = false, strikeout = false;
  int charset = 0, pitch_and_family = 0;
};

// The font and text the sample shows for `style`; `sample_text` empty
// gives "XxYyZz123". Width and spacing scale with the height of 24 pixels
// (rounded toward zero): a style 10 high and 5 wide is 24 by 12.
SampleFont SampleFontFor(const TextStyle& style, std::string_view sample_text);

}  // namespace text
