// Dates and times by picture strings, for the date and time codes of texts.
// Era names, era years and Japanese weekday names come from the Japanese
// calendar, whatever locale the process runs in.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace text {

// A moment as the picture shows it, in local time.
struct DateParts {
  int year = 1970, month = 1, day = 1;
  int weekday = 5;  // 1 Sunday .. 7 Saturday
  int hour = 0, minute = 0, second = 0;
};
// The local time of a moment.
DateParts LocalDateParts(std::time_t moment);

// What the Japanese calendar says of a date (CP932 texts).
struct EraDate {
  std::string era_name;       // "平成"
  int era_year = 0;           // 14
  std::string weekday_short;  // "火"
  std::string weekday_long;   // "火曜日"
};
// Fills the era facts of a moment; false when they cannot be had.
using EraSource = std::function<bool(std::time_t moment, EraDate* era)>;
// The Japanese calendar of the system's ICU ("ja_JP@calendar=japanese").
bool IcuEraDate(std::time_t moment, EraDate* era);

// "Sun".."Sat" (form 1), "Sunday".."Saturday" (2), "日".."土" (3),
// "日曜日".."土曜日" (4), in CP932; weekday 1 is Sunday. Empty otherwise.
std::string GetWeekdayName(int weekday, int form);
// "Jan".."Dec" (form 1), "January".."December" (2); empty otherwise.
std::string GetMonthName(int month, int form);

// The moment written by the picture's tokens: y year, m month, d day,
// a weekday or am/pm, h hour, n minute, s second, g era, e era year (see
// the token rules in date_format.cpp); everything else is copied, double-
// byte characters whole. `date` gives the numbers; `era` (may be empty)
// the era facts of `moment`.
std::string FormatDateByPicture(std::time_t moment, const DateParts& date,
                                std::string_view picture, const EraSource& era);
// The same for a moment in local time through the system's calendar.
std::string FormatDateByPicture(std::time_t moment, std::string_view picture);

}  // namespace text
