/*
 * Makes the texts and widths of the status panes and the texts of the picker lists, and reads back
 * what is typed for the entry scale and the group. Scales are kept as factors but shown as
 * denominators, so the entry-scale functions convert between the two, always with the drawing
 * scale included. Nothing is remembered between calls, but the coordinate functions also round the
 * caller's own values.
 */
#include "app/status_panes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/format_double.h"
#include "platform/numbers.h"

namespace app {
namespace {

// A text longer than 127 characters is cut there, still properly terminated.
std::string Printf(const char* format, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string LastChars(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

// The denominator the user sees: 1 / (drawing scale x entry factor).
double Denominator(double drawing_scale, double entry_factor) {
  // A drawing scale of 0.01 with an entry factor of 2 gives 1 / 0.02, shown as 50.
  return 1.0 / (drawing_scale * entry_factor);
}

}  // namespace

std::string PaperPaneText(int paper_index, int orientation) {
  static const char* const kPapers[] = {"Free", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0",
                                        "B1",   "B2", "B3", "B4", "B5", "B6", "Letter", "Legal"};
  std::string text;
  // An index outside the table leaves the name empty, but the orientation is still added. Index 4
  // with orientation 0 gives "A3横".
  if (paper_index >= 0 && paper_index < static_cast<int>(std::size(kPapers))) {
    text = kPapers[paper_index];
  }
  if (orientation == 0) text += "横";
  if (orientation == 1) text += "縦";
  return text;
}

std::string ScalePaneText(double drawing_scale) {
  return "1:" + geometry::FormatDoubleString(1.0 / drawing_scale, geometry::kDecimalsTrim);
}

std::string EntryScalePaneText(double drawing_scale, double entry_factor) {
  return "1:" + geometry::FormatDoubleString(Denominator(drawing_scale, entry_factor),
                                             geometry::kDecimalsTrim);
}

std::string WidthPaneText(int width_number, unsigned width_value) {
  // The width is stored in hundredths: number 3 with value 25 reads " 3:0.25".
  return Printf("%2d:%3.2f", width_number, width_value / 100.0);
}

// Rounds the caller's value in place, so the number kept and the number shown agree. Halves go up:
// 1.25 with 1 digit becomes 1.3, and -2.5 with 0 digits becomes -2. Negative digits round to tens,
// hundreds and so on: 126 with -1 becomes 130.
std::string FormatCoordinate(double* value, int digits) {
  // Beyond these counts the rounding step leaves the range of a double.
  digits = std::clamp(digits, -15, 15);
  std::string text;
  if (digits >= 0) {
    double scale = std::pow(10.0, digits);
    *value = std::floor(*value * scale + 0.5) / scale;
    text = Printf("%lf", *value) + "00000000";
    std::size_t point = text.find('.');
    // The min keeps resize from lengthening the text with null characters: at 15 digits only 14
    // decimals are there, six from the format and eight added zeros.
    if (point != std::string::npos) text.resize(std::min(text.size(), point + 1 + digits));
  } else {
    double step = std::pow(10.0, -digits);
    *value = std::floor(*value / step + 0.5) * step;
    text = Printf("%lf", *value);
    std::size_t point = text.find('.');
    if (point != std::string::npos) text.resize(point);
  }
  return text;
}

std::string CoordinatePaneText(double* x, double* y, double* z, int digits, bool mode_3d) {
  std::string tx = FormatCoordinate(x, digits);
  std::string ty = FormatCoordinate(y, digits);
  // z is rounded in 2D as well, though the text then leaves it out.
  std::string tz = FormatCoordinate(z, digits);
  return mode_3d ? tx + "," + ty + "," + tz : tx + "," + ty;
}

int CoordinatePaneWidthOnSize(int coord_width_setting, int wanted_width, int message_pane_width,
                              int coordinate_pane_width) {
  if (coord_width_setting > 0) return coord_width_setting;
  // Without a fixed setting the pane needs 50 to spare: for a wanted width of 150, a sum of 199
  // gives 0 and 200 gives 150.
  if (message_pane_width + coordinate_pane_width < wanted_width + 50) return 0;
  return wanted_width;
}

int CoordinatePaneWidthOnUpdate(int coord_width_setting, int wanted_width,
                                int coordinate_pane_width) {
  // A pane that CoordinatePaneWidthOnSize set to 0 stays that way; an update doesn't bring it
  // back, even with a fixed width set.
  if (coordinate_pane_width <= 0) return coordinate_pane_width;
  return coord_width_setting > 0 ? coord_width_setting : wanted_width;
}

std::string LayerPickerText(int layer, std::string_view name) {
  // The colon is one of the four characters kept, which leaves three digits: layer 7 becomes
  // "00007:" and then "007:".
  return LastChars(Printf("0000%d:", layer), 4) + std::string(name);
}

std::string WidthPickerText(int width_number, unsigned width_value) {
  return Printf("%3d : %5.2f", width_number, width_value / 100.0);
}

std::string MaterialPickerText(int material, std::string_view name) {
  return Printf("%3d : ", material) + std::string(name);
}

std::string NumberPrefix(int number) { return LastChars(Printf("000%d:", number), 4); }

// Must stay in ascending order, because EntryScalePreselection stops at the first value that is
// large enough. The index is also the item number EntryScaleFactorForItem takes.
const std::vector<int>& EntryScaleDenominators() {
  static const std::vector<int> values = {1,   2,   3,   4,    5,    10,   20,   30,   40,   50,
                                          100, 200, 300, 400, 500, 1000, 2000, 3000, 4000, 5000};
  return values;
}

int EntryScalePreselection(double drawing_scale, double entry_factor) {
  double current = Denominator(drawing_scale, entry_factor);
  const std::vector<int>& values = EntryScaleDenominators();
  for (std::size_t i = 0; i < values.size(); ++i) {
    double rounded = std::trunc(current + 0.5);
    // The rounded comparison lets 20.3 select 20 instead of the next larger value. 25 matches
    // nothing and selects 30; anything above 5000 falls through to the last entry.
    if (values[i] == rounded || values[i] > current) return static_cast<int>(i);
  }
  return static_cast<int>(values.size()) - 1;
}

double EntryScaleFactorForItem(int index, double drawing_scale, double current) {
  const std::vector<int>& values = EntryScaleDenominators();
  if (index < 0 || index >= static_cast<int>(values.size())) return current;
  // Undoes Denominator: item 50 at a drawing scale of 0.01 gives the factor 2.
  return 1.0 / (values[index] * drawing_scale);
}

std::string EntryScaleEntryText(double drawing_scale, double entry_factor) {
  return geometry::FormatDoubleString(Denominator(drawing_scale, entry_factor),
                                      geometry::kDecimalsTrimKeepPoint);
}

std::optional<double> ParseEntryScaleEntry(std::string_view text, double drawing_scale) {
  double v = platform::ParseDouble(text);
  // Written as !(v > 0) so that a NaN is refused too.
  if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
  double factor = 1.0 / (v * drawing_scale);
  // A valid v can still give an unusable factor, for instance infinity when the drawing scale is
  // 0.
  if (!std::isfinite(factor) || !(factor > 0)) return std::nullopt;
  return factor;
}

// A plain number is the group itself; "*100" asks first_free_group, starting from 100. The
// callback must be set whenever the text can begin with a star, as calling an empty std::function
// throws.
std::optional<int> ParseGroupEntry(std::string_view text,
                                   const std::function<int(int)>& first_free_group) {
  if (text.size() > 127) text = text.substr(0, 127);
  long value;
  if (!text.empty() && text[0] == '*') {
    long start = platform::ParseLong(text.substr(1));
    if (start < 0 || start > 65535) return std::nullopt;
    value = first_free_group(static_cast<int>(start));
  } else {
    value = platform::ParseLong(text);
  }
  // Covers the callback's answer as well as a typed number, so a negative result from
  // first_free_group ends as no group.
  if (value < 0 || value > 65535) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace app
