/*
 * Checks the formula calculator at three levels: CalculateFormulaText, which gives the text and
 * selection F3 leaves in the editor; EvaluateFormula, which gives a result or a message; and the
 * two steps ConvertFormula, which turns text into postfix tokens, and ComputeFormula, which works
 * them out. Errors travel as message ids, and the first table pairs formulas with their result or
 * id. The last tests go past the table, to a comma locale, broken token lists and very long input.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid/sheet/grid_formula.h"
#include "platform/messages.h"
#include "platform/testing/comma_locale.h"

namespace grid {
namespace {

// F3 on a formula: the result (numbers checked with bc), or the id of the
// message it answers.
struct FormulaCase {
  std::string formula;
  std::string result;  // empty when it fails
  // kFormulaOk, or the id whose message text is expected after the formula.
  int id;
};

// The rows fix the grammar. A leading minus applies after the power, so "-3^2" is -9; powers group
// from the left, so "2^3^2" is 8^2 = 64 and not 512. A number beside a parenthesis multiplies, but
// two bare numbers, as in "1 2", are an error. A function without parentheses takes just the next
// number: "sqrt 16 + 1" is 4 + 1.
const FormulaCase kFormulas[] = {
    {"1+2", "3.000000", kFormulaOk},
    {"-3^2=", "-9.000000", kFormulaOk},
    {"(-3)^2", "9.000000", kFormulaOk},
    {"2(3+4)", "14.000000", kFormulaOk},
    {"(1+1)3", "6.000000", kFormulaOk},
    {"(2)(3)", "6.000000", kFormulaOk},
    {"sin(0)", "0.000000", kFormulaOk},
    {"2-3-4", "-5.000000", kFormulaOk},
    {"8/4/2", "1.000000", kFormulaOk},
    {"2^3^2", "64.000000", kFormulaOk},
    {"1+2*3", "7.000000", kFormulaOk},
    {"logt100", "2.000000", kFormulaOk},
    {"log1", "0.000000", kFormulaOk},
    {"sqrt 16 + 1", "5.000000", kFormulaOk},
    {"sqrt(2)", "1.414214", kFormulaOk},
    {"atan(1)*4", "3.141593", kFormulaOk},
    {"1.5*.5", "0.750000", kFormulaOk},
    {"+5", "5.000000", kFormulaOk},
    {"1/3", "0.333333", kFormulaOk},
    {"1/0", "", 10034},
    {"1 2", "", 10024},
    {"1..2", "", 10026},
    {".5.5", "", 10026},
    {"1+*2", "", 10029},
    {"(1+2", "", 10031},
    {"1+2)", "", 10031},
    {"sqrt(-4)", "", 10036},
    {"abc", "", 10032},
    {"1=2", "", 10030},
    {"sin=", "", 10030},
    {"sin*2", "", 10028},
    {"sin)", "", 10028},
    {"1+長", "", 10035},
    {"", "", 10030},
    {"=", "", 10030},
};

TEST(Formula, F3AnswersTheResultOrTheMessage) {
  for (const FormulaCase& c : kFormulas) {
    const FormulaEditResult edit = CalculateFormulaText(c.formula);
    // A missing "=" is added before the message, but "1=2" already has one and stays as typed. For
    // "1/0" the message therefore starts at 4; on success both ends of the selection sit behind
    // the result.
    const std::string shown = c.formula.find('=') == std::string::npos ? c.formula + "=" : c.formula;
    if (c.id == kFormulaOk) {
      EXPECT_TRUE(edit.ok) << c.formula << " -> " << edit.text;
      EXPECT_EQ(edit.text, c.result) << c.formula;
      EXPECT_EQ(edit.select_from, edit.text.size()) << c.formula;
      EXPECT_EQ(edit.select_to, edit.text.size()) << c.formula;
    } else {
      const std::string message(platform::MessageText(c.id));
      EXPECT_FALSE(edit.ok) << c.formula;
      EXPECT_EQ(edit.text, shown + message) << c.formula;
      EXPECT_EQ(edit.select_from, shown.size()) << c.formula;
      EXPECT_EQ(edit.select_to, edit.text.size()) << c.formula;
    }
  }
}

// The result is written with a point whatever the process locale: under a
// decimal comma F3 wrote "0,750000" into the cell, which the grid's owners
// (the light and material editors) read back as 0.
TEST(Formula, ResultKeepsItsPointUnderACommaDecimalLocale) {
  // Lives until the end of the test, so the calculations below run while it is in force.
  platform::testing::CommaLocale comma;
  for (const char* formula : {"1.5*.5", "1/3", "-2.25"}) {
    const FormulaEditResult edit = CalculateFormulaText(formula);
    // "-2.25" has no row in the table, so for it only the two general checks below apply.
    for (const FormulaCase& c : kFormulas)
      if (c.formula == formula) EXPECT_EQ(edit.text, c.result) << formula;
    EXPECT_TRUE(edit.ok) << formula;
    EXPECT_EQ(edit.text.find(','), std::string::npos) << edit.text;
  }
}

TEST(Formula, ConvertAndComputeAnswerTheirOwnIds) {
  std::vector<std::string> postfix;
  EXPECT_EQ(ConvertFormula("1+2", nullptr), 10022);
  EXPECT_EQ(ConvertFormula("1+2", &postfix), 10025);  // no "=" at the end
  EXPECT_EQ(ConvertFormula("1+(2)", &postfix), 10037);  // the "+" is left over
  EXPECT_EQ(ConvertFormula("2*(3+4)=", &postfix), kFormulaOk);
  // The same vector has been through the failing calls above, so an exact match also shows that
  // none of their tokens remain.
  EXPECT_EQ(postfix, (std::vector<std::string>{"2", "3", "4", "+", "*"}));
  std::string result;
  // An operator short of an operand, two values left at the end and a function with no operand
  // share one id.
  EXPECT_EQ(ComputeFormula(&result, {"1", "+"}), 10033);
  EXPECT_EQ(ComputeFormula(&result, {"1", "2"}), 10033);
  EXPECT_EQ(ComputeFormula(&result, {"sin"}), 10033);
  // 0 - 1 = -1 goes into log and comes out as a successful "nan", unlike sqrt of a negative
  // number, which has a message of its own.
  EXPECT_EQ(ComputeFormula(&result, {"0", "1", "-", "log"}), kFormulaOk);
  EXPECT_NE(result.find("nan"), std::string::npos);  // log of -1 printed as the formatter writes it
  // 10^400 is beyond the range of a double, about 1.8 x 10^308, and counts as a result too.
  EXPECT_EQ(ComputeFormula(&result, {"10", "400", "^"}), kFormulaOk);
  EXPECT_EQ(result, "inf");
}

// The depth of nesting must not turn into call depth that exhausts the stack: 50000 balanced pairs
// still give 1.
TEST(Formula, AnyTextAnswersWithoutCrashing) {
  std::string out;
  EXPECT_FALSE(EvaluateFormula(std::string(100000, '(') + "1=", &out));
  EXPECT_EQ(out, platform::MessageText(10031));
  std::string deep = std::string(50000, '(') + "1" + std::string(50000, ')') + "=";
  EXPECT_TRUE(EvaluateFormula(deep, &out));
  EXPECT_EQ(out, "1.000000");
  std::string noise;
  // 37 is odd, so the steps run through all 256 byte values, starting with a zero byte. What the
  // noise evaluates to is not checked, only that the call returns.
  for (int i = 0; i < 2000; ++i) noise += static_cast<char>((i * 37) % 256);
  EvaluateFormula(noise, &out);
  EvaluateFormula(std::string(100000, '9') + "=", &out);
  EXPECT_EQ(out.substr(0, 3), "inf");
}

}  // namespace
}  // namespace grid
