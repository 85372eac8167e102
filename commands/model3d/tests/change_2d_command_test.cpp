// C3DTO2D through the command harness: the dialog, the confirming click,
// the undo step and the data-full ending.
#include <gtest/gtest.h>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/change_2d_command.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;
using H = HeightThicknessRowIds;

constexpr int kChange2D = 33175;

class Change2DCommandTest : public ::testing::Test {
 protected:
  Change2DCommandTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Null means either that no command is running or that the running one is of another type.
  CChange2D* Command() { return dynamic_cast<CChange2D*>(h.app().current_command()); }
  // The line climbs by 50 from start to end, so a test can tell which end's z was used. Repeated
  // calls add to the selection rather than replace it; the full-drawing test builds its six
  // sources that way.
  int Select3DLine(double z) {
    const int i = h.doc().Add3DLine(0, 0, z, 100, 0, z + 50);
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    return i;
  }
  // The comparison adds 1 for a match and 0 otherwise.
  int CountLive(std::uint8_t type) {
    int n = 0;
    for (const geometry::PrimitiveRecord* r : h.Live()) n += r->type() == type;
    return n;
  }
  draw::testing::DrawHarness h;
};

TEST_F(Change2DCommandTest, SelectedLineBecomesA2DLineAtItsStartZAndUndoGivesItBack) {
  Select3DLine(30);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(h.last_prompt(), "２次元データに変換してよろしいですか？");
  // Read after the dialog and before the click, so the one new step is tied to the confirmation.
  const int steps = h.undo_steps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  ASSERT_EQ(CountLive(geometry::OBJ_LINE), 1);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 0);
  for (const geometry::PrimitiveRecord* r : h.Live()) {
    // The line runs from z 30 to z 80; the flat line must take the 30 of its start.
    EXPECT_EQ(Get(r, line::h), 30.0);
    EXPECT_EQ(Get(r, line::x2), 100.0);
  }
  h.Key(27);
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
}

TEST_F(Change2DCommandTest, TypedHeightIsTimesTheLengthFactorAndLeaveKeepsTheSource) {
  // A typed height is multiplied by this ratio: 2.5 * 100 gives the 250 expected below.
  h.doc().page_settings().unit_ratio = 100;
  Select3DLine(0);
  // The values go into the profile before the start, so the dialog opens with them and OK accepts
  // them without typing.
  h.profile().WriteInt("Change2D", "HeightFlag", 1);
  h.profile().WriteInt("Change2D", "Leave", 1);
  h.app().WriteProfileDouble("Change2D", "Height", 2.5);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  h.ClickAt(500, 500);
  // With Leave on, the 3D source stays beside its new 2D line, one of each.
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  ASSERT_EQ(CountLive(geometry::OBJ_LINE), 1);
  for (const geometry::PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_LINE) EXPECT_EQ(Get(r, line::h), 250.0);
  // The profile keeps the number as typed, 2.5, not the multiplied 250; storing the product would
  // multiply it again at the next run.
  EXPECT_EQ(h.app().GetProfileDouble("Change2D", "Height", 0), 2.5);
}

TEST_F(Change2DCommandTest, NegativeThicknessIsRefusedAndTheDialogStaysOpen) {
  Select3DLine(0);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  const int beeps = h.beeps();
  h.DialogOk({{H::kThickness, "-1"}});
  EXPECT_EQ(h.beeps(), beeps + 1);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_message(), "高さまたは厚みの数値が正しくありません。");
  // The refused text is also replaced in the field by 0.
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(H::kThickness), "0");
}

TEST_F(Change2DCommandTest, EscapeAtTheConfirmationAsksForANewSelection) {
  Select3DLine(0);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  h.Key(27);
  EXPECT_EQ(h.doc().selected_count(), 0);
  ASSERT_NE(Command(), nullptr);
  // The command goes back to its selection step and keeps running; the source is neither converted
  // nor removed.
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
}

// The right button or Escape at the confirming click: the selection is
// dropped and a new one asked for; with "KeepSel" the selection stays and
// the dialog comes back.
TEST_F(Change2DCommandTest, BackOutOfTheConfirmation) {
  const struct {
    const char* what;
    bool escape;
    int keep_sel;
  } cases[] = {
      {"Escape", true, 0},
      {"right button", false, 0},
      {"Escape with KeepSel", true, 1},
      {"right button with KeepSel", false, 1},
  };
  // The cases share one drawing, so each must leave nothing selected and no command running for
  // the next. The loop variable has to be a reference, because its address gives the case's index
  // further down.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.app().settings.KeepSel = c.keep_sel;
    Select3DLine(0);
    ASSERT_TRUE(h.StartMenu(kChange2D));
    h.DialogOk();
    ASSERT_EQ(h.last_prompt(), "２次元データに変換してよろしいですか？");
    if (c.escape) h.Key(27);
    else h.ClickAt(500, 500, 2);
    // Nothing is converted, so every case leaves its line behind: the first expects 1 line, the
    // fourth 3 + 1 = 4.
    EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1 + (&c - cases));
    EXPECT_EQ(CountLive(geometry::OBJ_LINE), 0);
    if (c.keep_sel) {
      EXPECT_EQ(h.doc().selected_count(), 1);
      EXPECT_NE(h.app().CurrentOptionDialog(), nullptr);
      // The dialog is closed and the kept selection cleared by hand. Otherwise the next case would
      // start with two selected lines and its count of 1 would fail.
      h.DialogCancel();
      h.doc().SelectAll(0, 0, 1);
    } else {
      EXPECT_EQ(h.doc().selected_count(), 0);
      ASSERT_NE(Command(), nullptr);
      EXPECT_EQ(Command()->step(), 0);
      // Without KeepSel the command is still waiting for a selection, so it is ended directly.
      Command()->End();
    }
    EXPECT_EQ(Command(), nullptr);
  }
}

// What was converted before the drawing filled up stays, in the open undo
// step: one undo gives every source back.
TEST_F(Change2DCommandTest, FullDrawingEndsWithItsMessage) {
  // Six sources fit into the limit of eight, but there is not enough room left to convert them
  // all.
  h.LimitStore(8);
  for (int k = 0; k < 6; ++k) Select3DLine(10 * k);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  const int steps = h.undo_steps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。２次元変換コマンドを中断します。");
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const int converted = CountLive(geometry::OBJ_LINE);
  // How many lines get through is left open: at least one and at most five. The checks around it
  // hold for each such number, as every converted line must have lost its source and the others
  // must still be there.
  EXPECT_GE(converted, 1);
  EXPECT_LT(converted, 6);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 6 - converted);
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 6);
}

}  // namespace
}  // namespace commands::model3d
