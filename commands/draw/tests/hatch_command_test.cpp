#include "commands/draw/hatch_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/layer/attribute_list.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace commands::draw::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;

using Row = std::tuple<double, double, double, double>;

std::vector<Row> Sorted(std::vector<Row> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

class HatchTest : public ::testing::Test {
 protected:
  void SetUp() override { h.profile().WriteInt("Hatch", "bSpecial", 1); }

  // The menu item with the tool bar's no-dialog button held.
  CHatch* StartWithoutDialog() {
    h.StartMenuWithoutDialog(CHatch::kCommandId);
    return Command();
  }
  CHatch* Command() { return dynamic_cast<CHatch*>(h.app().current_command()); }
  CHatchDlg* Dialog() { return dynamic_cast<CHatchDlg*>(h.app().CurrentOptionDialog()); }

  // The live lines, ends ordered, sorted.
  std::vector<Row> Lines() {
    std::vector<Row> rows;
    for (const PrimitiveRecord* r : h.Live()) {
      if (r->type() != geometry::OBJ_LINE) continue;
      double x1 = Get(r, line_f::x1), y1 = Get(r, line_f::y1);
      double x2 = Get(r, line_f::x2), y2 = Get(r, line_f::y2);
      if (std::tie(x1, y1) > std::tie(x2, y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      rows.emplace_back(x1, y1, x2, y2);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The user's OK: typed texts, then the button.
  void Ok(const std::map<int, std::string>& texts = {}) {
    CHatchDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    for (const auto& [id, text] : texts) d->UserSetText(id, text);
    d->PressButton(1);
    h.RunUntilIdle();
  }
  void Corners(std::initializer_list<std::pair<double, double>> points) {
    for (auto [x, y] : points) h.ClickAt(x, y);
  }
  void Menu(int item) {
    h.ClickAt(900, 900, 2);
    h.PickListItem(item);
  }

  DrawHarness h;
};

const std::vector<Row> kRectangleRows = {{0, 0, 400, 0},     {0, 0, 0, 300},     {0, 100, 400, 100},
                                         {0, 200, 400, 200}, {0, 300, 400, 300}, {400, 0, 400, 300}};

// A selection made before the start is filled at once; with the
// keep-selection state the command then ends and the selection stays.
TEST_F(HatchTest, SelectionBeforeStartIsFilledAtOnce) {
  h.AddRectangle(400, 300);
  h.SelectAll();
  const int steps = h.undo_steps();
  CHatch* cmd = StartWithoutDialog();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(Lines(), Sorted(kRectangleRows));
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.doc().CountSelected(), 0);
  EXPECT_TRUE(h.Running());  // the next selection is asked for
}

TEST_F(HatchTest, KeepSelectionEndsAfterTheFill) {
  h.app().settings.IdleSel = 1;
  h.app().settings.KeepSel = 1;
  h.AddRectangle(400, 300);
  h.SelectAll();
  StartWithoutDialog();
  EXPECT_EQ(Lines(), Sorted(kRectangleRows));
  EXPECT_EQ(h.doc().CountSelected(), 4);
  EXPECT_FALSE(h.Running());
}

// Through the dialog: the grid figure, then a selection ended with the
// right button.
TEST_F(HatchTest, DialogFigureThenSelection) {
  h.AddRectangle(400, 300);
  h.StartMenu(CHatch::kCommandId);
  CHatchDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->PressButton(CHatchDlg::kFigureButtons[1]);
  Ok();
  ASSERT_TRUE(h.Running());
  h.SelectAll();
  h.ClickAt(900, 900, 2);
  const std::vector<Row> grid = {{0, 0, 400, 0},     {0, 0, 0, 300},     {0, 100, 400, 100},
                                 {0, 200, 400, 200}, {0, 300, 400, 300}, {100, 0, 100, 300},
                                 {200, 0, 200, 300}, {300, 0, 300, 300}, {400, 0, 400, 300}};
  EXPECT_EQ(Lines(), Sorted(grid));
  EXPECT_EQ(h.profile().GetInt("Hatch", "Figure", -1), 1);
  EXPECT_EQ(h.doc().CountSelected(), 0);  // cleared; the next selection is asked for
  EXPECT_TRUE(h.Running());
}

// The checks of OK, in their order, and a figure out of range.
TEST_F(HatchTest, DialogRefusesBadValues) {
  h.profile().WriteInt("Hatch", "Figure", 5);
  h.StartMenu(CHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->figure(), 0);
  Ok({{CHatchDlg::kPitchY, "0"}});
  EXPECT_EQ(h.last_message(), "０より大きい数値を入力してください。");
  ASSERT_NE(Dialog(), nullptr);  // the dialog comes back
  // A group number out of range with the group switch on: the dialog
  // stays open with a beep.
  const int beeps = h.beeps();
  Dialog()->SetChecked(CHatchDlg::kGroupRow.check, true);
  Ok({{CHatchDlg::kGroupRow.number, "70000"}});
  EXPECT_EQ(h.beeps(), beeps + 1);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->is_open());
}

// Figure 2 keeps "PaturnChk" as stored but draws every row.
TEST_F(HatchTest, BrickBondKeepsThePatternSettingStored) {
  h.profile().WriteInt("Hatch", "Figure", 2);
  h.profile().WriteInt("Hatch", "PaturnChk", 1);
  h.profile().WriteString("Hatch", "PitchX", "800");
  h.AddRectangle(400, 300);
  h.SelectAll();
  StartWithoutDialog();
  EXPECT_EQ(Lines(), Sorted(kRectangleRows));
  EXPECT_EQ(Command()->values().pattern_stored, 1);
}

// Free mode: corners, close, finish; the sides go away and one undo step
// takes the fill back.
TEST_F(HatchTest, FreeModeOutlinesWithAHole) {
  h.profile().WriteInt("Hatch", "FreeMode", 1);
  CHatch* cmd = StartWithoutDialog();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "ハッチング：エリア開始点を指示");
  Corners({{0, 0}, {300, 0}, {300, 300}, {0, 300}});
  EXPECT_EQ(h.last_prompt(), "ハッチング：次のポイント指示");
  EXPECT_EQ(cmd->request().shape, command::kShapeTwoLines2D);
  h.ClickAt(900, 900, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items, "継続\n一つ戻る\n-\nやり直し\n-\n図形を閉じる\n");
  h.PickListItem(CHatch::kMenuClose);
  EXPECT_EQ(cmd->closed_count(), 4);
  Corners({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  Menu(CHatch::kMenuClose);
  EXPECT_EQ(cmd->closed_count(), 8);
  EXPECT_EQ(h.records(), 8);
  const int steps = h.undo_steps();
  h.ClickAt(900, 900, 2);
  EXPECT_EQ(h.frame().list_menus.back().items, "継続\n-\nやり直し\n-\n作図終了\n");
  h.PickListItem(CHatch::kMenuFinish);
  const std::vector<Row> expected = {
      {0, 100, 100, 100}, {0, 200, 100, 200}, {200, 100, 300, 100}, {200, 200, 300, 200}};
  EXPECT_EQ(Lines(), Sorted(expected));
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(cmd->outline_first(), -1);
  EXPECT_EQ(cmd->step(), 0);
  h.doc().UndoStep();
  EXPECT_TRUE(Lines().empty());
}

// Step back, start over and the end of the command remove exactly the
// outline's own sides.
TEST_F(HatchTest, FreeModeStepBackStartOverAndEnd) {
  h.profile().WriteInt("Hatch", "FreeMode", 1);
  h.doc().AddLine(-50, -50, -40, -50, 0, 0);  // a figure of the drawing stays
  CHatch* cmd = StartWithoutDialog();
  Corners({{0, 0}, {100, 0}, {100, 100}});
  EXPECT_EQ(h.records(), 3);
  Menu(CHatch::kMenuStepBack);
  EXPECT_EQ(cmd->side_count(), 1);
  EXPECT_EQ(h.records(), 2);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 100);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.y, 0);
  // Undo takes the last side back; with none left the range end is asked.
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(h.records(), 1);
  EXPECT_EQ(h.last_prompt(), "ハッチング：範囲終点");
  Corners({{100, 0}, {100, 100}});
  Menu(CHatch::kMenuStartOver);
  EXPECT_EQ(h.records(), 1);
  EXPECT_EQ(cmd->step(), 0);
  Corners({{0, 0}, {100, 0}, {100, 100}});
  cmd->End();
  EXPECT_EQ(h.records(), 1);
  EXPECT_EQ(h.Live().size(), 1u);
}

// A corner on the last corner beeps; "finish" with nothing closed does nothing;
// a drawing full of sides posts the step again.
TEST_F(HatchTest, FreeModeRefusals) {
  h.profile().WriteInt("Hatch", "FreeMode", 1);
  CHatch* cmd = StartWithoutDialog();
  Corners({{0, 0}});
  const int beeps = h.beeps();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->side_count(), 0);
  EXPECT_EQ(h.last_prompt(), "ハッチング：次のポイント指示");
  // Close with one side: nothing.
  h.ClickAt(10, 0);
  Menu(CHatch::kMenuClose);
  EXPECT_EQ(cmd->closed_count(), 0);
  EXPECT_EQ(cmd->side_count(), 1);
  cmd->End();
  EXPECT_EQ(h.records(), 0);
}

// A side the full drawing cannot take: the error beep, and the same step
// is asked again.
TEST_F(HatchTest, FreeModeSideThatDoesNotFitAsksAgain) {
  h.profile().WriteInt("Hatch", "FreeMode", 1);
  h.LimitStore(1);
  CHatch* cmd = StartWithoutDialog();
  Corners({{0, 0}, {10, 0}});
  ASSERT_EQ(cmd->side_count(), 1);
  const int beeps = h.beeps();
  h.ClickAt(10, 10);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->side_count(), 1);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(h.last_prompt(), "ハッチング：次のポイント指示");
  cmd->End();
  EXPECT_EQ(h.records(), 0);
}

