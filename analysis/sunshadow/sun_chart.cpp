/*
 * Turns shadow results into two displays: text lines and bar shapes for the result list, and
 * drawing records for the chart. For the chart, ChartSizesOf reduces the text style to a few
 * lengths, from which ChartPointHeight and ChartTopY set the vertical grid. LayoutChart then has
 * one block per point written through a ChartWriter, which also tracks the rightmost x, so the
 * frame can be sized only after the last block. The layout works through the document's current
 * attributes, the text setting and the annotation factor, which LayoutChart sets beforehand and
 * puts back afterwards.
 */
#include "analysis/sunshadow/sun_chart.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "command/command_app.h"
#include "text/text_services.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "text/style_record.h"

namespace analysis::sunshadow {
namespace {

using geometry::PrimitiveRecord;
constexpr int kMsgNothing = 49256;
const char* const kShadowLabel = "日影時間";
const char* const kSunlightLabel = "日照時間";
const char* const kZoneLabel = "日影時間帯";

// The number is padded to `digits` places so that the coordinates line up: with 2 digits, point 7
// starts " 7. (" and point 12 starts "12. (".
std::string Title(int digits, int number, const Point3& p, bool numbered) {
  if (!numbered) return platform::FormatC("(%f, %f, %f)", p.x, p.y, p.z);
  return platform::FormatC("%*d. (%f, %f, %f)", digits, number, p.x, p.y, p.z);
}

std::string Clock(const ClockTime& t) {
  return platform::FormatC("%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
}

std::string Span(const ChartInterval& i) { return Clock(i.start) + " - " + Clock(i.end); }

}  // namespace

int ChartDigits(int points) {
  if (points <= 9) return 1;
  if (points < 100) return 2;
  if (points < 1000) return 3;
  if (points <= 9999) return 4;
  return 5;
}

// With the highlight off, every time counts as below. The limit is tested first, so a time exactly
// on it is over, not near. For a limit of 3 hours, 2:59:50 is still below, 2:59:51 is near and
// 3:00:00 is over.
ChartLevel ChartLevelOf(const ChartChoices& choices, const ClockTime& shadow) {
  if (!choices.over) return ChartLevel::kBelow;
  const double hours = shadow.Hours();
  if (hours >= choices.limit) return ChartLevel::kOver;
  if (hours >= choices.limit - kChartNearMargin) return ChartLevel::kNear;
  return ChartLevel::kBelow;
}

// Must stay in step with the lines ChartListLines pushes for each point; all four results chosen
// give 6.
int ChartLinesPerPoint(const ChartChoices& c) {
  return 2 + int(c.shadow) + int(c.sunlight) + int(c.zone) + int(c.bar);
}

std::vector<ChartListLine> ChartListLines(const ChartResult& result, const ChartChoices& c,
                                          double start_hour, double end_hour) {
  std::vector<ChartListLine> lines;
  if (result.points.empty()) {
    lines.push_back({std::string(platform::MessageText(kMsgNothing)), false, -1});
    return lines;
  }
  const int digits = ChartDigits(static_cast<int>(result.points.size()));
  // As wide as the number and ". (" together, so the labels start under the first coordinate.
  const std::string indent(digits + 3, ' ');
  for (std::size_t i = 0; i < result.points.size(); ++i) {
    const ChartPoint& p = result.points[i];
    const int at = static_cast<int>(i);
    lines.push_back({Title(digits, at + 1, p.point, c.number), false, at});
    if (c.shadow) lines.push_back({indent + kShadowLabel + "     " + Clock(p.shadow), false, at});
    if (c.sunlight) {
      const ClockTime light = SunlightTime(start_hour, end_hour, p.shadow);
      lines.push_back({indent + kSunlightLabel + "     " + Clock(light), false, at});
    }
    if (c.zone) {
      std::string text = indent + kZoneLabel;
      for (const ChartInterval& iv : p.intervals) text += "  " + Span(iv);
      lines.push_back({text, false, at});
    }
    if (c.bar) lines.push_back({"□", true, at});
    lines.push_back({"", false, at});
  }
  return lines;
}

// The larger of two needs wins: 418 for the bar, and a width growing with the largest interval
// count once a point has more than three. Four intervals need (4 * 22 + 17) * 418 / 83, rounded up
// to 529.
int ChartListExtent(const ChartResult& result, const ChartChoices& c, int client_width) {
  int extent = 0;
  const int digits = ChartDigits(static_cast<int>(result.points.size()));
  if (c.bar && client_width < digits + 406) extent = 418;
  if (c.zone) {
    std::size_t most = 0;
    for (const ChartPoint& p : result.points) most = std::max(most, p.intervals.size());
    if (most > 3) {
      const int need = static_cast<int>(std::ceil((most * 22.0 + 17) * 418 / 83));
      if (client_width < need) extent = std::max(extent, need);
    }
  }
  return extent;
}

ChartBarShape MakeChartBarShape(double left, double top, double bottom, int digits,
                                double start_hour, double end_hour,
                                const std::vector<ChartInterval>& intervals) {
  ChartBarShape bar;
  // The bar starts 4 pixels in per indent character, the same digits + 3 that ChartListLines uses:
  // left 0 and 1 digit give 16.
  const double x0 = left + 4.0 * (digits + 3), x1 = x0 + kChartBarPixels;
  bar.lines.push_back({x0, top + 2, x1, top + 2});
  bar.lines.push_back({x0, bottom - 2, x1, bottom - 2});
  bar.lines.push_back({x0, top, x0, bottom + 1});
  bar.lines.push_back({x1, top, x1, bottom + 1});
  const double span = end_hour - start_hour;
  // An empty, reversed or NaN day keeps the frame only; x_of would otherwise divide by zero.
  if (!(span > 0)) return bar;
  auto x_of = [&](double t) { return x0 + (t - start_hour) * kChartBarPixels / span; };
  // Ticks stand on the whole hours strictly inside the day. From 8 to 16 they run from 9 to 15,
  // and a start of 8.5 also begins at 9.
  for (double h = std::floor(start_hour) + 1;; h += 1) {
    const double x = x_of(h);
    if (x >= x1) break;
    bar.lines.push_back({x, top + 2, x, top});
    bar.lines.push_back({x, bottom - 2, x, bottom});
  }
  // Nothing is clipped here, so the intervals have to lie within the day for the fills to stay
  // inside the frame.
  for (const ChartInterval& iv : intervals) {
    bar.fills.push_back({x_of(iv.start.Hours()), x_of(iv.end.Hours()), top + 5, bottom - 4});
  }
  return bar;
}

// Only used to reserve capacity, so a low estimate costs a reallocation and loses no records.
// Shadow and sunlight without intervals or bar give 13 + 8 + 4 = 25 per point.
int CountChartRecords(const ChartResult& result, const ChartChoices& c) {
  int count = 0;
  for (const ChartPoint& p : result.points) {
    const int n = static_cast<int>(p.intervals.size());
    count += c.shadow ? 13 : 5;
    if (c.sunlight) count += 8;
    if (c.zone) count += (n * 22 + 10) / 48 + 8;
    count += c.bar ? n * 7 + 30 : 4;
  }
  return count;
}

ChartSizes ChartSizesOf(const document::TextStyle& style, double paper_factor) {
  namespace sf = text::style_field;
  ChartSizes s;
  s.height = text::StyleDouble(style, sf::kHeight);
  const double width = text::StyleDouble(style, sf::kWidth);
  // A style without a positive width takes the text height as its character pitch.
  s.pitch = width > 0 ? width : s.height;
  s.line_spacing = text::StyleDouble(style, sf::kLineSpacing);
  // Only scale-independent styles are converted: a factor of 100 gives 0.01. An unusable factor
  // leaves the scale at 1.
  if (style.bytes[sf::kScaleIndependent] && std::isfinite(paper_factor) && paper_factor > 0) {
    s.scale = 1.0 / paper_factor;
  }
  return s;
}

int ChartBlockLines(const ChartChoices& c) {
  return (c.shadow ? 3 : 2) + int(c.sunlight) + int(c.zone) + int(c.bar);
}

double ChartPointHeight(const ChartChoices& c, const ChartSizes& s) {
  return ChartBlockLines(c) * (s.line_spacing + s.height) * s.scale;
}

// Leaves out the spare space under the last block, so that the lowest row of the chart lands on y
// = 0. With height 3, spacing 1.5 and 4 lines a block is 18 high; two points give 36 - 6 = 30, and
// the last block starts at 12 with rows at 9, 4.5 and 0.
double ChartTopY(const ChartChoices& c, const ChartSizes& s, int points) {
  return ChartPointHeight(c, s) * points - (2 * s.line_spacing + s.height) * s.scale;
}

std::uint32_t ChartFillRgb(ChartLevel level) {
  switch (level) {
    case ChartLevel::kOver: return 0x0000FF;   // red
    case ChartLevel::kBelow: return 0x00FFFF;  // yellow
    case ChartLevel::kNear: return 0xFF00FF;   // magenta
  }
  return 0;
}

namespace {

// Appends finished records to `out` and remembers the largest x reached, starting from 0. It keeps
// references to the document and the outline function, so both must outlive it.
class ChartWriter {
 public:
  ChartWriter(document::COrvaneDoc& doc, const TextOutline& outline,
              std::vector<PrimitiveRecord>* out)
      : doc_(doc), outline_(outline), out_(out) {}

