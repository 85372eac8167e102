/*
 * Writes a date by walking a picture string from left to right, replacing letter runs with fields
 * and copying the other text. FormatDateByPicture chooses a field by the letter and the length
 * RunLength finds, then moves past what the token used up. Numbers come from DateParts, while era
 * names, era years and Japanese weekdays come from an EraSource that is asked only when a token
 * needs it. The two-argument form supplies both, from local time and from ICU, whose UTF-8 texts
 * are converted to CP932.
 */
#include "text/date_format.h"

#include <cctype>
#include <cstdint>
#include <memory>

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include "platform/cp932.h"
#include "text/number_format.h"

namespace text {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// One date field of the Japanese calendar by an ICU pattern, as UTF-8.
std::string IcuField(UDate when, const char* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UChar upattern[32];
  u_uastrcpy(upattern, pattern);
  UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, "ja_JP@calendar=japanese", nullptr,
                                  0, upattern, -1, &status);
  if (U_FAILURE(status)) return {};
  std::unique_ptr<UDateFormat, void (*)(UDateFormat*)> owner(format, udat_close);
  UChar buffer[64];
  const int32_t length = udat_format(format, when, buffer, 64, nullptr, &status);
  if (U_FAILURE(status) || length <= 0 || length >= 64) return {};
  char utf8[256];
  int32_t utf8_length = 0;
  u_strToUTF8(utf8, sizeof utf8, &utf8_length, buffer, length, &status);
  if (U_FAILURE(status) || utf8_length >= static_cast<int32_t>(sizeof utf8)) return {};
  return std::string(utf8, static_cast<std::size_t>(utf8_length));
}

std::string Number(int value, const char* picture) {
  return FormatNumberByPicture(static_cast<double>(value), picture);
}

// The length of the run of `kind` letters at `pos`: the first letter and
// the letters after it that share the case of the second one.
std::size_t RunLength(std::string_view p, std::size_t pos, char kind) {
  std::size_t n = 1;
  if (pos + 1 >= p.size() || Lower(p[pos + 1]) != kind) return n;
  // The case of the first letter is ignored: "mMM" is a run of 3, while "mmM" is a run of 2
  // because its third letter differs in case from the second.
  const bool upper = IsUpper(p[pos + 1]);
  while (pos + n < p.size() && Lower(p[pos + n]) == kind && IsUpper(p[pos + n]) == upper) ++n;
  return n;
}

// Every further letter of the kind, in either case, belongs to an
// open-ended token.
std::size_t AbsorbRest(std::string_view p, std::size_t end, char kind) {
  while (end < p.size() && Lower(p[end]) == kind) ++end;
  return end;
}

}  // namespace

// struct tm counts years from 1900 and months and weekdays from 0, so the offsets give the 1-based
// values that GetMonthName and GetWeekdayName expect.
DateParts LocalDateParts(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  DateParts d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.weekday = local.tm_wday + 1;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  return d;
}

// Needs both the era's name and its year, and leaves *era untouched when either is missing. The
// weekday texts are not tested, so they may be empty although the result is true.
bool IcuEraDate(std::time_t moment, EraDate* era) {
  const UDate when = static_cast<UDate>(moment) * 1000.0;
  const std::string name = IcuField(when, "GGGG");
  const std::string year = IcuField(when, "y");
  if (name.empty() || year.empty()) return false;
  era->era_name = platform::Utf8ToCp932(name);
  // The first year of an era is written "元" by some calendars' patterns;
  // "y" gives digits.
  era->era_year = 0;
  // Reads the leading digits: "14" gives 1, then 1 * 10 + 4 = 14. The loop stops at the first
  // other character.
  for (char c : year) {
    if (c < '0' || c > '9') break;
    era->era_year = era->era_year * 10 + (c - '0');
  }
  era->weekday_short = platform::Utf8ToCp932(IcuField(when, "EEE"));
  era->weekday_long = platform::Utf8ToCp932(IcuField(when, "EEEE"));
  return true;
}

std::string GetWeekdayName(int weekday, int form) {
  static const char* const kShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  static const char* const kKanji[] = {"日", "月", "火", "水", "木", "金", "土"};
  if (weekday < 1 || weekday > 7) return {};
  const int i = weekday - 1;
  switch (form) {
    case 1: return kShort[i];
    case 2: return kLong[i];
    case 3: return platform::Utf8ToCp932(kKanji[i]);
    case 4: return platform::Utf8ToCp932(std::string(kKanji[i]) + "曜日");
    default: return {};
  }
}

std::string GetMonthName(int month, int form) {
  static const char* const kLong[] = {"January", "February", "March",     "April",
                                      "May",     "June",     "July",      "August",
                                      "September", "October", "November", "December"};
  if (month < 1 || month > 12) return {};
  const std::string name = kLong[month - 1];
  if (form == 1) return name.substr(0, 3);
  if (form == 2) return name;
  return {};
}

