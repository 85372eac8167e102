// Variables of the command line and of macros, and the assignments and
// calculations typed on the command line.
//
// "@A" to "@Z" live in the expression evaluator; "@" followed by a number
// is asked of the application, then of the active view, then of the view's
// drawing, the first that knows the number answering. Values are doubles.
#pragma once

#include <string_view>

namespace command {

class CommandView;

// Where the numbered variables live.
class VariableHost {
 public:
  virtual ~VariableHost() = default;
  // 0 when the application knows the name ("@1", "@11" ...).
  virtual int GetSystemVariable(std::string_view name, double* value) const = 0;
  virtual int SetSystemVariable(std::string_view name, double value) = 0;
  // The active view of the active drawing window, or null.
  virtual CommandView* ActiveCommandView() const = 0;
};

// 0 found (an unknown one-letter variable reads 0.0), 1 not a variable.
int GetInputVariable(const VariableHost& host, std::string_view name, double* value);
// 0 stored, 1 not stored.
int SetInputVariable(VariableHost& host, std::string_view name, double value);
// "@X=expression", "SET@X=expression", "@X=" and calculations ("3*4+1=").
// 0 handled (*value holds the result), 1 not handled; *value is 0.0 first.
int ExecuteAssignment(VariableHost& host, std::string_view text, double* value);

}  // namespace command
