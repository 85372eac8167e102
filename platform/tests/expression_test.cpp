/*
 * Checks the expression evaluator by passing it texts and comparing both the returned status and
 * the number written through the pointer. Table rows written as UTF-8 are first turned into CP932
 * by Utf8ToCp932, so most tests cover the conversion and the evaluator together. Variables and the
 * locale outlive a single call, so the tests that change them put them back before they end.
 */
#include "platform/expression.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <utility>

#include "platform/cp932.h"

namespace platform {
namespace {

TEST(Expression, EvaluatesTheAcceptedLanguage) {
  struct Case {
    const char* utf8_text;
    double value;
  };
  const Case cases[] = {
      {"12.5", 12.5},
      {"12.5=", 12.5},
      {"-3", -3.0},
      {"1+2*3", 7.0},
      {"(1+2)*3=", 9.0},
      {"2^10", 1024.0},
      {"10/4", 2.5},
      {"sqrt(16)+abs(-2)", 6.0},
      {"min(3,4)+max(3,4)", 7.0},
      {"1e3", 1000.0},
      {" 7 = ", 7.0},
      {"１２＋３＝", 15.0},  // full-width input from the input method
      {"3×4÷2", 6.0},
      {"　５", 5.0},
  };
  for (const Case& c : cases) {
    // No row expects -999, so a call that returned kExpressionOk without writing a result would
    // still fail here.
    double value = -999.0;
    EXPECT_EQ(EvaluateExpression(Utf8ToCp932(c.utf8_text), &value), kExpressionOk) << c.utf8_text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.utf8_text;
  }
}

// What a caller that splits a text first sees of it: the characters the
// evaluator reads as ASCII made so, every other character kept whole.
TEST(Expression, AsciiFormsAreWhatTheEvaluatorReads) {
  // These texts go in and come back as UTF-8, with no Utf8ToCp932 step. Letters, digits, signs and
  // the wide space get ASCII forms, while 日本 and é pass through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"＊１０，２０", "*10,20"},       {"／１００．５,９０", "/100.5,90"},
      {"Ｒ1,−2", "R1,-2"},              {"3×4÷2", "3*4/2"},
      {"　５", " 5"},                   {"日本,1", "日本,1"},
      {"é1,2", "é1,2"},                 {"", ""},
  };
  for (const auto& [typed, read] : cases) EXPECT_EQ(ExpressionAsciiForms(typed), read) << typed;
}

TEST(Expression, FailuresAreNonZeroAndKeepTheValue) {
  const char* cases[] = {"", "=", "   ", "abc", "1+", "1/0", "(2", "1==", "日本",
                         "1\n2", "sqrt(-1)", "@1"};
  for (const char* text : cases) {
    // The starting 42 must survive the call: a failed evaluation leaves the caller's number as it
    // was.
    double value = 42.0;
    EXPECT_NE(EvaluateExpression(Utf8ToCp932(text), &value), 0) << text;
    EXPECT_EQ(value, 42.0) << text;
  }
  // A byte sequence that is not CP932 at all.
  double value = 1.0;
  // 0x81 is a CP932 lead byte with no trail byte after it. This failure is checked by its own
  // code, where the table above only asks for non-zero.
  EXPECT_EQ(EvaluateExpression(std::string("\x81", 1), &value), kExpressionBadText);
}

// A division by zero has its own result; other results that are no number
// keep theirs.
TEST(Expression, DivisionByZeroIsToldApartFromOverflow) {
  // 0/0 and sqrt(-1) are both NaN in floating point, yet they need different codes, so the
  // finished value alone cannot decide. In 2*(3/(1-1)) the zero divisor is itself computed, and
  // its code must survive the outer multiplication.
  const std::pair<const char*, int> cases[] = {
      {"1/0", kExpressionDivisionByZero},   {"0/0", kExpressionDivisionByZero},
      {"2*(3/(1-1))", kExpressionDivisionByZero}, {"１／０", kExpressionDivisionByZero},
      {"1e308*10", kExpressionNotFinite},    {"sqrt(-1)", kExpressionNotFinite},
      {"1/0.5", kExpressionOk},
  };
  for (const auto& [text, expected] : cases) {
    double value = 0;
    EXPECT_EQ(EvaluateExpression(Utf8ToCp932(text), &value), expected) << text;
  }
}

TEST(Expression, VariablesAToZAreSharedWithTheVariableLayer) {
  ASSERT_TRUE(SetExpressionVariable("@A", 2.5));
  ASSERT_TRUE(SetExpressionVariable("@z", 4.0));
  double value = 0;
  // 2.5*2+4 gives 9. The value was stored as @z and is read as @Z, so the case of the letter does
  // not matter.
  ASSERT_EQ(EvaluateExpression("@A*2+@Z=", &value), 0);
  EXPECT_DOUBLE_EQ(value, 9.0);
  ASSERT_EQ(EvaluateExpression("@a+1", &value), 0);
  EXPECT_DOUBLE_EQ(value, 3.5);
  EXPECT_TRUE(GetExpressionVariable("@Z", &value));
  EXPECT_DOUBLE_EQ(value, 4.0);
  // A name is the @ and exactly one letter; setting and getting refuse the same names.
  for (const char* bad : {"@", "@AB", "A", "@1", "@@"}) {
    EXPECT_FALSE(SetExpressionVariable(bad, 1.0)) << bad;
    EXPECT_FALSE(GetExpressionVariable(bad, &value)) << bad;
  }
  // Zeros go back so that no value set here reaches a later expression in the same process.
  SetExpressionVariable("@A", 0);
  SetExpressionVariable("@Z", 0);
}

TEST(Expression, CommaDecimalLocaleChangesNoResult) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A copy is needed, since later setlocale calls may overwrite the string the pointer refers to.
  std::string saved = previous ? previous : "C";
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) {
      std::locale::global(std::locale(name));
      switched = true;
      break;
    }
  }
  double value = 0;
  // With a decimal comma in force the dot must still be read, giving 1.75, and "1,5" must fail
  // instead of becoming one and a half.
  EXPECT_EQ(EvaluateExpression("1.5+0.25=", &value), 0);
  EXPECT_DOUBLE_EQ(value, 1.75);
  EXPECT_NE(EvaluateExpression("1,5", &value), 0);
  // Setting the global C++ locale to a named one also sets the C locale, here to "C", so the saved
  // C locale has to be restored after it.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, saved.c_str());
  // Without such a locale the checks above would prove nothing, so the test fails instead of
  // passing unnoticed.
  EXPECT_TRUE(switched) << "no comma-decimal locale installed";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A true comparison counts as 1.0, so 2<3 can be checked like any number.
TEST(Expression, FunctionsConstantsAndComparisons) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"_pi", 3.14159265358979323846}, {"sin(_pi/2)", 1.0}, {"2<3", 1.0},
               {"1 ? 5 : 6", 5.0},              {"avg(1,2,3)", 2.0}, {"sum(1,2,3)=", 6.0}};
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(EvaluateExpression(c.text, &value), 0) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

}  // namespace
}  // namespace platform
