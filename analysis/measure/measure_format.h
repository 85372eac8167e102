// The result lines of the measure command: numbers by the three number
// styles (lengths, angles, areas), the lines of each value kind, the list
// line with its detail label, the prompt that repeats the last result and
// the sweep of a distance measured along a circle. Pure functions; the
// command keeps the state they work on.
#pragma once

#include <string>
#include <string_view>

#include "text/text_style.h"

namespace analysis::measure {

// The unit code angles are written with: neither a length nor an area
// unit, so nothing is converted and no suffix is added.
inline constexpr int kAngleUnitCode = 2;

// A length unit (16 km .. 22 yd) becomes its square (32 .. 38); other codes
// stay.
int AreaUnitOf(int unit_code);

// Numbers by the command's styles: fmt by the length style, fa by the
// length style with the angle unit, fA by the area style with the square of
// its length unit. Non-finite values give "---" (never a number).
class MeasureNumbers {
 public:
  MeasureNumbers(const document::TextStyle& length, const document::TextStyle& area);
  std::string Length(double v) const;
  std::string Angle(double v) const;
  std::string Area(double v) const;

 private:
  document::TextStyle length_, angle_, area_;
};

// The parentheses of the running total: "　（" + total + "）".
std::string WithTotal(const std::string& line, const std::string& total);

// An angle line: the angle brought into 0..360 and its rest to 360,
// fa(a) + "／" + fa(360 − a). `*normalized` gets a.
std::string AngleLine(const MeasureNumbers& numbers, double degrees, double* normalized);

// The list line (with CR LF): with details on and a label, the line +
// "＜" + label + "＞".
std::string ListLine(const std::string& result, const std::string& detail, bool details);

// The prompt of a step: the string alone, or after a result the result +
// "  [ " + string + " ]"; cut to the prompt's bytes in the program's code
// page at a whole character (UTF-8 in and out).
std::string StepPrompt(std::string_view result, std::string_view prompt);

// The quarter of an angle difference about the start angle: 0 the 90
// degrees just counter-clockwise of it, 3 the 90 degrees just clockwise.
int SweepQuarter(double degrees);

// The sweep direction (0 clockwise, 1 counter-clockwise) after the cursor
// moved from angle `last` to angle `b` about a start angle `a`: passing the
// start from quarter 3 into quarter 0 turns it counter-clockwise, the
// opposite pass clockwise; otherwise it stays.
int UpdateSweepDirection(int direction, double a, double b, double last);

// The length along a circle of `radius` from start to end angle (degrees)
// in the given sweep direction.
double SweepLength(double start, double end, double radius, int direction);

}  // namespace analysis::measure
