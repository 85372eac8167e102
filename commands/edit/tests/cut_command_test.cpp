#include "commands/edit/cut_command.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

constexpr int kCutSingle = 32820, kCutContinuous = 32821;

class CutTest : public ::testing::Test {
 protected:
  CCut* Command() { return dynamic_cast<CCut*>(h.app().current_command()); }
  CCutDlg* Dialog() { return dynamic_cast<CCutDlg*>(h.app().CurrentOptionDialog()); }
  // The view's pick finds `index` at the point (and only there).
  void Pickable(double x, double y, int index) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {
        0xFFFFFFFF, {{index, 0.5}}};
  }
  const PrimitiveRecord* OnlyLive(int type) {
    const PrimitiveRecord* found = nullptr;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == type) {
        if (found) return nullptr;
        found = p;
      }
    return found;
  }
  void ExpectLine(const PrimitiveRecord* r, double x1, double y1, double x2, double y2) {
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(Get(r, line::x1), x1, 1e-9);
    EXPECT_NEAR(Get(r, line::y1), y1, 1e-9);
    EXPECT_NEAR(Get(r, line::x2), x2, 1e-9);
    EXPECT_NEAR(Get(r, line::y2), y2, 1e-9);
  }
  EditHarness h;
};

TEST_F(CutTest, SingleModeShortensALineAndUndoBringsItBack) {
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, target);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  EXPECT_EQ(h.last_prompt(), "延長・カットするラインまたは円・円弧を指示");
  h.ClickAt(5, 0);
  EXPECT_EQ(h.last_prompt(), "延長・カット位置を指示");
  h.ClickAt(6, 3);  // the position is its foot on the line
  EXPECT_EQ(h.last_prompt(), "延長・カット方向を指示");
  h.ClickAt(8, 1);
  ExpectLine(OnlyLive(geometry::OBJ_LINE), 0, 0, 6, 0);
  EXPECT_EQ(h.LiveCount(), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(h.last_prompt(), "延長・カットするラインまたは円・円弧を指示");
  h.doc().OnEditUndo();
  ExpectLine(OnlyLive(geometry::OBJ_LINE), 0, 0, 10, 0);
}

TEST_F(CutTest, SingleModeLengthensAndIgnoresTheStoredOptions) {
  h.profile().WriteInt("Cut", "Cut", 0);
  h.profile().WriteInt("Cut", "Attribute", 1);
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, target);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(5, 0);
  h.ClickAt(14, 0);
  h.ClickAt(20, 0);
  // Lengthened in one piece: no separate extension with Attribute.
  ExpectLine(OnlyLive(geometry::OBJ_LINE), 0, 0, 14, 0);
  EXPECT_EQ(h.LiveCount(), 1);
}