  void Text(const std::string& utf8, double x, double y) {
    const std::string s = platform::Utf8ToCp932(utf8);
    std::vector<PrimitiveRecord> buffer(s.size() / 48 + 6);
    const int n = doc_.MakeText(buffer.data(), s, x, y, 0.0);
    if (n <= 0) return;
    double xs[5], ys[5];
    // Without an outline function, or when it fails, the text is still added but does not widen
    // the frame.
    if (outline_ && outline_(buffer.data(), n, xs, ys)) {
      for (double v : xs) right_ = std::max(right_, v);
    }
    out_->insert(out_->end(), buffer.begin(), buffer.begin() + n);
  }
  void Line(double x1, double y1, double x2, double y2) {
    PrimitiveRecord r{};
    if (doc_.MakeLine(&r, x1, y1, x2, y2, 0.0, 0.0) == 1) out_->push_back(r);
    // Only the end point counts towards the width, so at least one line of a bar has to end at its
    // right side.
    right_ = std::max(right_, x2);
  }
  void Box(double x1, double x2, double top, double bottom, std::uint32_t rgb) {
    // The first corner is repeated to close the outline. The box does not widen the chart, as it
    // is drawn within the bar.
    const double xs[5] = {x1, x2, x2, x1, x1}, ys[5] = {top, top, bottom, bottom, top};
    PrimitiveRecord r[5] = {};
    const std::uint8_t colour = doc_.current_attributes().color;
    if (doc_.MakePolyline(r, 5, xs, ys, 0, 1, colour, 0.0, 0.0) != 5) return;
    geometry::Set(r, geometry::fields::polyline::fillrgb, rgb);
    out_->insert(out_->end(), r, r + 5);
  }
  double right() const { return right_; }

