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
  CChange2D* Command() { return dynamic_cast<CChange2D*>(h.app().current_command()); }
  int Select3DLine(double z) {
    const int i = h.doc().Add3DLine(0, 0, z, 100, 0, z + 50);
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    return i;
  }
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
  const int steps = h.undo_steps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  ASSERT_EQ(CountLive(geometry::OBJ_LINE), 1);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 0);
  for (const geometry::PrimitiveRecord* r : h.Live()) {
    EXPECT_EQ(Get(r, line::h), 30.0);
    EXPECT_EQ(Get(r, line::x2), 100.0);
  }
  h.Key(27);
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
}

TEST_F(Change2DCommandTest, TypedHeightIsTimesTheLengthFactorAndLeaveKeepsTheSource) {
  h.doc().page_settings().unit_ratio = 100;
  Select3DLine(0);
  h.profile().WriteInt("Change2D", "HeightFlag", 1);
  h.profile().WriteInt("Change2D", "Leave", 1);
  h.app().WriteProfileDouble("Change2D", "Height", 2.5);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  h.ClickAt(500, 500);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  ASSERT_EQ(CountLive(geometry::OBJ_LINE), 1);
  for (const geometry::PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_LINE) EXPECT_EQ(Get(r, line::h), 250.0);
  EXPECT_EQ(h.app().GetProfileDouble("Change2D", "Height", 0), 2.5);
}

TEST_F(Change2DCommandTest, NegativeThicknessIsRefusedAndTheDialogStaysOpen) {
  Select3DLine(0);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk({{H::kThickness, "-1"}});
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_message(), "高さまたは厚みの数値が正しくありません。");
  EXPECT_EQ(h.app().CurrentOptionDialog()->Text(H::kThickness), "0");
}

TEST_F(Change2DCommandTest, EscapeAtTheConfirmationAsksForANewSelection) {
  Select3DLine(0);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  h.Key(27);
  EXPECT_EQ(h.doc().selected_count(), 0);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
}

TEST_F(Change2DCommandTest, FullDrawingEndsWithItsMessage) {
  h.LimitStore(2);
  Select3DLine(0);
  Select3DLine(10);
  ASSERT_TRUE(h.StartMenu(kChange2D));
  h.DialogOk();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。２次元変換コマンドを中断します。");
  EXPECT_EQ(Command(), nullptr);
}

}  // namespace
}  // namespace commands::model3d
