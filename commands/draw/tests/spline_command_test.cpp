// SPLINE through the command harness, and its curve polyline records.
#include <gtest/gtest.h>

#include "commands/draw/spline_command.h"
#include "commands/draw/spline_curve.h"
#include "commands/draw/spline_dialog.h"
#include "commands/draw/tests/draw_test_support.h"
#include "geometry/curve_polyline.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;
using geometry::PrimitiveRecord;

// Drives the spline command from its option dialog to the stored records, after first checking the
// record builder by itself. A spline is kept as a polyline head followed by line records joining
// the clicked points, and finishing it also stores a second, generated polyline. Tests with the
// fixture must call Begin first, since it starts the command, answers the dialog and notes the
// undo count. The helper here compares one member line exactly, including its flag of 8.
void ExpectLine(const PrimitiveRecord* r, Point2d a, Point2d b) {
  EXPECT_EQ(r->type(), geometry::OBJ_LINE);
  EXPECT_EQ(r->flag(), 8);
  EXPECT_DOUBLE_EQ(Get(r, line::x1), a.x);
  EXPECT_DOUBLE_EQ(Get(r, line::y1), a.y);
  EXPECT_DOUBLE_EQ(Get(r, line::x2), b.x);
  EXPECT_DOUBLE_EQ(Get(r, line::y2), b.y);
}

// The head counts as a record, so three points give 1 + 2 = 3. Closed and with a tentative point
// there are four points: the head, three lines and the closing line make 5.
TEST(SplineCurveRecordsTest, MembersTentativeLineAndClosingLine) {
  const std::vector<Point2d> points = {{0, 0}, {10, 0}, {10, 10}};
  SplineShape shape;
  shape.cubic = true;
  shape.ndivide = 6;
  const auto open = SplineCurveRecords(nullptr, points, shape);
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(Get(&open[0], poly::polyid), geometry::kPolyCubicBSpline);
  EXPECT_EQ(Get(&open[0], poly::ndivide), 6);
  ExpectLine(&open[2], {10, 0}, {10, 10});

  shape.closed = true;
  const auto closed = SplineCurveRecords(nullptr, points, shape, Point2d{5, 20});
  ASSERT_EQ(closed.size(), 5u);
  EXPECT_EQ(closed[0].nrec(), 5);
  ExpectLine(&closed[3], {10, 10}, {5, 20});  // the tentative line before the closing one
  ExpectLine(&closed[4], {5, 20}, {0, 0});

  // The closed flag and the closing line are separate: without the line the figure is still marked
  // closed but stays at 3 records.
  shape.cubic = false;
  shape.closing_line = false;
  const auto ends_at_start = SplineCurveRecords(nullptr, points, shape);
  ASSERT_EQ(ends_at_start.size(), 3u);
  EXPECT_EQ(Get(&ends_at_start[0], poly::polyid), geometry::kPolyQuadBSpline);
  EXPECT_EQ(Get(&ends_at_start[0], poly::polyflag) & poly::kClosed, poly::kClosed);
}

class SplineTest : public ::testing::Test {
 protected:
  // Writes the profile before the start so that the dialog opens with these settings. A division
  // of 0 must be refused with a beep and leave the same dialog open; only then is 4 accepted and
  // the first point asked for.
  void Begin(bool closed) {
    h.profile().WriteInt("Polyline", "SplineClose", closed ? 1 : 0);
    h.profile().WriteInt("Polyline", "bRefPoint", 1);
    ASSERT_TRUE(h.StartMenu(CSpline::kCommandId));
    cmd = dynamic_cast<CSpline*>(h.app().current_command());
    ASSERT_NE(cmd, nullptr);
    ui::CCommandDialog* dialog = h.app().CurrentOptionDialog();
    ASSERT_NE(dialog, nullptr);
    const int beeps = h.beeps();
    dialog->UserSetText(CSplineDlg::kDivide, "0");
    dialog->PressButton(1);
    h.RunUntilIdle();
    EXPECT_EQ(h.beeps(), beeps + 1);  // refused, the dialog stays
    ASSERT_EQ(h.app().CurrentOptionDialog(), dialog);
    dialog->UserSetText(CSplineDlg::kDivide, "4");
    dialog->PressButton(1);
    h.RunUntilIdle();
    EXPECT_EQ(h.last_prompt(), "ｽﾌﾟﾗｲﾝの始点");
    // The default of -1 tells a missing key from a stored 0. The key was set to 1 above, so 0
    // shows that it was rewritten.
    EXPECT_EQ(h.profile().GetInt("Polyline", "bRefPoint", -1), 0);
    // Taken after the dialog, so later comparisons count only what drawing adds.
    steps_before = h.undo_steps();
  }
  void Choose(int item) {
    h.ClickAt(500, 500, 2);
    h.PickListItem(item);
  }
  // Finds a stored polyline by its kind, because a finished spline leaves two of them and their
  // order should not matter. Returns null when there is none.
  const PrimitiveRecord* OfKind(std::uint8_t polyid) {
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POLYLINE && Get(r, poly::polyid) == polyid) return r;
    return nullptr;
  }

  DrawHarness h;
  CSpline* cmd = nullptr;
  int steps_before = 0;
};

