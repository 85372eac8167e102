/*
 * Converts between the texts of the sun-shadow conditions and numbers. The field readers share one
 * course: refuse an empty text, refuse characters outside the field's set, then read a plain
 * decimal or split the text and test its parts; the output is written only when they answer
 * kFieldOk. BuildConditionString and ReadConditionString pack the typed texts into one
 * TAB-separated string and back without checking them. The value-list functions all cut at commas,
 * and the formatters add 0.00001 before cutting so that binary rounding does not lose a whole
 * unit.
 */
#include "analysis/sunshadow/shadow_conditions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/numbers.h"

namespace analysis::sunshadow {
namespace {

constexpr double kPerSecond = 0.0002777777777777778;
constexpr double kPerMinute = 0.016666666666666666;

bool OnlyOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The number the text starts with (0 when it starts with none).
double ReadDecimal(std::string_view text) {
  double v = 0;
  // Reading stops at the first character that does not fit, so "1.2.3" gives 1.2. A lone "-" or a
  // number too large for a double gives 0, which callers cannot tell from a typed 0.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  return v;
}

// A whole number the text starts with (an optional "-", digits), kept
// within 16 bits as the parts of an angle or a time are.
int ReadInt(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Holding the value here keeps a long run of digits from overflowing, while the angle and
    // clock range tests still refuse it.
    if (v > 100000) v = 100000;
  }
  return static_cast<int>(negative ? -v : v);
}

// Gives at least one part, and keeps empty ones: "35/" yields "35" and "", and the readers take
// the empty part as 0. The parts are views into `text` and live no longer than it does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(from));
      return parts;
    }
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

// Degrees, minutes and seconds in their ranges: 0-359 / 0-59 / 0-59 or
// exactly 360/0/0.
bool InDmsRange(int d, int m, int s) {
  // The full circle is accepted only without minutes or seconds, so 360/0/1 is refused.
  if (d == 360 && m == 0 && s == 0) return true;
  return d >= 0 && d <= 359 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

}  // namespace

int ParseAngle(std::string_view text, double* value) {
  if (text.empty()) return kFieldEmpty;
  if (!OnlyOf(text, "0123456789-./:")) return kFieldBadChar;
  const bool slash = text.find('/') != std::string_view::npos;
  const bool colon = text.find(':') != std::string_view::npos;
  if (slash && colon) return kFieldBadChar;
  if (!slash && !colon) {
    *value = ReadDecimal(text);
    return kFieldOk;
  }
  const auto parts = Split(text, slash ? '/' : ':');
  if (parts.size() > 3) return kFieldOutOfRange;
  // "35/30/36" gives 35 + 30/60 + 36/3600 = 35.51. Parts are whole numbers here: ReadInt stops at
  // a ".", so "35/30.5" reads as 35/30.
  const int d = ReadInt(parts[0]);
  const int m = parts.size() > 1 ? ReadInt(parts[1]) : 0;
  const int s = parts.size() > 2 ? ReadInt(parts[2]) : 0;
  if (!InDmsRange(d, m, s)) return kFieldOutOfRange;
  *value = d + s * kPerSecond + m * kPerMinute;
  return kFieldOk;
}

int ParseSignedAngle(std::string_view text, double* value) {
  if (text.empty()) return kFieldEmpty;
  if (!OnlyOf(text, "0123456789-./")) return kFieldBadChar;
  if (text.find('/') == std::string_view::npos) {
    *value = ReadDecimal(text);
    return kFieldOk;
  }
  const auto parts = Split(text, '/');
  if (parts.size() > 3) return kFieldOutOfRange;
  // Taken from the text and not from d, because "-0/30/0" has d = 0 and would lose its sign.
  const bool negative = text[0] == '-';
  int d = ReadInt(parts[0]);
  int m = parts.size() > 1 ? ReadInt(parts[1]) : 0;
  int s = parts.size() > 2 ? ReadInt(parts[2]) : 0;
  if (negative) {
    m = -m;
    s = -s;
  }
  // Tested as typed and then with every sign turned, so all parts must agree in sign: "-23/27/0"
  // has become -23, -27, 0 and passes, giving -23.45, while "23/-5" is refused.
  if (!InDmsRange(d, m, s) && !InDmsRange(-d, -m, -s)) return kFieldOutOfRange;
  *value = d + s * kPerSecond + m * kPerMinute;
  return kFieldOk;
}

