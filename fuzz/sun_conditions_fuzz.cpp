// The sun-shadow condition string a drawing keeps, and the condition fields
// read from it: whatever the bytes, the reader gives ten fields, the string
// built from them reads back to the same fields, and every field reader
// answers one of its codes with a finite value; a date read gives the
// arrow's declination and equation texts, which their readers take.
#include <cmath>
#include <cstdlib>

#include "analysis/sunshadow/shadow_conditions.h"
#include "analysis/sunshadow/sun_position.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace analysis::sunshadow;

bool Same(const ConditionTexts& a, const ConditionTexts& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude && a.time_basis == b.time_basis &&
         a.day_kind == b.day_kind && a.any_date == b.any_date && a.declination == b.declination &&
         a.equation_of_time == b.equation_of_time && a.start_hour == b.start_hour &&
         a.end_hour == b.end_hour;
}

void CheckReader(int status, double value) {
  if (status < kFieldOutOfRange || status > kFieldOk) std::abort();
  if (status == kFieldOk && !std::isfinite(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  ConditionTexts texts;
  ReadConditionString(bytes, &texts);
  // Fields never hold a TAB, so the string made of them reads back the same.
  ConditionTexts again;
  ReadConditionString(BuildConditionString(texts), &again);
  if (!Same(texts, again)) std::abort();
  for (const std::string* field : {&texts.latitude, &texts.longitude, &texts.declination,
                                   &texts.equation_of_time, &texts.start_hour, &texts.end_hour,
                                   &texts.any_date}) {
    double v = 0;
    CheckReader(ParseAngle(*field, &v), v);
    CheckReader(ParseSignedAngle(*field, &v), v);
    CheckReader(ParseSignedMinutes(*field, &v), v);
    CheckReader(ParseClockTime(*field, &v), v);
    CheckReader(ParseLength(*field, &v), v);
    int y, m, d;
    const int status = ParseDate(*field, &y, &m, &d);
    if (status == kFieldOk && (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))) std::abort();
    if (status == kFieldOk) {
      const DeclinationAndEquation arrow = CalcSunDeclination(y, m, d, 0.0);
      if (std::isfinite(arrow.declination) && std::fabs(arrow.declination) < 360 &&
          ParseSignedAngle(FormatDeclinationText(arrow.declination), &v) != kFieldOk)
        std::abort();
      if (std::isfinite(arrow.equation_of_time) && std::fabs(arrow.equation_of_time) < 60 &&
          ParseSignedMinutes(FormatEquationText(arrow.equation_of_time), &v) != kFieldOk)
        std::abort();
    }
    std::vector<double> values;
    ParseValueList(0, *field, &values);
    for (double t : values) {
      if (!(t >= 6 && t <= 18)) std::abort();
    }
  }
  return 0;
}
