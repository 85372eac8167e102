/*
 * Finds the character of a drawing text under a point, with the caret position and world point on
 * the nearer side of it. The displayed string is laid out as cells in the text's unrotated frame,
 * by lines or wrapped in a box, and the point is turned back into that frame and tested against
 * the cells in string order. Character advances come from the line measure or from a font
 * measurer, depending on the record. Positions are byte offsets into the displayed string, not
 * character counts.
 */
#include "commands/text/text_hit_test.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/angles.h"
#include "text/text_layout.h"
#include "text/text_measure.h"

namespace commands::text {

namespace {

namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;

constexpr char kCR = '\r', kLF = '\n';

bool IsLineBreak(unsigned char c) { return c == kCR || c == kLF; }

// Printable single-byte characters and single-byte katakana.
bool PrintableSingle(unsigned char c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xDF); }

// One character in the text's frame: first and length are in bytes, u is the left edge, and width
// includes the spacing after the character.
struct Cell {
  int first = 0, length = 1;
  double u = 0, baseline = 0, width = 0;
};

// Keeps a reference to the context and uses it in Advance, so the context must outlive the layout.
class Layout {
 public:
  Layout(const PrimitiveRecord* text, int available, const HitTestContext& context)
      : text_(text), available_(available), context_(context) {
    sizes_ = ::text::NormalizedTextSizes(text, context.paper_scale);
    windows_ = Get(text, tf::fonttype) == 1;
    // Only an outline font with haba 0 is measured through the font; a set width uses the line
    // measure.
    measure_font_ = windows_ && Get(text, tf::haba) == 0;
    if (measure_font_) {
      ::text::TextFontSpec font;
      ::text::TextSizes font_sizes;
      font_ok_ = ::text::MakeTextFont(text, available, context.paper_scale,
                                      std::fabs(context.view_scale), false, false, &font,
                                      &font_sizes);
      if (font_ok_) request_ = font.Request();
    }
  }

  // The advance of the character at `pos` (without the spacing).
  double Advance(std::string_view s, std::size_t pos, std::size_t length) const {
    if (!measure_font_) {
      // The painter's line measure of the one character.
      return ::text::MeasureTextLine(s.substr(pos, length), sizes_.width, 0.0,
                                     context_.half_width_ratio);
    }
    // Without a font there is nothing to measure, and a zero view scale would divide by zero
    // below. The cell is then only as wide as the spacing.
    if (!font_ok_ || context_.view_scale == 0) return 0.0;
    const ::text::TextMeasurer& measurer =
        context_.measurer ? *context_.measurer : ::text::CurrentTextMeasurer();
    std::string character(s.substr(pos, length));
    if (length == 1 && !PrintableSingle(static_cast<unsigned char>(character[0])))
      character = " ";
    double width = 0;
    if (!measurer.CharAbcWidth(request_, character, &width)) return 0.0;
    // The font was made at the size of the view scale, so dividing returns to text units: 30
    // measured at scale -2 gives 15.
    return width / std::fabs(context_.view_scale);
  }

  bool windows() const { return windows_; }
  const ::text::TextSizes& sizes() const { return sizes_; }

 private:
  const PrimitiveRecord* text_;
  int available_;
  const HitTestContext& context_;
  ::text::TextSizes sizes_;
  bool windows_ = false, measure_font_ = false, font_ok_ = false;
  ::text::FontRequest request_;
};

// The cells of the line layout: lines end at CR (and at LF for an outline
// font); each line is aligned inside the widest by the alignment code.
std::vector<Cell> LineCells(std::string_view s, const Layout& layout, int genten,
                            command::Point2d* origin_offset) {
  const double H = layout.sizes().height, S = layout.sizes().spacing, L = layout.sizes().line_gap;
  struct Line {
    std::vector<Cell> cells;
    double width = 0;
  };
  std::vector<Line> lines(1);
  for (std::size_t pos = 0; pos < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c == kCR || (layout.windows() && c == kLF)) {
      ++pos;
      // A break at the very end adds no line.
      if (pos < s.size()) lines.emplace_back();
      continue;
    }
    std::size_t length = ::text::TextCharLength(s, pos);
    // A length of 0 would keep the loop on the same byte for ever.
    if (length == 0) length = 1;
    Cell cell;
    cell.first = static_cast<int>(pos);
    cell.length = static_cast<int>(length);
    cell.width = layout.Advance(s, pos, length) + S;
    lines.back().cells.push_back(cell);
    pos += length;
  }
  double widest = 0;
  for (Line& line : lines) {
    double sum = 0;
    for (const Cell& c : line.cells) sum += c.width;
    // The spacing after the last character is not part of the line: two advances of 3 with spacing
    // 1 sum to 8 and give 7. The test keeps an empty line at 0 when the spacing is positive.
    line.width = sum >= S ? sum - S : sum;
    widest = std::max(widest, line.width);
  }
  const int n = static_cast<int>(lines.size());
  const double block = n == 1 ? H : (H + L) * n - L;
  // The code counts across first, then up: 5 gives 1 and 1, the middle both ways.
  const int horizontal = genten % 4, vertical = genten / 4;
  const double f = horizontal == 1 ? widest / 2 : horizontal == 2 ? widest : 0.0;
  double o = 0;
  if (n == 1) {
    o = vertical == 1 ? H / 2 : vertical == 2 ? H : 0.0;
  } else {
    // Measured from the first baseline, the block runs from H down to H - block. With H 4, L 1 and
    // three lines the block is 14, so the offsets are -10 (the last baseline), -3 and 4.
    o = vertical == 0 ? H - block : vertical == 1 ? H - block / 2 : H;
  }
  *origin_offset = {f, o};
  std::vector<Cell> cells;
  for (int k = 0; k < n; ++k) {
    const Line& line = lines[k];
    double u = horizontal == 1 ? (widest - line.width) / 2 : horizontal == 2 ? widest - line.width : 0.0;
    for (Cell c : line.cells) {
      c.u = u;
      c.baseline = -k * (H + L);
      u += c.width;
      cells.push_back(c);
    }
  }
  return cells;
}

