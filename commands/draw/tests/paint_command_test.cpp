#include "commands/draw/paint_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace commands::draw::testing {
namespace {

using geometry::PrimitiveRecord;
namespace poly_f = geometry::fields::polyline;
namespace circle_f = geometry::fields::circle;

class PaintTest : public ::testing::Test {
 protected:
  // The menu item with the tool bar's no-dialog button held.
  CPaintPoly* StartWithoutDialog() {
    h.StartMenuWithoutDialog(CPaintPoly::kCommandId);
    return Command();
  }
  CPaintPoly* Command() { return dynamic_cast<CPaintPoly*>(h.app().current_command()); }
  CPaintDlg* Dialog() { return dynamic_cast<CPaintDlg*>(h.app().CurrentOptionDialog()); }

  // The live primitives of a type.
  std::vector<const PrimitiveRecord*> Live(int type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) out.push_back(r);
    return out;
  }

  DrawHarness h;
};

// A click inside a selected rectangle adds one closed, filled polyline of
// four line members as one undo step; the rectangle stays as it was.
TEST_F(PaintTest, ClickFillsTheRectangle) {
  h.profile().WriteInt("Paint", "FillColor", 5);
  h.AddRectangle(100, 50);
  h.SelectAll();
  ASSERT_NE(StartWithoutDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CPaintPoly::kPromptFillPoint));
  const int steps = h.undo_steps();
  h.ClickAt(50, 1);
  const auto fills = Live(geometry::OBJ_POLYLINE);
  ASSERT_EQ(fills.size(), 1u);
  const PrimitiveRecord* p = fills[0];
  EXPECT_EQ(p->nrec(), 5);
  EXPECT_EQ(Get(p, poly_f::polyid), 0);
  EXPECT_EQ(Get(p, poly_f::polyflag) & poly_f::kClosed, poly_f::kClosed);
  EXPECT_EQ(Get(p, poly_f::fillcolor), 5);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(p[i].type(), geometry::OBJ_LINE);
    EXPECT_EQ(p[i].flag(), geometry::kFlagMember);
  }
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 4u);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_TRUE(h.doc().IsModified());
  // A second click in the same region adds a second, identical fill.
  h.ClickAt(50, 49);
  EXPECT_EQ(Live(geometry::OBJ_POLYLINE).size(), 2u);
  EXPECT_TRUE(h.Running());
}

// No piece near the click: message 45242 and nothing added; the point is
// asked for again.
TEST_F(PaintTest, NoStartPieceShowsTheMessage) {
  h.AddRectangle(100, 50);
  h.SelectAll();
  StartWithoutDialog();
  const int records = h.records();
  h.ClickAt(50, 25);
  EXPECT_EQ(h.last_message(), platform::MessageText(CPaintPoly::kMessageNoStart));
  EXPECT_EQ(h.records(), records);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CPaintPoly::kPromptFillPoint));
}

