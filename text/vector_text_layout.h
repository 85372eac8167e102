// Where the characters of a text in the built-in vector font go, and where
// the strokes of one glyph go in its cell: the one placement the view paints
// with and the conversion of texts into lines builds from, so converted
// lines lie exactly on the strokes shown.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "geometry/angles.h"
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
// The same layout with the visitor called in line, for the painters of a
// whole drawing, where the call through a function object for every cell
// of a million texts costs more than the cell.
template <typename Visit>
void ForEachVectorTextCell(const geometry::PrimitiveRecord* t, std::string_view s,
                           const TextSizes& sz, double half_width_ratio, bool box, Visit&& visit);

// The turn of a text's cells, the cosine and sine of its angle in degrees:
// a painter of many texts, most of them at a few angles, keeps it.
struct VectorTextTurn {
  double cs = 1, sn = 0;
};
inline VectorTextTurn VectorTextTurnOf(double angle) {
  return {std::cos(angle * geometry::kDegToRad), std::sin(angle * geometry::kDegToRad)};
}

// Where the cells of a text that is not boxed may lie, known once its lines
// are measured and before any cell is placed: the bottom-left corner of
// every cell is (ox + u cs - v sn, oy + u sn + v cs) for some u in [u0, u1]
// and v in [v0, v1], up to the rounding of the sums that place it along
// its line (less than a part in 10^10 of the block's size). No range is
// known (`bounded` false) when a step from one cell to the next may be
// negative: a cell may then lie before its line's start.
struct VectorTextBlock {
  double ox = 0, oy = 0;
  VectorTextTurn turn;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  bool bounded = false;
  bool any_cell = false;  // whether a cell is placed at all
};

// The layout with the text's turn given and `block` told of the block of a
// text that is not boxed before its cells are placed (never of a box text's,
// whose lines are known only as they are placed): the cells are placed, and
// `visit` called, only when it returns true.
template <typename Block, typename Visit>
void ForEachVectorTextCell(const geometry::PrimitiveRecord* t, std::string_view s,
                           const TextSizes& sz, double half_width_ratio, bool box,
                           const VectorTextTurn& turn, Block&& block, Visit&& visit);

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

// ---------------------------------------------------------------------------

template <typename Visit>
void ForEachVectorTextCell(const geometry::PrimitiveRecord* t, std::string_view s,
                           const TextSizes& sz, double ratio, bool box, Visit&& visit) {
  ForEachVectorTextCell(t, s, sz, ratio, box,
                        VectorTextTurnOf(Get(t, geometry::fields::text::kaiten)),
                        [](const VectorTextBlock&) { return true; }, visit);
}

template <typename Block, typename Visit>
void ForEachVectorTextCell(const geometry::PrimitiveRecord* t, std::string_view s,
                           const TextSizes& sz, double ratio, bool box,
                           const VectorTextTurn& turn, Block&& block, Visit&& visit) {
  namespace tf = geometry::fields::text;
  const double cs = turn.cs, sn = turn.sn;
  const double x = Get(t, tf::x), y = Get(t, tf::y);
  const double line_step = sz.line_gap + sz.height;
  auto width_of = [&](std::size_t len) { return len == 2 ? sz.width : sz.width * ratio; };
  if (box) {
    // Wrapped to the box width from its top-left corner.
    const double box_width = Get(t, tf::x1);
    double u = 0, v = -sz.height;
    for (std::size_t pos = 0; pos < s.size();) {
      const std::size_t len = TextCharLength(s, pos);
      if (len == 0) break;
      const std::string_view ch = s.substr(pos, len);
      pos += len;
      if (ch[0] == '\r') {
        u = 0;
        v -= line_step;
        continue;
      }
      const double w = width_of(len);
      if (u + w > box_width) {
        u = 0;
        v -= line_step;
      }
      visit(VectorTextCell{ch, x + u * cs - v * sn, y + u * sn + v * cs, w});
      u += w + sz.spacing;
    }
    return;
  }
  // The block: widest line and line breaks. Most texts are one line: their
  // widths need no memory of their own.
  double W = 0;
  int breaks = 0;
  double first_widths[8];
  std::vector<double> more_widths;
  std::size_t lines = 0;
  auto push_width = [&](double w) {
    if (lines < 8) first_widths[lines] = w;
    else more_widths.push_back(w);
    ++lines;
  };
  auto width_at = [&](std::size_t index) {
    return index < 8 ? first_widths[index] : more_widths[index - 8];
  };
  const int genten = Get(t, tf::genten);
  const int horizontal = genten % 4, vcode = genten / 4;
  // A text of one line aligned at its start, as most are, needs no widths:
  // its cells are placed from its start.
  const bool measured = horizontal != 0 || s.find('\r') != std::string_view::npos;
  bool any_cell = false;
  for (std::size_t pos = 0; measured;) {
    std::size_t stop = 0;
    const double w = MeasureTextLine(s.substr(pos), sz.width, sz.spacing, ratio, &stop);
    push_width(w);
    W = std::max(W, w);
    any_cell |= stop > 0;
    pos += stop;
    if (pos >= s.size() || s[pos] != '\r' || pos + 1 >= s.size()) break;
    ++pos;
    ++breaks;
  }
  if (!measured) any_cell = TextCharLength(s, 0) > 0;
  const double H = breaks == 0 ? sz.height : line_step * (breaks + 1) - sz.line_gap;
  const double along = horizontal == 1 ? W / 2 : horizontal == 2 ? W : 0;
  double up = 0;
  if (breaks == 0) up = vcode == 1 ? sz.height / 2 : vcode == 2 ? sz.height : 0;
  else up = vcode == 0 ? sz.height - H : vcode == 1 ? sz.height - H / 2 : vcode == 2 ? sz.height : 0;
  const double ox = x - (along * cs - up * sn), oy = y - (up * cs + along * sn);
  {
    // A line starts at most the block's width along from the block's start
    // and a cell at most the line's width along from the line's start,
    // while no step back can move it before them.
    VectorTextBlock b;
    b.ox = ox;
    b.oy = oy;
    b.turn = turn;
    b.bounded = sz.width >= 0 && sz.width * ratio >= 0 && sz.spacing >= 0;
    // Unmeasured, no farther than each byte at the widest a byte's share
    // of a cell can be (a double-byte cell is two bytes).
    b.u1 = measured ? W
                    : static_cast<double>(s.size()) *
                          (std::max(0.5 * sz.width, sz.width * ratio) + sz.spacing);
    const double last_line = -breaks * line_step;
    b.v0 = std::min(0.0, last_line);
    b.v1 = std::max(0.0, last_line);
    b.any_cell = any_cell;
    if (!block(b)) return;
  }
  auto line_start = [&](int index) {
    const double w = index < static_cast<int>(lines) ? width_at(static_cast<std::size_t>(index)) : 0;
    return horizontal == 1 ? (W - w) / 2 : horizontal == 2 ? W - w : 0.0;
  };
  int line = 0;
  double u = line_start(0);
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = TextCharLength(s, pos);
    if (len == 0) break;
    const std::string_view ch = s.substr(pos, len);
    pos += len;
    if (ch[0] == '\r') {
      ++line;
      u = line_start(line);
      continue;
    }
    const double v = -line * line_step;
    const double w = width_of(len);
    visit(VectorTextCell{ch, ox + u * cs - v * sn, oy + u * sn + v * cs, w});
    u += w + sz.spacing;
  }
}

}  // namespace text
