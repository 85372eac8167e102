// C2LINE and C2ARC through the command harness.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/edit/change_arc_command.h"
#include "commands/edit/change_line_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;

constexpr int kChangeLine = 33000, kChangeArc = 33045;

class ChangeTest : public ::testing::Test {
 protected:
  // The drawing's store cannot grow beyond a few records more.
  void FillStore(int room) {
    h.doc().ResizePrimitiveArray(h.doc().used_count() + room);
    h.doc().SetRecordLimitForTesting(h.doc().capacity());
  }
  void Pick(double x, double y, int index) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {
        0xFFFFFFFF, {{index, 0.0}}};
  }
  // The live primitive of a type at its first x (byte 16).
  int IndexOf(int type, double x) {
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const PrimitiveRecord* r = h.doc().records() + p.index;
      if (r->type() == type && r->Get<double>(16) == x) return p.index;
    }
    return -1;
  }
  int Count(int type) {
    int n = 0;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) ++n;
    return n;
  }
  const PrimitiveRecord* First(int type) {
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) return r;
    return nullptr;
  }
  void LineSettings(int type, double value, int simple, int polyline = 0) {
    h.profile().WriteInt("ChangeLine", "Type", type);
    h.profile().WriteString("ChangeLine", "Angle", std::to_string(value));
    h.profile().WriteString("ChangeLine", "Length", std::to_string(value));
    h.profile().WriteInt("ChangeLine", "SideNum", static_cast<int>(value));
    h.profile().WriteInt("ChangeLine", "Simple", simple);
    h.profile().WriteInt("ChangeLine", "Polyline", polyline);
  }
  CChangeLine* LineCommand() { return dynamic_cast<CChangeLine*>(h.app().current_command()); }
  CChangeArc* ArcCommand() { return dynamic_cast<CChangeArc*>(h.app().current_command()); }
  EditHarness h;
};

TEST_F(ChangeTest, ElementModeCircleByAngleGivesLinesOrAPolylineInOneStep) {
  for (int polyline : {0, 1}) {
    h.doc().AddCircle(100 * polyline, 0, 10, 0, 0);
    // The command compacts the drawing before its pick; the scripted pick
    // answers with the index after that.
    h.doc().Compact();
    const int c = IndexOf(geometry::OBJ_CIRCLE, 100 * polyline);
    Pick(100 * polyline + 10, 0, c);
    LineSettings(0, 30, 1, polyline);
    const int steps = h.undo_steps();
    ASSERT_TRUE(h.StartMenu(kChangeLine));
    h.DialogOk();
    EXPECT_EQ(h.last_prompt(), "線分化する円または円弧を指示");
    h.ClickAt(100 * polyline + 10, 0);
    EXPECT_EQ(h.last_prompt(), "線分化してよろしいですか？");
    ASSERT_NE(LineCommand(), nullptr);
    EXPECT_EQ(static_cast<int>(LineCommand()->result().size()), polyline ? 14 : 13);
    h.ClickAt(50, 50);  // yes
    EXPECT_EQ(h.undo_steps(), steps + 1);
    EXPECT_EQ(Count(geometry::OBJ_CIRCLE), 0);
    h.Key(27);
    h.DialogCancel();
  }
  EXPECT_EQ(Count(geometry::OBJ_LINE), 12);
  const PrimitiveRecord* p = First(geometry::OBJ_POLYLINE);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nrec(), 13);
  EXPECT_EQ(Get(p, geometry::fields::polyline::polyflag), geometry::fields::polyline::kClosed);
  h.doc().OnEditUndo();
  EXPECT_EQ(Count(geometry::OBJ_POLYLINE), 0);
  EXPECT_EQ(Count(geometry::OBJ_CIRCLE), 1);
}

