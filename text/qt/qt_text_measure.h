// Text measuring with the window system's fonts, for the program and the
// view; the document reaches it through text::CurrentTextMeasurer().
#pragma once

#include <string>
#include <string_view>

#include "text/text_measure.h"

namespace text {

class QtTextMeasurer : public TextMeasurer {
 public:
  bool IsFaceInstalled(std::string_view face) const override;
  double LineWidth(const FontRequest& font, std::string_view line) const override;
  bool CharAbcWidth(const FontRequest& font, std::string_view character,
                    double* width) const override;
  bool CharWidth(const FontRequest& font, std::string_view character,
                 double* width) const override;
  bool Descent(const FontRequest& font, double* descent) const override;
};

// The installed family (UTF-8) a face (CP932) is drawn with, after the
// program's font substitution table: what the glyph outlines read.
std::string QtFaceFamily(std::string_view face);

}  // namespace text
