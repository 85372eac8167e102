// Text edits survive a save and a reopen: TMOD, and TEDIT through its mode
// dialog, give the texts of the drawing that holds every kind of figure a
// new string, TMODIFY a new height, TEDIT's line split makes one text of
// each line; the drawing is saved as MPX and as MPZ and read back as it
// shows, and so are Undo and Redo after the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "command/testing/command_harness.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "commands/text/text_change_command.h"
#include "commands/text/text_change_dialog.h"
#include "commands/text/text_edit_command.h"
#include "fileio/tests/save_round_trip.h"
#include "text/dialogs/text_dialog_templates.h"

namespace commands::text {
namespace {

using fileio::testing::LiveFigures;

constexpr int kModifyItem = 33279;  // TMOD

struct Row {
  const char* name;
  std::function<void(command::testing::CommandHarness&)> edit;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SaveRoundTripText : public ::testing::TestWithParam<Row> {};

TEST_P(SaveRoundTripText, EditUndoAndRedoSurviveSaveAndReopen) {
  const std::filesystem::path folder =
      fileio::testing::TestFolder(std::string("save_round_trip_text_") + GetParam().name);
  for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
    SCOPED_TRACE(name);
    RegisterTextEditCommand();
    RegisterTextChangeCommand();
    command::testing::CommandHarness h;
    h.app().CreateCommands();
    h.app().settings.IdleSel = 0;
    h.app().settings.KeepSel = 0;
    edit::testing::MakeDrawing(h.doc(), true);
    // A second text, so that the edit replaces a text in the middle of the
    // records and one at their end.
    h.doc().AddText("DEF", 5, 160, 0);
    h.doc().AddText("L1\r\nL2", 5, 180, 0);
    const auto original = LiveFigures(h.doc());
    const int steps = h.undo_steps();
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (h.doc().records()[p.index].type() == geometry::OBJ_TEXT)
        h.doc().SetPrimitiveFlags(p.index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    GetParam().edit(h);
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
    ASSERT_EQ(h.undo_steps(), steps + 1) << "the edit was not made";
    fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
  }
}

// The modify dialog of the texts, opened by the edit: "NEW" and OK.
void AnswerModifyDialog(command::testing::CommandHarness& h) {
  auto* d = dynamic_cast<CTextModifyDlg*>(h.app().CurrentOptionDialog());
  if (d == nullptr) return;
  d->UserSetText(CTextModifyDlg::kEdit, "NEW");
  d->PressButton(1);
  h.RunUntilIdle();
}

// TEDIT started as its menu item starts it: the mode dialog, the mode
// chosen and OK. False when no mode dialog came.
bool ChooseTextEditMode(command::testing::CommandHarness& h, int mode) {
  h.app().OnMenuCommand(CTextEdit::kCommandId);
  h.RunUntilIdle();
  auto* d = dynamic_cast<CTextEditModeDlg*>(h.app().CurrentOptionDialog());
  if (d == nullptr) return false;
  d->UserSetChecked(CTextEditModeDlg::kModeRadios[mode], true);
  d->PressButton(1);
  h.RunUntilIdle();
  return true;
}

const Row kRows[] = {
    {"TMOD",
     [](command::testing::CommandHarness& h) {
       h.app().OnMenuCommand(kModifyItem);
       h.RunUntilIdle();
       AnswerModifyDialog(h);
     }},
    {"TEDIT_Modify",
     [](command::testing::CommandHarness& h) {
       if (ChooseTextEditMode(h, CTextEdit::kModify)) AnswerModifyDialog(h);
     }},
    {"TEDIT_LineSplit", [](command::testing::CommandHarness& h) { ChooseTextEditMode(h, CTextEdit::kLineSplit); }},
    {"TMODIFY",
     [](command::testing::CommandHarness& h) {
       h.app().OnMenuCommand(CTextAtr::kCommandId);
       h.RunUntilIdle();
       if (!h.DialogSelectTab(0) || !h.DialogPageSetText(::text::kTsHeight, "7")) return;
       h.app().CurrentOptionDialog()->PressButton(1);
       h.RunUntilIdle();
     }},
};

INSTANTIATE_TEST_SUITE_P(TextCommands, SaveRoundTripText, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commands::text
