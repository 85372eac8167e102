/*
 * Converts between the text of a property field and its stored number, in both directions. Numbers
 * carry an optional operator prefix, and percentages are scaled to and from 0..255.
 */
#include "commands/edit/property/field_text.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/property/page_data.h"
#include "geometry/format_double.h"
#include "platform/numbers.h"

namespace commands::edit::property {

bool ParseFieldValue(std::string_view text, double* value, std::int32_t* edit_operator) {
  std::int32_t op = kOperatorSet;
  if (!text.empty()) {
    switch (text.front()) {
      case '+': op = kOperatorAdd; break;
      case '%': op = kOperatorSubtract; break;
      case '*': op = kOperatorMultiply; break;
      case '/': op = kOperatorDivide; break;
      default: break;
    }
  }
  if (op != kOperatorSet) text.remove_prefix(1);
  std::size_t consumed = 0;
  const double number = platform::ParseDouble(text, &consumed);
  // A typo without an operator must not set every selected value to 0.
  if (op == kOperatorSet && consumed == 0) return false;
  *value = number;
  *edit_operator = op;
  return true;
}

std::string FormatFieldValue(double value, std::int32_t edit_operator) {
  static constexpr const char* kPrefixes[] = {"", "+", "%", "*", "/"};
  // The operator code is the index into the table; codes outside 1..4 show the bare number.
  const char* prefix = edit_operator >= 1 && edit_operator <= 4 ? kPrefixes[edit_operator] : "";
  return prefix + geometry::FormatDoubleString(value, geometry::kDecimalsTrim);
}

bool ParsePercentField(std::string_view text, std::int32_t* stored) {
  std::size_t consumed = 0;
  long p = platform::ParseLong(text, &consumed);
  if (consumed == 0) return false;
  // Limited first, then rounded by adding 0.5 before the cut: 50 gives 127.5 + 0.5 = 128, and
  // FormatPercentField turns 128 back into 50.2 + 0.5, cut to 50.
  p = std::clamp(p, 0L, 100L);
  *stored = std::min(255, static_cast<int>(p * 0.01 * 255 + 0.5));
  return true;
}

std::string FormatPercentField(std::int32_t stored) {
  return std::to_string(static_cast<int>(stored * (1.0 / 255) * 100 + 0.5));
}

}  // namespace commands::edit::property
