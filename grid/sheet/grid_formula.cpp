/*
 * Evaluates a typed formula in two passes that share a vector of string tokens. ConvertFormula
 * reads the text once from left to right, checks which token may follow which, and uses
 * Converter's operator stack to put the tokens in postfix order. ComputeFormula then runs that
 * list on a stack of doubles and finds what the first pass lets through, such as missing operands.
 * Both answer a message id, and the second may run only after kFormulaOk. EvaluateFormula chains
 * them and turns a failing id into text; CalculateFormulaText wraps that for the editor.
 */
#include "grid/sheet/grid_formula.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace grid {
namespace {

// EvaluateFormula looks these up with platform::MessageText, so the numbers must stay in step with
// the message table.
constexpr int kNoPointer = 10022;
constexpr int kNumberFollowsNumber = 10024;
constexpr int kNoEquals = 10025;
constexpr int kTwoPoints = 10026;
constexpr int kOperatorAfterFunction = 10028;
constexpr int kOperatorsFollow = 10029;
constexpr int kEqualsMisplaced = 10030;
constexpr int kParentheses = 10031;
constexpr int kUndefined = 10032;
constexpr int kBadStack = 10033;
constexpr int kDivideByZero = 10034;
constexpr int kDoubleByte = 10035;
constexpr int kNegativeRoot = 10036;
constexpr int kLeftOnStack = 10037;

// The scanner compares exactly four characters with this table and three with the next, so a name
// must go in the table of its length. The long names are tried first; otherwise "logt" would be
// read as "log" and a stray "t".
constexpr std::string_view kLongFunctions[] = {"asin", "acos", "atan", "logt", "sqrt"};
constexpr std::string_view kShortFunctions[] = {"sin", "cos", "tan", "log"};

// A smaller number binds tighter; 0 when the token has no priority.
int Priority(std::string_view op) {
  for (const std::string_view f : kLongFunctions)
    if (op == f) return 1000;
  for (const std::string_view f : kShortFunctions)
    if (op == f) return 1000;
  if (op == "^") return 2000;
  if (op == "*" || op == "/") return 3000;
  if (op == "+" || op == "-") return 4000;
  if (op == "(" || op == ")") return 5000;
  if (op == "=") return 6000;
  return 0;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

class Converter {
 public:
  explicit Converter(std::vector<std::string>* out) : out_(out) {}

  // Takes one operator and moves to the output those on the stack that bind as tightly or tighter.
  // For "1+2*3=" the "+" waits under the "*", which gives 1 2 3 * +, or 7.
  int Push(const std::string& op) {
    if (op == "(") {
      stack_.push_back(op);
      return kFormulaOk;
    }
    if (op == ")") {
      // Empties the stack down to the matching "(", which is then dropped, so parentheses don't
      // reach the output here. An empty stack means there was no "(" to match.
      while (!stack_.empty() && stack_.back() != "(") {
        out_->push_back(stack_.back());
        stack_.pop_back();
      }
      if (stack_.empty()) return kParentheses;
      stack_.pop_back();
      return kFormulaOk;
    }
    const int priority = Priority(op);
    if (priority == 0) return kUndefined;
    while (!stack_.empty()) {
      const int top = Priority(stack_.back());
      if (top == 0) return kUndefined;
      // Equal priority doesn't stop the loop, which makes operators group from the left: "2^3^2="
      // is 8^2 = 64. A waiting "(" has 5000, above any operator but "=", so nothing outside the
      // parentheses is moved out early.
      if (top > priority) break;
      out_->push_back(stack_.back());
      stack_.pop_back();
    }
    // "=" has the largest number, so it flushes the whole stack, and it isn't kept itself. That
    // includes an unclosed "(", which the depth check in ConvertFormula then reports.
    if (op != "=") stack_.push_back(op);
    return kFormulaOk;
  }
  bool StackEmpty() const { return stack_.empty(); }

 private:
  std::vector<std::string>* out_;
  std::vector<std::string> stack_;
};

// A run of digits and one point as a double: "." is 0; a run too large for
// a double is infinite, one too small is 0.
double NumberValue(const std::string& token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // Out of range covers both too large and too small, and std::from_chars leaves value unchanged
  // in both cases. A nonzero digit before the point means too large.
  if (error == std::errc::result_out_of_range) {
    const std::size_t point = token.find('.');
    const std::string whole = token.substr(0, point);
    return whole.find_first_not_of('0') != std::string::npos ? HUGE_VAL : 0.0;
  }
  return error == std::errc() ? value : 0.0;
}

}  // namespace

int ConvertFormula(const std::string& formula, std::vector<std::string>* postfix) {
  if (!postfix) return kNoPointer;
  postfix->clear();
  const std::string text = platform::Utf8ToCp932(formula);
  Converter converter(postfix);
  // What the last token was, and so what may come next. Spaces leave these flags alone, so "1 2="
  // is still a number after a number.
  bool operand_expected = true, after_number = false, after_close = false, after_function = false;
  int depth = 0;
  const auto set = [&](bool operand, bool number, bool close, bool function) {
    operand_expected = operand;
    after_number = number;
    after_close = close;
    after_function = function;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Checked before anything else, so the rest of the loop can treat each byte as one character.
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(c))) return kDoubleByte;
    int answer = kFormulaOk;
    if (IsNumberChar(c)) {
      if (after_number) return kNumberFollowsNumber;
      // The implied "*" goes through Push like a typed one and has the same priority: "6/2(3)=" is
      // (6/2)*3 = 9, not 1.
      if (after_close && (answer = converter.Push("*")) != kFormulaOk) return answer;
      std::size_t end = i;
      int points = 0;
      while (end < text.size() && IsNumberChar(text[end])) {
        if (text[end] == '.' && ++points > 1) return kTwoPoints;
        ++end;
      }
      // A number can't end the formula, since "=" has to come after it.
      if (end >= text.size()) return kNoEquals;
      postfix->push_back(text.substr(i, end - i));
      set(false, true, false, false);
      i = end;
      continue;
    }
    switch (c) {
      case ' ':
        ++i;
        continue;
      case '-':
      case '+':
        // A sign at the start or after "(" gets a 0 on its left: "-2^2=" becomes 0 2 2 ^ - and
        // gives -4. After another operator no operand_expected is set, so "2*-3=" is refused while
        // "2*(-3)=" gives -6.
        if (operand_expected) postfix->push_back("0");
        if (!after_number && !operand_expected && !after_close) return kOperatorsFollow;
        set(false, false, false, false);
        answer = converter.Push(std::string(1, c));
        break;
      case '*':
      case '/':
      case '^':
        if (after_function) return kOperatorAfterFunction;
        if (!after_number && !after_close) return kOperatorsFollow;
        set(false, false, false, false);
        answer = converter.Push(std::string(1, c));
        break;
      case '(':
        if ((after_number || after_close) && (answer = converter.Push("*")) != kFormulaOk)
          return answer;
        set(true, false, false, false);
        answer = converter.Push("(");
        ++depth;
        break;
      case ')':
        if (after_function) return kOperatorAfterFunction;
        set(false, false, true, false);
        answer = converter.Push(")");
        --depth;
        break;
      case '=':
        // "=" must be the very last character, with not even a space behind it, and must follow a
        // number or ")".
        if (i + 1 != text.size() || after_function || !(after_number || after_close))
          return kEqualsMisplaced;
        answer = converter.Push("=");
        break;
      default: {
        const std::string_view rest = std::string_view(text).substr(i);
        std::string_view name;
        for (const std::string_view f : kLongFunctions)
          if (rest.substr(0, 4) == f) name = f;
        if (name.empty())
          for (const std::string_view f : kShortFunctions)
            if (rest.substr(0, 3) == f) name = f;
        if (name.empty()) return kUndefined;
        set(false, false, false, true);
        if ((answer = converter.Push(std::string(name))) != kFormulaOk) return answer;
        i += name.size();
        continue;
      }
    }
    if (answer != kFormulaOk) return answer;
    ++i;
  }
  // Tested before the stack, because "=" has already flushed an unclosed "(" and the stack would
  // look complete.
  if (depth != 0) return kParentheses;
  if (!converter.StackEmpty()) return kLeftOnStack;
  return kFormulaOk;
}

