// SUM (32987): adds up or averages the numbers the selected texts begin
// with, or evaluates one text as an expression, and hands the result,
// formatted by the chosen number format, to TEXT for the user to place; the
// dialog comes back when the text is placed.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"
#include "commands/text/text_tally.h"
#include "commands/text/text_tally_dialogs.h"
#include "text/style_record.h"

namespace commands::text {

class CTextSum : public command::CCommand {
 public:
  static constexpr int kCommandId = 32987;
  // The texts written when simple calculation fails.
  static constexpr int kDivisionByZeroText = 51360, kInfiniteText = 51361,
                       kNoMemoryText = 51382, kUnexpectedText = 51383;

  CTextSum();
  ~CTextSum() override;
  const char* GetRuntimeClass() const override { return "CTextSum"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int Resume(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // Computes the result text from the selection (none for a simple
  // calculation without a text or an unknown type).
  void Compute();
  // The result to TEXT; 0, or 1 when there is no result or TEXT is not there.
  int OutputResult();

  double result() const { return result_; }
  const std::string& output() const { return output_; }
  CTextSumDlg* dialog() const { return dialog_.get(); }

  // Section "Text": "SumAlsoPackage", "SumType", and the style under the
  // prefix "SumText ".
  int AlsoInPackages = 0;
  int SumType = 0;
  ::text::TextStyle Style{};

 private:
  void ComputeAndOutput();

  std::unique_ptr<CTextSumDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  TallyList results_;
  double result_ = 0;
  std::string output_;
};

// Puts SUM into the application's command table.
void RegisterTextSumCommand();

}  // namespace commands::text