int ParseSignedMinutes(std::string_view text, double* value) {
  if (text.empty()) return kFieldEmpty;
  if (!OnlyOf(text, "0123456789-./")) return kFieldBadChar;
  if (text.find('/') == std::string_view::npos) {
    *value = ReadDecimal(text);
    return kFieldOk;
  }
  const auto parts = Split(text, '/');
  if (parts.size() > 2) return kFieldOutOfRange;
  const bool negative = text[0] == '-';
  const int m = ReadInt(parts[0]);
  // Unlike the angle readers this one keeps a fraction in the last part: "-1/30.6" gives -(1 +
  // 30.6/60) = -1.51.
  double s = parts.size() > 1 ? ReadDecimal(parts[1]) : 0.0;
  if (negative) s = -s;
  const bool positive_ok = (m >= 0 && m <= 59 && s >= 0 && s < 60) || (m == 60 && s == 0);
  const bool negative_ok = (m <= 0 && m >= -59 && s <= 0 && s > -60) || (m == -60 && s == 0);
  if (!(positive_ok || negative_ok)) return kFieldOutOfRange;
  *value = m + s * kPerMinute;
  return kFieldOk;
}

int ParseClockTime(std::string_view text, double* value) {
  if (text.empty()) return kFieldEmpty;
  // Without "-" in the set no time can be negative.
  if (!OnlyOf(text, "0123456789.:")) return kFieldBadChar;
  if (text.find(':') == std::string_view::npos) {
    *value = ReadDecimal(text);
    return kFieldOk;
  }
  const auto parts = Split(text, ':');
  if (parts.size() > 3) return kFieldOutOfRange;
  const int h = ReadInt(parts[0]);
  const int m = parts.size() > 1 ? ReadInt(parts[1]) : 0;
  const int s = parts.size() > 2 ? ReadInt(parts[2]) : 0;
  // 24:0:0 is let through so that a span can end at midnight; 24:0:1 is not.
  const bool ok = (h == 24 && m == 0 && s == 0) ||
                  (h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59);
  if (!ok) return kFieldOutOfRange;
  *value = h + s * kPerSecond + m * kPerMinute;
  return kFieldOk;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int ParseDate(std::string_view text, int* year, int* month, int* day) {
  if (text.empty()) return kFieldEmpty;
  if (!OnlyOf(text, "0123456789/")) return kFieldBadChar;
  const auto parts = Split(text, '/');
  // The year must have exactly four characters. An empty month or day reads as 0 and fails the
  // range test below.
  if (parts.size() != 3 || parts[0].size() != 4) return kFieldOutOfRange;
  const int y = ReadInt(parts[0]), m = ReadInt(parts[1]), d = ReadInt(parts[2]);
  // The month is tested before DaysInMonth is asked, which answers 0 for a month that does not
  // exist. 2024/2/29 passes and 2023/2/29 does not.
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return kFieldOutOfRange;
  *year = y;
  *month = m;
  *day = d;
  return kFieldOk;
}

int ParseLength(std::string_view text, double* value) {
  if (text.empty()) return kFieldEmpty;
  if (!OnlyOf(text, "0123456789.-")) return kFieldBadChar;
  *value = ReadDecimal(text);
  return kFieldOk;
}

std::string FormatDeclinationText(double x) {
  // Cut on the magnitude, so that -23.45 reads -23/27/0 and not -23/26/59.
  const double a = std::fabs(x);
  const int d = static_cast<int>(a + 0.00001);
  const double mm = (a - d) * 60;
  const int m = static_cast<int>(mm + 0.00001);
  int s = static_cast<int>((mm - m) * 60 + 0.00001);
  if (s < 0) s = 0;
  char buffer[64];
  // The sign is left out when all three parts were cut to zero, so a tiny negative value does not
  // read "-0/0/0".
  std::snprintf(buffer, sizeof buffer, "%s%d/%d/%d", x < 0 && (d || m || s) ? "-" : "", d, m, s);
  return buffer;
}

std::string FormatEquationText(double x) {
  const double a = std::fabs(x);
  // 1.86 minutes gives d = 1 and r = 51.6, written "1/51.6".
  int d = static_cast<int>(a + 0.00001);
  double r = (a - d) * 60;
  if (r < 0) r = 0;
  // Seconds written as 60.0 are refused when read back: carry them into
  // the minutes, as 6.9998 minutes is written 7/0.0.
  if (r >= 59.95) {
    ++d;
    r = 0;
  }
  // Below 0.0005 minutes (0.03 seconds) the seconds print as 0.0, so the minus is dropped.
  return platform::FormatC("%s%d/%3.1f", x < 0 && a >= 0.0005 ? "-" : "", d, r);
}

std::string BuildConditionString(const ConditionTexts& t) {
  std::string s;
  // The order fixes the field numbers that ReadConditionString uses, "1.00" being field 0. The
  // last field needs its TAB too, as the reader drops any text that no TAB follows.
  for (const std::string& field :
       {std::string("1.00"), t.latitude, t.longitude, std::to_string(t.time_basis),
        std::to_string(t.day_kind), t.any_date, t.declination, t.equation_of_time, t.start_hour,
        t.end_hour}) {
    s += field;
    s += '\t';
  }
  return s;
}

void ReadConditionString(std::string_view string, ConditionTexts* t) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (fields.size() < 16) {
    const std::size_t at = string.find('\t', from);
    if (at == std::string_view::npos) break;
    fields.emplace_back(string.substr(from, at - from));
    from = at + 1;
  }
  // Padding to ten keeps the fixed indexes below in bounds for a short string; the missing fields
  // then overwrite whatever `t` held.
  fields.resize(std::max<std::size_t>(fields.size(), 10));
  t->latitude = fields[1];
  t->longitude = fields[2];
  t->time_basis = ReadInt(fields[3]);
  t->day_kind = ReadInt(fields[4]);
  t->any_date = fields[5];
  t->declination = fields[6];
  t->equation_of_time = fields[7];
  t->start_hour = fields[8];
  t->end_hour = fields[9];
}

