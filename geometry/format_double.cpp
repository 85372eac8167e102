#include "geometry/format_double.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/numbers.h"

namespace geometry {
namespace {

constexpr int kSignificantDigits = 14;

// Positional text with exactly 14 significant digits and a decimal point.
std::string PositionalText(double value) {
  // "%.13e" gives d.ddddddddddddde+XX rounded to nearest: the 14 digits and
  // the exponent, in the C locale whatever the process uses.
  const std::string scientific = platform::FormatC("%.*e", kSignificantDigits - 1, value);
  std::string digits;
  std::size_t i = 0;
  bool negative = false;
  if (scientific[i] == '-') {
    negative = true;
    ++i;
  }
  for (; i < scientific.size() && scientific[i] != 'e'; ++i)
    if (scientific[i] >= '0' && scientific[i] <= '9') digits += scientific[i];
  const long exponent = i < scientific.size() ? platform::ParseLong(scientific.substr(i + 1)) : 0;
  // value = 0.digits x 10^point
  long point = exponent + 1;
  if (value == 0) point = 0;

  std::string text;
  if (negative && value != 0) text += '-';
  if (point <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-point), '0');
    text += digits;
  } else if (point <= kSignificantDigits) {
    text += digits.substr(0, static_cast<std::size_t>(point));
    text += '.';
    text += digits.substr(static_cast<std::size_t>(point));
  } else {
    text += digits;
    text.append(static_cast<std::size_t>(point - kSignificantDigits), '0');
    text += '.';
  }
  return text;
}

void ApplyDecimalsMode(std::string* text, int mode) {
  const std::size_t point = text->find('.');
  if (point == std::string::npos) return;
  if (mode >= 0) {
    const std::size_t available = text->size() - point - 1;
    text->resize(point + 1 + std::min<std::size_t>(available, static_cast<std::size_t>(mode)));
    return;
  }
  if (mode == kDecimalsWhole) {
    text->resize(point);
    return;
  }
  std::size_t end = text->size();
  while (end > point + 1 && (*text)[end - 1] == '0') --end;
  if (mode == kDecimalsTrim && end == point + 1) end = point;
  text->resize(end);
}

}  // namespace

void FormatDouble(double value, std::string* text, int mode) {
  if (std::isnan(value)) {
    *text = "nan";
    return;
  }
  if (std::isinf(value)) {
    *text = value < 0 ? "-inf" : "inf";
    return;
  }
  *text = PositionalText(value);
  ApplyDecimalsMode(text, mode);
}

std::string FormatDoubleString(double value, int mode) {
  std::string text;
  FormatDouble(value, &text, mode);
  return text;
}

std::size_t FormatDouble(double value, char* buffer, std::size_t size, int mode) {
  const std::string text = FormatDoubleString(value, mode);
  if (size > 0 && buffer != nullptr) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return text.size();
}

void ConvertMbfToIeee(const std::uint8_t source[4], std::uint8_t destination[4]) {
  const std::uint8_t exponent = source[3];
  // Exponents 1 and 2 (below 2^-127) have no normal single: they become 0
  // rather than a denormal or an infinity the old file never held.
  if (exponent <= 2) {
    std::memset(destination, 0, 4);
    return;
  }
  const std::uint8_t e = static_cast<std::uint8_t>(exponent - 2);
  const std::uint8_t result[4] = {
      source[0], source[1], static_cast<std::uint8_t>(((e & 1) << 7) | (source[2] & 0x7F)),
      static_cast<std::uint8_t>((source[2] & 0x80) | (e >> 1))};
  std::memcpy(destination, result, 4);
}

void ConvertIeeeToMbf(const std::uint8_t source[4], std::uint8_t destination[4]) {
  const unsigned exponent = ((source[3] & 0x7Fu) << 1) | (source[2] >> 7);
  const std::uint8_t sign = source[3] & 0x80;
  const bool mantissa = source[0] | source[1] | (source[2] & 0x7F);
  if (exponent == 0 || (exponent == 255 && mantissa)) {
    // Zeros of either sign, denormals (below the smallest MBF value that the
    // old formats use) and NaN become MBF zero.
    std::memset(destination, 0, 4);
    return;
  }
  if (exponent >= 254) {
    // Beyond the largest MBF value (infinities too): the largest of that sign.
    const std::uint8_t largest[4] = {0xFF, 0xFF, static_cast<std::uint8_t>(0x7F | sign), 0xFF};
    std::memcpy(destination, largest, 4);
    return;
  }
  const std::uint8_t result[4] = {source[0], source[1],
                                  static_cast<std::uint8_t>((source[2] & 0x7F) | sign),
                                  static_cast<std::uint8_t>(exponent + 2)};
  std::memcpy(destination, result, 4);
}

double SumHundredths(const std::uint16_t* values) {
  if (values == nullptr) return 0.0;
  std::uint64_t sum = 0;
  for (; *values != 0; ++values) sum += *values;
  return static_cast<double>(sum) * 0.01;
}

}  // namespace geometry
