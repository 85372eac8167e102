/*
 * Converts numeric values between the base units, millimetres and square millimetres, and the unit
 * picked by a one-byte code, and gives each code its suffix and kind. The two conversions are
 * mirror switches over the same codes, so a unit added to one needs its inverse in the other.
 * Fixed units use constants, while the traditional Japanese ones read their size from the
 * application profile on each call, so a changed setting takes effect at the next conversion. No
 * state is kept here between calls.
 */
#include "text/units.h"

#include <string_view>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace text {
namespace {

// The size of a traditional unit from "General": a decimal text, 0 when it
// does not hold a number (so a conversion into the unit gives an infinite
// value rather than a crash).
double TraditionalFactor(std::string_view key, std::string_view fallback) {
  // The size is kept as text, so it passes through ParseDouble on every call. A size of 0 also
  // makes the conversion back to base units give 0 for finite values.
  const std::string stored = platform::AppProfile().GetString("General", key, fallback);
  return platform::ParseDouble(stored);
}

// Lengths are set directly in millimetres: with 1818, a value of 3636 mm shows as 2 ken.
double KenFactor() { return TraditionalFactor("UnitKen", "1818"); }
double ShakuFactor() { return TraditionalFactor("UnitSyaku", "303"); }
double SunFactor() { return TraditionalFactor("UnitSun", "30.3"); }
// Tsubo and jou are set in square metres.
double TsuboFactor() { return TraditionalFactor("UnitTsubo", "3.305124") * 1000000.0; }
// The factor 1000000 turns the square metres of the setting into square millimetres. With the
// fallback sizes two jou make one tsubo.
double JouFactor() { return TraditionalFactor("UnitJou", "1.652562") * 1000000.0; }

// 92903.04 mm², used by both directions: one divides by it, the other multiplies.
constexpr double kSquareFootArea = 304.8 * 304.8;

}  // namespace

double ConvertUnitValue(double v, int code) {
  // The reciprocals are the written constants, so results match the values
  // texts have always shown to the last digit.
  switch (code) {
    case unit::kKilometre: return v * 1e-6;
    case unit::kMetre: return v * 0.001;
    case unit::kCentimetre: return v * 0.1;
    case unit::kFoot: return v * 0.0032808398950131233;
    case unit::kInch: return v * 0.03937007874015748;
    case unit::kYard: return v * 0.0010936132983377078;
    case unit::kKen: return v / KenFactor();
    case unit::kShaku: return v / ShakuFactor();
    case unit::kSun: return v / SunFactor();
    case unit::kSquareKilometre: return v * 1e-12;
    case unit::kSquareMetre: return v * 1e-6;
    case unit::kSquareCentimetre: return v * 0.01;
    case unit::kSquareFoot: return v / kSquareFootArea;
    case unit::kSquareInch: return v * 0.0015500031000062;
    case unit::kSquareYard: return v * 1.1959900463010804e-6;
    case unit::kTsubo: return v / TsuboFactor();
    // Goes through square metres: 25000000 mm² becomes 25 m², then 0.0025 ha. Merging the two
    // factors into one could change the last digit through rounding.
    case unit::kHectare: return v * 1e-6 * 0.0001;
    case unit::kAre: return v * 1e-6 * 0.01;
    case unit::kJou: return v / JouFactor();
    // Millimetres and square millimetres arrive here too, being the base units already.
    default: return v;
  }
}

double ConvertToBaseUnit(double v, int code) {
  switch (code) {
    case unit::kKilometre: return v * 1000000.0;
    case unit::kMetre: return v * 1000.0;
    case unit::kCentimetre: return v * 10.0;
    case unit::kFoot: return v * 304.8;
    case unit::kInch: return v * 25.4;
    case unit::kYard: return v * 914.4;
    case unit::kKen: return v * KenFactor();
    case unit::kShaku: return v * ShakuFactor();
    case unit::kSun: return v * SunFactor();
    case unit::kSquareKilometre: return v * 1e12;
    case unit::kSquareMetre: return v * 1000000.0;
    case unit::kSquareCentimetre: return v * 100.0;
    case unit::kSquareFoot: return v * kSquareFootArea;
    case unit::kSquareInch: return v * 645.16;
    case unit::kSquareYard: return v * 836127.36;
    case unit::kTsubo: return v * TsuboFactor();
    case unit::kHectare: return v * 10000.0 * 1000000.0;
    case unit::kAre: return v * 100.0 * 1000000.0;
    case unit::kJou: return v * JouFactor();
    default: return v;
  }
}

// Replaces whatever the string held, also for codes without a suffix, which leave it empty.
void GetUnitSuffix(int code, std::string* suffix) {
  const char* utf8 = "";
  switch (code) {
    case unit::kKilometre: utf8 = "km"; break;
    case unit::kMetre: utf8 = "m"; break;
    case unit::kCentimetre: utf8 = "cm"; break;
    case unit::kMillimetre: utf8 = "mm"; break;
    case unit::kFoot: utf8 = "ft"; break;
    case unit::kInch: utf8 = "in"; break;
    case unit::kYard: utf8 = "yd"; break;
    case unit::kKen: utf8 = "間"; break;
    case unit::kShaku: utf8 = "尺"; break;
    case unit::kSun: utf8 = "寸"; break;
    case unit::kSquareKilometre: utf8 = "km2"; break;
    case unit::kSquareMetre: utf8 = "m2"; break;
    case unit::kSquareCentimetre: utf8 = "cm2"; break;
    case unit::kSquareMillimetre: utf8 = "mm2"; break;
    case unit::kSquareFoot: utf8 = "ft2"; break;
    case unit::kSquareInch: utf8 = "in2"; break;
    case unit::kSquareYard: utf8 = "yd2"; break;
    case unit::kTsubo: utf8 = "坪"; break;
    case unit::kHectare: utf8 = "ha"; break;
    case unit::kAre: utf8 = "a"; break;
    case unit::kJou: utf8 = "畳"; break;
    default: break;
  }
  *suffix = platform::Utf8ToCp932(utf8);
}

UnitKind GetUnitKind(int code) {
  // The range tests rely on the numeric order of the codes in units.h, so renumbering them or
  // adding one inside a range changes the result here.
  if (code >= unit::kKilometre && code <= unit::kSun) return kUnitLength;
  if ((code >= unit::kSquareKilometre && code <= unit::kSquareYard) ||
      (code >= unit::kTsubo && code <= unit::kAre) || code == unit::kJou)
    return kUnitArea;
  // Angle codes 1 and 2 end here, as do codes in the gaps between the ranges, such as 30.
  return kUnitOther;
}

}  // namespace text
