// Commands that exist only for the tests: they use every part of the
// protocol the way real commands do.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "ui/command_dialog.h"

namespace command::testing {

// Option dialog with the length edit 1001; two points with a rubber band; a
// line added in one undo step; the right button steps back; Enter shows a
// list menu whose second item calls another command nested.
class TestLineCommand : public CCommand {
 public:
  static constexpr int kLengthEdit = 1001;
  static constexpr int kCalledId = 32786;  // CIRCLE

  int Start(CommandView* view, COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(CommandView* view) override;
  int Resume(CommandView* view, COrvaneDoc* document, int mode) override;
  void BeginStep();

  InputRequest request;
  int step = 0;
  Point3d first;
  std::string length_text;
  int starts = 0, resumes = 0, no_dialog_starts = 0;
  std::vector<int> menu_choices;
  std::unique_ptr<ui::CCommandDialog> dialog;
};

// A command that asks for one point and records what it sees; optional
// nested calls on every point.
class RecordingCommand : public CCommand {
 public:
  int Start(CommandView* view, COrvaneDoc* document, int mode) override;
  int Resume(CommandView* view, COrvaneDoc* document, int mode) override;
  void OnPoint(CommandView* view) override;
  void OnInputDone(int result, CommandView* view) override;
  int OnSelectionDone(int result, CommandView* view) override;
  void Ask(const char* prompt);

  InputRequest request;
  int starts = 0, resumes = 0, points = 0, ends_seen = 0;
  std::vector<bool> no_dialog_at_start;
  std::vector<int> keys, buttons;
  std::vector<Point3d> worlds;
  std::vector<int> input_done, selection_done;
  int ask_on_start = 1;
};

}  // namespace command::testing
