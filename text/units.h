// Units of numeric texts: lengths are kept in millimetres and areas in
// square millimetres; a one-byte unit code chooses how a value is shown.
// The traditional Japanese units (ken, shaku, sun, tsubo, jou) have sizes the
// user sets under "General"; they are read on every conversion.
#pragma once

#include <string>

namespace text {

// Unit codes (the style's and the text record's unit byte).
namespace unit {
inline constexpr int kDegreesMinutesSeconds = 1, kDegrees = 2;
inline constexpr int kKilometre = 16, kMetre = 17, kCentimetre = 18, kMillimetre = 19,
                     kFoot = 20, kInch = 21, kYard = 22, kKen = 23, kShaku = 24, kSun = 25;
inline constexpr int kSquareKilometre = 32, kSquareMetre = 33, kSquareCentimetre = 34,
                     kSquareMillimetre = 35, kSquareFoot = 36, kSquareInch = 37,
                     kSquareYard = 38;
inline constexpr int kTsubo = 48, kHectare = 49, kAre = 50, kAcre = 51, kJou = 52;
}  // namespace unit

// What a unit measures.
enum UnitKind : int { kUnitOther = 0, kUnitLength = 1, kUnitArea = 2 };

// A value in base units (mm, mm²) expressed in the unit. Codes without a
// conversion give the value unchanged.
double ConvertUnitValue(double base_value, int unit_code);
// A value in the unit expressed in base units.
double ConvertToBaseUnit(double value, int unit_code);
// The unit's suffix in CP932 ("m", "間", "m2", ...); empty when it has none.
void GetUnitSuffix(int unit_code, std::string* suffix);
UnitKind GetUnitKind(int unit_code);

}  // namespace text
