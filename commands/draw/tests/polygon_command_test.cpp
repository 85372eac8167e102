/*
 * Checks the regular polygon command at two levels: its static geometry functions with plain
 * numbers, and the whole command run through menu, option dialog and clicks. In the second kind
 * the profile is filled first, the menu item opens the dialog, OK lets the command go on, and a
 * centre click followed by a second click adds the figure. The results are read from the live
 * records, the preview, the dialog's texts and the undo count. The fixture gives each test a fresh
 * harness, and a test that needs other settings midway builds another one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/polygon_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
using command::Point2d;
using geometry::PrimitiveRecord;

constexpr int kPolygon = 32790;

TEST(PolygonGeometryTest, VerticesAndRadiiByMethod) {
  // With side_middle set, the point faces the middle of a side instead of a vertex: the square's
  // 10 becomes 10 / cos 45 = 14.142136 and its first vertex is (10, -10). With method 1 the size
  // comes from the distance between centre and point, here 7, and the point's distance is not used
  // by the other rows, where 100 gives a radius of 10.
  const struct {
    PolygonSizing sizing;
    Point2d point;
    double radius;
    Point2d first;
  } cases[] = {
      {{3, 0, false, 10, 0}, {100, 0}, 10, {10, 0}},
      {{4, 0, true, 10, 0}, {100, 0}, 14.142136, {10, -10}},
      {{6, 2, false, 0, 10}, {0, 100}, 10, {0, 10}},
      {{5, 1, false, 0, 0}, {7, 0}, 7, {7, 0}},
      {{5, 1, true, 0, 0}, {7, 0}, 7 / std::cos(M_PI / 5), {}},
  };
  for (const auto& c : cases) {
    const PolygonGeometry g = CRPolygon::CalcPolygonGeometry(c.sizing, {0, 0}, c.point, 1, 0);
    EXPECT_NEAR(g.radius, c.radius, 1e-6) << c.sizing.sides;
    const auto v = CRPolygon::PolygonVertices(c.sizing, {0, 0}, g);
    ASSERT_EQ(static_cast<int>(v.size()), c.sizing.sides + 1);
    // Compared exactly, without a tolerance: the closing vertex must equal the first one to the
    // last bit, or the outline would not join.
    EXPECT_EQ(v.back().x, v.front().x);
    EXPECT_EQ(v.back().y, v.front().y);
    // The last row gives no first vertex, so only its radius and closure are checked.
    if (c.sizing.method != 1 || !c.sizing.side_middle) {
      EXPECT_NEAR(v[0].x, c.first.x, 1e-6);
      EXPECT_NEAR(v[0].y, c.first.y, 1e-6);
    }
  }
  // The triangle of radius 10 towards (100, 0).
  const PolygonSizing tri{3, 0, false, 10, 0};
  const auto v = CRPolygon::PolygonVertices(
      tri, {0, 0}, CRPolygon::CalcPolygonGeometry(tri, {0, 0}, {100, 0}, 1, 0));
  // The vertices follow counter-clockwise in steps of 360 / 3 = 120 degrees: 10 * cos 120 = -5 and
  // 10 * sin 120 = 8.660254.
  EXPECT_NEAR(v[1].x, -5, 1e-6);
  EXPECT_NEAR(v[1].y, 8.660254, 1e-6);
  EXPECT_NEAR(v[2].x, -5, 1e-6);
  EXPECT_NEAR(v[2].y, -8.660254, 1e-6);
  // A point on the centre takes the drafter's direction.
  const PolygonGeometry turned = CRPolygon::CalcPolygonGeometry(tri, {0, 0}, {0, 0}, 1, 30);
  EXPECT_NEAR(turned.start, 30, 1e-12);
}

class PolygonTest : public ::testing::Test {
 protected:
  // Looked up anew on each call; null when no option dialog is open or when it is of another type.
  CRPolygonDlg* Dialog() { return dynamic_cast<CRPolygonDlg*>(h.app().CurrentOptionDialog()); }
  CRPolygon* Start() {
    EXPECT_TRUE(h.StartMenu(kPolygon));
    return dynamic_cast<CRPolygon*>(h.app().current_command());
  }
  DrawHarness h;
};

TEST_F(PolygonTest, LinesOrOneClosedPolylineAsOneUndoStep) {
  h.app().WriteProfileDouble("RPolygon", "RadiusA", 10);
  CRPolygon* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), "多角形の中心位置を指示");
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  // The second click gives only the direction, so the first vertex is at x = 10, the radius, and
  // not at 100.
  h.ClickAt(100, 0);
  auto live = h.Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_NEAR(Get(live[0], line::x1), 10, 1e-9);
  EXPECT_EQ(h.undo_steps(), steps + 1);

  DrawHarness hh;
  hh.profile().WriteInt("RPolygon", "Polyline", 1);
  hh.profile().WriteInt("RPolygon", "RPolygonNum", 5);
  ASSERT_TRUE(hh.StartMenu(kPolygon));
  hh.DialogOk();
  hh.ClickAt(0, 0);
  hh.ClickAt(0, 100);
  live = hh.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_POLYLINE);
  // One head record and five sides; the sides are the records live[0] + 1 to live[0] + 5.
  EXPECT_EQ(live[0]->nrec(), 6);
  EXPECT_EQ(Get(live[0], geometry::fields::polyline::polyflag), 1);
  // The fifth side must end exactly where the first begins.
  EXPECT_EQ(Get(live[0] + 5, line::x2), Get(live[0] + 1, line::x1));
  hh.doc().OnEditUndo();
  EXPECT_TRUE(hh.Live().empty());
}

TEST_F(PolygonTest, PreviewIsLinesBelowFiftySidesAndACircleFromFifty) {
  for (int n : {49, 50}) {
    DrawHarness hh;
    hh.profile().WriteInt("RPolygon", "RPolygonNum", n);
    hh.app().WriteProfileDouble("RPolygon", "RadiusA", 10);
    ASSERT_TRUE(hh.StartMenu(kPolygon));
    auto* cmd = dynamic_cast<CRPolygon*>(hh.app().current_command());
    hh.DialogOk();
    hh.ClickAt(0, 0);
    hh.MoveTo(20, 0);
    if (n == 49) {
      // The preview holds one record more than the sides, so index 48 is the last of the 49 lines.
      ASSERT_EQ(cmd->preview().size(), 50u);
      EXPECT_EQ(cmd->preview()[48].type(), geometry::OBJ_LINE);
      EXPECT_NEAR(Get(&cmd->preview()[0], line::x1), 10, 1e-9);
    } else {
      ASSERT_EQ(cmd->preview()[0].type(), geometry::OBJ_CIRCLE);
      EXPECT_NEAR(Get(&cmd->preview()[0], geometry::fields::circle::r), 10, 1e-9);
    }
    hh.ClickAt(20, 0);
    // The circle is a matter of the preview only: with 50 sides the drawing still receives 50
    // lines.
    EXPECT_EQ(static_cast<int>(hh.Live().size()), n);
  }
}

TEST_F(PolygonTest, DialogRefusesBadSideCountsAndRadii) {
  Start();
  CRPolygonDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  // Each refusal also replaces the text: 2 becomes 3, 20000 becomes the limit 10000, and the
  // invalid radius becomes 0. The dialog stays open throughout, so the next value can be entered
  // at once.
  d->UserSetText(CRPolygonDlg::kSides, "2");
  d->PressButton(1);
  EXPECT_EQ(h.last_message(), "辺数には３以上の整数値をセットしてください。");
  EXPECT_EQ(d->Text(CRPolygonDlg::kSides), "3");
  EXPECT_TRUE(d->is_open());
  const int beeps = h.beeps();
  d->UserSetText(CRPolygonDlg::kSides, "20000");
  d->PressButton(1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(d->Text(CRPolygonDlg::kSides), "10000");
  d->UserSetText(CRPolygonDlg::kRadius, "9e307");
  d->PressButton(1);
  EXPECT_EQ(h.last_message(), "半径の数値が無効です。");
  EXPECT_EQ(d->Text(CRPolygonDlg::kRadius), "0");
  EXPECT_EQ(h.app().CurrentOptionDialog(), d);
}

TEST_F(PolygonTest, ContinuedGroupsSkipNumbersInUse) {
  // These two lines occupy groups 5 and 6 and are also live[0] and live[1], so the first triangle
  // is live[2] to live[4] and the second starts at live[5].
  for (int g : {5, 6}) {
    const int index = h.doc().AddLine(500, 500, 600, 600, 0, 0);
    h.doc().RecordAt(index)->set_group(static_cast<std::uint16_t>(g));
  }
  h.profile().WriteInt("RPolygon", "Group", 1);
  h.profile().WriteInt("RPolygon", "GroupCont", 1);
  h.profile().WriteInt("RPolygon", "GroupNo", 5);
  h.app().WriteProfileDouble("RPolygon", "RadiusA", 10);
  CRPolygon* cmd = Start();
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 8u);
  // The start number 5 is taken, and so is 6, which leaves 7 for the first triangle and 8 for the
  // next.
  EXPECT_EQ(live[2]->group(), 7);
  EXPECT_EQ(live[5]->group(), 8);
  EXPECT_EQ(cmd->group_no(), 8);
}

TEST_F(PolygonTest, AFullDrawingEndsTheCommandWithNothingAdded) {
  // A triangle needs three lines and there is room for two. The figure must be refused as a whole,
  // with no two sides left over.
  h.LimitStore(2);
  h.app().WriteProfileDouble("RPolygon", "RadiusA", 10);
  Start();
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。多角形コマンドを中断します。");
  EXPECT_FALSE(h.Running());
}

}  // namespace
}  // namespace commands::draw::testing