TEST_F(SplineTest, TwoPointsAreDroppedThreeAreStoredWithTheGeneratedPolyline) {
  Begin(false);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "ｽﾌﾟﾗｲﾝの中点");
  Choose(CSpline::kMenuFinish);
  EXPECT_TRUE(h.Live().empty());
  EXPECT_EQ(h.undo_steps(), steps_before);

  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  // The preview adds a line to the cursor: head, two lines and the tentative one make 4 records.
  // The stored curve has 3, so the cursor position is not kept.
  h.MoveTo(20, 20);
  ASSERT_NE(cmd->request().rubber_records, nullptr);
  EXPECT_EQ(cmd->request().rubber_records[0].nrec(), 4);
  Choose(CSpline::kMenuFinish);
  const PrimitiveRecord* curve = OfKind(geometry::kPolyQuadBSpline);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->nrec(), 3);
  EXPECT_GT(Get(curve, poly::refno), 0);
  ASSERT_NE(OfKind(geometry::kPolyGenerated), nullptr);
  // Curve and generated polyline form one undo step, so a single undo removes both.
  EXPECT_EQ(h.undo_steps(), steps_before + 1);
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(SplineTest, ClosedSplineHasItsClosingLineLast) {
  Begin(true);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  // Takes back (10, 10), leaving (0, 0), (10, 0) and then (0, 10). Head, two lines and the closing
  // line give 4 records, with the closing line at index 3.
  Choose(CSpline::kMenuBack);
  h.ClickAt(0, 10);
  Choose(CSpline::kMenuFinish);
  const PrimitiveRecord* curve = OfKind(geometry::kPolyQuadBSpline);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->nrec(), 4);
  EXPECT_EQ(Get(curve, poly::polyflag) & poly::kClosed, poly::kClosed);
  ExpectLine(curve + 3, {0, 10}, {0, 0});
}

TEST_F(SplineTest, CloseOnASplineEndingAtItsStartAddsNoClosingLine) {
  Begin(false);
  const int beeps = h.beeps();
  h.ClickAt(0, 0);
  Choose(CSpline::kMenuClose);  // one point cannot be closed
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  // Clicking the start point again already closes the figure: the head and three lines are 4
  // records, and Close only sets the flag instead of adding a line of zero length.
  h.ClickAt(0, 0);
  Choose(CSpline::kMenuClose);
  const PrimitiveRecord* curve = OfKind(geometry::kPolyQuadBSpline);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->nrec(), 4);
  EXPECT_EQ(Get(curve, poly::polyflag) & poly::kClosed, poly::kClosed);
}

TEST_F(SplineTest, AFullDrawingEndsTheCommandWithTheMessage) {
  Begin(false);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  // Room for one record cannot take the three of this curve, so the store fails on finishing.
  h.LimitStore(1);
  Choose(CSpline::kMenuFinish);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ｽﾌﾟﾗｲﾝｺﾏﾝﾄﾞを中断します。");
  EXPECT_FALSE(h.Running());
}

}  // namespace
}  // namespace commands::draw::testing
