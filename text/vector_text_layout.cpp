/*
 * Walks the cells of a vector-font text and turns one glyph's stroke bytes into line ends.
 * LayoutVectorText forwards to the header's template for callers that hold a std::function.
 * PlaceVectorGlyphStrokes picks shift and turn by the two code tests and relies on the 2D
 * transform already being set.
 */
#include "text/vector_text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/angles.h"
#include "geometry/matrix.h"

namespace text {

namespace {

constexpr double kGlyphGrid = 194.0;

bool ShiftedInVerticalText(std::uint16_t code) { return code >= 0x8141 && code <= 0x8144; }

}  // namespace

bool KeptUprightInVerticalText(std::uint16_t code) {
  return code == 0x8150 || code == 0x8151 || (code >= 0x815B && code <= 0x815D) ||
         (code >= 0x8160 && code <= 0x8164) || (code >= 0x8169 && code <= 0x817A) ||
         (code >= 0x8181 && code <= 0x8186) || (code >= 0x81A8 && code <= 0x81AC);
}

void LayoutVectorText(const geometry::PrimitiveRecord* t, std::string_view s, const TextSizes& sz,
                      double ratio, bool box,
                      const std::function<void(const VectorTextCell&)>& visit) {
  ForEachVectorTextCell(t, s, sz, ratio, box, visit);
}

void PlaceVectorGlyphStrokes(std::uint16_t code, const std::uint8_t* glyph, double x, double y,
                             double cell_width, double cell_height, bool vertical,
                             const std::function<void(double, double, double, double)>& stroke) {
  const int strokes = glyph[0];
  const bool turn = vertical && !KeptUprightInVerticalText(code);
  const int shift = vertical && ShiftedInVerticalText(code) ? 100 : 0;
  for (int k = 0; k < strokes; ++k) {
    const std::uint8_t* s = glyph + 1 + 4 * k;
    double ends[2][2];
    // The shift comes before the turn: in vertical text the point (10, 20) of 0x8141 becomes (110,
    // 120), then (194 - 120, 110) = (74, 110).
    for (int e = 0; e < 2; ++e) {
      double u = s[2 * e] + shift, v = s[2 * e + 1] + shift;
      if (turn) {
        const double tu = kGlyphGrid - v;
        v = u;
        u = tu;
      }
      double gx = u * cell_width / kGlyphGrid, gy = v * cell_height / kGlyphGrid;
      // Only the offset within the cell is transformed; the corner (x, y) is added afterwards.
      geometry::TransformPoint2D(&gx, &gy);
      ends[e][0] = x + gx;
      ends[e][1] = y + gy;
    }
    stroke(ends[0][0], ends[0][1], ends[1][0], ends[1][1]);
  }
}

}  // namespace text
