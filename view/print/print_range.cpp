/*
 * Loads and saves the range dialog's values and turns a point or two corners into the rectangle
 * kept in the drawing settings. ApplyPrintRange passes each rectangle through RangeFromCorners
 * before storing it. Releasing the range clears only the flag, which lets the last rectangle be
 * applied again.
 */
#include "view/print/print_range.h"

#include <cmath>
#include <utility>

#include "document/paper.h"
#include "geometry/settings_values.h"
#include "platform/settings_store.h"

namespace view::print {
namespace {

constexpr char kSection[] = "PrintRange";

bool Positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

PrintRangeValues ReadPrintRangeValues(const platform::Profile& p) {
  using settings_values::ReadDouble;
  using settings_values::ReadInt;
  PrintRangeValues v;
  v.range_type = ReadInt(p, kSection, "nRangeType", v.range_type);
  v.plot_scale = ReadDouble(p, kSection, "PlotScale", v.plot_scale);
  v.paper_size = ReadInt(p, kSection, "nPaperSize", v.paper_size);
  v.direction = ReadInt(p, kSection, "PaperDirection", v.direction);
  v.x_size = ReadDouble(p, kSection, "XSize", v.x_size);
  v.y_size = ReadDouble(p, kSection, "YSize", v.y_size);
  v.origin = ReadInt(p, kSection, "nOrigin", v.origin);
  // A number outside its table becomes 0, which for the paper size means the free size and not the
  // initial 3.
  if (v.range_type < 0 || v.range_type > 2) v.range_type = 0;
  if (v.paper_size < 0 || v.paper_size > document::kPaperSizeCount) v.paper_size = 0;
  if (v.direction != 1) v.direction = 0;
  return v;
}

void WritePrintRangeValues(platform::Profile& p, const PrintRangeValues& v) {
  using settings_values::DoubleText;
  p.WriteInt(kSection, "nRangeType", v.range_type);
  p.WriteString(kSection, "PlotScale", DoubleText(v.plot_scale));
  p.WriteInt(kSection, "nPaperSize", v.paper_size);
  p.WriteInt(kSection, "PaperDirection", v.direction);
  p.WriteString(kSection, "XSize", DoubleText(v.x_size));
  p.WriteString(kSection, "YSize", DoubleText(v.y_size));
  p.WriteInt(kSection, "nOrigin", v.origin);
}

bool OpenRangeDialog(PrintRangeValues* v, bool range_active) {
  if (range_active && v->range_type == 2) v->range_type = 0;
  return !range_active;
}

bool RangeValuesUsable(const PrintRangeValues& v) {
  // Only the paper type uses the scale and the sizes, so bad numbers there do not block the other
  // two.
  return v.range_type != 1 ||
         (Positive(v.plot_scale) && Positive(v.x_size) && Positive(v.y_size));
}

bool PaperRangeAt(const PrintRangeValues& v, double x, double y, double out[4]) {
  if (!Positive(v.plot_scale) || !Positive(v.x_size) || !Positive(v.y_size)) return false;
  const double w = v.x_size * v.plot_scale, h = v.y_size * v.plot_scale;
  double c = 0, b = 0;
  // Column and row shift the rectangle by none, half or all of its size. With 594 x 420 at 100 and
  // origin 4, w is 59400 and h 42000, so the point lies 29700 from the left and 21000 from the
  // bottom, at the centre.
  if (v.origin >= 0 && v.origin <= 8) {
    c = w * (v.origin % 3) / 2;
    b = h * (v.origin / 3) / 2;
  }
  out[0] = x - c;
  out[1] = y - b;
  out[2] = x - c + w;
  out[3] = y - b + h;
  return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]) &&
         std::isfinite(out[3]);
}

bool RangeFromCorners(double x1, double y1, double x2, double y2, double out[4]) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The negated comparisons also refuse NaN corners, and the differences are tested because two
  // finite corners can lie so far apart that the width overflows.
  if (!(x2 > x1) || !(y2 > y1) || !std::isfinite(x2 - x1) || !std::isfinite(y2 - y1))
    return false;
  out[0] = x1, out[1] = y1, out[2] = x2, out[3] = y2;
  return true;
}

void ApplyPrintRange(fileio::DrawingSettings* s, const double range[4]) {
  double r[4];
  if (!RangeFromCorners(range[0], range[1], range[2], range[3], r)) return;
  for (int i = 0; i < 4; ++i) s->print_range[i] = r[i];
  s->print_range_on = 1;
}

bool ApplyLastPrintRange(fileio::DrawingSettings* s) {
  double r[4];
  // Checked here as well because ApplyPrintRange reports no failure.
  if (!RangeFromCorners(s->print_range[0], s->print_range[1], s->print_range[2],
                        s->print_range[3], r))
    return false;
  ApplyPrintRange(s, r);
  return true;
}

void ReleasePrintRange(fileio::DrawingSettings* s) { s->print_range_on = 0; }

}  // namespace view::print
