/*
 * Turns a style record into a drawing request in stages: an empty face leaves draw false, the
 * vector font gets only its name as text, and another face takes its pixel sizes from the style's
 * height and its look from the style's bytes.
 */
#include "text/dialogs/font_sample.h"

namespace text {

namespace sf = style_field;

SampleFont SampleFontFor(const TextStyle& style, std::string_view sample_text) {
  SampleFont font;
  font.face = StyleFaceName(style);
  if (font.face.empty()) return font;
  font.draw = true;
  if (font.face == kVectorFontFace) {
    font.vector_font = true;
    font.text = std::string(kVectorFontFace);
    return font;
  }
  font.text = sample_text.empty() ? std::string(kDefaultSampleText) : std::string(sample_text);
  font.pixel_height = kSamplePixelHeight;
  const double height = StyleDouble(style, sf::kHeight);
  // A style without a height keeps the face's own proportions.
  if (height != 0) {
    const double per_unit = kSamplePixelHeight / height;
    const double width = per_unit * StyleDouble(style, sf::kWidth);
    const double spacing = per_unit * StyleDouble(style, sf::kSpacing);
    // Casting a double outside int's range is undefined, so a value beyond these limits, or a NaN,
    // leaves the field at 0.
    if (width > -1e6 && width < 1e6) font.pixel_width = static_cast<int>(width);
    if (spacing > -1e6 && spacing < 1e6) font.extra_spacing = static_cast<int>(spacing);
  }
  const std::uint8_t* b = style.bytes;
  font.weight = b[sf::kBold] ? 700 : 400;
  font.italic = b[sf::kItalic] != 0;
  font.underline = b[sf::kUnderline] != 0;
  font.strikeout = b[sf::kStrikeout] != 0;
  font.charset = b[sf::kCharset];
  font.pitch_and_family = b[sf::kPitchAndFamily];
  return font;
}

}  // namespace text