// The part on the direction's side of the position goes: a direction
// clockwise of the position keeps the position to the end, one
// counter-clockwise keeps the start to the position, for a circle and an
// arc alike, and what is kept is what the preview showed.
TEST_F(CutTest, SingleModeCutsACircleOrArcOnTheSideOfTheDirection) {
  struct Case {
    const char* name;
    bool circle;
    double direction_x, direction_y;
    double start, end;  // what stays
  };
  const Case cases[] = {
      {"circle, direction clockwise", true, 7, 7, 90, 360},
      {"circle, direction counter-clockwise", true, -5, -5, 0, 90},
      {"arc, direction clockwise", false, 7, 7, 90, 180},
      {"arc, direction counter-clockwise", false, -7, 7, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditHarness drawing;  // a drawing of its own
    const int target =
        c.circle ? drawing.doc().AddCircle(0, 0, 10, 0, 0) : drawing.doc().AddArc(0, 0, 10, 0, 180, 0, 0);
    drawing.view().picks_script.nearest[command::testing::FakePicks::At({10, 0})] = {0xFFFFFFFF, {{target, 0.5}}};
    ASSERT_TRUE(drawing.StartMenu(kCutSingle));
    drawing.ClickAt(10, 0);
    drawing.ClickAt(0, 20);  // the position at 90 degrees
    drawing.ClickAt(c.direction_x, c.direction_y);
    std::vector<const PrimitiveRecord*> arcs;
    for (const PrimitiveRecord* p : drawing.Live())
      if (p->type() == geometry::OBJ_ARC) arcs.push_back(p);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(Get(arcs[0], circle::sdeg), c.start, 1e-9);
    EXPECT_NEAR(Get(arcs[0], circle::edeg), c.end, 1e-9);
  }
}

TEST_F(CutTest, CtrlSplitsAndTheWholeCircleRuleKeepsToClosedFigures) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Set(h.doc().records() + c, circle::fillcolor, 5);
  const int a = h.doc().AddArc(0, 50, 10, 0, 90, 0, 0);
  Pickable(10, 0, c);
  Pickable(10, 50, a);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  // A circle split at angle 0 comes back whole, fill and all.
  h.ClickAt(10, 0);
  h.ClickAt(20, 0, 1, command::kFlagCtrl);
  const PrimitiveRecord* whole = OnlyLive(geometry::OBJ_CIRCLE);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(Get(whole, circle::fillcolor), 5);
  // An arc split at its own start stays the arc, not a full circle.
  h.ClickAt(10, 50);
  h.ClickAt(20, 50, 1, command::kFlagCtrl);
  const PrimitiveRecord* arc = OnlyLive(geometry::OBJ_ARC);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(Get(arc, circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(arc, circle::edeg), 90, 1e-9);
  EXPECT_EQ(OnlyLive(geometry::OBJ_CIRCLE), whole);
}

TEST_F(CutTest, CtrlInsideALineSplitsItInTwo) {
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, target);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(5, 0);
  h.ClickAt(4, 0, 1, command::kFlagCtrl);
  EXPECT_EQ(h.LinesAt(0), 2);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(CutTest, RightButtonStepsBackAndHeldFigureRefusesUndo) {
  h.doc().BeginUndoStep();
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().MarkPrimitiveCreated(target, 1);
  Pickable(5, 0, target);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(5, 0);
  h.ClickAt(6, 0);
  EXPECT_EQ(Command()->step(), 2);
  // The figure in hand was made by the last undo step: undo is refused.
  const int beeps = h.beeps();
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(6, 0, 2);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(h.last_prompt(), "延長・カット位置を指示");
  h.ClickAt(6, 0, 2);
  EXPECT_EQ(Command()->step(), 0);
  h.ClickAt(6, 0, 2);
  EXPECT_FALSE(h.Running());
  ExpectLine(OnlyLive(geometry::OBJ_LINE), 0, 0, 10, 0);
}

TEST_F(CutTest, PickOfNothingOrADegenerateFigureBeeps) {
  const int dot = h.doc().AddLine(3, 3, 3, 3 + 1e-8, 0, 0);
  Pickable(3, 3, dot);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(3, 3);
  h.ClickAt(40, 40);
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_EQ(Command()->step(), 0);
}

// ----- Continuous mode

class CutBoundaryTest : public CutTest {
 protected:
  // The boundary x = 5 running up; three lines cross it. Side clicks go
  // left of x = 2, where no selection box of a click reaches a line.
  void SetUp() override {
    boundary = h.doc().AddLine(5, -10, 5, 10, 0, 0);
    for (double y : {-4.0, 0.0, 4.0}) targets.push_back(h.doc().AddLine(2, y, 10, y, 0, 0));
    Pickable(5, 7, boundary);
    // Selections by a click at a point.
    TheApp()->settings.SelectType = 1;
  }
  void StartWithDialog(std::map<int, std::string> checks = {}) {
    ASSERT_TRUE(h.StartMenu(kCutContinuous));
    ASSERT_NE(Dialog(), nullptr);
    for (const auto& [id, value] : checks) Dialog()->UserSetChecked(id, value == "1");
    Dialog()->PressButton(1);
    h.RunUntilIdle();
  }
  int boundary = -1;
  std::vector<int> targets;
};

TEST_F(CutBoundaryTest, CutsTheSelectionOnTheChosenSideInOneUndoStep) {
  h.Select(targets[0]);
  h.Select(targets[2]);
  StartWithDialog({{CCutDlg::kExtend, "0"}});
  EXPECT_EQ(h.last_prompt(), "カットの基準となるラインまたは円・円弧を指示");
  h.ClickAt(5, 7);
  EXPECT_EQ(h.last_prompt(), "カット方向を指示");
  h.ClickAt(0, 8);  // left of the boundary
  // The two selected lines lose their left parts; the middle one stays.
  ExpectLine(h.doc().records() + targets[1], 2, 0, 10, 0);
  EXPECT_TRUE(h.IsLive(targets[1]));
  EXPECT_FALSE(h.IsLive(targets[0]));
  EXPECT_FALSE(h.IsLive(targets[2]));
  int short_lines = 0;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE && std::min(Get(p, line::x1), Get(p, line::x2)) == 5 &&
        std::max(Get(p, line::x1), Get(p, line::x2)) == 10)
      ++short_lines;
  EXPECT_EQ(short_lines, 2);
  EXPECT_EQ(h.undo_steps(), 1);
  // The same boundary waits for the next selection.
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(h.app().input_mode(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(h.LiveCount(), 4);
}

TEST_F(CutBoundaryTest, AutoWithNothingSelectedTakesEveryFigureAndKeepSelEnds) {
  TheApp()->settings.KeepSel = 1;
  StartWithDialog({{CCutDlg::kAutoTarget, "1"}});
  EXPECT_EQ(Command()->edit_kind(), 0);
  h.ClickAt(5, 7);
  const int prompts = static_cast<int>(h.frame().prompts.size());
  h.ClickAt(9, 8);  // right of the boundary
  // Every line loses its right part; the command ends at once and asks
  // for nothing more.
  EXPECT_EQ(h.LiveCount(), 4);
  for (const PrimitiveRecord* p : h.Live())
    if (Get(p, line::y1) != -10) EXPECT_EQ(std::max(Get(p, line::x1), Get(p, line::x2)), 5);
  EXPECT_FALSE(h.Running());
  EXPECT_NE(h.app().input_mode(), 1);
  for (std::size_t i = prompts; i < h.frame().prompts.size(); ++i)
    EXPECT_NE(h.frame().prompts[i], "カットの基準となるラインまたは円・円弧を指示");
  EXPECT_EQ(h.undo_steps(), 1);
}

// The automatic pass leaves lines on hidden and locked layers and lines
// that miss the boundary as they are; a layer number past the layer table
// is neither hidden nor locked.
TEST_F(CutBoundaryTest, AutoPassSkipsClosedLayersAndLinesThatMissTheBoundary) {
  TheApp()->settings.KeepSel = 1;
  namespace entry = document::layer_entry;
  h.doc().layer_table()[3].bytes[entry::kFlags] = entry::kHidden;
  h.doc().layer_table()[4].bytes[entry::kFlags] = entry::kLocked;
  h.doc().RecordAt(targets[0])->set_attr(3);
  h.doc().RecordAt(targets[1])->set_attr(4);
  h.doc().RecordAt(targets[2])->set_attr(300);
  const int short_of_it = h.doc().AddLine(6, -8, 10, -8, 0, 0);
  StartWithDialog({{CCutDlg::kAutoTarget, "1"}});
  h.ClickAt(5, 7);
  h.ClickAt(9, 8);  // right of the boundary
  EXPECT_TRUE(h.IsLive(targets[0]));
  EXPECT_TRUE(h.IsLive(targets[1]));
  EXPECT_FALSE(h.IsLive(targets[2]));
  EXPECT_TRUE(h.IsLive(short_of_it));
  ExpectLine(h.doc().records() + short_of_it, 6, -8, 10, -8);
  int cut = 0;
  for (const PrimitiveRecord* p : h.Live())
    if (Get(p, line::y1) == 4 && std::max(Get(p, line::x1), Get(p, line::x2)) == 5) ++cut;
  EXPECT_EQ(cut, 1);
  EXPECT_EQ(h.LiveCount(), 5);
}

TEST_F(CutBoundaryTest, ASelectionAfterTheBoundaryIsCut) {
  StartWithDialog();
  EXPECT_EQ(Command()->edit_kind(), 2);
  EXPECT_EQ(h.last_prompt(), "延長・カットの基準となるラインまたは円・円弧を指示");
  h.ClickAt(5, 7);
  EXPECT_EQ(h.last_prompt(), "延長・カット方向を指示");
  h.ClickAt(0, 8);
  EXPECT_EQ(h.app().input_mode(), 1);  // asks for the targets
  h.ClickAt(3, 0);  // one line picked by the selection
  EXPECT_FALSE(h.IsLive(targets[1]));
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(h.app().input_mode(), 1);
}

TEST_F(CutBoundaryTest, AFullDrawingEndsThePassAndOneUndoRestoresIt) {
  for (int t : targets) h.Select(t);
  // The drawing may not grow, and has room for one more line.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  while (h.records() + 1 + 1000 < h.doc().capacity() - 1) h.doc().AddPoint(100, 100, 0, 0);
  StartWithDialog({{CCutDlg::kExtend, "0"}});
  h.ClickAt(5, 7);
  h.ClickAt(0, 8);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。延長・カットコマンドを中断します。");
  EXPECT_FALSE(h.Running());
  h.doc().SetRecordLimitForTesting(0);
  h.doc().OnEditUndo();
  for (double y : {-4.0, 0.0, 4.0}) EXPECT_EQ(h.LinesAt(y), 1) << y;
}

// The automatic pass opens its undo step at the first figure it cuts. The
// figures before that one and behind it, whatever earlier steps left in
// their levels, end as opening any step leaves them, also when a full
// drawing ends the pass; the cut figures come back live with one undo; and
// dropping the selection afterwards clears every flag, on figures that are
// not live too.
class CutPassLevelsTest : public CutTest {
 protected:
  void RunPass(bool full) {
    TheApp()->settings.KeepSel = 0;
    struct Levels {
      int deleted, created;
    };
    const struct {
      const char* name;
      Levels before;
      bool freed;  // an undone creation is dropped for good
      Levels after;
    } cases[] = {
        {"no levels", {0, 0}, false, {0, 0}},
        {"created a step ago", {0, 1}, false, {0, 2}},
        {"creation undone", {0, -1}, true, {0, 0}},
        {"deletion undone", {-1, 0}, false, {0, 0}},
        {"deletion undone, created earlier", {-2, 1}, false, {0, 2}},
        {"deleted, kept in the array", {3, 2}, false, {4, 3}},
    };
    // The history lines, which the boundary x = 5 misses: first before the
    // boundary and the lines it cuts, then behind them.
    std::vector<int> history;
    auto add_history = [&](double y0) {
      for (const auto& c : cases) {
        const double y = y0 + static_cast<double>(history.size());
        const int index = h.doc().AddLine(6, y, 10, y, 0, 0);
        h.doc().RecordAt(index)->set_delundo(static_cast<std::int8_t>(c.before.deleted));
        h.doc().RecordAt(index)->set_creundo(static_cast<std::int8_t>(c.before.created));
        history.push_back(index);
      }
    };
    add_history(100);
    const int boundary = h.doc().AddLine(5, -10, 5, 10, 0, 0);
    // The cut lines were made a step ago, the second one after the first cut.
    for (double y : {-4.0, 4.0})
      h.doc().RecordAt(h.doc().AddLine(2, y, 10, y, 0, 0))->set_creundo(1);
    add_history(200);
    // A selected figure that is not live: the pass counts no selection.
    h.doc().SetPrimitiveFlags(history.back(), geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    ASSERT_EQ(h.doc().selected_count(), 0);
    if (full) {
      // The drawing may not grow, and has room for the piece of one line.
      h.doc().SetRecordLimitForTesting(h.doc().capacity());
      while (h.records() + 1 + 1000 < h.doc().capacity() - 1) h.doc().AddPoint(100, 100, 0, 0);
    }
    Pickable(5, 7, boundary);
    ASSERT_TRUE(h.StartMenu(kCutContinuous));
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->UserSetChecked(CCutDlg::kAutoTarget, true);
    Dialog()->PressButton(1);
    h.RunUntilIdle();
    h.ClickAt(5, 7);
    h.ClickAt(9, 8);  // right of the boundary
    EXPECT_EQ(h.undo_steps(), 1);
    if (full) EXPECT_FALSE(h.Running());
    for (std::size_t k = 0; k < history.size(); ++k) {
      const auto& c = cases[k % std::size(cases)];
      const PrimitiveRecord& r = h.doc().records()[history[k]];
      const std::string where = std::string(c.name) + (k < std::size(cases) ? ", before" : ", after");
      EXPECT_EQ(r.type(), c.freed ? geometry::OBJ_FREE : geometry::OBJ_LINE) << where;
      EXPECT_EQ(r.delundo(), c.after.deleted) << where;
      EXPECT_EQ(r.creundo(), c.after.created) << where;
    }
    // The pieces: the second line is gone when there was no room for its piece.
    EXPECT_EQ(h.LinesAt(-4), 1);
    EXPECT_EQ(h.LinesAt(4), full ? 0 : 1);
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(h.doc().records(), h.records()))
      EXPECT_FALSE(h.doc().records()[p.index].flag() & geometry::kFlagSelected) << p.index;
    h.doc().SetRecordLimitForTesting(0);
    h.doc().OnEditUndo();
    for (double y : {-4.0, 4.0}) {
      EXPECT_EQ(h.LinesAt(y), 1) << y;
      for (const PrimitiveRecord* p : h.Live())
        if (Get(p, line::y1) == y) EXPECT_EQ(std::max(Get(p, line::x1), Get(p, line::x2)), 10);
    }
  }
};

TEST_F(CutPassLevelsTest, AutoPassAgesEveryFigureAsOpeningAStepDoes) { RunPass(false); }

TEST_F(CutPassLevelsTest, AFullDrawingEndingThePassLeavesEveryFigureAgedAsWell) { RunPass(true); }

TEST_F(CutBoundaryTest, DialogRefusesAutomaticExtending) {
  ASSERT_TRUE(h.StartMenu(kCutContinuous));
  CCutDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CCutDlg::kAutoTarget, true);
  EXPECT_TRUE(d->Checked(CCutDlg::kCut));
  EXPECT_FALSE(d->Checked(CCutDlg::kExtend));
  // Extend alone with an automatic choice: the message, and the dialog stays.
  d->SetChecked(CCutDlg::kCut, false);
  d->SetChecked(CCutDlg::kExtend, true);
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_message(), "自動編集はカット専用です。");
  EXPECT_EQ(Dialog(), d);
  // Nothing ticked: a beep, and it stays too.
  d->SetChecked(CCutDlg::kExtend, false);
  d->SetChecked(CCutDlg::kAutoTarget, false);
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), d);
  d->UserSetChecked(CCutDlg::kExtend, true);
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(Command()->edit_kind(), 1);
  EXPECT_EQ(h.profile().GetInt("Cut", "Stretch", -1), 1);
  EXPECT_EQ(h.profile().GetInt("Cut", "Cut", -1), 0);
}

