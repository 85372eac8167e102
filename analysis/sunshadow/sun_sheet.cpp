/*
 * Turns sun positions over a day into a drawn table of text and line records. LayoutSheet drives
 * the work: it takes its times from SheetTimes and the cells of each time from MakeSheetRow, which
 * rounds and formats the values to fixed widths. While it runs, it borrows the drawing's
 * attributes, the text setting and the annotation factor, so these are saved first and put back at
 * the end.
 */
#include "analysis/sunshadow/sun_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "analysis/sunshadow/shadow_conditions.h"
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
constexpr int kMsgTimeHeader = 49240, kMsgAzimuthHeader = 49241, kMsgMagnificationHeader = 49242;

}  // namespace

// The sign is written apart from the padded magnitude, but rounding works on the signed value.
// With 3 decimals and mode 0, -12.3456 becomes ceil(-12345.6) / 1000 = -12.345, written "-
// 12.345°".
std::string FormatAzimuth(double A, const SheetFormat& f) {
  const int g = A >= 0 ? 1 : -1;
  const char* sign = g == 1 ? " " : "-";
  char out[96];
  if (f.unit == 0) {
    const double R = RoundByMode(A, f.digits, f.rounding);
    return platform::FormatC("%s%*.*f°", sign, f.digits + 4, f.digits, std::fabs(R));
  }
  const double a = std::fabs(A);
  const int D = static_cast<int>(a);
  if (f.unit == 1) {
    // g restores the sign for the rounding and then removes it again. For -10.51 the minutes are
    // -30.6: mode 0 gives 30, mode 1 gives 31.
    const int N = g * static_cast<int>(RoundByMode(g * (a - D) * 60, 0, f.rounding));
    std::snprintf(out, sizeof out, "%s%3d°%02d′", sign, D, N);
    return out;
  }
  const int N = static_cast<int>((a - D) * 60);
  const int S = g * static_cast<int>(
                        RoundByMode(g * ((a - D) - N * 0.016666666666666666) * 3600, 0, f.rounding));
  std::snprintf(out, sizeof out, "%s%3d°%02d′%02d″", sign, D, N, S);
  return out;
}

std::string FormatMagnification(double M, const SheetFormat& f) {
  const double R = RoundByMode(M, f.digits, f.rounding);
  return platform::FormatC("%s%*.*f", R >= 0 ? " " : "-", f.digits + 2, f.digits, std::fabs(R));
}

// Half goes towards plus infinity in the last mode: with no decimals, 2.5 gives 3 and -1.5 gives
// -1.
double RoundByMode(double x, int digits, int mode) {
  const double p = std::pow(10.0, digits);
  if (mode == 0) return std::ceil(p * x) / p;
  if (mode == 1) return std::floor(p * x) / p;
  return std::floor(p * x + 0.5) / p;
}

// The end hour is not added when the pitch misses it: 8 to 16 at 45 minutes stops at 15.5.
std::vector<double> SheetTimes(double start_hour, double end_hour, int pitch_minutes) {
  std::vector<double> times;
  // The negated comparison also refuses NaN, and a pitch of zero would never let the loop end.
  if (!(start_hour <= end_hour) || pitch_minutes <= 0) return times;
  // Accumulated steps may land a hair past the end hour; it still counts.
  const double step = pitch_minutes * 0.016666666666666666;
  for (double t = start_hour; t <= end_hour + 1e-9; t += step) {
    times.push_back(std::min(t, end_hour));
  }
  return times;
}

int CountSheetRows(double start_hour, double end_hour, int pitch_minutes) {
  return 1 + static_cast<int>(SheetTimes(start_hour, end_hour, pitch_minutes).size());
}

SheetRow MakeSheetRow(const SunConditions& sun, double hours, const SheetFormat& format) {
  SheetRow row;
  row.hours = hours;
  const std::string clock = FormatClockTime(hours, 0);
  // The blank keeps one-digit hours in line with two-digit ones: " 8:00" above "10:00".
  row.time = hours < 10 ? " " + clock : clock;
  const SunPosition p = SunAt(sun, hours);
  if (!p.Shines()) return row;  // no finite azimuth or magnification
  row.azimuth = FormatAzimuth(p.cos_altitude > 0 ? p.azimuth : 0.0, format);
  // Cotangent of the altitude: at 30 degrees a height of 1 casts a shadow of about 1.732.
  row.magnification = FormatMagnification(p.cos_altitude / p.sin_altitude, format);
  return row;
}

