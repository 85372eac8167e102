// Turning the entries of a loaded MPP or MPW file into primitives of a
// drawing.
#pragma once

namespace document {
class COrvaneDoc;
}

namespace fileio {

class CMppConverter;
class CMpwConverter;

struct OldImportOptions {
  // 1: single-byte texts are read as their full-width forms.
  int ank_kanji = 0;
  // 1: circles of radius 1 without fill are read back as points.
  int point_conversion = 0;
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
