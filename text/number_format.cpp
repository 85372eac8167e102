/*
 * Writes numbers as text in two independent ways. FormatNumberText converts a value to the style's
 * unit, rounds it, has it printed and puts in the style's symbols while copying the digits; it
 * also writes the unit's kind back into the style. FormatNumberByPicture prints with a fixed
 * number of decimals and then fits the digits to the placeholders. The integer and file size
 * functions cut the run of placeholders out of a longer picture and hand it on to that function.
 */
#include "text/number_format.h"

#include <algorithm>
#include <cmath>

#include "geometry/format_double.h"
#include "platform/numbers.h"
#include "text/style_record.h"
#include "text/units.h"

namespace text {
namespace {

namespace sf = style_field;

constexpr std::string_view kPlaceholders = "#?0,.";

// Rounds to `decimals` places, half away from zero. The tolerance lets a
// half that binary arithmetic left a little short (2.675 is 2.67499...) still
// round away; it grows with the magnitude of the integer part, but never so
// far that a fraction clearly below one half, or none at all, is rounded up
// in a value with many digits.
double RoundHalfAwayFromZero(double value, int decimals) {
  const double f = std::pow(10.0, decimals);
  const double scaled = f * value;
  if (!std::isfinite(scaled)) return value;
  const double i = std::trunc(scaled);
  const double r = scaled - i;
  // 1.005 to 2 places scales to 100.49999999999999; the tolerance is about 2.2e-12, so it becomes
  // 101 and the result 1.01. The cap takes over once the integer part passes about 4.5e10.
  const double tolerance = std::min(std::fabs(i) * 2.220446049250313e-14, 1e-3);
  double result = i;
  if (std::fabs(r) >= 0.5 - tolerance) result = r >= 0 ? i + 1 : i - 1;
  return result / f;
}

// Rounds the last decimal to 0 or 5 (with no decimals, the units to a
// multiple of 5).
double RoundToZeroOrFive(double value, int decimals) {
  const double g = std::pow(10.0, decimals - 1);
  const double scaled = g * value;
  if (!std::isfinite(scaled)) return value;
  const double i = std::trunc(scaled);
  const double r = scaled - i;
  const double s = r < 0 ? -1.0 : 1.0;
  double result = i + s;
  // 12.37 with 2 decimals scales to 123.7; the remainder 0.7 gives 123.5, hence 12.35, while 12.38
  // gives 124, hence 12.4. With no decimals 13 scales to 1.3 and ends as 15.
  if (std::fabs(r) < 0.25)
    result = i;
  else if (std::fabs(r) < 0.75)
    result = i + s * 0.5;
  return result / g;
}

bool IsPlaceholder(char c) { return kPlaceholders.find(c) != std::string_view::npos; }

}  // namespace

int FormatNumberText(double base_value, std::string* out, document::TextStyle* style) {
  if (style == nullptr || out == nullptr) return 1;
  std::uint8_t* b = style->bytes;
  const int unit_code = b[sf::kUnit];
  double value = ConvertUnitValue(base_value, unit_code);
  std::string suffix;
  GetUnitSuffix(unit_code, &suffix);
  b[sf::kItem] = static_cast<std::uint8_t>(GetUnitKind(unit_code));
  if (b[sf::kUnitDisplay] == 0) suffix.clear();

  // The byte is signed: 0xFF means -1, which rounds to tens.
  const int decimals = static_cast<std::int8_t>(b[sf::kDecimalCount]);
  const std::uint8_t options = b[sf::kNumericFlags];
  value = RoundHalfAwayFromZero(value, decimals);
  // Works on the value already rounded, so the last decimal is a single digit: 0 to 2 go down to
  // 0, 3 to 7 become 5, 8 and 9 go up.
  if (options & sf::kRoundToFive) value = RoundToZeroOrFive(value, decimals);

  // Negative decimal counts round to tens, hundreds...; the text then has
  // no decimals at all.
  std::string digits = geometry::FormatDoubleString(value, std::max(0, decimals));
  // The test for a point protects whole numbers: without it "100" would shrink to "1".
  if ((options & sf::kDropTrailingZeros) && digits.find('.') != std::string::npos) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  }
  if (!digits.empty() && digits.back() == '.') digits.pop_back();

  const int group = static_cast<std::int8_t>(b[sf::kDigitCount]);
  const bool grouping = (options & sf::kGroupDigits) != 0 && group > 0;
  // A style built from zeros (a file's style, a record of another program)
  // has no symbols: a zero byte in the text would end its string early in
  // every reader of the record while its length still counts the rest.
  const char digit_symbol = b[sf::kDigitSymbol] != 0 ? static_cast<char>(b[sf::kDigitSymbol]) : ',';
  const char decimal_symbol =
      b[sf::kDecimalSymbol] != 0 ? static_cast<char>(b[sf::kDecimalSymbol]) : '.';
  // Without a point this is the length of the text, so that all of it counts as integer part.
  const std::size_t point = std::min(digits.find('.'), digits.size());
  std::string text;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    const char c = digits[k];
    if (k < point) {
      // A separator goes where the integer digits still to come are a multiple of the group:
      // 1234567 by 3 gives 1,234,567. The sign test keeps -123456 from starting with "-,".
      if (grouping && k > 0 && (point - k) % static_cast<std::size_t>(group) == 0 &&
          digits[k - 1] != '-' && digits[k - 1] != '+')
        text.push_back(digit_symbol);
      text.push_back(c);
    } else {
      text.push_back(c == '.' ? decimal_symbol : c);
    }
  }
  *out = text + suffix;
  return 0;
}

