// REPLACE (32812): finds the texts whose stored string contains (or equals)
// a search string in the selection, the current drawing or every open
// drawing, and shows each in turn (search), replaces each one the user
// confirms with the left button (sequential replace), or replaces them all.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"
#include "commands/text/text_replace.h"
#include "commands/text/text_replace_dialog.h"

namespace commands::text {

class CTextReplace : public command::CCommand {
 public:
  static constexpr int kCommandId = 32812;
  enum Type { kSearch = 0, kSequential = 1, kReplaceAll = 2 };
  enum Target { kSelection = 0, kDrawing = 1, kAllDrawings = 2 };

  CTextReplace();
  ~CTextReplace() override;
  const char* GetRuntimeClass() const override { return "CTextReplace"; }

  int Start(command::CommandView* view, command::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // One pass in the current mode, then the end or the dialog again.
  void Run();

  const TextMatch& match() const { return match_; }
  CTextReplaceDlg* dialog() const { return dialog_.get(); }

  // Section "Text", read at the start and written at the end.
  int ReplaceType = kSearch, ReplaceEntireCompare = 0, ReplaceTarget = kSelection,
      ReplaceJumpView = 1, ReplaceFinishMessage = 1;
  double FindWindowFitFactor = 2.0;
  // CP932; kept from one run to the next.
  std::string SearchText, ReplaceText;

 private:
  TextSearch Search() const;
  // Modes 0 and 1: each match shown and answered.
  void SearchAndConfirm();
  void ReplaceAll();
  // Zooms the view to the text at `index` and repaints at once.
  void JumpToText(int index);
  // The view and drawing of the next drawing window; false when none.
  bool NextDrawing();
  void ShowFinished();

  std::unique_ptr<CTextReplaceDlg> dialog_;
  command::CommandView* view_ = nullptr;
  command::CommandView* start_view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int limit_ = 0;
  int pick_request_ = 0;
  TextMatch match_;
};

// Puts REPLACE into the application's command table.
void RegisterTextReplaceCommand();

}  // namespace commands::text