TEST_F(ChangeTest, RefusedCountsBeepOrShowTheFieldsMessage) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pick(10, 0, c);
  const struct {
    int type;
    double value;
    std::string message;
  } cases[] = {
      {0, 180, ""},  // two segments
      {2, 2, ""},
      {1, 25, ""},  // longer than the diameter: one
      {0, 1e-6, "角度には０より大きく３６０より小さい値をセットしてください。"},
      {1, 1e-5, "長さの数値が無効です。"},
  };
  for (const auto& c_ : cases) {
    LineSettings(c_.type, c_.value, 1);
    ASSERT_TRUE(h.StartMenu(kChangeLine));
    h.DialogOk();
    h.user().messages.clear();
    const int beeps = h.beeps();
    h.ClickAt(10, 0);
    EXPECT_EQ(h.beeps(), beeps + 1) << c_.value;
    EXPECT_EQ(h.last_message(), c_.message) << c_.value;
    EXPECT_EQ(h.last_prompt(), "線分化する円または円弧を指示");
    EXPECT_TRUE(h.IsLive(c));
    h.Key(27);
    h.DialogCancel();
  }
}

// While the question is open, Undo and Redo are refused: a Redo could free
// the records the confirmation then replaces.
TEST_F(ChangeTest, UndoAndRedoAreRefusedDuringTheQuestion) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pick(10, 0, c);
  LineSettings(0, 30, 1);
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  h.DialogOk();
  EXPECT_EQ(LineCommand()->OnUndo(0), 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(LineCommand()->OnUndo(0), 1);
  EXPECT_EQ(LineCommand()->OnRedo(0), 1);
  EXPECT_EQ(h.beeps(), 2);
  h.ClickAt(0, 0);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 12);
  EXPECT_EQ(Count(geometry::OBJ_CIRCLE), 0);
}

// A polyline: line (0,0)-(10,0), arc member about (10, 5) from 270 to 90,
// line (10, 10)-(0, 10).
int AddPolylineWithArc(document::COrvaneDoc& doc) {
  std::vector<PrimitiveRecord> p(5);
  p[0].set_type(geometry::OBJ_POLYLINE);
  p[0].set_nrec(5);
  for (int i : {1, 4}) {
    p[i].set_type(geometry::OBJ_LINE);
    p[i].set_nrec(1);
    p[i].set_flag(geometry::kFlagMember);
  }
  Set(&p[1], line::x2, 10.0);
  Set(&p[4], line::x1, 10.0);
  Set(&p[4], line::y1, 10.0);
  Set(&p[4], line::y2, 10.0);
  p[2].set_type(geometry::OBJ_ARC);
  p[2].set_nrec(2);
  p[2].set_flag(geometry::kFlagMember);
  p[3].set_type(geometry::CMARK);
  Set(&p[2], circle::x, 10.0);
  Set(&p[2], circle::y, 5.0);
  Set(&p[2], circle::r, 5.0);
  Set(&p[2], circle::sdeg, 270.0);
  Set(&p[2], circle::edeg, 90.0);
  const int index = doc.AddPrimitive(5, p.data());
  doc.MarkPrimitiveCreated(index, 0);
  return index;
}

TEST_F(ChangeTest, ArcMemberIsReplacedInsideItsPolyline) {
  const int p = AddPolylineWithArc(h.doc());
  Pick(15, 5, p);
  Pick(5, 0, p);
  LineSettings(0, 30, 1);
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  h.DialogOk();
  h.ClickAt(5, 0);  // its line member: refused
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(15, 5);
  h.ClickAt(15, 5);
  ASSERT_EQ(Count(geometry::OBJ_POLYLINE), 1);
  const PrimitiveRecord* poly = First(geometry::OBJ_POLYLINE);
  EXPECT_EQ(poly->nrec(), 5 + 6 - 2);
  // The segments join the lines exactly.
  EXPECT_EQ(Get(poly + 2, line::x1), 10.0);
  EXPECT_EQ(Get(poly + 2, line::y1), 0.0);
  EXPECT_EQ(Get(poly + 7, line::x2), 10.0);
  EXPECT_EQ(Get(poly + 7, line::y2), 10.0);
}

TEST_F(ChangeTest, SelectionModeConvertsEverySelectedFigureAfterOneQuestion) {
  const int a = h.doc().AddCircle(0, 0, 10, 0, 0);
  const int b = h.doc().AddArc(50, 0, 10, 0, 90, 0, 0);
  const int l = h.doc().AddLine(0, 50, 10, 50, 0, 0);
  for (int i : {a, b, l}) h.Select(i);
  LineSettings(0, 30, 0);
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "線分化してよろしいですか？");
  EXPECT_EQ(LineCommand()->OnUndo(0), 1);
  h.ClickAt(0, 0);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 12 + 3 + 1);
  EXPECT_EQ(Count(geometry::OBJ_CIRCLE) + Count(geometry::OBJ_ARC), 0);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(Count(geometry::OBJ_CIRCLE), 1);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 1);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 1);
}