 private:
  document::COrvaneDoc& doc_;
  const TextOutline& outline_;
  std::vector<PrimitiveRecord>* out_;
  double right_ = 0;
};

// `y0` is the top of the block; each row moves `y` down one step, in the order title, shadow,
// sunlight, intervals, bar. The rows must match ChartBlockLines, or neighbouring blocks overlap.
void LayoutPointChart(document::COrvaneDoc& doc, ChartWriter& w, const ChartLayoutInput& in,
                      const ChartSizes& sz, int index, int digits, double y0) {
  const ChartChoices& c = in.choices;
  const ChartPoint& p = in.result->points[index];
  document::CurrentAttributes& current = doc.current_attributes();
  const std::uint8_t colour = current.color;
  const ChartLevel level = ChartLevelOf(c, p.shadow);
  // Set before anything is drawn because Box reads the current colour; with the highlight off the
  // document's own colour stays.
  if (c.over) current.color = level == ChartLevel::kOver ? 2 : level == ChartLevel::kBelow ? 1 : 3;
  const double s = sz.scale;
  const double label_x = s * (digits + 1) * sz.pitch;
  const double value_x = label_x + s * sz.pitch * 6;
  const double step = (sz.line_spacing + sz.height) * s;
  double y = y0 - s * sz.height;
  w.Text(Title(digits, index + 1, p.point, c.number), 0, y);
  if (c.shadow) {
    y -= step;
    w.Text(kShadowLabel, label_x, y);
    w.Text(Clock(p.shadow), value_x, y);
  }
  if (c.sunlight) {
    y -= step;
    w.Text(kSunlightLabel, label_x, y);
    w.Text(Clock(SunlightTime(in.start_hour, in.end_hour, p.shadow)), value_x, y);
  }
  if (c.zone) {
    y -= step;
    w.Text(kZoneLabel, label_x, y);
    std::string spans;
    for (std::size_t k = 0; k < p.intervals.size(); ++k) {
      spans += (k ? "  " : "") + Span(p.intervals[k]);
    }
    if (!spans.empty()) w.Text(spans, value_x, y);
  }
  if (c.bar) {
    // The bar fills one text height below the last row, B being its top and F its bottom. The long
    // edges are inset by an eighth of that, which leaves room for the hour ticks.
    const double B = y - s * sz.line_spacing, F = B - s * sz.height;
    // The right end is measured from the chart's origin, not from the label column: 50 text
    // heights of 3 put it at 150, wherever the bar starts.
    const double xL = label_x, xR = s * in.bar_length * sz.height;
    const double g = (B - F) / 8;
    const double span = in.end_hour - in.start_hour;
    w.Line(xL, F + g, xR, F + g);
    w.Line(xR, B - g, xL, B - g);
    w.Line(xR, F, xR, B);
    w.Line(xL, B, xL, F);
    if (span > 0) {
      auto x_of = [&](double t) { return xL + (t - in.start_hour) * (xR - xL) / span; };
      for (double h = std::floor(in.start_hour) + 1;; h += 1) {
        const double x = x_of(h);
        if (!(x < xR)) break;
        w.Line(x, F + g, x, F);
        w.Line(x, B - g, x, B);
      }
      // The interval boxes keep about a sixth of the inner height free above and below.
      const double u = ((B - g) - (F + g)) * 0.1667;
      const double E = B - g - u, H = F + g + u;
      const std::uint32_t rgb = c.over ? ChartFillRgb(level) : current.fillrgb;
      for (const ChartInterval& iv : p.intervals) {
        const double x1 = x_of(iv.start.Hours()), x2 = x_of(iv.end.Hours());
        w.Box(x1, x2, E, H, rgb);
        // Two lines divide the box into thirds of its height.
        w.Line(x1, E + (H - E) * 0.3333333333333333, x2, E + (H - E) * 0.3333333333333333);
        w.Line(x1, E + (H - E) * 0.6666666666666666, x2, E + (H - E) * 0.6666666666666666);
      }
    }
  }
  // Put back so that the next point does not inherit this one's highlight.
  current.color = colour;
}

}  // namespace

bool LayoutChart(document::COrvaneDoc& doc, command::CommandApp& app, const ChartLayoutInput& in,
                 const TextOutline& outline, std::vector<PrimitiveRecord>* out) {
  out->clear();
  // Tested before anything is pushed, so this return has nothing to restore.
  if (!in.result) return false;
  doc.PushAttributes();
  // Clamped before the cast, which would wrap a negative or large number.
  doc.current_attributes().layer = static_cast<std::uint16_t>(std::clamp(in.layer, 0, 4095));
  app.PushTextSetting();
  app.CurrentTextSetting().style = in.style;
  app.CurrentTextSetting().angle = 0.0;
  app.CurrentTextSetting().alignment = 0;
  // Sizes as the style gives them: the preview is scaled while it follows
  // the cursor.
  double& factor = doc.text_values().annotation_factor;
  const double kept_factor = factor;
  factor = 1.0;
  bool ok = true;
  try {
    out->reserve(4 + CountChartRecords(*in.result, in.choices));
    // The frame's four records are set aside first, so they stay at 0 to 3 although they are
    // filled last.
    out->resize(4);
    const ChartSizes sz = ChartSizesOf(in.style, doc.page_settings().drawing_scale);
    const int n = static_cast<int>(in.result->points.size());
    const int digits = ChartDigits(n);
    const double P = ChartPointHeight(in.choices, sz);
    const double T = ChartTopY(in.choices, sz, n);
    ChartWriter w(doc, outline, out);
    for (int i = 0; i < n; ++i) LayoutPointChart(doc, w, in, sz, i, digits, T - i * P);
    const double X = w.right();
    // The addresses are taken only now, because appending the blocks may have moved the vector's
    // storage.
    doc.MakeLine(&(*out)[0], 0, T, X, T, 0, 0);
    doc.MakeLine(&(*out)[1], X, T, X, 0, 0, 0);
    doc.MakeLine(&(*out)[2], 0, 0, X, 0, 0, 0);
    doc.MakeLine(&(*out)[3], 0, 0, 0, T, 0, 0);
  } catch (const std::bad_alloc&) {
    out->clear();
    ok = false;
  }
  // Reached after a failed allocation too; the stacks are popped in the reverse order of the
  // pushes.
  factor = kept_factor;
  app.PopTextSetting();
  doc.PopAttributes();
  return ok;
}

}  // namespace analysis::sunshadow