TEST_F(CutBoundaryTest, DialogOpensWithOneAutomaticChoice) {
  h.profile().WriteInt("Cut", "Auto", 1);
  h.profile().WriteInt("Cut", "Bline", 1);
  h.profile().WriteInt("Cut", "Stretch", 0);
  ASSERT_TRUE(h.StartMenu(kCutContinuous));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->Checked(CCutDlg::kAutoTarget));
  EXPECT_FALSE(Dialog()->Checked(CCutDlg::kAutoBoundary));
}

TEST_F(CutBoundaryTest, CrossLineCutsBetweenTheNearestCrossings) {
  // A vertical target crossed by the drawn line at (5, 7); the horizontal
  // lines at y = -4 and 4 stay unselected and give its crossings. The
  // nearest, at y = 4, bounds the part that goes: from there through the
  // crossing to the end.
  const int vertical = boundary;
  ASSERT_TRUE(h.StartMenu(kCutContinuous));
  Dialog()->UserSetChecked(CCutDlg::kAutoBoundary, true);
  Dialog()->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(TheApp()->settings.SelectType, 4);
  EXPECT_EQ(h.app().input_mode(), 1);
  h.ClickAt(3, 7);
  h.ClickAt(7, 7);
  EXPECT_FALSE(h.IsLive(vertical));
  int kept = 0;
  for (const PrimitiveRecord* p : h.Live())
    if (Get(p, line::x1) == 5 && Get(p, line::x2) == 5) {
      ++kept;
      EXPECT_EQ(std::min(Get(p, line::y1), Get(p, line::y2)), -10);
      EXPECT_EQ(std::max(Get(p, line::y1), Get(p, line::y2)), 4);
    }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(h.undo_steps(), 1);
  // Cancelling ends the command and gives the selection type back.
  h.Key(command::kKeyEscape);
  h.RunUntilIdle();
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

// The apply routine of curve splits on a circle with a fill.
class CurveApplyTest : public CutTest {
 protected:
  void SetUp() override {
    circle_ = h.doc().AddCircle(0, 0, 10, 0, 0);
    Set(h.doc().records() + circle_, circle::fillcolor, 7);
    ASSERT_TRUE(h.StartMenu(kCutSingle));
    Command()->set_target(circle_);
    Command()->MakeWorkCopy(circle_, 0);
  }
  int circle_ = -1;
};

TEST_F(CurveApplyTest, APieceOfExactly360IsAFullCircleKeepingItsFill) {
  PieceSplit s;
  SetPieceFlags(s, 0, 1, 1, 1, 1);
  SetPieceBounds(s, 0, 360, 360, 360, 360, 360);
  ASSERT_EQ(Command()->ApplyCurveResult(s), 1);
  const PrimitiveRecord* c = OnlyLive(geometry::OBJ_CIRCLE);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get(c, circle::fillcolor), 7);
}

