// How the property pages show and read their fields: numbers with an
// optional operator prefix ("+" add, "%" subtract, "*" multiply, "/"
// divide), and transparencies as whole percentages of 0..255.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace commands::edit::property {

// Reads a typed number: a leading "+", "%", "*" or "/" sets the operator and
// the number follows (a lone prefix reads 0); any other text is the number
// itself with the operator kOperatorSet, so "-5" sets -5. The number is the
// longest leading part that reads as one ("12abc" reads 12), locale-free.
// False when the text has no operator and no number can be read ("abc"):
// *value and *edit_operator are then left alone and the field counts as
// emptied.
bool ParseFieldValue(std::string_view text, double* value, std::int32_t* edit_operator);

// The text of a value: the operator's prefix, then the number with 14
// significant digits, trailing zeros and a bare point removed.
std::string FormatFieldValue(double value, std::int32_t edit_operator);

// A typed percentage (read as a whole number, held to 0..100) as the stored
// 0..255; false when no number can be read.
bool ParsePercentField(std::string_view text, std::int32_t* stored);
// The whole percentage shown for a stored 0..255.
std::string FormatPercentField(std::int32_t stored);

}  // namespace commands::edit::property
