// BREAKHOLE: turns every selected face with holes back into plain faces,
// its outer loop and each hole loop a face of its own (the holes turned
// to run as ordinary faces do), after a click that confirms it; one undo
// step. No option dialog and no settings.
#pragma once

#include "command/command.h"

namespace commands::model3d {

class CBreakHole : public command::CCommand {
 public:
  static constexpr int kPromptConfirm = 43801, kMessageNoUndo = 51300;

  const char* GetRuntimeClass() const override { return "CBreakHole"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnSelectionDone(int result, command::CommandView* view) override;

  // Asks for the confirming click and breaks the faces with holes of the
  // selection; other selected primitives leave the selection. True when a
  // face was broken.
  bool ConfirmAndBreak();

 private:
  // After a run: the end with "KeepSel", else the next selection.
  void KeepOrContinue();
  // Deselects every selected primitive from `first` on that is not a face
  // with holes; the faces with holes left.
  int KeepOnlyHoleFaces(int first);
  bool BreakHoleFaces(int first);
};

}  // namespace commands::model3d