double ReadListItem(std::string_view item) {
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos) return ReadDecimal(item);
  const int h = ReadInt(item.substr(0, colon));
  std::string_view rest = item.substr(colon + 1);
  const std::size_t second = rest.find(':');
  if (second != std::string_view::npos) rest = rest.substr(0, second);
  const int m = ReadInt(rest);
  if (h == 24 && m == 0) return 24.0;
  // Both kinds in ParseValueList refuse 0, so a bad time drops out of the list there.
  if (h < 0 || h > 23 || m < 0 || m > 59) return 0.0;
  return h + m * kPerMinute;
}

void ParseValueList(int kind, std::string_view text, std::vector<double>* values) {
  for (std::string_view item : Split(text, ',')) {
    const double v = ReadListItem(item);
    // Refused items vanish silently, so fewer values may be added than CountListItems reports. Any
    // kind but 0 is treated as a duration here, whereas CheckValueList lets unknown kinds pass.
    if (kind == 0 ? (v >= 6 && v <= 18) : (v > 0 && v <= 12)) values->push_back(v);
  }
}

int CheckValueList(int kind, std::string_view text, double start, double end) {
  for (std::string_view item : Split(text, ',')) {
    // An empty text still holds one item, read as 0, so an empty duration list fails the check.
    const double v = ReadListItem(item);
    if (kind == 0 && !(v >= start && v <= end)) return 0;
    if (kind == 1 && !(v > 0 && v <= end - start)) return 0;
  }
  return 1;
}

int CountListItems(std::string_view text) {
  int n = 1;
  for (char c : text) n += c == ',';
  return n;
}

std::vector<double> PitchTimes(double start, double end, int pitch_minutes) {
  std::vector<double> times;
  // 8 to 9 at 30 minutes gives 8, 8.5, 9. Without a positive pitch only the two ends are given, or
  // a single time when they coincide.
  if (pitch_minutes > 0) {
    const double p = pitch_minutes * kPerMinute;
    // A hair below the end, so that sums of rounded steps do not give the
    // end twice.
    for (double t = start; t < end - 1e-9; t += p) times.push_back(t);
  } else if (start < end) {
    times.push_back(start);
  }
  times.push_back(end);
  return times;
}

std::string FormatClockTime(double x, int kind) {
  const int h = static_cast<int>(x + 0.00001);
  const int m = static_cast<int>((x - h) * 60 + 0.00001);
  const int s = static_cast<int>(((x - h) * 60 - m) * 60 + 0.00001);
  const std::string hours = std::to_string(h);
  const std::string minutes = (m >= 0 && m <= 9 ? ":0" : ":") + std::to_string(m);
  std::string seconds;
  if (s >= 0 && s <= 9) {
    seconds = ":0" + std::to_string(s);
  } else if (s >= 10 && s <= 59) {
    seconds = ":" + std::to_string(s);
  }
  // Kinds 3 and 4 are settled into 0 to 2 before the switch: with kind 4, 9.5 reads "9:30" and 9
  // reads "9".
  if (kind == 3) kind = s != 0 ? 1 : 0;
  if (kind == 4) kind = s != 0 ? 1 : 2;
  switch (kind) {
    case 0:
      return hours + minutes;
    case 1:
      return hours + minutes + seconds;
    case 2:
      return m != 0 ? hours + minutes : hours;
    default:
      return hours;
  }
}

Point3 FindLabelPoint(const std::vector<Point3>& v) {
  if (v.empty()) return {};
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (std::fabs(v[i].z - v[i - 1].z) > 10) return v[0];
    // The margin keeps the earliest of several vertices that are equally far north, so rounding
    // does not move the label.
    if (v[i].y > v[chosen].y + 0.00001) chosen = i;
  }
  return v[chosen];
}

}  // namespace analysis::sunshadow