std::string FormatNumberByPicture(double value, std::string_view picture) {
  if (picture.empty() || picture[0] == ',' || picture[0] == '.') return {};
  if (!std::all_of(picture.begin(), picture.end(), IsPlaceholder)) return {};

  const std::size_t dot = picture.find('.');
  const bool integer_only = dot == std::string_view::npos;
  std::string integer_picture, fraction_picture;
  bool grouping = false;
  // Where the comma stands does not matter: "#,##0" becomes "###0" with grouping switched on.
  for (char c : picture.substr(0, dot)) {
    if (c == ',')
      grouping = true;
    else
      integer_picture.push_back(c);
  }
  if (!integer_only)
    for (char c : picture.substr(dot + 1))
      if (c != ',' && c != '.') fraction_picture.push_back(c);
  const std::size_t m = integer_picture.size(), n = fraction_picture.size();

  std::string printed = platform::FormatC("%.*f", static_cast<int>(n), value);
  // Zeros at the end are cut so that the placeholders decide about them: 1.5 by "0.00" goes from
  // "1.50" to "1.5" and gets its zero back below, while "0.0#" leaves it at "1.5".
  if (!integer_only && printed.find('.') != std::string::npos) {
    while (printed.back() == '0') printed.pop_back();
    if (printed.back() == '.') printed.pop_back();
  }
  const bool negative = !printed.empty() && printed[0] == '-';
  if (negative) printed.erase(0, 1);
  const std::size_t printed_dot = printed.find('.');
  std::string integer_digits = printed.substr(0, printed_dot);
  const std::string fraction_digits =
      printed_dot == std::string::npos ? std::string() : printed.substr(printed_dot + 1);
  const std::size_t w = integer_digits.size(), q = fraction_digits.size();

  std::string fraction = fraction_digits;
  for (std::size_t k = q; k < n; ++k) {
    if (fraction_picture[k] == '0') fraction.push_back('0');
    if (fraction_picture[k] == '?') fraction.push_back(' ');
  }

  std::string prefix;
  std::size_t zero_pads = 0;
  if (w < m) {
    // The leftmost m - w placeholders have no digit of their own: 7 by "000" gets the prefix "00".
    for (std::size_t k = 0; k < m - w; ++k) {
      if (integer_picture[k] == '0') {
        prefix.push_back('0');
        ++zero_pads;
      } else if (integer_picture[k] == '?') {
        prefix.push_back(' ');
      }
    }
  }
  std::string integer = prefix + integer_digits;
  if (grouping && w + zero_pads > 0) {
    // Padding zeros count as digits here, padding spaces do not: 7 by "0,000" becomes "0,007".
    const std::size_t separators = (w + zero_pads - 1) / 3;
    // Goes from right to left; s - 1 allows for the separators already put in: 1234567 turns into
    // "1234,567", then "1,234,567".
    for (std::size_t s = 1; s <= separators; ++s)
      integer.insert(integer.size() - 3 * s - (s - 1), 1, ',');
  }

  std::string result = integer_only ? integer : integer + "." + fraction;
  if (negative) {
    const std::size_t first = result.find_first_not_of(' ');
    result.insert(first == std::string::npos ? result.size() : first, 1, '-');
  }
  return result;
}

std::string FormatIntegerByPicture(long long number, std::string_view picture) {
  // Text after the first run of placeholders is not carried into the result.
  const std::size_t start = picture.find_first_of(kPlaceholders);
  if (start == std::string_view::npos) return std::string(picture);
  std::size_t end = start;
  while (end < picture.size() && IsPlaceholder(picture[end])) ++end;
  return std::string(picture.substr(0, start)) +
         FormatNumberByPicture(static_cast<double>(number), picture.substr(start, end - start));
}

std::string FormatFileSizeByPicture(double bytes, std::string_view picture) {
  std::size_t end = 0;
  while (end < picture.size() && IsPlaceholder(picture[end])) ++end;
  const std::string_view number_picture = picture.substr(0, end);
  struct Scale {
    std::string_view unit;
    double divisor;
  };
  // "B" comes last because the other units contain it and the first unit found wins. 1536 by
  // "0.0KB" gives "1.5KB".
  static constexpr Scale kScales[] = {{"KB", 1024.0},
                                      {"MB", 1024.0 * 1024.0},
                                      {"GB", 1024.0 * 1024.0 * 1024.0},
                                      {"TB", 1024.0 * 1024.0 * 1024.0 * 1024.0},
                                      {"B", 1.0}};
  for (const Scale& scale : kScales)
    if (picture.find(scale.unit) != std::string_view::npos)
      return FormatNumberByPicture(bytes / scale.divisor, number_picture) +
             std::string(scale.unit);
  return FormatNumberByPicture(bytes, number_picture);
}

}  // namespace text
