/*
 * Gives the tests two commands that run on the same cycle: the command fills its request member,
 * hands its address to StartInput, and OnPoint reads the answer back from that member and posts
 * the next request. TestLineCommand reaches the cycle through its option dialog, or directly when
 * no_dialog() is set, and loops between start and end point until it is ended. RecordingCommand
 * appends what each answer held to its vectors and asks again, so a test can compare whole
 * sequences.
 */
#include "command/tests/test_commands.h"

#include "command/command_view.h"
#include "document/orvane_doc.h"

namespace command::testing {

namespace {

const ui::DialogTemplate& LineDialogTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = 60001;
    t.caption = "線分";
    t.controls.push_back({ui::ControlKind::Edit, TestLineCommand::kLengthEdit, "10"});
    t.controls.push_back({ui::ControlKind::Button, 1, "OK"});
    t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

}  // namespace

int TestLineCommand::Start(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  ++starts;
  step = 0;
  if (no_dialog()) {
    ++no_dialog_starts;
    BeginStep();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

int TestLineCommand::Resume(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Resume(view, document, mode);
  ++resumes;
  BeginStep();
  return 0;
}

int TestLineCommand::ShowOptionDialog() {
  // The dialog object is built once and kept, since OptionDialogClosed later reads the length edit
  // from it.
  if (!dialog) dialog = std::make_unique<ui::CCommandDialog>(LineDialogTemplate());
  dialog->Create(this);
  dialog->ShowWindow(true);
  return 0;
}

int TestLineCommand::OptionDialogClosed(int result) {
  // 1 is the id of the template's OK button; any other result, such as 2, ends the command before
  // a point is asked for.
  if (result != 1) {
    End();
    return 0;
  }
  length_text = dialog->Text(kLengthEdit);
  BeginStep();
  return 0;
}

void TestLineCommand::BeginStep() {
  InitInputRequest(&request);
  request.point_input = 1;
  if (step == 1) {
    request.shape = kShapeLine2D;
    request.anchor2d = {first.x, first.y};
    request.prompt = "終点";
  } else {
    request.prompt = "始点";
  }
  ShowPrompt(request.prompt);
  StartInput(&request);
}

void TestLineCommand::OnPoint(CommandView* view) {
  // The choice is copied and set back to -1 before it is acted on, so a nested call starts with no
  // choice pending.
  if (!view) {  // a list menu item was chosen
    menu_choices.push_back(menu_choice);
    const int choice = menu_choice;
    menu_choice = -1;
    // Choices count from 0, so 1 is the second item. No step is posted here: Resume does that when
    // the nested command is over, with step and first unchanged.
    if (choice == 1) {
      CallCommand(kCalledId, 0, 0);
      return;
    }
    BeginStep();
    return;
  }
  if (request.key == kKeyEnter && request.text.empty()) {
    ShowListMenu({10, 10}, "続ける\n円を描く");
    return;
  }
  if (request.button == 2 || request.key == kKeyEscape) {
    if (step == 0) {
      End();
      return;
    }
    step = 0;
    BeginStep();
    return;
  }
  if (request.button != 1) {
    BeginStep();
    return;
  }
  if (step == 0) {
    first = request.world;
    step = 1;
    BeginStep();
    return;
  }
  COrvaneDoc* doc = document();
  // The undo step is opened before the line is added, so each line can be undone by itself.
  doc->BeginUndoStep();
  const int index = doc->AddLine(first.x, first.y, request.world.x, request.world.y, 0, 0);
  if (index >= 0) doc->MarkPrimitiveCreated(index);
  step = 0;
  BeginStep();
}

int RecordingCommand::Start(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  ++starts;
  no_dialog_at_start.push_back(no_dialog());
  if (ask_on_start) Ask("点を指示");
  return 0;
}

int RecordingCommand::Resume(CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Resume(view, document, mode);
  ++resumes;
  return 0;
}

void RecordingCommand::Ask(const char* prompt) {
  InitInputRequest(&request);
  request.point_input = 1;
  request.prompt = prompt;
  ShowPrompt(prompt);
  StartInput(&request);
}

void RecordingCommand::OnPoint(CommandView* view) {
  // The answer is recorded before Ask, which initialises the same request again.
  ++points;
  keys.push_back(request.key);
  buttons.push_back(request.button);
  worlds.push_back(request.world);
  Ask("点を指示");
}

void RecordingCommand::OnInputDone(int result, CommandView* view) { input_done.push_back(result); }

int RecordingCommand::OnSelectionDone(int result, CommandView* view) {
  selection_done.push_back(result);
  return 0;
}

}  // namespace command::testing
