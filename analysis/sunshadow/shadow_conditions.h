// The texts of the sun-shadow conditions: the readers of the fields the
// dialogs accept, the condition string kept in drawings, value lists of
// times or durations, and the texts of times written beside the lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/sunshadow/shadow_request.h"

namespace analysis::sunshadow {

// Answers of the field readers.
enum FieldStatus : int {
  kFieldOk = 0,
  kFieldEmpty = -1,      // nothing typed
  kFieldBadChar = -2,    // a character outside the field's set, or forms mixed
  kFieldOutOfRange = -3, // a part out of its range (or an unreadable number)
};

// Latitude and longitude: decimal degrees (no range test) or d/m/s, d:m:s
// (seconds may be left out; d 0-359, m and s 0-59, or exactly 360/0/0).
int ParseAngle(std::string_view text, double* value);
// Declination: decimal or d/m/s; a leading "-" makes every part negative.
int ParseSignedAngle(std::string_view text, double* value);
// Equation of time: decimal minutes or m/s (m 0-59 and s below 60, or 60/0;
// a leading "-" makes the seconds negative too).
int ParseSignedMinutes(std::string_view text, double* value);
// Hours of the day: decimal, h:m or h:m:s (h 0-23, m and s 0-59, or 24:0:0).
int ParseClockTime(std::string_view text, double* value);
// A date yyyy/m/d (four-digit year; the day within its month by the
// Gregorian rule).
int ParseDate(std::string_view text, int* year, int* month, int* day);
// A length: digits, "." and "-"; never out of range.
int ParseLength(std::string_view text, double* value);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The texts the "↓" button writes: declination "d/m/s" (m and s negated
// with d), equation of time "m/s.s".
std::string FormatDeclinationText(double degrees);
std::string FormatEquationText(double minutes);

// The conditions as the dialogs hold them (texts as typed).
struct ConditionTexts {
  std::string latitude = "36.0";
  std::string longitude = "140.0";
  int time_basis = 0;  // 0 true solar time, 1 central standard time
  int day_kind = 0;    // 0-7 the fixed days, 8 any date
  std::string any_date;
  std::string declination = "-23.45";
  std::string equation_of_time = "1.86";
  std::string start_hour = "8";
  std::string end_hour = "16";
};

// The string kept in the drawing: ten fields, each followed by a TAB:
// "1.00", latitude, longitude, time basis, day kind, any date, declination,
// equation of time, start and end hour.
std::string BuildConditionString(const ConditionTexts& texts);
// Reads a condition string over `texts`: field k is the text before the
// k-th TAB; missing fields read as empty texts (0 for the two numbers, as
// does a number that does not read); fields past the sixteenth are ignored.
void ReadConditionString(std::string_view string, ConditionTexts* texts);

// One item of a value list: h:m (only up to a second ":" counts as m; 0
// when h is outside 0-23 or m outside 0-59, except exactly 24:0), or a
// decimal number.
double ReadListItem(std::string_view item);
// Kind 0 times of day (kept when 6 <= value <= 18), kind 1 durations (kept
// when 0 < value <= 12); appended to `values`.
void ParseValueList(int kind, std::string_view text, std::vector<double>* values);
// 1 when every item passes (kind 0: start <= v <= end; kind 1: 0 < v <=
// end - start; other kinds pass), else 0.
int CheckValueList(int kind, std::string_view text, double start, double end);
int CountListItems(std::string_view text);

// The times from start at every pitch (minutes) below the end, then the end.
std::vector<double> PitchTimes(double start, double end, int pitch_minutes);

// Kinds: 0 h:mm, 1 h:mm:ss, 2 h:mm or h alone on the hour, 3 as 1 when
// there are seconds else as 0, 4 as 1 when there are seconds else as 2;
// other kinds the hours alone.
std::string FormatClockTime(double hours, int kind);

// Where a line's label stands: its northernmost vertex (+y), or its first
// vertex when two neighbours differ in height by more than 10.
Point3 FindLabelPoint(const std::vector<Point3>& vertices);

}  // namespace analysis::sunshadow
