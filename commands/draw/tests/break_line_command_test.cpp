/*
 * Runs the break line command end to end on a DrawHarness: settings go into the profile, the menu
 * starts the command, the option dialog is confirmed, and scripted clicks then add or replace
 * records. The tests read the result back as prompts, beeps, undo steps and live records. Order
 * matters: profile values are written before the menu starts the command, and a pick is scripted
 * for a point before that point is clicked. The fixture gives each test its own harness, so no
 * drawing or profile carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commands/draw/break_line_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;
using geometry::PrimitiveRecord;

constexpr int kBreakLine = 32800;

class BreakLineTest : public ::testing::Test {
 protected:
  // A line_mode of 1 leads to the prompt for two points, and 0 to the prompt for picking existing
  // data. The cast yields null when the current command is not a CHadan.
  CHadan* Start(int line_mode, int figure = 0) {
    h.profile().WriteInt("Hadan", "Line", line_mode);
    h.profile().WriteInt("Hadan", "Figure", figure);
    EXPECT_TRUE(h.StartMenu(kBreakLine));
    return dynamic_cast<CHadan*>(h.app().current_command());
  }
  CHadanDlg* Dialog() { return dynamic_cast<CHadanDlg*>(h.app().CurrentOptionDialog()); }
  // The ASSERT leaves only this helper, so a test goes on after a missing dialog. Running until
  // idle lets a refused OK reopen the dialog before the caller looks at it.
  void Ok() {
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(1);
    h.RunUntilIdle();
  }
  std::vector<const PrimitiveRecord*> Live(std::uint8_t type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) out.push_back(r);
    return out;
  }

  DrawHarness h;
};

TEST_F(BreakLineTest, TheDialogSwitchesRowsByFigureAndChecksItsValues) {
  Start(1, 3);
  CHadanDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  // Figure 3: only the arc ratio and its "A" besides the figures.
  EXPECT_TRUE(d->Enabled(CHadanDlg::kRatio));
  EXPECT_TRUE(d->Enabled(CHadanDlg::kRatioEval));
  for (int id : {CHadanDlg::kLength, CHadanDlg::kWidth, CHadanDlg::kPrimitive,
                 CHadanDlg::kLengthCheck, CHadanDlg::kWidthPick})
    EXPECT_FALSE(d->Enabled(id)) << id;
  EXPECT_EQ(d->figure_picture(3).m_bDown, 1);
  d->PressButton(d->figure_button(0));
  EXPECT_TRUE(d->Enabled(CHadanDlg::kLength));
  EXPECT_FALSE(d->Enabled(CHadanDlg::kRatio));
  // The dialog was started with line mode 1, so the pick-a-primitive box must stay clear while the
  // figure changes.
  EXPECT_FALSE(d->Checked(CHadanDlg::kPrimitive));
  d->PressButton(d->figure_button(3));
  EXPECT_FALSE(d->Checked(CHadanDlg::kPrimitive));
  d->PressButton(d->figure_button(1));
  // Checking the length checks the width.
  d->UserSetChecked(CHadanDlg::kLengthCheck, true);
  EXPECT_TRUE(d->Checked(CHadanDlg::kWidthCheck));
  // The width cannot be switched off while the length is on, so this attempt must leave the box
  // checked.
  d->UserSetChecked(CHadanDlg::kWidthCheck, false);
  EXPECT_TRUE(d->Checked(CHadanDlg::kWidthCheck));
  // OK refuses a length of 0 with its message and reopens the dialog.
  d->UserSetText(CHadanDlg::kLength, "0");
  Ok();
  EXPECT_EQ(h.last_message(), "０より大きい数値を入力してください。");
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->UserSetText(CHadanDlg::kLength, "10");
  // The width has a looser rule than the length: just 0 is refused, since a negative width is a
  // valid mirrored symbol.
  Dialog()->UserSetText(CHadanDlg::kWidth, "0");
  Ok();
  EXPECT_EQ(h.last_message(), "０以外の数値を入力してください。");
  Dialog()->PressButton(Dialog()->figure_button(3));
  // The ratio's range is half open. Here 1.0 is the first value too large, and 0.5 below is the
  // smallest accepted.
  Dialog()->UserSetText(CHadanDlg::kRatio, "1.0");
  Ok();
  EXPECT_EQ(h.last_message(), "半径は0.5以上から1.0未満です。");
  EXPECT_EQ(h.profile().GetInt("Hadan", "Figure", -1), 3);  // nothing written yet
  Dialog()->UserSetText(CHadanDlg::kRatio, "0.5");
  Ok();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "破断線：第１点を指示");
}

TEST_F(BreakLineTest, TwoPointsAddTheSymbolAndTheSameClickTwiceBeeps) {
  CHadan* cmd = Start(1);
  Ok();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "破断線：第２点を指示");
  // Two equal points have no span to build on, so the click beeps and the command keeps waiting
  // for the second point at step 1.
  h.ClickAt(0, 0);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(cmd->step(), 1);
  h.MoveTo(100, 0);
  EXPECT_EQ(cmd->buffer()[0].type(), geometry::OBJ_LINE);
  // Counted just before the adding click, so that the three strokes must show up as exactly one
  // undo step.
  const int steps = h.undo_steps();
  h.ClickAt(100, 0);
  const auto lines = Live(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 3u);
  // The middle stroke starts at half the symbol's width. With the width off that is the span, so
  // 100 / 2 = 50.
  EXPECT_NEAR(Get(lines[1], line::y1), 50, 1e-9);  // as wide as it is long
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The right button: back to the first point, then the dialog.
  h.ClickAt(5, 5);
  // The click before this one was a new first point, so the right button has a step to take back.
  // The next one, at step 0, reopens the dialog.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 0);
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(BreakLineTest, FigureThreeAsksForTheDirection) {
  h.app().WriteProfileDouble("Hadan", "Radius", 0.5);
  CHadan* cmd = Start(1, 3);
  Ok();
  h.ClickAt(0, 0);
  h.ClickAt(4, 0);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "円弧破断線：方向");
  // The third click picks the side. Three arcs result: one on one half of the span and two,
  // forming a full circle, on the other.
  h.ClickAt(1, 3);
  EXPECT_EQ(Live(geometry::OBJ_ARC).size(), 3u);
}

TEST_F(BreakLineTest, APickedLineIsReplacedInOneUndoStep) {
  const int index = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  PrimitiveRecord* rec = h.doc().RecordAt(index);
  // Colour and group are marked on the source line so that the strokes can be seen to copy them.
  rec->set_color(3);
  rec->set_group(11);
  h.ScriptPick(50, 0, index);
  // This is a copy, not a reference, so the later comparison shows whether the command put the
  // current attributes back after using the line's.
  const auto current = h.doc().current_attributes();
  Start(0);
  Ok();
  EXPECT_EQ(h.last_prompt(), "破断線：データを選択");
  const int steps = h.undo_steps();
  h.ClickAt(50, 0);
  const auto lines = Live(geometry::OBJ_LINE);
  // Three lines and not four: the picked line is gone and its strokes stand in its place.
  ASSERT_EQ(lines.size(), 3u);
  for (const PrimitiveRecord* l : lines) {
    EXPECT_EQ(l->color(), 3);
    EXPECT_EQ(l->group(), 11);
  }
  EXPECT_EQ(h.doc().current_attributes().color, current.color);
  // Deleting the line and adding the strokes must share one step. Otherwise a single undo would
  // leave the drawing half changed.
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // Undo brings the line back.
  h.doc().UndoStep();
  const auto back = Live(geometry::OBJ_LINE);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(Get(back[0], line::x2), 100, 1e-9);
  // A click on nothing beeps.
  h.ClickAt(500, 500);
  EXPECT_EQ(h.beeps(), 1);
}

TEST_F(BreakLineTest, AClosedFilledPolylineSplitsIntoTwoOpenOnes) {
  PrimitiveRecord r[4] = {};
  h.doc().GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_POLYLINE);
  // The count includes the head record: one head and three member lines make 4.
  r[0].set_nrec(4);
  Set(&r[0], poly::polyflag, poly::kClosed);
  Set(&r[0], poly::fillcolor, std::uint8_t{12});
  h.doc().MakeLine(&r[1], 0, 0, 100, 0, 0, 0);
  h.doc().MakeLine(&r[2], 100, 0, 100, 100, 0, 0);
  h.doc().MakeLine(&r[3], 100, 100, 0, 0, 0, 0);
  for (int i = 1; i < 4; ++i) r[i].set_flag(geometry::kFlagMember);
  const int index = h.doc().AddPrimitive(4, r);
  ASSERT_GE(index, 0);
  h.ScriptPick(100, 50, index);
  // A pick on a polyline needs the segment as well as the index. The value is the record offset
  // from the head, so 2 means r[2], the vertical side.
  h.view().picks_script.segments[command::testing::FakePicks::At({100, 50})] = 2;
  Start(0);
  Ok();
  h.ClickAt(100, 50);
  const auto polylines = Live(geometry::OBJ_POLYLINE);
  ASSERT_EQ(polylines.size(), 2u);
  for (const PrimitiveRecord* p : polylines) {
    // Once cut, neither part encloses an area, so the closed flag and the fill must both be gone.
    EXPECT_EQ(Get(p, poly::polyflag) & poly::kClosed, 0);
    EXPECT_EQ(Get(p, poly::fillcolor), 0);
  }
}

TEST_F(BreakLineTest, AFullDrawingKeepsThePickedLine) {
  h.LimitStore(1);  // room for the line alone
  const int index = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  h.ScriptPick(50, 0, index);
  Start(0);
  Ok();
  const int steps = h.undo_steps();
  h.ClickAt(50, 0);
  EXPECT_EQ(h.beeps(), 1);
  // The three strokes do not fit, and the picked line must survive the failed replacement, with no
  // undo step left behind.
  EXPECT_EQ(Live(geometry::OBJ_LINE).size(), 1u);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_TRUE(h.Running());
}

TEST_F(BreakLineTest, ACurvePolylineIsRefused) {
  PrimitiveRecord r[3] = {};
  h.doc().GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_nrec(3);
  Set(&r[0], poly::polyid, std::uint8_t{2});  // a curve polyline
  h.doc().MakeLine(&r[1], 0, 0, 100, 0, 0, 0);
  h.doc().MakeLine(&r[2], 100, 0, 100, 100, 0, 0);
  for (int i = 1; i < 3; ++i) r[i].set_flag(geometry::kFlagMember);
  const int index = h.doc().AddPrimitive(3, r);
  ASSERT_GE(index, 0);
  h.ScriptPick(50, 0, index);
  h.view().picks_script.segments[command::testing::FakePicks::At({50, 0})] = 1;
  Start(0);
  Ok();
  // Taken after the polyline is stored, so an equal count afterwards shows that the refusal added
  // no records.
  const int records = h.records();
  h.ClickAt(50, 0);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.records(), records);
  EXPECT_EQ(Live(geometry::OBJ_POLYLINE).size(), 1u);
}

}  // namespace
}  // namespace commands::draw::testing