TEST_F(CurveApplyTest, APieceShortOf360IsAnArcWithoutFill) {
  PieceSplit s;
  SetPieceFlags(s, 0, 1, 1, 1, 1);
  SetPieceBounds(s, 0, 359.9999, 359.9999, 359.9999, 359.9999, 359.9999);
  ASSERT_EQ(Command()->ApplyCurveResult(s), 1);
  const PrimitiveRecord* a = OnlyLive(geometry::OBJ_ARC);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Get(a, circle::fillcolor), 0);
}

TEST_F(CurveApplyTest, BoundsAreWrittenNormalised) {
  PieceSplit s;
  SetPieceFlags(s, 0, 1, 1, 1, 1);
  SetPieceBounds(s, 370, 450, 450, 450, 450, 450);
  ASSERT_EQ(Command()->ApplyCurveResult(s), 1);
  const PrimitiveRecord* a = OnlyLive(geometry::OBJ_ARC);
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(Get(a, circle::sdeg), 10, 1e-9);
  EXPECT_NEAR(Get(a, circle::edeg), 90, 1e-9);
}

TEST_F(CurveApplyTest, AttributeMakesTheRemovedPartWithTheCurrentAttributes) {
  // Bounds (a, b, a, a, a, a): one arc a..b with the circle's attributes;
  // the removed part b..a only with the attribute option, in the current
  // attributes.
  Set(h.doc().records() + circle_, circle::h, 3.0);
  Command()->MakeWorkCopy(circle_, 0);
  PieceSplit s;
  SetPieceFlags(s, 0, 1, 1, 1, 1);
  SetPieceBounds(s, 30, 120, 30, 30, 30, 30);
  CSplitCommand::ApplyRules rules;
  rules.full_message = CCut::kMessageFull;
  rules.attribute = true;
  ASSERT_EQ(Command()->ApplyCurvePieces(&h.doc(), s, rules), 1);
  int kept = 0, removed = 0;
  for (const PrimitiveRecord* p : h.Live()) {
    ASSERT_EQ(p->type(), geometry::OBJ_ARC);
    if (Get(p, circle::sdeg) == 30) {
      EXPECT_EQ(Get(p, circle::h), 3.0);
      ++kept;
    } else {
      EXPECT_EQ(Get(p, circle::sdeg), 120);
      EXPECT_EQ(Get(p, circle::h), 0.0);
      ++removed;
    }
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(removed, 1);
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

class PolylineCutTest : public CutTest {
 protected:
  int AddPolyline(std::vector<double> xs, std::vector<double> ys, int polyid, int flag,
                  int refno) {
    std::vector<PrimitiveRecord> b(xs.size());
    h.doc().MakePolyline(b.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                         static_cast<std::uint8_t>(polyid), static_cast<std::uint8_t>(flag), 0, 0,
                         0);
    Set(b.data(), geometry::fields::polyline::refno, refno);
    return h.doc().AddPrimitive(static_cast<int>(b.size()), b.data());
  }
  std::vector<const PrimitiveRecord*> Polylines() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_POLYLINE) out.push_back(p);
    return out;
  }
};

