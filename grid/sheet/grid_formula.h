// The small calculator behind F3 in a grid cell editor. Its grammar is the
// grid's own: a number right after ")" and a "(" right after a number or ")"
// multiply; a leading sign is 0 ± x; every two-operand operator, "^"
// included, groups from the left; a function applies to the operand that
// follows it. Answers are message ids (10020 success, 10021-10037 the
// faults), whose texts the message table holds.
#pragma once

#include <string>
#include <vector>

namespace grid {

inline constexpr int kFormulaOk = 10020;

// Turns a formula into tokens in postfix order; a message id. The formula is
// UTF-8; a character that is double-byte in CP932 answers 10035.
int ConvertFormula(const std::string& formula, std::vector<std::string>* postfix);
// Computes a postfix list; the result formatted as "%lf"; a message id.
int ComputeFormula(std::string* result, const std::vector<std::string>& postfix);
// Both steps: true with the result, false with the failing message's text.
bool EvaluateFormula(const std::string& formula, std::string* out);

// What F3 leaves in the editor: the new text and the selected range (bytes).
struct FormulaEditResult {
  bool ok = false;
  std::string text;
  std::size_t select_from = 0, select_to = 0;
};
// The F3 action on an editor's text: "=" appended when it has none; the
// result with the caret at its end, or the formula followed by the error
// text, which is selected.
FormulaEditResult CalculateFormulaText(const std::string& text);

}  // namespace grid