bool LayoutSheet(document::COrvaneDoc& doc, command::CommandApp& app, const SheetLayoutInput& in,
                 std::vector<PrimitiveRecord>* out) {
  namespace sf = text::style_field;
  out->clear();
  const std::vector<double> times = SheetTimes(in.start_hour, in.end_hour, in.pitch_minutes);
  const int n = 1 + static_cast<int>(times.size());
  doc.PushAttributes();
  app.PushTextSetting();
  app.CurrentTextSetting().style = in.style;
  app.CurrentTextSetting().angle = 0.0;
  app.CurrentTextSetting().alignment = 1;  // bottom centre
  // A reference into the document, so the factor must be put back by hand; PopAttributes is not
  // relied on for it.
  double& factor = doc.text_values().annotation_factor;
  const double kept_factor = factor;
  factor = 1.0;
  document::CurrentAttributes& current = doc.current_attributes();
  bool ok = true;
  try {
    out->reserve(CountSheetRecords(n));
    const double h = text::StyleDouble(in.style, sf::kHeight);
    const double width = text::StyleDouble(in.style, sf::kWidth);
    const double w = width > 0 ? width : h;
    const double l = text::StyleDouble(in.style, sf::kLineSpacing);
    const double paper = doc.page_settings().drawing_scale;
    // A scale-independent style is divided by the drawing scale, so 1:100 gives 0.01. An unusable
    // scale leaves the sizes as they are.
    const double f =
        in.style.bytes[sf::kScaleIndependent] && std::isfinite(paper) && paper > 0 ? 1.0 / paper : 1.0;
    const int E = in.format.digits;
    // Column widths are counted in character widths. With 3 decimals in degrees they are 9, 12 and
    // 11, so for w * f = 1 the edges lie at 9, 21 and 32 and the centres at 4.5, 15 and 26.5.
    const int second = in.format.unit == 0 ? E + 9 : in.format.unit == 1 ? 11 : 14;
    const int third = E + 8;
    const double x1 = 9 * w * f, x2 = x1 + second * w * f, x3 = x2 + third * w * f;
    const double m1 = 4.5 * w * f, m2 = x1 + second * w * f / 2, m3 = x2 + third * w * f / 2;
    const double r = (l + h) * f, T = n * r;

    current.layer = static_cast<std::uint16_t>(in.line_layer);
    current.color = static_cast<std::uint8_t>(in.line_colour);
    auto line = [&](double ax, double ay, double bx, double by) {
      PrimitiveRecord rec{};
      if (doc.MakeLine(&rec, ax, ay, bx, by, 0, 0) == 1) out->push_back(rec);
    };
    line(0, T, x3, T);
    line(0, T, 0, 0);
    line(x3, T, x3, 0);
    line(x1, T, x1, 0);
    line(x2, T, x2, 0);
    // The last pass, k = n, draws the bottom edge at y = 0.
    for (int k = 1; k <= n; ++k) line(0, T - k * r, x3, T - k * r);

    current.layer = static_cast<std::uint16_t>(in.text_layer);
    current.color = static_cast<std::uint8_t>(in.text_colour);
    auto text = [&](const std::string& utf8, double x, double y) {
      if (utf8.empty()) return;
      const std::string s = platform::Utf8ToCp932(utf8);
      std::vector<PrimitiveRecord> buffer(s.size() / 48 + 6);
      const int made = doc.MakeText(buffer.data(), s, x, y, 0.0);
      if (made > 0) out->insert(out->end(), buffer.begin(), buffer.begin() + made);
    };
    text(std::string(platform::MessageText(kMsgTimeHeader)), m1, T - r);
    text(std::string(platform::MessageText(kMsgAzimuthHeader)), m2, T - r);
    text(std::string(platform::MessageText(kMsgMagnificationHeader)), m3, T - r);
    for (int i = 1; i < n; ++i) {
      const SheetRow row = MakeSheetRow(in.sun, times[i - 1], in.format);
      // Row 0 is the header, so time i - 1 stands in row i, its text resting on that row's lower
      // line.
      const double y = T - (i + 1) * r;
      text(row.time, m1, y);
      text(row.azimuth, m2, y);
      text(row.magnification, m3, y);
    }
  } catch (const std::bad_alloc&) {
    // A partial sheet is dropped, and control still reaches the restores below.
    out->clear();
    ok = false;
  }
  factor = kept_factor;
  app.PopTextSetting();
  doc.PopAttributes();
  return ok;
}

}  // namespace analysis::sunshadow