std::string FormatDateByPicture(std::time_t moment, const DateParts& d, std::string_view p,
                                const EraSource& era_source) {
  EraDate era;
  bool era_known = false, era_asked = false;
  // Asks era_source at most once per call and remembers a failure as well. Null means there are no
  // era facts: the tokens that need them then write nothing, but their letters are still used up.
  auto Era = [&]() -> const EraDate* {
    if (!era_asked) {
      era_asked = true;
      era_known = era_source && era_source(moment, &era);
    }
    return era_known ? &era : nullptr;
  };
  // The whole picture is searched beforehand because an hour token can stand before the marker: in
  // "h am/pm" at 15 hours, h must already write 3.
  const bool twelve_hours =
      p.find("am/pm") != std::string_view::npos || p.find("AM/PM") != std::string_view::npos;
  const int hour = twelve_hours && d.hour > 12 ? d.hour - 12 : d.hour;

  std::string out;
  std::size_t pos = 0;
  while (pos < p.size()) {
    const char c = p[pos];
    // This test has to come before the letter test, since the second byte of a CP932 pair can
    // equal an ASCII letter. "ノ" is 83 6D in hex, and 6D alone is "m", which would print the
    // month. A lead byte that ends the picture is copied alone.
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(c))) {
      const std::size_t n = pos + 1 < p.size() ? 2 : 1;
      out.append(p.substr(pos, n));
      pos += n;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      out.push_back(c);
      ++pos;
      continue;
    }
    const char kind = Lower(c);
    const std::size_t run = RunLength(p, pos, kind);
    // One letter is used up by default, so a branch that leaves end alone still moves the loop
    // forward.
    std::size_t end = pos + 1;
    switch (kind) {
      case 'y':
        if (run >= 3) {
          out += Number(d.year, "0000");
          end = AbsorbRest(p, pos + 3, kind);
        } else {
          out += Number(d.year % 100, "00");
          end = pos + run;
        }
        break;
      case 'm':
        // One or two letters give the number, three the short name, four or more the long name.
        // Minutes have their own letter, n, so m is the month even right after an hour.
        if (run >= 4) {
          out += GetMonthName(d.month, 2);
          end = AbsorbRest(p, pos + 4, kind);
        } else {
          out += run == 3 ? GetMonthName(d.month, 1) : Number(d.month, run == 2 ? "00" : "0");
          end = pos + run;
        }
        break;
      case 'd':
        if (run >= 4) {
          out += GetWeekdayName(d.weekday, 2);
          end = AbsorbRest(p, pos + 4, kind);
        } else {
          out += run == 3 ? GetWeekdayName(d.weekday, 1) : Number(d.day, run == 2 ? "00" : "0");
          end = pos + run;
        }
        break;
      case 'a':
        if (run >= 4) {
          if (const EraDate* e = Era()) out += e->weekday_long;
          end = AbsorbRest(p, pos + 4, kind);
        } else if (run == 3) {
          if (const EraDate* e = Era()) out += e->weekday_short;
          end = pos + 3;
        } else if (run == 2) {
          out.append(p.substr(pos, 2));
          end = pos + 2;
        } else if (p.substr(pos + 1, 4) == "m/pm") {
          out += d.hour <= 11 ? "am" : "pm";
          end = pos + 5;
        } else if (p.substr(pos + 1, 4) == "M/PM") {
          out += d.hour < 12 ? "AM" : "PM";
          end = pos + 5;
        } else {
          // Also reached by a single a that ends the picture: pos + 1 then equals the size, for
          // which substr returns an empty view instead of throwing.
          out.push_back(c);
        }
        break;
      case 'h':
      case 'n':
      case 's': {
        const int value = kind == 'h' ? hour : kind == 'n' ? d.minute : d.second;
        if (run >= 2) {
          out += Number(value, "00");
          end = AbsorbRest(p, pos + 2, kind);
        } else {
          out += Number(value, "0");
        }
        break;
      }
      case 'g':
        if (run >= 3) {
          if (const EraDate* e = Era()) out += e->era_name;
          end = AbsorbRest(p, pos + 3, kind);
        } else if (run == 2) {
          if (const EraDate* e = Era())
            out.append(e->era_name.substr(0, platform::Cp932CharLength(e->era_name, 0)));
          end = pos + 2;
        } else if (const EraDate* e = Era()) {
          // The era's letter: Heisei, Showa, and Reiwa for the present era.
          const std::string& name = e->era_name;
          // The era name is CP932, so the characters compared with it are converted too. rfind
          // with position 0 tests only the start, and an era with another first character writes
          // nothing.
          if (name.rfind(platform::Utf8ToCp932("平"), 0) == 0) out += "H";
          else if (name.rfind(platform::Utf8ToCp932("昭"), 0) == 0) out += "S";
          else if (name.rfind(platform::Utf8ToCp932("令"), 0) == 0) out += "R";
        }
        break;
      case 'e':
        if (run >= 2) {
          if (const EraDate* e = Era()) out += Number(e->era_year, "00");
          end = AbsorbRest(p, pos + 2, kind);
        } else if (const EraDate* e = Era()) {
          out += Number(e->era_year, "0");
        }
        break;
      // Letters without a meaning are copied one at a time: "T" is kept, but the d and y of a
      // literal "day" would be replaced.
      default:
        out.push_back(c);
        break;
    }
    pos = end;
  }
  return out;
}

std::string FormatDateByPicture(std::time_t moment, std::string_view picture) {
  return FormatDateByPicture(moment, LocalDateParts(moment), picture, IcuEraDate);
}

}  // namespace text
