// The built-in stroke font that texts in the vector font are drawn with.
//
// The font is one read-only block of bytes: a 30-byte header (D, first and
// last cell, first and last row), a table of 32-bit offsets, one per JIS X
// 0208 code, and the glyphs, each a stroke count n and n straight strokes of
// four bytes x1, y1, x2, y2 on a 0-208 grid with y upwards. It is decoded
// once at start-up; callers open it around the lookups of one text and close
// it afterwards. Only the user-interface thread reads glyphs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace geometry {

// The largest glyph: a count byte and 255 strokes of four bytes.
constexpr std::size_t kVectorFontGlyphBufferSize = 1 + 4 * 255;

// Decodes the font built into the program (see vector_font_resource.cpp) and
// keeps it for the whole run. Returns 1.
int LoadVectorFontResource();

// Takes `size` bytes at `resource` as the font from now on. A block too
// short for its header, or with empty row or cell ranges, leaves no font:
// every lookup then gives 0. The block must outlive every lookup.
void DecodeVectorFontHeader(const std::uint8_t* resource, std::size_t size);

// Brackets a run of lookups. OpenVectorFont returns 1; CloseVectorFont
// returns 0 when the count is already 0 or below, else 1.
int OpenVectorFont();
int CloseVectorFont();

// Copies the glyph of a double-byte Shift-JIS code (lead byte high) into
// `glyph` (kVectorFontGlyphBufferSize bytes) and returns 1; returns 0 when
// the font is not open, the code is not double-byte Shift-JIS or has no
// glyph, or the glyph would lie outside the font's bytes.
int GetVectorFontGlyph(std::uint16_t shift_jis, std::uint8_t* glyph);

// The JIS X 0208 code (row high, cell low, both 0x21-0x7E) of a double-byte
// Shift-JIS code, or 0 when it has none.
std::uint16_t ShiftJisToJis(std::uint16_t shift_jis);

// The code a Shift-JIS code is looked up as: some mathematical symbols of
// row 2 are drawn with their twins of row 13, some kanji with their variants.
std::uint16_t SubstituteVectorFontCode(std::uint16_t shift_jis);

}  // namespace geometry
