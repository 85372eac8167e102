#include "text/vector_text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/angles.h"
#include "geometry/matrix.h"

namespace text {

namespace tf = geometry::fields::text;

namespace {

constexpr double kGlyphGrid = 194.0;

bool ShiftedInVerticalText(std::uint16_t code) { return code >= 0x8141 && code <= 0x8144; }

// The characters of a string, one or two bytes each; stops at a lone lead
// byte.
template <typename Visit>
void ForEachChar(std::string_view s, Visit visit) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = TextCharLength(s, pos);
    if (len == 0) break;
    visit(s.substr(pos, len));
    pos += len;
  }
}

}  // namespace

bool KeptUprightInVerticalText(std::uint16_t code) {
  return code == 0x8150 || code == 0x8151 || (code >= 0x815B && code <= 0x815D) ||
         (code >= 0x8160 && code <= 0x8164) || (code >= 0x8169 && code <= 0x817A) ||
         (code >= 0x8181 && code <= 0x8186) || (code >= 0x81A8 && code <= 0x81AC);
}

void LayoutVectorText(const geometry::PrimitiveRecord* t, std::string_view s, const TextSizes& sz,
                      double ratio, bool box,
                      const std::function<void(const VectorTextCell&)>& visit) {
  const double angle = Get(t, tf::kaiten);
  const double cs = std::cos(angle * geometry::kDegToRad);
  const double sn = std::sin(angle * geometry::kDegToRad);
  const double x = Get(t, tf::x), y = Get(t, tf::y);
  const double line_step = sz.line_gap + sz.height;
  auto width_of = [&](std::string_view ch) { return ch.size() == 2 ? sz.width : sz.width * ratio; };
  if (box) {
    // Wrapped to the box width from its top-left corner.
    const double box_width = Get(t, tf::x1);
    double u = 0, v = -sz.height;
    ForEachChar(s, [&](std::string_view ch) {
      if (ch[0] == '\r') {
        u = 0;
        v -= line_step;
        return;
      }
      const double w = width_of(ch);
      if (u + w > box_width) {
        u = 0;
        v -= line_step;
      }
      visit({ch, x + u * cs - v * sn, y + u * sn + v * cs, w});
      u += w + sz.spacing;
    });
    return;
  }
  // The block: widest line and line breaks.
  double W = 0;
  int breaks = 0;
  std::vector<double> widths;
  for (std::size_t pos = 0;;) {
    std::size_t stop = 0;
    const double w = MeasureTextLine(s.substr(pos), sz.width, sz.spacing, ratio, &stop);
    widths.push_back(w);
    W = std::max(W, w);
    pos += stop;
    if (pos >= s.size() || s[pos] != '\r' || pos + 1 >= s.size()) break;
    ++pos;
    ++breaks;
  }
  const double H = breaks == 0 ? sz.height : line_step * (breaks + 1) - sz.line_gap;
  const int genten = Get(t, tf::genten);
  const int horizontal = genten % 4, vcode = genten / 4;
  const double along = horizontal == 1 ? W / 2 : horizontal == 2 ? W : 0;
  double up = 0;
  if (breaks == 0) up = vcode == 1 ? sz.height / 2 : vcode == 2 ? sz.height : 0;
  else up = vcode == 0 ? sz.height - H : vcode == 1 ? sz.height - H / 2 : vcode == 2 ? sz.height : 0;
  const double ox = x - (along * cs - up * sn), oy = y - (up * cs + along * sn);
  auto line_start = [&](int index) {
    const double w = index < static_cast<int>(widths.size()) ? widths[index] : 0;
    return horizontal == 1 ? (W - w) / 2 : horizontal == 2 ? W - w : 0.0;
  };
  int line = 0;
  double u = line_start(0);
  ForEachChar(s, [&](std::string_view ch) {
    if (ch[0] == '\r') {
      ++line;
      u = line_start(line);
      return;
    }
    const double v = -line * line_step;
    const double w = width_of(ch);
    visit({ch, ox + u * cs - v * sn, oy + u * sn + v * cs, w});
    u += w + sz.spacing;
  });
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
    for (int e = 0; e < 2; ++e) {
      double u = s[2 * e] + shift, v = s[2 * e + 1] + shift;
      if (turn) {
        const double tu = kGlyphGrid - v;
        v = u;
        u = tu;
      }
      double gx = u * cell_width / kGlyphGrid, gy = v * cell_height / kGlyphGrid;
      geometry::TransformPoint2D(&gx, &gy);
      ends[e][0] = x + gx;
      ends[e][1] = y + gy;
    }
    stroke(ends[0][0], ends[0][1], ends[1][0], ends[1][1]);
  }
}

}  // namespace text
