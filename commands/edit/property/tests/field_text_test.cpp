/*
 * Pins how the text of a property page's number field turns into a number plus an operator, back
 * into text, and finally into a changed value. An operator is a leading + % * or /, with % meaning
 * subtract so that a minus sign stays part of the number. Each test runs a table of cases and
 * prints the case on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/edit/property/field_text.h"
#include "commands/edit/property/page_data.h"

namespace commands::edit::property {
namespace {

TEST(ParseFieldValue, OperatorsAndNumbers) {
  const struct {
    const char* text;
    bool read;
    double value;
    std::int32_t op;
  } cases[] = {
      {"5", true, 5, kOperatorSet},
      {"-5", true, -5, kOperatorSet},  // a minus sign is no operator
      {"+2.50", true, 2.5, kOperatorAdd},
      {"%3", true, 3, kOperatorSubtract},
      {"*2", true, 2, kOperatorMultiply},
      {"/4", true, 4, kOperatorDivide},
      {"+", true, 0, kOperatorAdd},  // a lone prefix adds 0
      {"  7.5", true, 7.5, kOperatorSet},
      {"12abc", true, 12, kOperatorSet},
      {"1e3", true, 1000, kOperatorSet},
      {"abc", false, 99, kOperatorDivide},  // a typo leaves the field alone
      {"x", false, 99, kOperatorDivide},
      {"", false, 99, kOperatorDivide},
  };
  for (const auto& c : cases) {
    // The outputs start at 99 and divide, so the rows that read nothing prove that both were left
    // untouched.
    double value = 99;
    std::int32_t op = kOperatorDivide;
    EXPECT_EQ(ParseFieldValue(c.text, &value, &op), c.read) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_EQ(op, c.op) << c.text;
  }
}

TEST(FormatFieldValue, PrefixAndFourteenDigits) {
  EXPECT_EQ(FormatFieldValue(2.5, kOperatorAdd), "+2.5");
  EXPECT_EQ(FormatFieldValue(10, kOperatorSet), "10");
  EXPECT_EQ(FormatFieldValue(3, kOperatorSubtract), "%3");
  EXPECT_EQ(FormatFieldValue(2, kOperatorMultiply), "*2");
  EXPECT_EQ(FormatFieldValue(0.5, kOperatorDivide), "/0.5");
  // The sum is 0.30000000000000004 as a double; fourteen significant digits round it to 0.3.
  EXPECT_EQ(FormatFieldValue(0.1 + 0.2, kOperatorSet), "0.3");
  EXPECT_EQ(FormatFieldValue(2 * M_PI, kOperatorSet), "6.2831853071796");
  // 9 is none of the known operators, so the number appears without a prefix.
  EXPECT_EQ(FormatFieldValue(7, 9), "7");
  // What was typed comes back the same way the next time the page opens.
  double v = 0;
  std::int32_t op = 0;
  ASSERT_TRUE(ParseFieldValue("+2.50", &v, &op));
  EXPECT_EQ(FormatFieldValue(v, op), "+2.5");
}

TEST(PercentField, StoredAsByteShownAsPercent) {
  const struct {
    const char* text;
    std::int32_t stored;
    const char* shown;
  } cases[] = {{"0", 0, "0"},     {"1", 3, "1"},       {"50", 128, "50"}, {"100", 255, "100"},
               {"150", 255, "100"}, {"-3", 0, "0"},    {"33", 84, "33"}};
  // Percent is scaled by 255/100, rounded and clamped: 50 gives 127.5, stored as 128, and 33 gives
  // 84.15, stored as 84, which shows as 32.9, so 33 again.
  for (const auto& c : cases) {
    std::int32_t stored = -1;
    ASSERT_TRUE(ParsePercentField(c.text, &stored)) << c.text;
    EXPECT_EQ(stored, c.stored) << c.text;
    EXPECT_EQ(FormatPercentField(stored), c.shown) << c.text;
  }
  std::int32_t stored = 7;
  EXPECT_FALSE(ParsePercentField("abc", &stored));
  EXPECT_EQ(stored, 7);
}

TEST(ApplyEditOperator, Table) {
  const struct {
    double target, operand;
    int op;
    double result;
  } cases[] = {{10, 5, kOperatorSet, 5},      {10, 5, kOperatorAdd, 15},
               {10, 5, kOperatorSubtract, 5}, {10, 2, kOperatorMultiply, 20},
               {10, 4, kOperatorDivide, 2.5}, {10, 0, kOperatorMultiply, 10},
               {10, 0, kOperatorDivide, 10},  {10, -5, kOperatorSet, -5},
               {10, 3, 77, 3}};
  // Multiplying or dividing by 0 keeps the target at 10, and the unknown operator 77 acts like
  // set, giving 3.
  for (const auto& c : cases) {
    double t = c.target;
    ApplyEditOperator(&t, c.operand, c.op);
    EXPECT_DOUBLE_EQ(t, c.result) << c.op << " " << c.operand;
  }
}

}  // namespace
}  // namespace commands::edit::property
