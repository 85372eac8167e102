#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/tancircle_command.h"
#include "commands/draw/tests/draw_test_support.h"
#include "platform/testing/comma_locale.h"
#include "ui/spin.h"

namespace commands::draw::testing {
namespace {

namespace circle = geometry::fields::circle;
using geometry::PrimitiveRecord;

constexpr int kChooseKind = 33302, kThreeLinesMode = 33303, kTwoLinesMode = 33304,
              kTwoCirclesMode = 33305;

class TanCircleTest : public ::testing::Test {
 protected:
  CTanCircl* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<CTanCircl*>(h.app().current_command());
  }
  CTanCirclDlg* Dialog() { return dynamic_cast<CTanCirclDlg*>(h.app().CurrentOptionDialog()); }
  void DialogOk(const char* radius) {
    CTanCirclDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    d->UserSetText(CTanCirclDlg::kRadius, radius);
    d->PressButton(1);
    h.RunUntilIdle();
  }
  int AddLine(Point2d a, Point2d b, Point2d pick) {
    const int index = h.doc().AddLine(a.x, a.y, b.x, b.y, 0, 0);
    h.ScriptPick(pick.x, pick.y, index);
    return index;
  }
  int AddCircle(double x, double y, double r, Point2d pick) {
    const int index = h.doc().AddCircle(x, y, r, 0, 0);
    h.ScriptPick(pick.x, pick.y, index);
    return index;
  }
  std::vector<const PrimitiveRecord*> Circles() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_CIRCLE) out.push_back(r);
    return out;
  }
  void ExpectLastCircle(double x, double y, double r) {
    const auto all = Circles();
    ASSERT_FALSE(all.empty());
    EXPECT_NEAR(Get(all.back(), circle::x), x, 1e-3);
    EXPECT_NEAR(Get(all.back(), circle::y), y, 1e-3);
    EXPECT_NEAR(Get(all.back(), circle::r), r, 1e-3);
  }

  DrawHarness h;
};

TEST_F(TanCircleTest, ThreeLinesPickedInOrderThenTheDirection) {
  AddLine({0, 0}, {10, 0}, {5, 0});
  AddLine({0, 0}, {0, 10}, {0, 5});
  AddLine({10, 0}, {0, 10}, {5, 5});
  CTanCircl* cmd = Start(kThreeLinesMode);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "接線の1本目を指示");
  h.ClickAt(5, 0);
  h.ClickAt(5, 0);  // the same line again
  h.ClickAt(50, 50);  // nothing there
  EXPECT_EQ(cmd->step(), 1);
  h.ClickAt(0, 5);
  EXPECT_EQ(h.last_prompt(), "接線の3本目を指示");
  h.ClickAt(5, 5);
  EXPECT_EQ(cmd->step(), 3);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  h.MoveTo(16, 16);
  EXPECT_NEAR(Get(cmd->preview(), circle::r), 17.071, 1e-3);
  const int steps = h.undo_steps();
  h.ClickAt(3, 2);  // the click's own candidate: the incircle
  ExpectLastCircle(2.929, 2.929, 2.929);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(cmd->step(), 0);
  // Started by its menu item without the dialog: the right button ends it.
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());
}

TEST_F(TanCircleTest, ParallelAndConcurrentLines) {
  AddLine({0, 0}, {10, 0}, {5, 0});
  AddLine({0, 10}, {10, 10}, {5, 10});
  AddLine({0, 20}, {10, 20}, {5, 20});
  AddLine({0, 0}, {0, 10}, {0, 5});
  AddLine({-5, -5}, {5, 5}, {3, 3});
  CTanCircl* cmd = Start(kThreeLinesMode);
  h.ClickAt(5, 0);
  h.ClickAt(5, 10);
  h.ClickAt(5, 20);
  EXPECT_EQ(h.last_message(), "3線分が平行です。");
  EXPECT_EQ(cmd->step(), 1);  // the second line again
  // Two parallels and a crossing line: radius 5 between them.
  h.ClickAt(5, 10);
  h.ClickAt(0, 5);
  EXPECT_EQ(cmd->step(), 3);
  h.ClickAt(-4, 6);
  ExpectLastCircle(-5, 5, 5);
  // Three lines through the origin: a beep and the third line again.
  const int beeps = h.beeps();
  h.ClickAt(5, 0);
  h.ClickAt(0, 5);
  h.ClickAt(3, 3);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(Circles().size(), 1u);
}

TEST_F(TanCircleTest, TwoCirclesWithTheRadiusOfTheDialog) {
  AddCircle(0, 0, 10, {10, 0});
  AddCircle(40, 0, 10, {30, 0});
  CTanCircl* cmd = Start(kTwoCirclesMode);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->Checked(CTanCirclDlg::kTwoCircles));
  DialogOk("15");
  EXPECT_EQ(h.last_prompt(), "1つめの図形を指示");
  h.ClickAt(30, 0);  // the second circle first: the order does not matter
  h.ClickAt(10, 0);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(21, -14);
  ExpectLastCircle(20, -15, 15);
}