TEST_F(ChangeTest, OwnSelectionAsksNoConfirmation) {
  h.app().settings.SelectKakunin = 1;
  LineSettings(0, 30, 0);
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  h.DialogOk();  // nothing selected: the command's own selection is asked
  EXPECT_EQ(h.app().settings.SelectKakunin, 0);
  LineCommand()->End();
  h.RunUntilIdle();
  EXPECT_EQ(h.app().settings.SelectKakunin, 1);
}

TEST_F(ChangeTest, FullDrawingEndsTheConversionWithItsMessage) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pick(10, 0, c);
  LineSettings(0, 1, 1);
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  h.DialogOk();
  h.ClickAt(10, 0);
  FillStore(1005);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。円・円弧線分化コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(h.IsLive(c));
}

TEST_F(ChangeTest, DialogRefusesAngleLengthAndSideCount) {
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  CChangeLineDlg& d = LineCommand()->dialog();
  const struct {
    int radio, field;
    std::string text, message, reset;
  } cases[] = {
      {CChangeLineDlg::kByAngle, CChangeLineDlg::kAngle, "360",
       "角度には０より大きく３６０より小さい値をセットしてください。", "0"},
      {CChangeLineDlg::kByLength, CChangeLineDlg::kLength, "0", "長さの数値が無効です。", "0"},
      {CChangeLineDlg::kBySides, CChangeLineDlg::kSides, "10001", "辺数の数値が無効です。", "1"},
  };
  for (const auto& c : cases) {
    d.UserSetChecked(c.radio, true);
    d.UserSetText(c.field, c.text);
    d.PressButton(1);
    EXPECT_TRUE(d.window_exists()) << c.text;
    EXPECT_EQ(h.last_message(), c.message);
    EXPECT_EQ(d.Text(c.field), c.reset);
  }
}

TEST_F(ChangeTest, AngleAndLengthMeasuredInTheDrawing) {
  h.doc().page_settings().unit_ratio = 100;
  ASSERT_TRUE(h.StartMenu(kChangeLine));
  LineCommand()->dialog().PressButton(CChangeLineDlg::kAnglePick);
  h.RunUntilIdle();
  h.ClickAt(100, 100);  // the centre
  h.ClickAt(150, 100);  // at 0 degrees
  h.ClickAt(100, 50);   // at 270 degrees
  EXPECT_DOUBLE_EQ(LineCommand()->settings().Angle, 90);
  ASSERT_TRUE(LineCommand()->dialog().window_exists());
  LineCommand()->dialog().PressButton(CChangeLineDlg::kLengthPick);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(300, 0);
  EXPECT_DOUBLE_EQ(LineCommand()->settings().Length, 3);
  EXPECT_TRUE(LineCommand()->dialog().window_exists());
}

// ----- C2ARC

void ArcSettings(command::testing::CommandHarness& h, int flag, double radius) {
  h.profile().WriteInt("ChangeArc", "RadiusFlag", flag);
  h.profile().WriteString("ChangeArc", "Radius", std::to_string(radius));
}

TEST_F(ChangeTest, LinePickedAndPlacedGivesTheArcThroughThreePoints) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pick(3, 0, l);
  ArcSettings(h, 0, 1000);
  ASSERT_TRUE(h.StartMenu(kChangeArc));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "円弧化する線分を指示");
  h.ClickAt(3, 0);
  EXPECT_EQ(h.last_prompt(), "移動先を指示");
  ASSERT_NE(ArcCommand(), nullptr);
  EXPECT_EQ(ArcCommand()->work().size(), 3u);  // arc, continuation, end marker
  // The held line came before any step: Undo may run.
  EXPECT_EQ(ArcCommand()->OnUndo(0), 0);
  h.ClickAt(5, 0);  // the midpoint: nothing changes
  EXPECT_EQ(Count(geometry::OBJ_LINE), 1);
  EXPECT_EQ(h.undo_steps(), 0);
  h.ClickAt(3, 0);
  h.ClickAt(5, 5);
  ASSERT_EQ(Count(geometry::OBJ_ARC), 1);
  const PrimitiveRecord* arc = First(geometry::OBJ_ARC);
  EXPECT_NEAR(Get(arc, circle::x), 5, 1e-9);
  EXPECT_NEAR(Get(arc, circle::y), 0, 1e-9);
  EXPECT_NEAR(Get(arc, circle::r), 5, 1e-9);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(Count(geometry::OBJ_LINE), 1);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 0);
}