// With a base point the grid passes through it: the upper edge falls on a
// row and gets no line.
TEST_F(HatchTest, BasePointStep) {
  h.profile().WriteInt("Hatch", "BasePointChk", 1);
  h.profile().WriteString("Hatch", "PitchY", "100");
  h.AddRectangle(400, 300);
  h.SelectAll();
  CHatch* cmd = StartWithoutDialog();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "ハッチング：基点を指示");
  // Undo is refused while the selection is held.
  const int beeps = h.beeps();
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(cmd->OnRedo(0), 1);
  EXPECT_EQ(h.beeps(), beeps + 2);
  h.ClickAt(50, 50);
  const std::vector<Row> rows = {{0, 0, 400, 0},     {0, 0, 0, 300},     {0, 50, 400, 50},
                                 {0, 150, 400, 150}, {0, 250, 400, 250}, {0, 300, 400, 300},
                                 {400, 0, 400, 300}};
  EXPECT_EQ(Lines(), Sorted(rows));
}

// The short layout hides the attribute sets; the layout button shows them
// and the choice is stored with OK. Layer texts read their leading number.
TEST_F(HatchTest, DialogLayoutAndLayerTexts) {
  h.StartMenu(CHatch::kCommandId);
  CHatchDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Visible(CHatchDlg::kLayer1));
  EXPECT_FALSE(d->Enabled(CHatchDlg::kColor2));
  EXPECT_EQ(d->Text(CHatchDlg::kLayoutButton), "詳細設定(&M)>>");
  d->PressButton(CHatchDlg::kLayoutButton);
  EXPECT_TRUE(d->Visible(CHatchDlg::kLayer1));
  EXPECT_TRUE(d->Enabled(CHatchDlg::kColor2));
  EXPECT_EQ(d->Text(CHatchDlg::kLayoutButton), "標準設定(&M)>>");
  // Figure 1: spacing X on, the attribute sets off; figure 2: no pattern.
  d->PressButton(CHatchDlg::kFigureButtons[0]);
  EXPECT_FALSE(d->Enabled(CHatchDlg::kPitchX));
  d->PressButton(CHatchDlg::kFigureButtons[1]);
  EXPECT_EQ(d->figure_picture(1).m_bDown, 1);  // the chosen figure is held down
  EXPECT_EQ(d->figure_picture(0).m_bDown, 0);
  EXPECT_TRUE(d->Enabled(CHatchDlg::kPitchX));
  EXPECT_FALSE(d->Enabled(CHatchDlg::kLayer1));
  d->PressButton(CHatchDlg::kFigureButtons[2]);
  EXPECT_FALSE(d->Enabled(CHatchDlg::kPatternCheck));
  d->PressButton(CHatchDlg::kFigureButtons[0]);
  Ok({{CHatchDlg::kLayer1, "12:壁"}, {CHatchDlg::kLayer2, "300"}});
  EXPECT_EQ(h.profile().GetInt("Hatch", "bSpecial", -1), 0);
  EXPECT_EQ(h.profile().GetInt("Hatch", "Layer1", -1), 12);
  EXPECT_EQ(h.profile().GetInt("Hatch", "Layer2", -1), 255);
}

