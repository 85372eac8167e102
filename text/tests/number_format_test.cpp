/*
 * Checks unit conversion and the ways of turning a number into text: through the bytes of a style,
 * and through a picture string. The conversions read the factors of the traditional units from the
 * profile current at the moment of the call, so the unit tests first install a profile of their
 * own. The tests are table driven: a row becomes a style or a picture, the formatter fills or
 * returns a string, and a trace names the row that failed. Formatting through a style also writes
 * a result back into that style, so the same style is input and output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "text/number_format.h"
#include "text/style_record.h"
#include "text/units.h"

namespace text {
namespace {

namespace sf = style_field;

// A profile of its own, so unit settings written by a test never leak.
class ScopedProfile {
 public:
  // profile_ is given store_ here, and the shared pointer is set in the body, once both members
  // exist.
  ScopedProfile() : profile_(store_, "Software\\Test") { platform::SetAppProfile(&profile_); }
  // A destructor's body runs before its members are destroyed, so the shared pointer is cleared
  // while the profile is still alive and never dangles.
  ~ScopedProfile() { platform::SetAppProfile(nullptr); }
  platform::Profile& profile() { return profile_; }

 private:
  // Must stay above profile_: members are built in this order and destroyed in reverse, so the
  // store outlives the profile built on it.
  platform::SettingsStore store_;
  platform::Profile profile_;
};

// Takes every row in both directions: 2,500,000 mm is 2.5 km, and 2.5 km is 2,500,000 mm again.
// The codes 0, 26 and 255, like kAcre and the degree units, hand the value through unchanged, with
// an empty suffix and the kind kUnitOther.
TEST(Units, ConversionsSuffixesAndKinds) {
  ScopedProfile scoped;
  struct Case {
    int code;
    double base;     // in mm or mm²
    double shown;    // in the unit
    // UTF-8 here, while GetUnitSuffix writes CP932, so the comparison converts it first.
    const char* suffix;
    UnitKind kind;
  };
  const Case cases[] = {
      {unit::kDegreesMinutesSeconds, 12.5, 12.5, "", kUnitOther},
      {unit::kDegrees, 12.5, 12.5, "", kUnitOther},
      {unit::kKilometre, 2500000, 2.5, "km", kUnitLength},
      {unit::kMetre, 1234.5, 1.2345, "m", kUnitLength},
      {unit::kCentimetre, 25, 2.5, "cm", kUnitLength},
      {unit::kMillimetre, 7, 7, "mm", kUnitLength},
      {unit::kFoot, 304.8, 1, "ft", kUnitLength},
      {unit::kInch, 50.8, 2, "in", kUnitLength},
      {unit::kYard, 914.4, 1, "yd", kUnitLength},
      {unit::kKen, 3636, 2, "間", kUnitLength},
      {unit::kShaku, 606, 2, "尺", kUnitLength},
      {unit::kSun, 60.6, 2, "寸", kUnitLength},
      {unit::kSquareKilometre, 3e12, 3, "km2", kUnitArea},
      {unit::kSquareMetre, 2500000, 2.5, "m2", kUnitArea},
      {unit::kSquareCentimetre, 250, 2.5, "cm2", kUnitArea},
      {unit::kSquareMillimetre, 9, 9, "mm2", kUnitArea},
      {unit::kSquareFoot, 304.8 * 304.8 * 2, 2, "ft2", kUnitArea},
      {unit::kSquareInch, 645.16, 1, "in2", kUnitArea},
      {unit::kSquareYard, 836127.36, 1, "yd2", kUnitArea},
      {unit::kTsubo, 3305124 * 2.0, 2, "坪", kUnitArea},
      {unit::kHectare, 1e10, 1, "ha", kUnitArea},
      {unit::kAre, 1e8 * 3, 3, "a", kUnitArea},
      {unit::kAcre, 77, 77, "", kUnitOther},
      {unit::kJou, 1652562 * 3.0, 3, "畳", kUnitArea},
      {0, 5, 5, "", kUnitOther},
      {26, 5, 5, "", kUnitOther},
      {255, 5, 5, "", kUnitOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The tolerance is relative to the expected value, so 3e12 mm² and 7 mm are held to the same
    // precision: for 2.5 the allowed error is 2.5e-9.
    EXPECT_NEAR(ConvertUnitValue(c.base, c.code), c.shown, 1e-9 * std::fabs(c.shown));
    EXPECT_NEAR(ConvertToBaseUnit(c.shown, c.code), c.base, 1e-9 * std::fabs(c.base));
    // Not empty at the start, so that a unit without a suffix shows that the old content is
    // cleared and not merely left.
    std::string suffix = "old";
    GetUnitSuffix(c.code, &suffix);
    EXPECT_EQ(suffix, platform::Utf8ToCp932(c.suffix));
    EXPECT_EQ(GetUnitKind(c.code), c.kind);
  }
  // The written reciprocals, not a division, give the last digits.
  EXPECT_EQ(ConvertUnitValue(1000.0, unit::kFoot), 1000.0 * 0.0032808398950131233);
  EXPECT_EQ(ConvertUnitValue(1000.0, unit::kSquareYard), 1000.0 * 1.1959900463010804e-6);
}

// Settings change between calls with nothing reset. A factor kept from the first conversion would
// give 3640 / 1818, not 2.
TEST(Units, TraditionalFactorsAreReadOnEveryConversion) {
  ScopedProfile scoped;
  // Nothing is written yet, so this is the built-in factor of 1818 mm.
  EXPECT_DOUBLE_EQ(ConvertUnitValue(1818, unit::kKen), 1.0);
  scoped.profile().WriteString("General", "UnitKen", "1820");
  EXPECT_DOUBLE_EQ(ConvertUnitValue(3640, unit::kKen), 2.0);
  scoped.profile().WriteString("General", "UnitTsubo", "4");
  // The setting is in square metres while the base unit is mm²: 4 x 1,000,000 = 4e6.
  EXPECT_DOUBLE_EQ(ConvertToBaseUnit(1, unit::kTsubo), 4e6);
  // Not a number: 0, so into the unit is infinite and out of it is 0.
  scoped.profile().WriteString("General", "UnitSun", "abc");
  EXPECT_TRUE(std::isinf(ConvertUnitValue(10, unit::kSun)));
  EXPECT_EQ(ConvertToBaseUnit(10, unit::kSun), 0.0);
  TextStyle style{};
  style.bytes[sf::kUnit] = unit::kSun;
  std::string shown;
  // The zero factor is still in the profile, so 10 mm becomes infinite. That is formatted like a
  // number and returns 0, not an error.
  EXPECT_EQ(FormatNumberText(10, &shown, &style), 0);
  EXPECT_EQ(shown, "inf");
}

// One row of the style-driven table. decimals may be negative, and options holds the numeric flags
// joined with |.
struct NumberCase {
  double value;
  int unit_code;
  int decimals;
  int options;
  bool show_unit;
  const char* expected;
};

// Packs a row into the bytes FormatNumberText reads; value and expected are not stored. A symbol
// passed as 0 leaves a zero byte, which stands for a style without that symbol.
TextStyle NumberStyle(const NumberCase& c, char digit_symbol = ',', char decimal_symbol = '.') {
  TextStyle style{};
  style.bytes[sf::kUnit] = static_cast<std::uint8_t>(c.unit_code);
  style.bytes[sf::kUnitDisplay] = c.show_unit ? 1 : 0;
  style.bytes[sf::kNumericFlags] = static_cast<std::uint8_t>(c.options);
  style.bytes[sf::kDigitSymbol] = static_cast<std::uint8_t>(digit_symbol);
  style.bytes[sf::kDecimalSymbol] = static_cast<std::uint8_t>(decimal_symbol);
  // Digits per group. It has an effect only where kGroupDigits is set: 1234567.125 stays
  // 1234567.13 without the flag.
  style.bytes[sf::kDigitCount] = 3;
  // Goes through int8_t so that -1 is stored as 0xFF. The formatter has to read the byte as
  // signed, or 1234 would not become 1230.
  style.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(static_cast<std::int8_t>(c.decimals));
  return style;
}

// A row shows the order of the steps. 1234.5 mm is converted to 1.2345 m, rounded to 1.23, then
// given its suffix. Rounding comes before grouping: -999.999 carries to -1000.00 and so gets a
// separator. It also comes before zeros are dropped: 1.28 rounds to 1.30 and then shows as 1.3. A
// value that rounds to zero loses its sign, as -0.004 does.
TEST(FormatNumberText, UnitsDecimalsRoundingAndGrouping) {
  ScopedProfile scoped;
  constexpr int kDrop = sf::kDropTrailingZeros, kFive = sf::kRoundToFive,
                kGroup = sf::kGroupDigits;
  const NumberCase cases[] = {
      {1234.5, unit::kMetre, 2, kGroup, true, "1.23m"},
      {1234.5, unit::kMillimetre, 0, kGroup, true, "1,235mm"},
      {1234.5, unit::kMillimetre, 0, kGroup, false, "1,235"},
      // Half away from zero, on both sides.
      {2.5, 0, 0, 0, false, "3"},
      {-2.5, 0, 0, 0, false, "-3"},
      {-0.5, 0, 0, 0, false, "-1"},
      {2.675, 0, 2, 0, false, "2.68"},  // stored as 2.67499999...
      {-2.675, 0, 2, 0, false, "-2.68"},
      {-0.004, 0, 2, 0, false, "0.00"},
      {1234567.125, 0, 2, 0, false, "1234567.13"},
      {1234567.125, 0, 2, kGroup, false, "1,234,567.13"},
      {-999.999, 0, 2, kGroup, false, "-1,000.00"},
      // Large values keep their digits: nothing is rounded up that has no
      // fraction, nor a fraction well below one half.
      {1e14, 0, 0, 0, false, "100000000000000"},
      {-1e14, 0, 0, 0, false, "-100000000000000"},
      {123456789012.3, 0, 0, 0, false, "123456789012"},
      {-123456789012.5, 0, 0, 0, false, "-123456789013"},
      // Rounding the last decimal to 0 or 5.
      {1.23, 0, 2, kFive, false, "1.25"},
      {1.27, 0, 2, kFive, false, "1.25"},
      {1.28, 0, 2, kFive, false, "1.30"},
      {1.28, 0, 2, kFive | kDrop, false, "1.3"},
      {-1.28, 0, 2, kFive, false, "-1.30"},
      {1.22, 0, 2, kFive, false, "1.20"},
      {12, 0, 0, kFive, false, "10"},
      {13, 0, 0, kFive, false, "15"},
      // Trailing zeros and a bare point.
      {12.5, 0, 2, kDrop, false, "12.5"},
      {12.0, 0, 2, kDrop, false, "12"},
      {12.0, 0, 0, 0, false, "12"},
      // Grouping never follows a sign.
      {-1234, 0, 0, kGroup, false, "-1,234"},
      {-123, 0, 0, kGroup, false, "-123"},
      {-123456, 0, 0, kGroup, false, "-123,456"},
      {123, 0, 0, kGroup, false, "123"},
      // Negative decimals round to tens.
      {1234, 0, -1, 0, false, "1230"},
      {1235, 0, -1, 0, false, "1240"},
      {2500000, unit::kSquareMetre, 1, kGroup, true, "2.5m2"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.expected);
    // Built anew for each row, because the formatter writes the unit's kind into the style.
    TextStyle style = NumberStyle(c);
    std::string shown;
    EXPECT_EQ(FormatNumberText(c.value, &shown, &style), 0);
    EXPECT_EQ(shown, c.expected);
  }
}

TEST(FormatNumberText, SymbolsSuffixesAndTheDisplayElement) {
  ScopedProfile scoped;
  // The usual symbols swapped: a point between the groups and a comma before the decimals.
  TextStyle style = NumberStyle({1234.5, 0, 2, sf::kGroupDigits, false, ""}, '.', ',');
  std::string shown;
  FormatNumberText(1234.5, &shown, &style);
  EXPECT_EQ(shown, "1.234,50");

  // A style without symbols (zero bytes, as a style a file gave) writes the
  // usual ones: a zero byte would end the text's string before its length.
  const struct {
    double value;
    int options;
    char digit, decimal;
    const char* expected;
  } unset[] = {
      {12.25, sf::kDropTrailingZeros, 0, 0, "12.25"},
      {-1234567.125, sf::kGroupDigits, 0, 0, "-1,234,567.13"},
      {1234.5, sf::kGroupDigits, '\'', 0, "1'234.50"},
      {1234.5, sf::kGroupDigits, 0, ',', "1,234,50"},
  };
  for (const auto& c : unset) {
    SCOPED_TRACE(c.expected);
    // The two symbols fall back separately, a zero digit symbol to a comma and a zero decimal
    // symbol to a point. With only the decimal symbol given as a comma, 1234.5 therefore shows two
    // commas: 1,234,50.
    style = NumberStyle({c.value, 0, 2, c.options, false, ""}, c.digit, c.decimal);
    ASSERT_EQ(FormatNumberText(c.value, &shown, &style), 0);
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(shown.find('\0'), std::string::npos);
  }

  // The unit's kind becomes the display element.
  style = NumberStyle({0, unit::kKen, 1, 0, true, ""});
  // Preset so that the formatter's write can be seen: the call replaces this byte with the kind of
  // the unit.
  style.bytes[sf::kItem] = 5;
  // 1818 x 1.5 = 2727 mm, which is 1.5 at the built-in factor.
  FormatNumberText(1818 * 1.5, &shown, &style);
  EXPECT_EQ(shown, "1.5" + platform::Utf8ToCp932("間"));
  EXPECT_EQ(style.bytes[sf::kItem], kUnitLength);
  style.bytes[sf::kUnit] = unit::kTsubo;
  FormatNumberText(3305124, &shown, &style);
  EXPECT_EQ(style.bytes[sf::kItem], kUnitArea);
  style.bytes[sf::kUnit] = unit::kDegrees;
  // The unit display is still on, but degrees have an empty suffix, so one decimal gives just
  // 45.0.
  FormatNumberText(45, &shown, &style);
  EXPECT_EQ(shown, "45.0");
  EXPECT_EQ(style.bytes[sf::kItem], kUnitOther);

  // Without a style the output is left alone.
  shown = "kept";
  EXPECT_EQ(FormatNumberText(1, &shown, nullptr), 1);
  EXPECT_EQ(shown, "kept");
}

// In a picture, 0 forces a digit, # writes one only if the number has it, ? keeps the place with a
// blank, and a comma asks for grouping. So 5 in 000 is 005, and 3.1 in 0.0? ends in a blank. A
// bare point stays: 5 in #.## is "5.".
TEST(FormatByPicture, NumbersIntegersAndFileSizes) {
  struct Case {
    double value;
    const char* picture;
    // Empty where the picture is refused, such as one that starts with a point or a comma or holds
    // a stray letter.
    const char* expected;
  };
  const Case numbers[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {5, "000", "005"},
      {5, "0,000", "0,005"},
      {0.5, "#.##", "0.5"},
      {5, "#.##", "5."},
      {-3, "???0", "   -3"},
      {123, "abc", ""},
      {123, "", ""},
      {123, ".##", ""},
      {123, ",##", ""},
      {123, "#x", ""},
      {1234567.891, "#,##0.0", "1,234,567.9"},
      {-1234567, "#,##0", "-1,234,567"},
      {999, "#,##0", "999"},
      {1000, "#,##0", "1,000"},
      {3.14159, "0.0?", "3.14"},
      {3.1, "0.0?", "3.1 "},
      {12, "#", "12"},
      {0, "#", "0"},
      {7, "00", "07"},
      {2002, "0000", "2002"},
  };
  for (const Case& c : numbers) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(FormatNumberByPicture(c.value, c.picture), c.expected);
  }
  // Text before the picture is kept and text after it is dropped, so "1:" survives and " scale"
  // does not. Input with no picture in it comes back as it is.
  EXPECT_EQ(FormatIntegerByPicture(1500, "1:#,##0"), "1:1,500");
  EXPECT_EQ(FormatIntegerByPicture(50, "1:#,##0 scale"), "1:50");
  EXPECT_EQ(FormatIntegerByPicture(50, "none"), "none");
  // The letters after the picture choose a divisor in powers of 1024: 1536000 / 1024 = 1500.0 for
  // KB. With B, or with no letters, the byte count is not divided.
  const Case sizes[] = {
      {1536000, "#,##0.0KB", "1,500.0KB"},
      {3 * 1024.0 * 1024.0, "0MB", "3MB"},
      {5 * 1024.0 * 1024.0 * 1024.0, "0.0GB", "5.0GB"},
      {2 * 1099511627776.0, "0TB", "2TB"},
      {1536, "#,##0B", "1,536B"},
      {1536, "#,##0", "1,536"},
  };
  for (const Case& c : sizes) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(FormatFileSizeByPicture(c.value, c.picture), c.expected);
  }
}

}  // namespace
}  // namespace text
