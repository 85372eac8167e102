/*
 * Checks that a coordinate splits into two 32-bit parts and joins back, and that numeric text is
 * read past its commas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fileio/mpw_values.h"

namespace fileio {
namespace {

TEST(MpwValues, CoordinatesSplitIntoHighAndLowParts) {
  // The value is rounded and split as high * 2^31 + low, with low not negative: -3000000000 gives
  // -2 and 1294967296, since -4294967296 + 1294967296 is -3000000000.
  struct Case {
    double value;
    std::int32_t high, low;
  } cases[] = {
      {3000000000.0, 1, 852516352},
      {0.0, 0, 0},
      {-1.0, -1, 2147483647},
      {-3000000000.0, -2, 1294967296},
      {2.5, 0, 3},
  };
  for (const Case& c : cases) {
    std::int32_t high = 9, low = 9;
    ASSERT_TRUE(SplitMpwCoordinate(c.value, &high, &low)) << c.value;
    EXPECT_EQ(high, c.high) << c.value;
    EXPECT_EQ(low, c.low) << c.value;
    EXPECT_DOUBLE_EQ(JoinMpwCoordinate(high, low), std::round(c.value));
  }
  std::int32_t high = 9, low = 9;
  EXPECT_FALSE(SplitMpwCoordinate(std::numeric_limits<double>::infinity(), &high, &low));
  EXPECT_FALSE(SplitMpwCoordinate(1e30, &high, &low));
  // A refused split leaves high at its old value.
  EXPECT_EQ(high, 9);
}

TEST(MpwValues, NumericTextsReadWithoutDigitGrouping) {
  EXPECT_DOUBLE_EQ(NumericTextValue("1,234.5"), 1234.5);
  EXPECT_DOUBLE_EQ(NumericTextValue("-12"), -12.0);
}

}  // namespace
}  // namespace fileio
