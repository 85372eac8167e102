
/*
 * Checks that numbers are read and written with a decimal dot whatever locale the process runs in.
 * The parsers are judged by the value and by how many characters they used, the formatter by its
 * exact text.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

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
  // The count includes leading blanks: "  -2.25xyz" uses two blanks and five characters, so 7.
  // "3,5" stops at the comma with 3.0 and 1 used, even under a comma locale.
  const Case cases[] = {
      {"1.5", 1.5, 3},   {"  -2.25xyz", -2.25, 7}, {"1.", 1.0, 2},  {"1e3", 1000, 3},
      {"abc", 0.0, 0},   {"", 0.0, 0},            {"3,5", 3.0, 1}, {"+.5", 0.5, 3},
  };
  CommaLocale comma;
  for (const Case& c : cases) {
    // No row expects 99, so a count left unwritten shows up, also for texts where nothing is read
    // and 0 is due.
    std::size_t consumed = 99;
    EXPECT_EQ(ParseDouble(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

TEST(Numbers, ExactParsingWantsTheWholeText) {
  double value = 0;
  // Blanks around the number are accepted; trailing letters, empty text and, below, a blank
  // between digits are not.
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
  // The 0x prefix is part of the count: four characters for 0x1F.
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

// The locales a user may run the programs in. de_DE and the C locales must
// be there (the test set-up makes de_DE); ja_JP is taken when installed.
TEST(Numbers, ReadAndWrittenAlikeUnderEveryUserLocale) {
  const char* const now = std::setlocale(LC_ALL, nullptr);
  // Copied because the setlocale calls in the loop may overwrite the string.
  const std::string previous = now ? now : "C";
  const struct {
    const char* name;
    bool required;
  } locales[] = {{"C", true}, {"POSIX", true}, {"C.UTF-8", true}, {"de_DE.UTF-8", true}, {"ja_JP.UTF-8", false}};
  for (const auto& l : locales) {
    SCOPED_TRACE(l.name);
    if (!std::setlocale(LC_ALL, l.name)) {
      // A missing required locale is recorded as a failure, but the loop goes on with the next
      // row, so the restore after it still runs.
      if (l.required) ADD_FAILURE() << l.name << " is not installed: run the test set-up";
      else std::printf("[  SKIPPED ] %s is not installed; its row is left out\n", l.name);
      continue;
    }
    std::size_t used = 0;
    EXPECT_EQ(ParseDouble("-1234.5e1", &used), -12345.0);
    // All nine characters of -1234.5e1 are used; a parser following de_DE would stop at the dot.
    EXPECT_EQ(used, 9u);
    EXPECT_EQ(ParseDouble("1,5", &used), 1.0);
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(FormatC("%.2f|%g|%lf", 1234.5, 0.125, -2.5), "1234.50|0.125|-2.500000");
  }
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace platform