TEST_F(TanCircleTest, ARadiusThatCannotReachGoesBackToTheDialog) {
  AddCircle(0, 0, 10, {10, 0});
  AddCircle(5, 0, 30, {35, 0});
  Start(kTwoCirclesMode);
  DialogOk("5");
  h.ClickAt(10, 0);
  h.ClickAt(35, 0);
  EXPECT_EQ(h.last_message(), "半径が小さすぎます。");
  ASSERT_NE(Dialog(), nullptr);
  DialogOk("15");
  h.ClickAt(10, 0);
  h.ClickAt(35, 0);
  EXPECT_EQ(h.last_message(), "半径が大きすぎます。");
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Circles().size() == 2u);
}

TEST_F(TanCircleTest, TwoLinesWithARadius) {
  AddLine({0, 0}, {10, 0}, {5, 0});
  AddLine({0, 0}, {0, 10}, {0, 5});
  AddLine({0, 7}, {10, 7}, {5, 7});
  CTanCircl* cmd = Start(kTwoLinesMode);
  DialogOk("1");
  h.ClickAt(5, 0);
  h.ClickAt(0, 5);
  h.ClickAt(-2, 2);
  ExpectLastCircle(-1, 1, 1);
  h.ClickAt(5, 0);
  h.ClickAt(5, 7);
  EXPECT_EQ(h.last_message(), "指定した線分は平行です。");
  EXPECT_EQ(cmd->step(), 0);
  // The right button at the first prompt: the dialog again.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
}

// Under a locale with a decimal comma a radius below 1 is taken as typed:
// "0.5" read as 0 and OK only beeped.
TEST_F(TanCircleTest, ARadiusBelowOneUnderACommaDecimalLocale) {
  platform::testing::CommaLocale comma;
  AddLine({0, 0}, {10, 0}, {5, 0});
  AddLine({0, 0}, {0, 10}, {0, 5});
  Start(kTwoLinesMode);
  DialogOk("0.5");
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.beeps(), 0);
  h.ClickAt(5, 0);
  h.ClickAt(0, 5);
  h.ClickAt(-2, 2);
  ExpectLastCircle(-0.5, 0.5, 0.5);
}

TEST_F(TanCircleTest, TheDialogKindsRadiusAndMeasure) {
  h.app().WriteProfileDouble("Arc", "Increment", 2.7);
  CTanCircl* cmd = Start(kChooseKind);
  CTanCirclDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  // The spin step comes from the arc command's, its integer part.
  EXPECT_EQ(d->Spin(CTanCirclDlg::kRadius).int_step, 2);
  // Kind 0 by default: the radius is off and not checked.
  EXPECT_TRUE(d->Checked(CTanCirclDlg::kThreeLines));
  EXPECT_FALSE(d->Enabled(CTanCirclDlg::kRadius));
  // Kinds 1 and 2 refuse a radius of 0 with a beep.
  d->UserSetChecked(CTanCirclDlg::kTwoLines, true);
  EXPECT_FALSE(d->Checked(CTanCirclDlg::kThreeLines));
  EXPECT_TRUE(d->Enabled(CTanCirclDlg::kRadius));
  d->UserSetText(CTanCirclDlg::kRadius, "0");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(Dialog(), d);
  // "図面" measures the radius: 300 drawing units at a ratio of 100.
  h.doc().page_settings().unit_ratio = 100;
  d->UserSetChecked(CTanCirclDlg::kTwoCircles, true);
  d->UserSetText(CTanCirclDlg::kRadius, "5");
  d->PressButton(CTanCirclDlg::kRadiusPick);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(0, 0);
  h.ClickAt(300, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(cmd->radius(), 3);
  EXPECT_EQ(Dialog()->Text(CTanCirclDlg::kRadius), "3");
  DialogOk("3");
  EXPECT_EQ(h.profile().GetInt("TanCircl", "Type", -1), 1);
  EXPECT_EQ(cmd->kind(), 1);
  // Mode 0: the right button at the first prompt reopens the dialog.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(TanCircleTest, AFullDrawingEndsTheCommand) {
  h.LimitStore(3);
  AddLine({0, 0}, {10, 0}, {5, 0});
  AddLine({0, 0}, {0, 10}, {0, 5});
  AddLine({10, 0}, {0, 10}, {5, 5});
  Start(kThreeLinesMode);
  h.ClickAt(5, 0);
  h.ClickAt(0, 5);
  h.ClickAt(5, 5);
  h.ClickAt(3, 2);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(Circles().empty());
  EXPECT_EQ(h.last_prompt(), "ｺﾏﾝﾄﾞを入力して下さい");
}

}  // namespace
}  // namespace commands::draw::testing
