/*
 * Reads and writes "@" variables and works out typed assignments and calculations.
 * ExecuteAssignment splits the text at its first "=", then goes through GetInputVariable and
 * SetInputVariable, which share one search order: letter variables in the evaluator, then the host
 * by name, then the active view and its drawing by number. Text passed to the evaluator is
 * converted from UTF-8 to code page 932 first.
 */
#include "command/input_variables.h"

#include <cctype>
#include <string>

#include "command/command_view.h"
#include "platform/cp932.h"
#include "platform/expression.h"
#include "platform/numbers.h"

namespace command {

namespace {

bool IsLetterVariable(std::string_view name) {
  return name.size() == 2 && name[0] == '@' && name[1] >= 'A' && name[1] <= 'Z';
}

// "@" followed by a decimal number: the number, else -1.
long NumberVariable(std::string_view name) {
  if (name.size() < 2 || name[0] != '@') return -1;
  long number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
    // The cap stops a long run of digits before the number can overflow; a result of -1 then keeps
    // the view from being asked.
    if (number > 1000000) return -1;
  }
  return number;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

int GetInputVariable(const VariableHost& host, std::string_view name, double* value) {
  if (IsLetterVariable(name)) {
    double v = 0.0;
    if (!platform::GetExpressionVariable(name, &v)) v = 0.0;
    *value = v;
    return 0;
  }
  if (name.size() < 2 || name[0] != '@') return 1;
  // The host gets the name itself, before it is read as a number, so it may answer names that are
  // not numeric.
  if (host.GetSystemVariable(name, value) == 0) return 0;
  const long number = NumberVariable(name);
  const CommandView* view = host.ActiveCommandView();
  if (number < 0 || !view) return 1;
  if (view->GetVariable(static_cast<int>(number), value) == 0) return 0;
  if (view->GetDocumentVariable(static_cast<int>(number), value) == 0) return 0;
  return 1;
}

int SetInputVariable(VariableHost& host, std::string_view name, double value) {
  if (IsLetterVariable(name)) return platform::SetExpressionVariable(name, value) ? 0 : 1;
  if (name.size() < 2 || name[0] != '@') return 1;
  if (host.SetSystemVariable(name, value) == 0) return 0;
  const long number = NumberVariable(name);
  CommandView* view = host.ActiveCommandView();
  if (number < 0 || !view) return 1;
  if (view->SetVariable(static_cast<int>(number), value) == 0) return 0;
  if (view->SetDocumentVariable(static_cast<int>(number), value) == 0) return 0;
  return 1;
}

int ExecuteAssignment(VariableHost& host, std::string_view text, double* value) {
  *value = 0.0;
  text = Trim(text);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return 1;
  std::string_view name = Trim(text.substr(0, equals));
  const std::string_view expression = Trim(text.substr(equals + 1));
  bool variable_form = false;
  if (name.substr(0, 3) == "SET") {
    name.remove_prefix(3);
    variable_form = true;
  } else if (!name.empty() && name[0] == '@') {
    variable_form = true;
  }
  if (variable_form) {
    double current = 0.0;
    if (expression.empty()) {
      if (GetInputVariable(host, name, &current) != 0) return 1;
      *value = current;
      return 0;
    }
    // The variable is read only to learn whether it exists: an unknown number ends here, before
    // the expression is evaluated. Letter variables always pass.
    if (GetInputVariable(host, name, &current) != 0) return 1;
    double result = 0.0;
    if (platform::EvaluateExpression(platform::Utf8ToCp932(expression), &result) != 0) return 1;
    if (SetInputVariable(host, name, result) != 0) return 1;
    *value = result;
    return 0;
  }
  // What remains is a calculation, which needs an empty right side: "3*4+1=" gives 13, while "3=4"
  // is not handled.
  if (name.empty() || !expression.empty()) return 1;
  double result = 0.0;
  if (GetInputVariable(host, name, &result) == 0 ||
      platform::EvaluateExpression(platform::Utf8ToCp932(name), &result) == 0) {
    *value = result;
    return 0;
  }
  return 1;
}

}  // namespace command
