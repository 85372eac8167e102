/*
 * Fills the drawing's attribute tables with default contents, and reads and writes the name kept
 * inside an entry. Each reset wipes its table first and then stores chosen fields, so a field it
 * does not store is zero afterwards. Default colours are computed from small constant tables,
 * while pen widths and dash patterns are set in the resets themselves. No state is kept between
 * calls: the caller owns the table and must provide room for every entry that is cleared.
 */
#include "document/attribute_tables.h"

#include <cstring>

#include "platform/cp932.h"

namespace document {
namespace {

constexpr int kNameOffset = 32;
constexpr int kNameSize = 32;

// Levels of the nine hue circles of entries 33-248, each 24 entries.
constexpr int kHueLevels[9][5] = {
    {0, 19, 38, 57, 76},       {0, 31, 63, 95, 127},      {0, 38, 76, 114, 153},
    {0, 51, 102, 153, 204},    {0, 63, 127, 191, 255},    {127, 159, 191, 223, 255},
    {102, 127, 153, 178, 204}, {76, 95, 114, 133, 153},   {63, 79, 95, 111, 127},
};

// Which level each of red, green and blue takes at position 0-23 of a circle:
// from red through yellow, green, cyan, blue and magenta back towards red.
constexpr int kHuePattern[24][3] = {
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
};

constexpr int kBasicColors[16][3] = {
    {0, 0, 255},   {255, 0, 0},   {255, 0, 255}, {0, 255, 0},     {0, 255, 255}, {255, 255, 0},
    {255, 255, 255}, {192, 192, 192}, {0, 0, 192}, {192, 0, 0},   {192, 0, 192}, {0, 192, 0},
    {0, 192, 192}, {192, 192, 0}, {128, 128, 128}, {0, 0, 0},
};

void ClearTable(AttributeEntry* table, int count) {
  std::memset(table, 0, sizeof(AttributeEntry) * static_cast<std::size_t>(count));
}

}  // namespace

std::string AttributeEntry::name() const {
  const char* begin = reinterpret_cast<const char*>(bytes + kNameOffset);
  // The search stops at the end of the field, so a name filling all 32 bytes without a zero is
  // returned whole and not read past the entry.
  const void* end = std::memchr(begin, 0, kNameSize);
  return std::string(begin, end ? static_cast<const char*>(end) : begin + kNameSize);
}

void AttributeEntry::set_name(std::string_view cp932) {
  // Cutting to 31 bytes leaves at least one byte of the cleared field as the terminator.
  const std::string_view kept = platform::TruncateCp932(cp932, AttributeEntry::kNameBytes);
  std::memset(bytes + kNameOffset, 0, kNameSize);
  std::memcpy(bytes + kNameOffset, kept.data(), kept.size());
}

std::uint32_t DefaultColorValue(int entry) {
  if (entry >= 1 && entry <= 16) {
    const int* c = kBasicColors[entry - 1];
    return PaletteRgb(c[0], c[1], c[2]);
  }
  // Entries 17-24 and 25-32 both repeat entries 1-8: 25 gives (25 - 17) % 8 + 1 = 1.
  if (entry >= 17 && entry <= 32) return DefaultColorValue((entry - 17) % 8 + 1);
  if (entry >= 33 && entry <= 248) {
    // Entry 60 is 27 past 33: circle 1, position 3, pattern {4, 3, 0}, hence red 127, green 95,
    // blue 0.
    const int circle = (entry - 33) / 24;
    const int* pattern = kHuePattern[(entry - 33) % 24];
    const int* levels = kHueLevels[circle];
    return PaletteRgb(levels[pattern[0]], levels[pattern[1]], levels[pattern[2]]);
  }
  if (entry >= 249 && entry <= 252) {
    const int grey = 42 * (entry - 248);
    return PaletteRgb(grey, grey, grey);
  }
  return 0;
}

void ResetLayerTable(AttributeEntry* table, int count) {
  ClearTable(table, count);
  for (int n = 0; n < count && n < kAttributeTableSize; ++n) {
    table[n].Set<std::uint16_t>(layer_entry::kColor, 1);
    table[n].Set<std::uint16_t>(layer_entry::kLineType, 1);
    table[n].Set<std::uint16_t>(layer_entry::kNumber, static_cast<std::uint16_t>(n));
  }
}

void ResetColorTable(AttributeEntry* table, std::uint32_t background) {
  ClearTable(table, kAttributeTableSize);
  for (int n = 0; n < kAttributeTableSize; ++n) {
    int pen = 10;
    if (n == 0) pen = 1;
    // Entries 1-9 step from 10 to 50 in fives; from entry 10 on the width is 10 again.
    if (n >= 1 && n <= 9) pen = 5 + 5 * n;
    const std::uint32_t color = n == 0 ? background : DefaultColorValue(n);
    table[n].Set<std::uint16_t>(color_entry::kPenWidth, static_cast<std::uint16_t>(pen));
    table[n].Set<std::uint32_t>(color_entry::kColor, color);
    // ConvertColorTable computes output colours from this copy, so it must start equal to the
    // colour itself.
    table[n].Set<std::uint32_t>(color_entry::kColorCopy, color);
  }
}

void ResetLineTypeTable(AttributeEntry* table) {
  ClearTable(table, kAttributeTableSize);
  struct Default {
    int entry;
    int pattern_class;
    std::uint16_t pattern[8];
  };
  // Entries not listed stay zero, which is class 0, solid. The unused tail of a pattern is zero
  // too and ends it.
  const Default defaults[] = {
      {2, 1, {100, 200, 200, 200, 100}},
      {3, 2, {40, 80, 40}},
      {4, 3, {500, 80, 40, 80, 500}},
      {5, 4, {500, 80, 40, 80, 40, 80, 500}},
  };
  for (const Default& d : defaults) {
    AttributeEntry& e = table[d.entry];
    e.Set<std::int16_t>(ltype_entry::kClass, static_cast<std::int16_t>(d.pattern_class));
    for (int i = 0; i < 8; ++i) e.Set<std::uint16_t>(ltype_entry::kPattern + 2 * i, d.pattern[i]);
  }
}

void ResetWidthTable(AttributeEntry* table) {
  ClearTable(table, kAttributeTableSize);
  const std::uint16_t pens[17] = {1, 1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100};
  for (int n = 0; n < 17; ++n) table[n].Set<std::uint16_t>(width_entry::kPenWidth, pens[n]);
}

}  // namespace document