// A click that lies in no region, just outside the rectangle or just
// outside a square island inside it, or exactly on a side, where no side
// of it can be told: the walk would go round the figure clockwise and fill
// a region the click is not in; message 45242 and nothing added. A click
// just inside still fills.
TEST_F(PaintTest, ClickInNoRegionShowsTheMessage) {
  h.AddRectangle(100, 50);
  h.doc().AddLine(40, 20, 60, 20, 0, 0);
  h.doc().AddLine(60, 20, 60, 30, 0, 0);
  h.doc().AddLine(60, 30, 40, 30, 0, 0);
  h.doc().AddLine(40, 30, 40, 20, 0, 0);
  h.SelectAll();
  StartWithoutDialog();
  struct Case {
    const char* name;
    double x, y;
  };
  const Case cases[] = {
      {"below the bottom side", 50, -1},
      {"right of the right side", 101, 25},
      {"above the top side", 50, 51},
      {"outside the island, below it", 50, 19},
      {"outside the island, right of it", 61, 25},
      {"on the bottom side", 50, 0},
      {"on the island's top side", 50, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int records = h.records();
    const int messages = h.message_count();
    h.ClickAt(c.x, c.y);
    EXPECT_EQ(h.message_count(), messages + 1);
    EXPECT_EQ(h.last_message(), platform::MessageText(CPaintPoly::kMessageNoStart));
    EXPECT_EQ(h.records(), records);
    EXPECT_TRUE(Live(geometry::OBJ_POLYLINE).empty());
    EXPECT_EQ(h.last_prompt(), platform::MessageText(CPaintPoly::kPromptFillPoint));
  }
  // Just inside the island and just inside the rectangle: filled.
  const int messages = h.message_count();
  h.ClickAt(50, 21);
  h.ClickAt(50, 1);
  EXPECT_EQ(h.message_count(), messages);
  EXPECT_EQ(Live(geometry::OBJ_POLYLINE).size(), 2u);
}

// The drawing's undo and redo while the command asks for points: the
// pieces found before are given up, so the next click searches the drawing
// as it now is. Undone, the line across the rectangle no longer splits it;
// redone, it does again.
TEST_F(PaintTest, UndoAndRedoBetweenClicksSearchTheDrawingAsItIs) {
  h.AddRectangle(100, 50);
  h.doc().BeginUndoStep();
  h.doc().MarkPrimitiveCreated(h.doc().AddLine(40.5, 0, 40.5, 50, 0, 0));
  h.SelectAll();
  StartWithoutDialog();
  auto filled_width = [&] {
    const auto fills = Live(geometry::OBJ_POLYLINE);
    if (fills.empty()) return 0.0;
    double lo = 1e9, hi = -1e9;
    for (int i = 1; i < fills.back()->nrec(); ++i) {
      const PrimitiveRecord* m = fills.back() + i;
      for (double x : {Get(m, geometry::fields::line::x1), Get(m, geometry::fields::line::x2)}) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    return hi - lo;
  };
  h.ClickAt(10, 1);
  EXPECT_DOUBLE_EQ(filled_width(), 40.5);
  h.doc().OnEditUndo();  // the fill
  h.doc().OnEditUndo();  // the line across
  EXPECT_TRUE(Live(geometry::OBJ_POLYLINE).empty());
  ASSERT_EQ(Live(geometry::OBJ_LINE).size(), 4u);
  h.ClickAt(10, 1);
  EXPECT_DOUBLE_EQ(filled_width(), 100);
  h.doc().OnEditUndo();  // that fill
  h.doc().OnEditRedo();  // the fill again
  h.doc().OnEditUndo();
  EXPECT_TRUE(Live(geometry::OBJ_POLYLINE).empty());
  h.doc().OnEditRedo();  // the fill of the whole rectangle
  ASSERT_EQ(Live(geometry::OBJ_POLYLINE).size(), 1u);
  EXPECT_DOUBLE_EQ(filled_width(), 100);
  EXPECT_TRUE(h.Running());
}

// An uncut circle gets a filled copy on the current attributes; the
// paint attributes and their switches are not applied to it.
TEST_F(PaintTest, UncutCircleIsCopiedFilled) {
  h.profile().WriteInt("Paint", "LayerFlag", 1);
  h.profile().WriteInt("Paint", "Layer", 7);
  h.profile().WriteInt("Paint", "FillColor", 3);
  h.doc().current_attributes().layer = 2;
  h.doc().AddCircle(0, 0, 50, 0, 0);
  h.SelectAll();
  StartWithoutDialog();
  h.ClickAt(0, 48);
  const auto circles = Live(geometry::OBJ_CIRCLE);
  ASSERT_EQ(circles.size(), 2u);
  const PrimitiveRecord* copy = circles[1];
  EXPECT_EQ(copy->layer(), 2);
  EXPECT_EQ(copy->flag() & geometry::kFlagSelected, 0);
  EXPECT_EQ(Get(copy, circle_f::fillcolor), 3);
  EXPECT_DOUBLE_EQ(Get(copy, circle_f::r), 50);
}

// With "bGroupCont" and the group switch, consecutive fills take
// consecutive unused groups from the dialog's group on.
TEST_F(PaintTest, GroupContinuationGivesFreeGroups) {
  h.profile().WriteInt("Paint", "GroupFlag", 1);
  h.profile().WriteInt("Paint", "Group", 5);
  h.profile().WriteInt("Paint", "bGroupCont", 1);
  h.AddRectangle(100, 50);
  h.SelectAll();
  StartWithoutDialog();
  h.ClickAt(50, 1);
  h.ClickAt(50, 49);
  const auto fills = Live(geometry::OBJ_POLYLINE);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0]->group(), 5);
  EXPECT_EQ(fills[1]->group(), 6);
}

// With "Confirm" on, a right button to the question takes the fill back:
// one undo level less, one redo level more; a left button keeps it.
TEST_F(PaintTest, ConfirmationRefusedUndoesTheFill) {
  h.profile().WriteInt("Paint", "Confirm", 1);
  h.AddRectangle(100, 50);
  h.SelectAll();
  StartWithoutDialog();
  const int undo = h.doc().undo_count(), redo = h.doc().redo_count();
  h.QueueClickAt(0, 0, 2);
  h.ClickAt(50, 1);
  EXPECT_TRUE(Live(geometry::OBJ_POLYLINE).empty());
  EXPECT_EQ(h.doc().undo_count(), undo);
  EXPECT_EQ(h.doc().redo_count(), redo + 1);
  EXPECT_NE(std::find(h.frame().prompts.begin(), h.frame().prompts.end(),
                      std::string(platform::MessageText(CPaintPoly::kPromptConfirm))),
            h.frame().prompts.end());
  h.QueueClickAt(0, 0, 1);
  h.ClickAt(50, 1);
  EXPECT_EQ(Live(geometry::OBJ_POLYLINE).size(), 1u);
  EXPECT_EQ(h.doc().undo_count(), undo + 1);
}

