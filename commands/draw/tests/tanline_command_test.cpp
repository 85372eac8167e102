#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/tanline_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
using geometry::PrimitiveRecord;

constexpr int kChooser = 33298, kCircleToCircle = 33299, kCircleToPoint = 33300,
              kPointToCircle = 33301;
constexpr unsigned kCtrl = command::kFlagCtrl;

class TanLineTest : public ::testing::Test {
 protected:
  CTanLine* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<CTanLine*>(h.app().current_command());
  }
  // A circle whose pick answers at the listed drawing points.
  int AddCircle(double x, double y, double r, std::initializer_list<Point2d> picks) {
    const int index = h.doc().AddCircle(x, y, r, 0, 0);
    for (const Point2d& p : picks) h.ScriptPick(p.x, p.y, index);
    return index;
  }
  std::vector<const PrimitiveRecord*> Lines() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_LINE) out.push_back(r);
    return out;
  }
  void ExpectLastLine(double x1, double y1, double x2, double y2) {
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    const PrimitiveRecord* l = lines.back();
    EXPECT_NEAR(Get(l, line::x1), x1, 1e-3);
    EXPECT_NEAR(Get(l, line::y1), y1, 1e-3);
    EXPECT_NEAR(Get(l, line::x2), x2, 1e-3);
    EXPECT_NEAR(Get(l, line::y2), y2, 1e-3);
  }

  DrawHarness h;
};

TEST_F(TanLineTest, TheChooserKeepsTheKindAndCancelEnds) {
  h.profile().WriteInt("TanLine", "Type", 1);
  Start(kChooser);
  auto* chooser = dynamic_cast<CTanLineDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->focused_choice, 1);
  chooser->PressButton(CTanLineDlg::kCircleToCircle);
  h.RunUntilIdle();
  EXPECT_EQ(h.profile().GetInt("TanLine", "Type", -1), 0);
  EXPECT_EQ(h.last_prompt(), "1つ目の円を指示");
  // The right button at the first prompt ends the command.
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());

  Start(kChooser);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(TanLineTest, CircleToCircleByThePickedSides) {
  AddCircle(0, 0, 10, {{0, 10}, {0, -10}});
  AddCircle(40, 0, 10, {{40, 10}, {40, -10}});
  const int steps = h.undo_steps();
  CTanLine* cmd = Start(kCircleToCircle);
  ASSERT_NE(cmd, nullptr);
  h.ClickAt(0, 10);
  EXPECT_EQ(h.last_prompt(), "2つ目の円を指示");
  h.ClickAt(40, 10);  // the same side: the outer tangent
  ExpectLastLine(0, 10, 40, 10);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.ClickAt(0, 10);
  h.ClickAt(40, -10);  // opposite sides: the inner tangent
  ExpectLastLine(5, 8.660, 35, -8.660);
  EXPECT_EQ(cmd->step(), 0);
  // A miss and the same circle again are refused silently.
  h.ClickAt(0, 10);
  h.ClickAt(100, 100);
  h.ClickAt(0, -10);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(Lines().size(), 2u);
  // The right button goes back to the first circle.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_TRUE(h.Running());
}

TEST_F(TanLineTest, CtrlAtTheSecondCircleLetsThePointerChoose) {
  AddCircle(0, 0, 10, {{0, 10}});
  AddCircle(40, 0, 10, {{40, 10}});
  CTanLine* cmd = Start(kCircleToCircle);
  h.ClickAt(0, 10);
  h.ClickAt(40, 10, 1, kCtrl);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  h.MoveTo(36, -9);
  EXPECT_NEAR(Get(cmd->preview(), line::x1), 5, 1e-3);
  EXPECT_NEAR(Get(cmd->preview(), line::y2), -8.660, 1e-3);
  // The click adds the tangent at its own point, not the last move's.
  h.ClickAt(40, -11);
  ExpectLastLine(0, -10, 40, -10);
}

TEST_F(TanLineTest, NestedCirclesAskForTheSecondAgain) {
  AddCircle(0, 0, 20, {{20, 0}});
  AddCircle(1, 0, 5, {{6, 0}});
  CTanLine* cmd = Start(kCircleToCircle);
  h.ClickAt(6, 0);
  h.ClickAt(20, 0);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(h.user().messages.empty());
}

TEST_F(TanLineTest, CircleToPointRunsAlongTheTangent) {
  AddCircle(0, 0, 10, {{10, 0}});
  CTanLine* cmd = Start(kCircleToPoint);
  EXPECT_EQ(h.last_prompt(), "接円を指示");
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "位置を指示");
  // The position on the tangent point: beep and message, asked again.
  h.ClickAt(10, 0);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.last_message(), "中心と円周上の点が同じです");
  EXPECT_EQ(cmd->step(), 1);
  h.MoveTo(12, 7);
  EXPECT_NEAR(Get(cmd->preview(), line::y2), 7, 1e-9);
  h.ClickAt(10, 7);
  ExpectLastLine(10, 0, 10, 7);
  // A position on the line of the centre gives a line of no length.
  h.ClickAt(10, 0);
  h.ClickAt(20, 0);
  ExpectLastLine(10, 0, 10, 0);
}

TEST_F(TanLineTest, PointToCircleByTheClickOrWithCtrlByThePointer) {
  AddCircle(10, 0, 5, {{10, 5}, {10, -5}});
  CTanLine* cmd = Start(kPointToCircle);
  EXPECT_EQ(h.last_prompt(), "基点を指示");
  h.ClickAt(0, 0);
  h.ClickAt(10, 5);
  ExpectLastLine(7.5, 4.330, 0, 0);
  // A base point inside the circle: the circle is asked again.
  h.ClickAt(11, 0);
  h.ClickAt(10, 5);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(Lines().size(), 1u);
  h.ClickAt(0, 0, 2);
  // With Ctrl the pointer chooses.
  h.ClickAt(0, 0);
  h.ClickAt(10, 5, 1, kCtrl);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(9, -6);
  ExpectLastLine(7.5, -4.330, 0, 0);
}

TEST_F(TanLineTest, AFullDrawingEndsTheCommandWithNothingMoreAsked) {
  h.LimitStore(2);  // room for the circle alone
  AddCircle(0, 0, 10, {{10, 0}});
  Start(kCircleToPoint);
  h.ClickAt(10, 0);
  h.ClickAt(10, 7);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(Lines().empty());
  // The idle prompt, not the command's first one again.
  EXPECT_EQ(h.last_prompt(), "ｺﾏﾝﾄﾞを入力して下さい");
}

}  // namespace
}  // namespace commands::draw::testing