// Numbers are pushed; operators and functions replace their operands with the result. Too few
// operands answer kBadStack, which is how "2*)" style gaps and empty parentheses come to light.
int ComputeFormula(std::string* result, const std::vector<std::string>& postfix) {
  std::vector<double> values;
  for (const std::string& token : postfix) {
    if (token == "-" || token == "/" || token == "*" || token == "+" || token == "^") {
      if (values.size() < 2) return kBadStack;
      // The right operand is on top. The reference to the left one is taken after the pop and
      // receives the result in place.
      const double b = values.back();
      values.pop_back();
      double& a = values.back();
      switch (token[0]) {
        case '-': a -= b; break;
        case '+': a += b; break;
        case '*': a *= b; break;
        case '^': a = std::pow(a, b); break;
        case '/':
          if (b == 0) return kDivideByZero;
          a /= b;
          break;
      }
      continue;
    }
    if (Priority(token) == 1000) {
      if (values.empty()) return kBadStack;
      double& v = values.back();
      if (token == "sin") v = std::sin(v);
      else if (token == "cos") v = std::cos(v);
      else if (token == "tan") v = std::tan(v);
      else if (token == "asin") v = std::asin(v);
      else if (token == "acos") v = std::acos(v);
      else if (token == "atan") v = std::atan(v);
      else if (token == "log") v = std::log(v);
      else if (token == "logt") v = std::log10(v);
      else if (token == "sqrt") {
        if (v < 0) return kNegativeRoot;
        v = std::sqrt(v);
      }
      continue;
    }
    values.push_back(NumberValue(token));
  }
  // Exactly one value must remain. An empty list fails here, and so does one with operands that no
  // operator joined.
  if (values.size() != 1) return kBadStack;
  // "%lf" prints six decimals, so 1+2 gives 3.000000.
  if (result) *result = platform::FormatC("%lf", values.back());
  return kFormulaOk;
}

// The output is written in both cases and can't be null: it holds the result on true and the
// message on false.
bool EvaluateFormula(const std::string& formula, std::string* out) {
  std::vector<std::string> postfix;
  int answer = ConvertFormula(formula, &postfix);
  std::string result;
  if (answer == kFormulaOk) answer = ComputeFormula(&result, postfix);
  if (answer == kFormulaOk) {
    *out = result;
    return true;
  }
  *out = std::string(platform::MessageText(answer));
  return false;
}

// "1+2" is evaluated as "1+2=" and becomes 3.000000 with the caret at 8. "1/0" becomes "1/0="
// followed by the message, selected from byte 4 on, so the next key typed replaces the message and
// keeps the formula.
FormulaEditResult CalculateFormulaText(const std::string& text) {
  FormulaEditResult edit;
  std::string formula = text;
  if (formula.find('=') == std::string::npos) formula += '=';
  std::string out;
  edit.ok = EvaluateFormula(formula, &out);
  if (edit.ok) {
    edit.text = out;
    edit.select_from = edit.select_to = out.size();
  } else {
    edit.text = formula + out;
    edit.select_from = formula.size();
    edit.select_to = edit.text.size();
  }
  return edit;
}

}  // namespace grid
