// A text style (the 128-byte document::TextStyle) and the text records that
// carry it: field offsets of the style, writing a style into a text's first
// four records and reading it back, comparing styles and checking faces.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/text_style.h"
#include "geometry/primitive_record.h"

namespace text {

using document::TextStyle;

// Field offsets of a text style.
namespace style_field {
inline constexpr int kHeight = 32, kWidth = 40, kSpacing = 48, kSlant = 56, kLineSpacing = 64;
inline constexpr int kFontKind = 72;  // 0 the vector font, 1 an outline font
inline constexpr int kBoxText = 73, kPointUnit = 75, kScaleIndependent = 76, kVertical = 77;
inline constexpr int kPitchAndFamily = 79, kItalic = 80, kBold = 81, kUnderline = 82,
                     kCharset = 83;
inline constexpr int kUnit = 84, kUnitDisplay = 85;
inline constexpr int kNumericFlags = 88;  // bit 2 digit grouping, bit 3 text given
inline constexpr int kDigitSymbol = 89, kDecimalSymbol = 90, kDigitCount = 91,
                     kDecimalCount = 92;
inline constexpr int kFace = 93, kFaceSize = 32;
inline constexpr int kFitKind = 125;
inline constexpr std::uint8_t kGroupDigits = 0x04, kTextGiven = 0x08;
}  // namespace style_field

double StyleDouble(const TextStyle& style, int offset);
void SetStyleDouble(TextStyle* style, int offset, double value);
std::string StyleFaceName(const TextStyle& style);
void SetStyleFaceName(TextStyle* style, std::string_view cp932);

// The built-in vector font's face name.
inline constexpr std::string_view kVectorFontFace = "VEL-MOR";

// Writes the style into records 0-3 of a text (records 1-3 become
// continuation records): character height, width and spacing and the line
// spacing times `scale` unless the style is scale-independent, the flags,
// font bytes and face name, and with `numeric` the numeric settings.
// -2 when the scale is below 1e-9 (nothing written), else 0.
int StyleToTextPrimitive(const TextStyle& style, geometry::PrimitiveRecord* text, double scale,
                         bool numeric);
// The style values of a text's first four records (name left empty).
void TextPrimitiveToStyle(const geometry::PrimitiveRecord* text, TextStyle* style);

// Non-zero when the two styles differ in any byte.
int CompareTextStyles(const TextStyle& a, const TextStyle& b);

// 1 when the face is a font other than the built-in vector font; an empty
// face is replaced by the vector font's name and gives 0.
int IsVectorFontName(std::string* face);
// Replaces a face that is not installed (as the current text measurer
// says) by the vector font's and sets the font kind; true when replaced.
bool CheckFontName(TextStyle* style);

}  // namespace text
