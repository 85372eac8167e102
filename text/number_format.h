// Numbers as the text of numeric texts, and numbers by picture strings.
//
// A numeric text's value is kept in base units (mm, mm²); its style's
// numeric settings say how it is shown: unit, decimals, rounding to 0 or 5,
// trailing zeros, digit grouping and the two symbols. Pictures of digit
// placeholders ('#', '0', '?', ',' and '.') format the numbers of field
// codes and reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_style.h"

namespace text {

// The value written by the style's numeric settings, in the style's unit and
// with its suffix when the style shows it. The style's display element
// (`Item`) becomes the unit's kind. 0; 1 when no style is given (`out` is
// left alone).
int FormatNumberText(double base_value, std::string* out, document::TextStyle* style);

// The value by a picture: '#' a digit or nothing, '0' a digit or "0", '?' a
// digit or a space, ',' grouping by threes, '.' the decimal point. Empty
// when the picture is not one (empty, other characters, or not beginning
// with a digit placeholder).
std::string FormatNumberByPicture(double value, std::string_view picture);

// The text before the first placeholder is kept as a prefix and the run of
// placeholders after it formats the number ("1:#,##0" gives "1:1,500").
std::string FormatIntegerByPicture(long long number, std::string_view picture);

// A byte count in the unit the picture names ("KB", "MB", "GB", "TB", "B"),
// formatted by the picture's leading run of placeholders, with the unit.
std::string FormatFileSizeByPicture(double bytes, std::string_view picture);

}  // namespace text
