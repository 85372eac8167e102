// Where the characters of a text in the built-in vector font go, and where
// the strokes of one glyph go in its cell: the one placement the view paints
// with and the conversion of texts into lines builds from, so converted
// lines lie exactly on the strokes shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "geometry/primitive_record.h"
#include "text/text_layout.h"

namespace text {

// One character of a vector-font text in its cell.
struct VectorTextCell {
  std::string_view character;  // one or two bytes, never CR
  double x = 0, y = 0;         // the cell's bottom-left corner, world units
  double width = 0;            // the character width, times the half-width ratio for one byte
};

// Lays out the displayed string `s` of the text record `t`, whose sizes
// `sz` come from NormalizedTextSizes. A plain text is a block of lines
// aligned by its base point code (genten), each line aligned within the
// widest; a box text (`box`) runs from the top-left corner of its box and
// wraps where the next character would pass the box width `x1`, or at CR.
// Cells are turned by the text's angle only: the slant shears the strokes,
// not the places. Calls `visit` for every character but CR, in order.
void LayoutVectorText(const geometry::PrimitiveRecord* t, std::string_view s, const TextSizes& sz,
                      double half_width_ratio, bool box,
                      const std::function<void(const VectorTextCell&)>& visit);

// Characters that stay upright in vertical text (brackets, dashes, ...).
bool KeptUprightInVerticalText(std::uint16_t code);

// The strokes of a glyph (a count byte, then x1, y1, x2, y2 per stroke on
// the 194-unit grid) in a cell of `cell_width` by `cell_height` whose corner
// is (x, y). In vertical text the four punctuation marks 、。，． move by
// +100 in both directions and every character not kept upright turns a
// quarter counter-clockwise about (97, 97). Each point is scaled to the
// cell, passed through the current 2D transform (SetTextSlantMatrix) and
// added to (x, y); `stroke` gets the two ends.
void PlaceVectorGlyphStrokes(std::uint16_t code, const std::uint8_t* glyph, double x, double y,
                             double cell_width, double cell_height, bool vertical,
                             const std::function<void(double, double, double, double)>& stroke);

}  // namespace text
