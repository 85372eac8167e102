/*
 * Turns measured values into list and prompt text, and follows which way round a circle a distance
 * runs. MeasureNumbers prepares its three styles once and formats through one shared helper.
 * UpdateSweepDirection compares cursor angles by SweepQuarter, and the direction it returns
 * decides how SweepLength goes round.
 */
#include "analysis/measure/measure_format.h"

#include <cmath>

#include "command/input_request.h"
#include "geometry/angles.h"
#include "platform/cp932.h"
#include "text/number_format.h"
#include "text/style_record.h"

namespace analysis::measure {

namespace sf = text::style_field;

int AreaUnitOf(int unit_code) { return unit_code >= 16 && unit_code <= 22 ? unit_code + 16 : unit_code; }

MeasureNumbers::MeasureNumbers(const document::TextStyle& length, const document::TextStyle& area)
    : length_(length), angle_(length), area_(area) {
  angle_.bytes[sf::kUnit] = kAngleUnitCode;
  area_.bytes[sf::kUnit] = static_cast<std::uint8_t>(AreaUnitOf(area.bytes[sf::kUnit]));
}

namespace {

std::string Format(double v, const document::TextStyle& style) {
  if (!std::isfinite(v)) return "---";
  // FormatNumberText takes a non-const style, so it gets a copy and the caller's stays unchanged.
  document::TextStyle copy = style;
  std::string out;
  text::FormatNumberText(v, &out, &copy);
  return out;
}

}  // namespace

std::string MeasureNumbers::Length(double v) const { return Format(v, length_); }
std::string MeasureNumbers::Angle(double v) const { return Format(v, angle_); }
std::string MeasureNumbers::Area(double v) const { return Format(v, area_); }

std::string WithTotal(const std::string& line, const std::string& total) {
  return line + "　（" + total + "）";
}

std::string AngleLine(const MeasureNumbers& numbers, double degrees, double* normalized) {
  double a = degrees;
  // A non-finite angle skips this and prints as "---" on both sides of the slash.
  if (std::isfinite(a)) geometry::NormalizeAngleDeg(&a);
  if (normalized) *normalized = a;
  return numbers.Angle(a) + "／" + numbers.Angle(360.0 - a);
}

std::string ListLine(const std::string& result, const std::string& detail, bool details) {
  if (details && !detail.empty()) return result + "＜" + detail + "＞\r\n";
  return result + "\r\n";
}

std::string StepPrompt(std::string_view result, std::string_view prompt) {
  std::string full = result.empty() ? std::string(prompt)
                                    : std::string(result) + "  [ " + std::string(prompt) + " ]";
  const std::string cp932 = platform::Utf8ToCp932(full);
  return platform::Cp932ToUtf8(platform::TruncateCp932(cp932, command::kPromptBytes));
}

int SweepQuarter(double degrees) {
  // Adding 4 keeps differences above -360 positive, so the cast rounds down: -10 gives 3.89,
  // quarter 3; 10 gives 4.11, quarter 0.
  const int q = static_cast<int>(degrees * 0.011111111111111112 + 4.0);
  return q % 4;
}

int UpdateSweepDirection(int direction, double a, double b, double last) {
  const int f = SweepQuarter(b - a);
  const int h = SweepQuarter(last - a);
  if ((f == 0 && h == 3) || direction == 1) direction = 1;
  // Tested second, so a clockwise pass overrides a held 1: start 350, last 355, cursor 345 gives
  // direction 0.
  if ((f == 3 && h == 0) || direction == 0) direction = 0;
  return direction;
}

double SweepLength(double start, double end, double radius, int direction) {
  if (direction == 0) std::swap(start, end);
  // From 350 to 10, direction 1 raises end to 370 and measures 20 degrees; direction 0 has swapped
  // them and measures 340. Equal angles give 0, not a full circle.
  if (start > end) end += 360.0;
  return std::fabs(end - start) * radius * 0.017453292519943295;
}

}  // namespace analysis::measure
