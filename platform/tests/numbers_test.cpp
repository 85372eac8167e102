
#include <gtest/gtest.h>

#include <cmath>

#include "platform/numbers.h"
#include "platform/testing/comma_locale.h"

namespace platform {
namespace {

using platform::testing::CommaLocale;

TEST(Numbers, ParseDoubleFollowsTheCLibrary) {
  struct Case {
    const char* text;
    double value;
    std::size_t consumed;
  };
  const Case cases[] = {
      {"1.5", 1.5, 3},   {"  -2.25xyz", -2.25, 7}, {"1.", 1.0, 2},  {"1e3", 1000, 3},
      {"abc", 0.0, 0},   {"", 0.0, 0},            {"3,5", 3.0, 1}, {"+.5", 0.5, 3},
  };
  CommaLocale comma;
  for (const Case& c : cases) {
    std::size_t consumed = 99;
    EXPECT_EQ(ParseDouble(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

TEST(Numbers, ExactParsingWantsTheWholeText) {
  double value = 0;
  EXPECT_TRUE(ParseDoubleExact(" 2.5 ", &value));
  EXPECT_EQ(value, 2.5);
  EXPECT_FALSE(ParseDoubleExact("2.5x", &value));
  EXPECT_FALSE(ParseDoubleExact("", &value));
  long number = 0;
  EXPECT_TRUE(ParseLongExact("-42", &number));
  EXPECT_EQ(number, -42);
  EXPECT_FALSE(ParseLongExact("4 2", &number));
  std::size_t used = 0;
  EXPECT_EQ(ParseLong("0x1F", &used, 16), 31);
  EXPECT_EQ(used, 4u);
}

TEST(Numbers, FormatIgnoresTheProcessLocale) {
  CommaLocale comma;
  EXPECT_EQ(FormatC("%.3f", 1.5), "1.500");
  EXPECT_EQ(FormatC("%g", 0.25), "0.25");
  EXPECT_EQ(FormatC("%d,%s", 7, "x"), "7,x");
  const std::string large = FormatC("%.0f", 1e300);  // longer than any small buffer
  EXPECT_EQ(large.size(), 301u);
  EXPECT_EQ(FormatC("%f", std::nan("")), "nan");
}

}  // namespace
}  // namespace platform