// Set 1 from the attribute list: the list comes up, its chosen row gives
// layer, colour and line type, and the hatch dialog comes back.
TEST_F(HatchTest, AttributeSetFromTheList) {
  h.StartMenu(CHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(CHatchDlg::kLayoutButton);  // the full layout shows the sets
  Dialog()->PressButton(CHatchDlg::kSet1List);
  h.RunUntilIdle();
  auto* list = dynamic_cast<commands::layer::CAttribListDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(list, nullptr);
  list->list.chosen_row = 4;
  h.DialogOk();
  ASSERT_NE(Dialog(), nullptr);
  const auto& set = h.app().settings.AttribSets[4];
  EXPECT_EQ(Command()->values().fill.layer1, set.layer);
  EXPECT_EQ(Command()->values().fill.color1, set.color);
  EXPECT_EQ(Command()->values().fill.ltype1, set.line_type);
}

// An angle measured along exactly 360 degrees is stored as 0; measuring
// ticks the angle switch.
TEST_F(HatchTest, AnglePickOf360IsZero) {
  h.app().settings.bEditCheck = 1;
  h.profile().WriteString("Hatch", "Rotate", "30");
  h.StartMenu(CHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(CHatchDlg::kRotatePick);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(10, -1e-300);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->values().fill.rotate, 0.0);
  EXPECT_EQ(Command()->values().fill.rotate_on, 1);
}

}  // namespace
}  // namespace commands::draw::testing
