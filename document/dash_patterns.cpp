/*
 * Converts dash patterns between comma-separated text, vectors of hundredths and the fixed field
 * of a table entry. Parsing goes piece by piece through ParseDashLength and ClampDashLength, and
 * formatting goes through FormatDashLength. In all three forms a 0 ends the pattern, so no element
 * after it is kept.
 */
#include "document/dash_patterns.h"

#include <algorithm>
#include <string>

#include "platform/numbers.h"

namespace document {
namespace {

namespace lt = ltype_entry;

long LeadingInteger(std::string_view text) {
  std::size_t used = 0;
  const long value = platform::ParseLong(text, &used);
  return used == 0 ? 0 : value;
}

}  // namespace

std::uint16_t ClampDashLength(double hundredths) {
  // Written as a negated comparison so that NaN also gives 0 and never reaches the cast.
  if (!(hundredths > 0)) return 0;
  return static_cast<std::uint16_t>(std::min(hundredths, 65535.0));
}

std::string FormatDashLength(std::uint16_t value) {
  std::string text = platform::FormatC("%.2f", value * 0.01);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Stripping zeros stops at the point, so 1000 goes from "10.00" to "10." and then "10", keeping
  // the zero of the whole part.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string FormatDashPattern(const std::vector<std::uint16_t>& pattern) {
  std::string text;
  for (std::uint16_t value : pattern) {
    if (value == 0) break;
    if (!text.empty()) text += ',';
    text += FormatDashLength(value);
  }
  return text;
}

std::uint16_t ParseDashLength(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  // The sign is checked in the text because "-0.5" has a whole part of 0, which would lose the
  // minus and read as 50.
  if (start != std::string_view::npos && text[start] == '-') return 0;
  const std::size_t point = text.find('.');
  const long whole = LeadingInteger(text.substr(0, point));
  long hundredths = 0;
  if (point != std::string_view::npos) {
    // Padding makes the digits count as hundredths: "5" becomes "50", while "05" stays 5. Further
    // digits are cut off, not rounded.
    const std::string fraction = (std::string(text.substr(point + 1)) + "0000").substr(0, 2);
    hundredths = LeadingInteger(fraction);
  }
  return ClampDashLength(static_cast<double>(whole) * 100.0 + static_cast<double>(hundredths));
}

std::vector<std::uint16_t> ParseDashPattern(std::string_view text) {
  std::vector<std::uint16_t> pattern;
  std::size_t pos = 0;
  while (pos <= text.size() && pattern.size() < kMaxDashElements) {
    const std::size_t comma = text.find(',', pos);
    const std::string_view piece =
        text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    // Without a further comma, pos goes past the size, which ends the loop after this piece.
    pos = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    if (piece.empty()) continue;
    const std::uint16_t value = ParseDashLength(piece);
    if (value == 0) break;
    pattern.push_back(value);
  }
  return pattern;
}

std::vector<std::uint16_t> EntryPattern(const AttributeEntry& entry) {
  std::vector<std::uint16_t> pattern;
  for (int i = 0; i < kMaxDashElements; ++i) {
    const std::uint16_t value = entry.Get<std::uint16_t>(lt::kPattern + 2 * i);
    if (value == 0) break;
    pattern.push_back(value);
  }
  return pattern;
}

void SetEntryPattern(AttributeEntry* entry, const std::vector<std::uint16_t>& pattern) {
  // Thirteen elements and the ending 0 fill the pattern field; nothing
  // spills into the name behind it.
  for (int i = 0; i < lt::kPatternLength; ++i) {
    // Slots behind the pattern are written as 0, so a shorter pattern leaves no elements of an
    // earlier one.
    const std::uint16_t value = i < kMaxDashElements && i < static_cast<int>(pattern.size()) ? pattern[i] : 0;
    entry->Set<std::uint16_t>(lt::kPattern + 2 * i, value);
  }
}

int EntryStyle(const AttributeEntry& entry) { return entry.Get<std::int16_t>(lt::kClass); }

void SetEntryStyle(AttributeEntry* entry, int style) {
  entry->Set<std::int16_t>(lt::kClass, static_cast<std::int16_t>(style));
}

}  // namespace document
