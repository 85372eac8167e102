/*
 * Finds stroke glyphs in one block of font bytes by double-byte Shift-JIS code.
 * DecodeVectorFontHeader keeps the block and its header ranges in g_font, which the lookups read;
 * the open count is a gate that GetVectorFontGlyph tests. A lookup first substitutes the code,
 * converts the result to JIS, finds the table entry by row and cell, and follows its offset to the
 * glyph. Without an accepted header and an open font a lookup gives 0.
 */
#include "geometry/vector_font/vector_font.h"

#include <atomic>
#include <cstring>
#include <iterator>

namespace geometry {
namespace {

struct VectorFontState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // A table entry of 1 points at this position; see GetVectorFontGlyph.
  std::size_t glyph_base = 0;  // D + 30
  unsigned first_cell = 0;
  unsigned last_cell = 0;
  unsigned first_row = 0;
  unsigned last_row = 0;
  unsigned cells_per_row = 0;
  unsigned lowest_code = 0;
  unsigned highest_code = 0;
};

VectorFontState g_font;
// Opened and closed by painters on several threads at once.
std::atomic<int> g_open_count{0};

constexpr std::size_t kHeaderSize = 30;

// Builds the value from its lowest byte up, so neither the host's byte order nor the pointer's
// alignment matters. The caller makes sure that four bytes are there.
std::uint32_t ReadUint32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

struct Substitution {
  std::uint16_t from;
  std::uint16_t to;
};

// Searched in this order; the first match applies.
constexpr Substitution kSubstitutions[] = {
    {0x81BE, 0x879C}, {0x81BF, 0x879B}, {0x81DA, 0x8797}, {0x81DB, 0x8796}, {0x81DF, 0x8791},
    {0x81E0, 0x8790}, {0x81E3, 0x8795}, {0x81E6, 0x879A}, {0x81E7, 0x8792}, {0x9376, 0xE1E8},
    {0xE1E8, 0x9376}, {0x954F, 0x9E77}, {0x9E77, 0x954F}, {0x968A, 0x968A}, {0xEAA0, 0x968A},
    {0xFAB1, 0x8DE8}, {0xE2C4, 0x9855}, {0x9855, 0xE2C4}, {0xE54D, 0x96F7}, {0x96F7, 0xE54D},
    {0x89A7, 0xE9F2}, {0xE9F2, 0x89A7}, {0x8A61, 0xE579}, {0xE579, 0x8A61}, {0x8A96, 0xE27D},
    {0xE27D, 0x8A96}, {0x8AC1, 0x9FF3}, {0x9FF3, 0x8AC1}, {0x8C7A, 0xE8F2}, {0xE8F2, 0x8C7A},
    {0x8D7B, 0xE1E6}, {0xE1E6, 0x8D7B}, {0x8EC7, 0xE541}, {0xE541, 0x8EC7}, {0x9147, 0xE6CB},
    {0xE6CB, 0x9147}, {0x938E, 0x9E8D}, {0x9E8D, 0x938E}, {0x9393, 0x9FB7}, {0x9FB7, 0x9393},
    {0x93F4, 0xE78E}, {0xE78E, 0x93F4}, {0x9699, 0x98D4}, {0x98D4, 0x9699}, {0x92D9, 0x9AE2},
    {0x9AE2, 0x92D9}, {0x9488, 0xE5A2}, {0xE5A2, 0x9488}, {0x8AD0, 0xE67C}, {0xE67C, 0x8AD0},
    {0xEA9F, 0x8BC4}, {0xEAA1, 0x9779}, {0xEAA2, 0xE0F4}, {0xFBFC, 0x8D82},
};
static_assert(std::size(kSubstitutions) == 54);

}  // namespace

void DecodeVectorFontHeader(const std::uint8_t* resource, std::size_t size) {
  // Cleared before the checks, so a rejected block leaves data null and not the previous font.
  g_font = VectorFontState();
  if (!resource || size < kHeaderSize) return;
  const unsigned first_cell = resource[4];
  const unsigned last_cell = resource[5];
  const unsigned first_row = resource[6];
  const unsigned last_row = resource[7];
  // A reversed cell range would make cells_per_row zero or wrap it round to a huge unsigned value.
  if (last_cell < first_cell || last_row < first_row) return;
  g_font.data = resource;
  g_font.size = size;
  g_font.glyph_base = static_cast<std::size_t>(ReadUint32(resource)) + kHeaderSize;
  g_font.first_cell = first_cell;
  g_font.last_cell = last_cell;
  g_font.first_row = first_row;
  g_font.last_row = last_row;
  g_font.cells_per_row = last_cell - first_cell + 1;
  // Packed like the result of ShiftJisToJis, so the two compare directly: row 0x21 with cell 0x21
  // gives 0x2121.
  g_font.lowest_code = first_row * 256 + first_cell;
  g_font.highest_code = last_row * 256 + last_cell;
}

