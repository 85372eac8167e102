// The arithmetic expression evaluator behind every numeric field and the
// prompt line: a small layer over muparser.
//
// The language (muparser's default grammar): decimal numbers ("12.5",
// "1e3"); + - * / and ^ (power), unary minus, parentheses; comparisons
// < <= > >= == != giving 1 or 0, && and ||, and "a ? b : c"; the functions
// sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh (radians),
// log2 log10 log ln exp sqrt sign rint abs, and min max sum avg of any
// number of arguments; the constants _pi and _e; the variables "@A" to "@Z",
// which "@A=2" also sets. A text holding two values ("1,5") is refused.
//
// Texts come in the program's code page (CP932). A trailing "=" (what a
// numeric field appends before evaluating) is accepted and ignored;
// full-width digits, operators and letters typed through the input method
// count as their ASCII forms. The variables "@A" to "@Z" live here and are
// read and set by the command-line variable layer; expressions may use them
// (either letter case). Numbers are always read with "." as the decimal
// point, whatever the process locale.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Results of EvaluateExpression; anything but kExpressionOk is a failure.
enum ExpressionResult : int {
  kExpressionOk = 0,
  kExpressionEmpty = 1,        // nothing to evaluate
  kExpressionBadText = 2,      // characters no expression can hold
  kExpressionSyntaxError = 3,  // the evaluator refused the text
  kExpressionNotFinite = 4,    // overflow or another result that is no number
  kExpressionDivisionByZero = 5,  // a division by zero on the way to the result
};

// Evaluates `cp932_text`; on success stores the value in *value and returns
// 0, otherwise returns non-zero and leaves *value unchanged.
int EvaluateExpression(std::string_view cp932_text, double* value);

// The UTF-8 text with every character the evaluator reads as an ASCII one
// (the full-width forms, the ideographic space, the minus, multiplication
// and division signs) made that ASCII character; the rest as it is. A
// caller that splits a text before it evaluates the pieces (at commas, at
// a leading form letter) splits it so, as the evaluator would read it.
std::string ExpressionAsciiForms(std::string_view utf8);

// The first of the values a typed text holds, read as the evaluator reads
// it: ExpressionAsciiForms of the text up to its first comma, the comma
// typed half- or full-width.
std::string ExpressionFirstValue(std::string_view utf8);

// "@A" ... "@Z" (either case): the index 0..25, or -1 for any other name.
int ExpressionVariableIndex(std::string_view name);
// Read and set a variable by name; false for a name that is not "@A".."@Z".
bool GetExpressionVariable(std::string_view name, double* value);
bool SetExpressionVariable(std::string_view name, double value);

}  // namespace platform
