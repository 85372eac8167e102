// Dash patterns of the line-type table: their text forms and where an
// entry keeps them.
//
// A pattern is up to 13 lengths in hundredths (dash, gap, dash, ...) ended
// by 0, stored in the 64-byte table entry after the screen style.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/attribute_tables.h"

namespace document {

inline constexpr int kMaxDashElements = 13;

// A length in hundredths held to 0-65535 (anything not above 0 is 0).
std::uint16_t ClampDashLength(double hundredths);

// 150 gives "1.5", 200 "2", 5 "0.05", 0 "0".
std::string FormatDashLength(std::uint16_t value);
// The elements up to the first 0 joined by ",".
std::string FormatDashPattern(const std::vector<std::uint16_t>& pattern);
// "1.5" gives 150, "0.05" 5, "12" 1200, ".5" 50, "1.234" 123; held to
// 0-65535 (a negative length counts as 0).
std::uint16_t ParseDashLength(std::string_view text);
// The pattern text: pieces between commas (empty ones skipped) up to the
// first that reads 0, at most 13 of them.
std::vector<std::uint16_t> ParseDashPattern(std::string_view text);

// The pattern and screen style of a table entry.
std::vector<std::uint16_t> EntryPattern(const AttributeEntry& entry);
void SetEntryPattern(AttributeEntry* entry, const std::vector<std::uint16_t>& pattern);
int EntryStyle(const AttributeEntry& entry);
void SetEntryStyle(AttributeEntry* entry, int style);

}  // namespace document
