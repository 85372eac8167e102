// Turning the entries of a loaded MPP or MPW file into primitives of a
// drawing.
#pragma once

#include <array>
#include <string>

namespace document {
class COrvaneDoc;
}

namespace fileio {

class CMppConverter;
class CMpwConverter;

// The font a read text of one font row gets: rows 0 to 6 (MPP) or 0 to 8
// (MPW) are the single-byte fonts of the file's colours 1 to 7 (9), the rows
// after them the double-byte fonts.
struct OldFontRow {
  std::string face;  // UTF-8
  int charset = 0;
  int pitch_and_family = 0;
  int bold = 0;
  int italic = 0;
  int builtin = 1;  // 1: the built-in vector font instead of `face`
  int width0 = 0;   // 1: the character width is 0 (the font's own)
};
inline constexpr int kOldFontRows = 20;

struct OldImportOptions {
  // 1: single-byte texts are read as their full-width forms.
  int ank_kanji = 0;
  // 1: circles of radius 1 without fill are read back as points.
  int point_conversion = 0;
  std::array<OldFontRow, kOldFontRows> fonts{};
};

// Adds the line, circle, arc and text items of a loaded converter whose
// header is parsed to the document, each extending the extents. Entries of
// other kinds and continuation entries are passed over one at a time; a text
// or circle whose continuation entries reach past the last entry is left
// out. Returns the number of primitives added, or -1 when the document's
// array cannot grow.
int ImportMppEntries(const CMppConverter& mpp, const OldImportOptions& options,
                     document::COrvaneDoc* doc);

// The same for MPW, which also keeps the link numbers between lines and the
// numeric texts that show their length (a linked single-byte text becomes a
// numeric text), vertical double-byte texts, circle centres beyond 32 bits
// (an item wholly outside the signed 32-bit range is passed over) and angles
// in millionths of a degree. The walk ends at the word 0xFFFFFFFF.
int ImportMpwEntries(const CMpwConverter& mpw, const OldImportOptions& options,
                     document::COrvaneDoc* doc);

}  // namespace fileio