// The cells of the box layout: from the top-left corner, a line wraps
// before a character that would end beyond the box width and at CR or LF
// (a pair of breaks in a row counting once).
std::vector<Cell> BoxCells(std::string_view s, const Layout& layout, double box_width) {
  const double H = layout.sizes().height, S = layout.sizes().spacing, L = layout.sizes().line_gap;
  std::vector<Cell> cells;
  double u = 0, v = -H;
  for (std::size_t pos = 0; pos < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (IsLineBreak(c)) {
      ++pos;
      // Only two different break characters form a pair: CR LF is one break, CR CR is two.
      if (pos < s.size() && IsLineBreak(static_cast<unsigned char>(s[pos])) &&
          s[pos] != s[pos - 1])
        ++pos;
      u = 0;
      v -= H + L;
      continue;
    }
    std::size_t length = ::text::TextCharLength(s, pos);
    if (length == 0) length = 1;
    const double advance = layout.Advance(s, pos, length);
    // The spacing is left out of the test: at u 8 an advance of 3 still fits a box of 11, though
    // the cell with spacing 1 ends at 12. At u 0 nothing wraps, so a character wider than the box
    // does not leave an empty line before it.
    if (u > 0 && u + advance > box_width) {
      u = 0;
      v -= H + L;
    }
    Cell cell;
    cell.first = static_cast<int>(pos);
    cell.length = static_cast<int>(length);
    cell.width = advance + S;
    cell.u = u;
    cell.baseline = v;
    cells.push_back(cell);
    u += cell.width;
    pos += length;
  }
  return cells;
}

}  // namespace

// A two-byte character counts two columns, a printable single byte one and other bytes none, so
// "A" followed by CR gives 1.
int TextColumns(std::string_view s) {
  int columns = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t length = ::text::TextCharLength(s, pos);
    if (length == 2) {
      columns += 2;
      pos += 2;
      continue;
    }
    if (PrintableSingle(static_cast<unsigned char>(s[pos]))) ++columns;
    ++pos;
  }
  return columns;
}

CharHit CharIndexAtPoint(const PrimitiveRecord* text, int available, command::Point2d p,
                         const HitTestContext& context) {
  CharHit hit;
  if (!text || available < 4) return hit;
  const int font = Get(text, tf::fonttype);
  if (font != 0 && font != 1) return hit;
  const std::string s = ::text::DisplayedText(text, available, context.fields);
  if (s.empty()) return hit;
  const Layout layout(text, available, context);
  const double H = layout.sizes().height, L = layout.sizes().line_gap;
  const double theta = Get(text, tf::kaiten) * geometry::kDegToRad;
  const double c = std::cos(theta), sn = std::sin(theta);
  command::Point2d origin{Get(text, tf::x), Get(text, tf::y)};
  std::vector<Cell> cells;
  if (Get(text, tf::rectflag) == 0) {
    command::Point2d offset;
    cells = LineCells(s, layout, Get(text, tf::genten), &offset);
    // The offset is in the text's frame and must be turned before it is subtracted. At 90 degrees,
    // offset (2, 1) moves the origin (10, 10) to (11, 8).
    origin = {origin.x - (offset.x * c - offset.y * sn), origin.y - (offset.x * sn + offset.y * c)};
  } else {
    cells = BoxCells(s, layout, Get(text, tf::x1));
  }
  // The point in the text's own frame.
  const double dx = p.x - origin.x, dy = p.y - origin.y;
  // The inverse rotation; world below turns a cell corner forward again with the same origin.
  const double u = dx * c + dy * sn, v = -dx * sn + dy * c;
  const auto world = [&](double cu, double cv) {
    return command::Point2d{origin.x + cu * c - cv * sn, origin.y + cu * sn + cv * c};
  };
  constexpr double kEdge = 1e-9;
  for (const Cell& cell : cells) {
    // The gap above a line belongs to that line. With H 4 and L 1 the first line of a line layout
    // takes v from 0 to 5 and the next from -5 to 0; on the shared edge the earlier cell wins.
    if (v < cell.baseline - kEdge || v > cell.baseline + H + L + kEdge) continue;
    const double half = cell.width / 2;
    // The half decides the caret side: in a cell at u 4 of width 4, u 5 gives the position before
    // the character and u 7 the one after it, with the point at 8. The exact middle counts as
    // before.
    if (u >= cell.u - kEdge && u <= cell.u + half + kEdge) {
      hit.position = cell.first;
      hit.point = world(cell.u, cell.baseline);
    } else if (u >= cell.u + half - kEdge && u <= cell.u + cell.width + kEdge) {
      hit.position = cell.first + cell.length;
      hit.point = world(cell.u + cell.width, cell.baseline);
    } else {
      continue;
    }
    hit.hit_char = cell.first;
    return hit;
  }
  // A point beside or outside the cells does not snap to the nearest one; the hit keeps its
  // defaults.
  return hit;
}

}  // namespace commands::text