// The right button at the point request: with "KeepSel" the command ends
// and the selection stays.
TEST_F(PaintTest, RightButtonWithKeepSelectionEnds) {
  h.app().settings.IdleSel = 1;
  h.app().settings.KeepSel = 1;
  h.AddRectangle(100, 50);
  h.SelectAll();
  StartWithoutDialog();
  h.ClickAt(500, 500, 2);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.doc().CountSelected(), 4);
}

// Without it the selection is cleared, the pieces are freed and a new
// selection is asked for.
TEST_F(PaintTest, RightButtonAsksForANewSelection) {
  h.AddRectangle(100, 50);
  h.SelectAll();
  CPaintPoly* cmd = StartWithoutDialog();
  ASSERT_NE(cmd, nullptr);
  h.ClickAt(50, 1);
  ASSERT_FALSE(cmd->region().empty());
  h.ClickAt(500, 500, 2);
  EXPECT_EQ(h.doc().CountSelected(), 0);
  EXPECT_TRUE(cmd->region().empty());
}

// "SearchScope" reads back unchanged at the end of the command, also below
// what six decimals can hold; a value that is not a length keeps the last.
TEST_F(PaintTest, SearchScopeReadsBackUnchanged) {
  struct Case {
    const char* stored;
    double expected;
  };
  const Case cases[] = {{"1e-07", 1e-7}, {"0.25", 0.25}, {"abc", 0.25}, {"-1", 0.25}};
  h.AddRectangle(100, 50);
  h.SelectAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    h.profile().WriteString("Paint", "SearchScope", c.stored);
    CPaintPoly* cmd = StartWithoutDialog();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->values().search_scope, c.expected);
    cmd->End();
    EXPECT_EQ(std::stod(h.profile().GetString("Paint", "SearchScope", "")), c.expected);
  }
}

// Through the dialog: its values become the command's and are written; a
// selection is then asked for (kept open by "MSelectInCmd" until the right
// button), and the fill takes the ticked attributes.
TEST_F(PaintTest, DialogValuesApplyToTheFill) {
  h.app().settings.MSelectInCmd = 1;
  h.AddRectangle(100, 50);
  h.StartMenu(CPaintPoly::kCommandId);
  CPaintDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(commands::layer::kInsColorCheck, true);
  d->UserSelect(commands::layer::kInsColorBox, 3);  // colour 4
  d->PressButton(1);
  h.RunUntilIdle();
  ASSERT_TRUE(h.Running());
  EXPECT_EQ(h.profile().GetInt("Paint", "ColorFlag", -1), 1);
  EXPECT_EQ(h.profile().GetInt("Paint", "Color", -1), 4);
  h.SelectAll();
  h.ClickAt(900, 900, 2);  // the selection ends; with something selected the point is asked
  ASSERT_TRUE(h.Running());
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CPaintPoly::kPromptFillPoint));
  h.ClickAt(50, 1);
  const auto fills = Live(geometry::OBJ_POLYLINE);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->color(), 4);
  EXPECT_EQ(fills[0][1].color(), 4);
}

// Dialog 30943: a layer typed as 300 reads 255 when left; "すべてﾁｪｯｸ"
// twice leaves all switches clear; "図形から" closes even with a bad
// group number; OK with the group switch and a bad group stays open.
TEST_F(PaintTest, DialogChecks) {
  h.StartMenu(CPaintPoly::kCommandId);
  CPaintDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetText(commands::layer::kInsLayerBox, "300");
  d->UserLeaveControl(commands::layer::kInsLayerBox);
  EXPECT_EQ(d->Text(commands::layer::kInsLayerBox).rfind("255:", 0), 0u);
  d->PressButton(commands::layer::kChgCheckAll);
  d->PressButton(commands::layer::kChgCheckAll);
  for (int id : {commands::layer::kInsLayerCheck, commands::layer::kInsColorCheck,
                 commands::layer::kInsLineTypeCheck, commands::layer::kInsWidthCheck,
                 commands::layer::kInsGroupCheck, commands::layer::kInsMaterialCheck})
    EXPECT_FALSE(d->Checked(id)) << id;
  d->UserSetChecked(commands::layer::kInsGroupCheck, true);
  d->UserSetText(commands::layer::kInsGroupEdit, "70000");
  const int beeps = h.beeps();
  d->PressButton(1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), d);
  d->PressButton(commands::layer::kChgFromFigure);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(h.Running());
}

}  // namespace
}  // namespace commands::draw::testing
