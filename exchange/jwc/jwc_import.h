// Turning a read JWC file into the drawing: every line, arc, text and point
// becomes a primitive with the attributes the read tables give, and the
// comment, scale, paper, layer names and layer states carry over.
#pragma once

#include <cstdint>

#include "exchange/jwc/jwc_file.h"
#include "exchange/jwc/jwc_settings.h"
#include "fileio/held_kinds.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::jwc {

// The drawing attributes of one JWC figure.
struct JwcFigureAttributes {
  int layer = 1, color = 1, line_type = 1, group = 0;
};

// Layer n (0-255), pen c and line type t of a figure; `dimension_color` is
// used instead of the colour table when above 0 (a dimension figure with
// bDimension set). Pens 17-252 and line types 10-32, which the tables do
// not cover, stay as they are.
JwcFigureAttributes MapJwcAttributes(const JwcReadSettings& settings, int layer, int pen,
                                     int line_type, int dimension_color = 0);

// The font faces of nFont 1 and 2 (CP932), with "@" for vertical text.
std::string JwcFontFace(int font, bool vertical);

// Fills the document, which the caller has reset, from the file. 1, or 0
// when memory ran out. With `kinds`, what KindsHeld would answer for the
// records afterwards, tallied as they were added.
int ImportJwcDrawing(const JwcFile& file, const JwcReadSettings& settings,
                     document::COrvaneDoc* doc, fileio::HeldKinds* kinds = nullptr);
// The same for a file read by ReadJwcBytesInPlace: its records are taken
// from `records`, the rest from `file`.
int ImportJwcDrawing(const JwcFile& file, const JwcRecordsInPlace& records,
                     const JwcReadSettings& settings, document::COrvaneDoc* doc,
                     fileio::HeldKinds* kinds = nullptr);

}  // namespace exchange::jwc
