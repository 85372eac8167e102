/*
 * Checks the text made from doubles, the conversion between MBF and IEEE single-precision bytes,
 * and the summing of a zero-terminated list of hundredths. The formatting tests fix how a mode
 * sets the decimals, what a short buffer receives, and that the process locale has no influence.
 * The conversion tests compare raw bytes through the Bytes helper, in both directions, and cover
 * values that one of the formats cannot hold.
 */
#include "geometry/format_double.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace geometry {
namespace {

TEST(FormatDouble, DecimalsModes) {
  struct Case {
    double value;
    int mode;
    const char* text;
  };
  // A value is first rounded to 14 significant digits and then cut to the wanted decimals. So 0.1
  // + 0.2 becomes 0.3, while 2.999 with two decimals stays 2.99. The 14 digits also cap the
  // decimals: 12345678901.5 uses 11 before the point and leaves 3, although 5 are asked for. A
  // mode of zero or more keeps the point even when no decimals follow.
  const Case cases[] = {
      {0.5, kDecimalsTrim, "0.5"},
      {0.5, 0, "0."},
      {0.5, 2, "0.50"},
      {2.0, kDecimalsTrimKeepPoint, "2."},
      {2.0, kDecimalsTrim, "2"},
      {2.0, kDecimalsWhole, "2"},
      {2.0, -7, "2."},  // below -3 acts like -2
      {2.999, 2, "2.99"},  // cut off, not rounded
      {2.999, kDecimalsWhole, "2"},
      {-0.25, kDecimalsTrim, "-0.25"},
      {0.1 + 0.2, kDecimalsTrim, "0.3"},
      {0.1 + 0.2, kDecimalsTrimKeepPoint, "0.3"},
      {0.0, kDecimalsTrim, "0"},
      {-0.0, kDecimalsTrim, "0"},
      {0.00123, 100, "0.0012300000000000"},
      {1234.5, 100, "1234.5000000000"},
      {12345678901.5, 5, "12345678901.500"},  // only three decimals available
      {123456789012343.0, kDecimalsTrim, "123456789012340"},  // 14 digits, then zeros
      {-123456789012343.0, kDecimalsTrimKeepPoint, "-123456789012340."},
      {99999999999999.99, kDecimalsTrim, "100000000000000"},  // rounding carries
      {1e-5, 6, "0.000010"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDoubleString(c.value, c.mode), c.text) << c.value << " mode " << c.mode;
}

TEST(FormatDouble, HugeAndNonFiniteValuesHaveDefinedText) {
  const std::string huge = FormatDoubleString(1e300, kDecimalsTrim);
  EXPECT_EQ(huge, "1" + std::string(300, '0'));
  const std::string largest = FormatDoubleString(-std::numeric_limits<double>::max(), 2);
  // All 14 digits are used up before the point, so none of the two requested decimals appear, but
  // the point stays.
  EXPECT_EQ(largest.size(), 1 + 309 + 1 + 0u);  // "-", 309 digits, "."
  // The sign and the 14 significant digits; the text after them is fill.
  EXPECT_EQ(largest.substr(0, 15), "-17976931348623");
  EXPECT_EQ(FormatDoubleString(std::nan(""), 2), "nan");
  EXPECT_EQ(FormatDoubleString(INFINITY, kDecimalsTrim), "inf");
  EXPECT_EQ(FormatDoubleString(-INFINITY, kDecimalsTrim), "-inf");
}

TEST(FormatDouble, FixedFieldIsCutAndTerminated) {
  char field[4];
  // Filling the field first means the terminator must come from the call and cannot be a leftover
  // zero.
  std::memset(field, 'x', sizeof field);
  // The return value is the length of the full text, 1234.5, although only three characters and
  // the NUL fit. A caller can detect the cut by comparing it with the field size.
  EXPECT_EQ(FormatDouble(1234.5, field, sizeof field, kDecimalsTrim), 6u);
  EXPECT_STREQ(field, "123");
  char roomy[32];
  EXPECT_EQ(FormatDouble(-2.5, roomy, sizeof roomy, 3), 6u);
  EXPECT_STREQ(roomy, "-2.500");
  std::string text = "old";
  FormatDouble(7.25, &text, 1);
  EXPECT_EQ(text, "7.2");
}

TEST(FormatDouble, IgnoresTheProcessLocale) {
  const char* found = nullptr;
  // Systems spell locale names differently, so the first one that can be set is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if ((found = std::setlocale(LC_ALL, name))) break;
  // Confirms that a decimal comma is in force. Under the C locale the checks below would pass
  // without proving anything.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(FormatDoubleString(1234.5, kDecimalsTrim), "1234.5");
  EXPECT_EQ(FormatDoubleString(0.1 + 0.2, 4), "0.3000");
  // The locale belongs to the whole process, so it is put back for the tests that run later.
  std::setlocale(LC_ALL, "C");
}

// Packs the bytes low first, so that one comparison covers all four. The top byte is widened to
// unsigned before the shift because 0x80 and above would not fit a signed int.
std::uint32_t Bytes(const std::uint8_t b[4]) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

TEST(MbfConversion, KnownValuesAndRoundTrips) {
  struct Case {
    std::uint8_t mbf[4];
    std::uint8_t ieee[4];
  };
  // The exponent of 1.0 is 0x81 in MBF and 0x7F in IEEE, so converting shifts it by 2. The MBF
  // sign is the top bit of the third byte, not of the last.
  const Case cases[] = {
      {{0, 0, 0, 0x81}, {0, 0, 0x80, 0x3F}},     // 1.0
      {{0, 0, 0x80, 0x81}, {0, 0, 0x80, 0xBF}},  // -1.0
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::uint8_t out[4];
    ConvertMbfToIeee(c.mbf, out);
    EXPECT_EQ(Bytes(out), Bytes(c.ieee));
    ConvertIeeeToMbf(c.ieee, out);
    EXPECT_EQ(Bytes(out), Bytes(c.mbf));
  }
  // A zero exponent is zero whatever the mantissa says.
  const std::uint8_t dirty_zero[4] = {1, 2, 3, 0};
  std::uint8_t out[4];
  ConvertMbfToIeee(dirty_zero, out);
  EXPECT_EQ(Bytes(out), 0u);

  struct Edge {
    std::uint8_t from[4];
    std::uint8_t to[4];
  };
  const Edge mbf_edges[] = {
      {{5, 6, 7, 1}, {0, 0, 0, 0}},  // exponents 1 and 2: no normal single
      {{5, 6, 0x87, 2}, {0, 0, 0, 0}},
      {{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE}},  // largest negative
  };
  for (const Edge& e : mbf_edges) {
    ConvertMbfToIeee(e.from, out);
    EXPECT_EQ(Bytes(out), Bytes(e.to));
  }
  // Values without an MBF counterpart become zero or the largest magnitude of the same sign.
  // FLT_MAX has exponent 254, which would need 256 in MBF, so it ends up like infinity.
  const Edge ieee_edges[] = {
      {{0, 0, 0, 0x80}, {0, 0, 0, 0}},                        // -0
      {{1, 0, 0, 0}, {0, 0, 0, 0}},                           // a denormal
      {{0, 0, 0xC0, 0x7F}, {0, 0, 0, 0}},                     // NaN
      {{0, 0, 0x80, 0x7F}, {0xFF, 0xFF, 0x7F, 0xFF}},         // +infinity
      {{0, 0, 0x80, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},         // -infinity
      {{0xFF, 0xFF, 0x7F, 0x7F}, {0xFF, 0xFF, 0x7F, 0xFF}},   // FLT_MAX
  };
  for (const Edge& e : ieee_edges) {
    ConvertIeeeToMbf(e.from, out);
    EXPECT_EQ(Bytes(out), Bytes(e.to));
  }

  // Both formats hold the same mantissa bits, so values in the common range must come back
  // exactly. 2e-38 has the lowest normal IEEE exponent, 1, which becomes 3 in MBF.
  for (float value : {1.0f, -1.0f, 0.1f, 1e10f, -3.75e-20f, 8e37f, 2e-38f}) {
    std::uint8_t ieee[4], mbf[4], back[4];
    std::memcpy(ieee, &value, 4);
    ConvertIeeeToMbf(ieee, mbf);
    ConvertMbfToIeee(mbf, back);
    float result;
    std::memcpy(&result, back, 4);
    EXPECT_EQ(result, value);
  }
}

TEST(SumHundredths, SumsUpToTheTerminator) {
  // (150 + 50) / 100 is 2.0; the 999 behind the zero must not be read.
  const std::uint16_t list[] = {150, 50, 0, 999};
  EXPECT_EQ(SumHundredths(list), 2.0);
  const std::uint16_t empty[] = {0};
  EXPECT_EQ(SumHundredths(empty), 0.0);
  EXPECT_EQ(SumHundredths(nullptr), 0.0);
  // The sum 131070 does not fit 16 bits, so the total must be kept in something wider than the
  // list's own type.
  const std::uint16_t big[] = {65535, 65535, 0};
  EXPECT_DOUBLE_EQ(SumHundredths(big), 1310.7);
}

}  // namespace
}  // namespace geometry