TEST_F(ChangeTest, GivenRadiusResizesACircleAtOnceAndStraightensArcs) {
  h.doc().page_settings().unit_ratio = 100;
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  h.doc().AddArc(100, 0, 5, 0, 180, 0, 0);
  h.doc().AddLine(0, 100, 10, 100, 0, 0);
  Pick(10, 0, c);
  ArcSettings(h, 1, 500);
  ASSERT_TRUE(h.StartMenu(kChangeArc));
  h.DialogOk();
  h.ClickAt(10, 0);
  const PrimitiveRecord* circle_now = First(geometry::OBJ_CIRCLE);
  ASSERT_NE(circle_now, nullptr);
  EXPECT_EQ(Get(circle_now, circle::r), 50000.0);
  EXPECT_EQ(h.undo_steps(), 1);
  h.Key(27);
  h.DialogCancel();

  ArcSettings(h, 1, 0);
  ASSERT_TRUE(h.StartMenu(kChangeArc));
  h.DialogOk();
  // Starting the command compacted the drawing.
  Pick(100, 5, IndexOf(geometry::OBJ_ARC, 100));
  Pick(5, 100, IndexOf(geometry::OBJ_LINE, 0));
  const int beeps = h.beeps();
  h.ClickAt(5, 100);  // a line with radius 0: only a beep
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(100, 5);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 0);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 2);
  EXPECT_EQ(h.undo_steps(), 2);
}

TEST_F(ChangeTest, RadiusDialogAndMeasuring) {
  h.doc().page_settings().unit_ratio = 100;
  ASSERT_TRUE(h.StartMenu(kChangeArc));
  CChangeArcDlg& d = ArcCommand()->dialog();
  d.UserSetText(CChangeArcDlg::kRadius, "-1");
  d.PressButton(1);
  EXPECT_TRUE(d.window_exists());
  EXPECT_EQ(h.last_message(), "半径の数値が正しくありません。");
  EXPECT_EQ(d.Text(CChangeArcDlg::kRadius), "0");
  d.PressButton(CChangeArcDlg::kPick);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(25, 0);
  EXPECT_DOUBLE_EQ(ArcCommand()->settings().Radius, 0.25);
  EXPECT_TRUE(ArcCommand()->dialog().window_exists());
}

TEST_F(ChangeTest, PolylineLineMemberBecomesAnArcMember) {
  const int p = AddPolylineWithArc(h.doc());
  Pick(5, 0, p);
  ArcSettings(h, 0, 1000);
  ASSERT_TRUE(h.StartMenu(kChangeArc));
  h.DialogOk();
  h.ClickAt(5, 0);
  h.ClickAt(5, 3);  // left of the run (0,0) -> (10,0)
  const PrimitiveRecord* poly = First(geometry::OBJ_POLYLINE);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->nrec(), 6);
  EXPECT_EQ(poly[1].type(), geometry::OBJ_ARC);
  EXPECT_TRUE(poly[1].flag() & geometry::kFlagReversed);
}

TEST_F(ChangeTest, FullDrawingEndsTheBendWithItsMessage) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pick(3, 0, l);
  ArcSettings(h, 0, 1000);
  ASSERT_TRUE(h.StartMenu(kChangeArc));
  h.DialogOk();
  h.ClickAt(3, 0);
  FillStore(1001);
  h.ClickAt(5, 5);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分の円弧化コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Count(geometry::OBJ_LINE), 1);
}

}  // namespace
}  // namespace commands::edit::testing
