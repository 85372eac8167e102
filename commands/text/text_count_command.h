// COUNT (32811): counts, among the selected primitives, how often a string
// occurs in the texts, or lists every distinct text (or block name, or
// symbol and image file) with its count, and hands the lines to TEXT for
// the user to place; the dialog comes back when the text is placed.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"
#include "commands/text/text_tally.h"
#include "commands/text/text_tally_dialogs.h"

namespace commands::text {

class CTextCount : public command::CCommand {
 public:
  static constexpr int kCommandId = 32811;

  CTextCount();
  ~CTextCount() override;
  const char* GetRuntimeClass() const override { return "CTextCount"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int Resume(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // Fills the tally from the selection.
  void Tally();
  // The tally's lines to TEXT; 0, or 1 when the tally is empty or TEXT is
  // not there.
  int OutputTally();

  const TallyList& tally() const { return tally_; }
  const std::string& output() const { return output_; }
  CTextCountDlg* dialog() const { return dialog_.get(); }

  // Section "Text": "CountCompareMode", "CountEnumuration", "CountAlsoBlock",
  // "CountAlsoPackage", "CountText" (always written empty),
  // "CountEnumSymbolImage".
  int Enumerate = 0, WholeMatch = 0, AlsoInPackages = 0, BlockNames = 0, FileNames = 0;
  std::string SearchText;  // CP932
  int PickRequest = 0;

 private:
  // Counts and hands over; a failure beeps and brings the dialog back.
  void CountAndOutput();
  // Counts `s` as the options say: itself when enumerating, else the search
  // string when `s` equals or contains it.
  void Count(const std::string& s);

  std::unique_ptr<CTextCountDlg> dialog_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  TallyList tally_;
  std::string output_;
};

// Puts COUNT into the application's command table.
void RegisterTextCountCommand();

}  // namespace commands::text