int OpenVectorFont() {
  ++g_open_count;
  return 1;
}

int CloseVectorFont() {
  // The count is lowered only from a positive value. A failed exchange reloads `count` and the
  // test runs again, so two threads closing at once cannot take it below zero.
  int count = g_open_count.load();
  do {
    if (count <= 0) return 0;
  } while (!g_open_count.compare_exchange_weak(count, count - 1));
  return 1;
}

// The result is not looked up again, which lets pairs swap: 0x9376 becomes 0xE1E8 and stays so.
std::uint16_t SubstituteVectorFontCode(std::uint16_t shift_jis) {
  for (const Substitution& substitution : kSubstitutions)
    if (substitution.from == shift_jis) return substitution.to;
  return shift_jis;
}

std::uint16_t ShiftJisToJis(std::uint16_t shift_jis) {
  const unsigned lead = shift_jis >> 8;
  const unsigned trail = shift_jis & 0xFF;
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))) return 0;
  if (trail < 0x40 || trail > 0xFC || trail == 0x7F) return 0;
  // Each lead byte covers two JIS rows, and trail bytes from 0x9F belong to the second. 0x889F
  // starts with row 0x2F, moves to 0x30 and gets cell 0x21, which makes 0x3021. Lead 0x9F ends at
  // row 0x5E and 0xE0 goes on at 0x5F.
  unsigned row = (lead <= 0x9F ? lead - 0x70 : lead - 0xB0) * 2 - 1;
  unsigned cell;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x7E;
  } else {
    // Trail 0x7F is unused, so the cells after it move down by one: 0x7E gives 0x5F and 0x80 gives
    // 0x60.
    cell = trail - 0x1F - (trail >= 0x80 ? 1 : 0);
  }
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return 0;
  return static_cast<std::uint16_t>(row << 8 | cell);
}

int GetVectorFontGlyph(std::uint16_t shift_jis, std::uint8_t* glyph) {
  if (g_open_count.load() <= 0 || !g_font.data || !glyph) return 0;
  // Substitution has to come first: 0xFAB1 has a lead byte that ShiftJisToJis refuses, but its
  // substitute 0x8DE8 converts.
  const std::uint16_t jis = ShiftJisToJis(SubstituteVectorFontCode(shift_jis));
  if (jis == 0 || jis < g_font.lowest_code || jis > g_font.highest_code) return 0;
  const unsigned row = jis >> 8;
  const unsigned cell = jis & 0xFF;
  // A code between the lowest and the highest may still lie outside the
  // cell range of its row; it has no entry of its own.
  if (cell < g_font.first_cell || cell > g_font.last_cell) return 0;
  // The table runs row by row. With first row 0x21 and cells 0x21-0x7E (94 per row), 0x3021 is
  // entry 15 * 94 = 1410, at byte 30 + 4 * 1410 = 5670.
  const std::size_t entry_at =
      kHeaderSize +
      4 * (static_cast<std::size_t>(row - g_font.first_row) * g_font.cells_per_row +
           (cell - g_font.first_cell));
  if (entry_at + 4 > g_font.size) return 0;
  const std::uint32_t offset = ReadUint32(g_font.data + entry_at);
  // Zero marks a code without a glyph; other offsets count from 1, hence the - 1 below.
  if (offset == 0) return 0;
  const std::size_t start = g_font.glyph_base + offset - 1;
  if (start >= g_font.size) return 0;
  // The count byte itself plus four bytes per stroke: 3 strokes take 13 bytes. The largest count,
  // 255, fills kVectorFontGlyphBufferSize exactly.
  const std::size_t length = 1 + 4 * static_cast<std::size_t>(g_font.data[start]);
  if (start + length > g_font.size) return 0;
  std::memcpy(glyph, g_font.data + start, length);
  return 1;
}

}  // namespace geometry
