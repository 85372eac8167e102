// Single-pixel readers and writers over raw packed rows, for the tools that
// walk an image pixel by pixel, and the colour-match tests between table
// entries. x counts from the left, y from the top: the byte row of y is
// last_row - y of the bottom-up rows.
//
// The palette readers take the address of a colour table holding the full
// 2^depth entries: the rows follow it 1,024 (8 bits), 64 (4 bits) or 8 (1 bit)
// bytes on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imageeditor/colour_match.h"

namespace imageeditor {

// 0x00BBGGRR of a 24-bit pixel.
inline std::uint32_t GetPixelRGB24(int x, int y, const std::uint8_t* rows, std::size_t row_size,
                                   int last_row) {
  const std::uint8_t* p = rows + static_cast<std::size_t>(last_row - y) * row_size + 3 * static_cast<std::size_t>(x);
  return p[2] | p[1] << 8 | static_cast<std::uint32_t>(p[0]) << 16;
}

inline void SetPixelRGB24(int x, int y, std::uint32_t colour, std::uint8_t* rows,
                          std::size_t row_size, int last_row) {
  std::uint8_t* p = rows + static_cast<std::size_t>(last_row - y) * row_size + 3 * static_cast<std::size_t>(x);
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
}

inline const std::uint8_t* PaletteRow(const std::uint8_t* table, int bits, int y,
                                      std::size_t row_size, int last_row) {
  return table + (std::size_t{4} << bits) + static_cast<std::size_t>(last_row - y) * row_size;
}

inline std::uint8_t GetPixelIndex8(int x, int y, const std::uint8_t* table, std::size_t row_size,
                                   int last_row) {
  return PaletteRow(table, 8, y, row_size, last_row)[x];
}

inline void SetPixelIndex8(int x, int y, std::uint8_t index, std::uint8_t* table,
                           std::size_t row_size, int last_row) {
  const_cast<std::uint8_t*>(PaletteRow(table, 8, y, row_size, last_row))[x] = index;
}

inline std::uint8_t GetPixelIndex4(int x, int y, const std::uint8_t* table, std::size_t row_size,
                                   int last_row) {
  const std::uint8_t byte = PaletteRow(table, 4, y, row_size, last_row)[x / 2];
  return static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

inline std::uint8_t GetPixelIndex1(int x, int y, const std::uint8_t* table, std::size_t row_size,
                                   int last_row) {
  return PaletteRow(table, 1, y, row_size, last_row)[x / 8] >> (7 - x % 8) & 1;
}

// The colour of a table entry as 0x00BBGGRR.
inline std::uint32_t TableEntryColour(const std::uint8_t* table, int index) {
  const std::uint8_t* e = table + 4 * index;
  return e[2] | e[1] << 8 | static_cast<std::uint32_t>(e[0]) << 16;
}

// The tolerance test between two table entries (8-bit and 4-bit images).
inline bool IsPaletteColorOutsideTolerance(int first, int second, int tolerance,
                                           const std::uint8_t* table, int mode) {
  return IsColorOutsideTolerance(TableEntryColour(table, first), TableEntryColour(table, second),
                                 tolerance, mode);
}
inline bool IsPaletteIndexOutsideTolerance(int first, int second, int tolerance,
                                           const std::uint8_t* table, int mode) {
  return IsPaletteColorOutsideTolerance(first, second, tolerance, table, mode);
}

// The test for 1-bit images: no tolerance.
inline bool AreBitValuesDifferent(int first, int second) {
  return static_cast<std::uint8_t>(first) != static_cast<std::uint8_t>(second);
}

}  // namespace imageeditor
