/*
 * Splits a rounded coordinate into two signed 32-bit words and joins them again, and parses
 * numeric text once its grouping symbol is removed.
 */
#include "fileio/mpw_values.h"

#include <cmath>
#include <string>

#include "platform/numbers.h"

namespace fileio {

constexpr double kTwo31 = 2147483648.0;

bool SplitMpwCoordinate(double value, std::int32_t* high, std::int32_t* low) {
  if (!std::isfinite(value)) return false;
  const double rounded = std::round(value);
  // floor keeps the low part from 0 to 2^31 - 1 for negative values too: -1 gives high -1 and low
  // 2147483647.
  const double h = std::floor(rounded / kTwo31);
  if (h < -kTwo31 || h >= kTwo31) return false;
  *high = static_cast<std::int32_t>(h);
  *low = static_cast<std::int32_t>(rounded - h * kTwo31);
  return true;
}

double JoinMpwCoordinate(std::int32_t high, std::int32_t low) {
  return static_cast<double>(high) * kTwo31 + static_cast<double>(low);
}

double NumericTextValue(std::string_view text, char digit_symbol) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text)
    if (c != digit_symbol) plain += c;
  return platform::ParseDouble(plain);
}

}  // namespace fileio