TEST_F(PolylineCutTest, ACutSegmentDropsTheSegmentsBeyondIt) {
  const int p = AddPolyline({0, 10, 10, 0}, {0, 0, 10, 10}, 0, 0, 0);
  Pickable(5, 0, p);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(5, 0);
  h.ClickAt(4, 0);
  h.ClickAt(8, 0);  // ahead: the end of the segment comes back to the position
  const auto lines = Polylines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0]->nrec(), 2);
  ExpectLine(lines[0] + 1, 0, 0, 4, 0);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(PolylineCutTest, AGeneratedPolylineComesOutPlainAndOpenAndTheCurveGoes) {
  const int curve = AddPolyline({0, 5, 10, 5}, {0, 5, 0, -5}, 2, 0, 7);
  const int generated = AddPolyline({0, 10, 10, 0, 0}, {0, 0, 10, 10, 0}, 1, 1, 7);
  Pickable(5, 0, generated);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(5, 0);
  h.ClickAt(4, 0);
  h.ClickAt(1, 0);  // behind: the segment starts at the position
  EXPECT_FALSE(h.IsLive(curve));
  EXPECT_FALSE(h.IsLive(generated));
  const auto lines = Polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Get(lines[0], geometry::fields::polyline::polyid), 0);
  EXPECT_EQ(Get(lines[0], geometry::fields::polyline::refno), 0);
  EXPECT_EQ(Get(lines[0], geometry::fields::polyline::polyflag), 0);
  ExpectLine(lines[0] + 1, 4, 0, 10, 0);
  EXPECT_EQ(lines[0]->nrec(), 5);
  h.doc().OnEditUndo();
  EXPECT_EQ(Polylines().size(), 2u);
}

TEST_F(PolylineCutTest, APolylineWithNothingLeftAddsNothing) {
  const int p = AddPolyline({0, 10}, {0, 0}, 0, 0, 0);
  Pickable(5, 0, p);
  ASSERT_TRUE(h.StartMenu(kCutSingle));
  h.ClickAt(5, 0);
  h.ClickAt(0, 0);
  h.ClickAt(5, 0);  // ahead of the start: nothing of the segment stays
  EXPECT_TRUE(Polylines().empty());
  EXPECT_EQ(h.LiveCount(), 0);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(Polylines().size(), 1u);
}

}  // namespace
}  // namespace commands::edit::testing
