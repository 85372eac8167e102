// A text style (the 128-byte document::TextStyle) and the text records that
// carry it: field offsets of the style, writing a style into a text's first
// four records and reading it back, comparing styles and checking faces.
#pragma once

#include <cstdint>
#include <string_view>

#include "geometry/primitive_record.h"
#include "text/text_style.h"

namespace text {

using document::TextStyle;

// Field offsets of a text style.
namespace style_field {
inline constexpr int kHeight = 32, kWidth = 40, kSpacing = 48, kSlant = 56, kLineSpacing = 64;
inline constexpr int kFontKind = 72;  // 0 the vector font, 1 an outline font
inline constexpr int kBoxText = 73, kPitchFlag = 74, kPointUnit = 75, kScaleIndependent = 76,
                     kVertical = 77;
inline constexpr int kCharset = 78, kPitchAndFamily = 79, kItalic = 80, kBold = 81,
                     kUnderline = 82, kStrikeout = 83;
inline constexpr int kUnit = 84, kUnitDisplay = 85;
// Display element: 1 length, 2 area, 3 angle, 4 radius, 5 diameter.
inline constexpr int kItem = 86, kHi5 = 87;
inline constexpr int kNumericFlags = 88;  // the option bits below
inline constexpr int kDigitSymbol = 89, kDecimalSymbol = 90, kDigitCount = 91,
                     kDecimalCount = 92;
inline constexpr int kFace = 93, kFaceSize = 32;
inline constexpr int kFitKind = 125;
inline constexpr std::uint8_t kDropTrailingZeros = 0x01, kRoundToFive = 0x02,
                              kGroupDigits = 0x04, kTextGiven = 0x08;
}  // namespace style_field

double StyleDouble(const TextStyle& style, int offset);
void SetStyleDouble(TextStyle* style, int offset, double value);
std::string StyleFaceName(const TextStyle& style);
void SetStyleFaceName(TextStyle* style, std::string_view cp932);

// The built-in vector font's face name.
inline constexpr std::string_view kVectorFontFace = "VEL-MOR";

// Where a text's style is looked up: the default style and the registered
// styles by index (an index, or -1 when there is none).
class TextStyleSource {
 public:
  virtual ~TextStyleSource() = default;
  virtual void GetDefaultTextStyle(TextStyle* style) const = 0;
  virtual int GetTextStyle(int index, TextStyle* style) const = 0;
};

// Writes the style into records 0-3 of a text (records 1-3 become
// continuation records): character height, width, spacing and line spacing
// times `scale` unless the style is scale-independent, the flags, the face
// and, for an outline font only, its character set and decorations; with
// `numeric` the numeric settings. -2 when the scale is below 1e-9 or not a
// number (nothing written), else 0.
int StyleToTextPrimitive(const TextStyle& style, geometry::PrimitiveRecord* text, double scale,
                         bool numeric);

// The style of a text: the default style with the text's values, sizes
// divided by `scale` unless the text is scale-independent. Returns the
// index of the registered style it was written with when that style still
// has these attributes (its name is then the style's), else the text's own
// negative style number or -1 (name empty); -1 also for a record that is no
// text, -2 for a scale below 1e-9 or not a number.
int TextPrimitiveToStyle(const geometry::PrimitiveRecord* text, TextStyle* style, double scale,
                         const TextStyleSource& source);

// 0 when the styles write texts alike, 1 when they differ: the sizes that
// `a`'s fit kind uses (within 1e-9), line spacing, slant, the flags, the
// fit kind, character set and decorations, and the faces (an uninstalled
// face counts as the vector font; case ignored). Names and numeric
// settings are not compared.
int CompareTextStyles(const TextStyle& a, const TextStyle& b);

// Replaces a face that is not in the font list (text/font_list.h, exact
// comparison) by the vector font's and sets the font kind; true when a face
// other than the vector font's was replaced.
bool CheckFontName(TextStyle* style);

}  // namespace text
