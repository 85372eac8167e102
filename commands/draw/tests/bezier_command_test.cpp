// BEZIER through the command harness: the dialog, points with handles, the
// popup menu, and the stored curve with its generated polyline.
#include <gtest/gtest.h>

#include "commands/draw/bezier_command.h"
#include "commands/draw/bezier_dialog.h"
#include "commands/draw/polyline_command.h"
#include "commands/draw/tests/draw_test_support.h"
#include "geometry/curve_polyline.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;
using geometry::PrimitiveRecord;

// Tests on this fixture begin past the dialog, with eight divisions set and the first point
// awaited. The undo count is read after that, so a comparison with steps_before covers the curve
// alone.
class BezierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.StartMenu(CBezier::kCommandId));
    cmd = dynamic_cast<CBezier*>(h.app().current_command());
    ASSERT_NE(cmd, nullptr);
    h.DialogOk({{CBezierDlg::kDivide, "8"}});
    steps_before = h.undo_steps();
  }
  void Choose(int item) {
    h.ClickAt(500, 500, 2);
    h.PickListItem(item);
  }
  // Points, each followed by its handle.
  void PointsWithHandles(std::initializer_list<std::pair<Point2d, Point2d>> pairs) {
    for (auto [p, handle] : pairs) {
      h.ClickAt(p.x, p.y);
      h.ClickAt(handle.x, handle.y);
    }
  }
  // Returns the header record of the first match, or null. The curve's lines follow the header, so
  // curve + 2 is its second line.
  const PrimitiveRecord* OfKind(std::uint8_t polyid) {
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POLYLINE && Get(r, poly::polyid) == polyid) return r;
    return nullptr;
  }

  DrawHarness h;
  CBezier* cmd = nullptr;
  int steps_before = 0;
};

// A refused count leaves the same dialog object open, so the number can be corrected and OK
// pressed again. The accepted count is stored under "Polyline".
TEST(BezierDialogTest, DivisionCountZeroIsRefusedWithABeep) {
  DrawHarness h;
  ASSERT_TRUE(h.StartMenu(CBezier::kCommandId));
  ui::CCommandDialog* dialog = h.app().CurrentOptionDialog();
  ASSERT_NE(dialog, nullptr);
  const int beeps = h.beeps();
  dialog->UserSetText(CBezierDlg::kDivide, "0");
  dialog->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.beeps(), beeps + 1);
  ASSERT_EQ(h.app().CurrentOptionDialog(), dialog);  // still open
  dialog->UserSetText(CBezierDlg::kDivide, "6");
  dialog->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "ﾍﾞｼﾞｪの始点");
  EXPECT_EQ(h.profile().GetInt("Polyline", "BezierDivide", 0), 6);
}

// A curve takes one header and two lines per span. Two points make one span, so 3 records are
// stored, while the preview has 5 because it includes the span to the pointer. The generated
// polyline has a header and one line per division, 1 + 8 = 9, and shares its refno with the curve.
// One undo removes both.
TEST_F(BezierTest, TwoPointsStoreTheCurveAndItsGeneratedPolylineInOneStep) {
  PointsWithHandles({{{0, 0}, {0, 10}}, {{20, 0}, {30, 0}}});
  EXPECT_EQ(h.last_prompt(), "ﾍﾞｼﾞｪの中点");
  EXPECT_EQ(h.records(), 0);  // nothing in the drawing while the curve is open
  ASSERT_NE(cmd->request().rubber_records, nullptr);
  EXPECT_EQ(cmd->request().rubber_records[0].nrec(), 5);  // with the pending span
  EXPECT_EQ(cmd->preview().capacity(), 1000);

  Choose(CBezier::kMenuFinish);
  const PrimitiveRecord* curve = OfKind(geometry::kPolyBezier);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->nrec(), 3);
  EXPECT_EQ(Get(curve, poly::ndivide), 8);
  EXPECT_GT(Get(curve, poly::refno), 0);
  EXPECT_DOUBLE_EQ(Get(curve + 2, line::x1), 10);  // the mirrored incoming handle
  const PrimitiveRecord* generated = OfKind(geometry::kPolyGenerated);
  ASSERT_NE(generated, nullptr);
  EXPECT_EQ(generated->nrec(), 9);
  EXPECT_EQ(Get(generated, poly::refno), Get(curve, poly::refno));
  EXPECT_EQ(h.undo_steps(), steps_before + 1);
  EXPECT_EQ(h.last_prompt(), "ﾍﾞｼﾞｪの始点");  // a new curve can start

  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

// One point makes no span, so finishing has nothing to store and the undo list stays as it was.
TEST_F(BezierTest, OnePointLeavesNothingAndNoUndoStep) {
  PointsWithHandles({{{0, 0}, {0, 10}}});
  Choose(CBezier::kMenuFinish);
  EXPECT_TRUE(h.Live().empty());
  EXPECT_EQ(h.undo_steps(), steps_before);
  // Start over likewise.
  PointsWithHandles({{{0, 0}, {0, 10}}, {{20, 0}, {30, 0}}});
  Choose(CBezier::kMenuStartOver);
  EXPECT_EQ(cmd->points().entry_count(), 0);
  EXPECT_TRUE(h.Live().empty());
  EXPECT_EQ(h.undo_steps(), steps_before);
}

// A refused close beeps and keeps the point and its handle, the 2 entries. With a second point the
// closed curve also has the span back to the start: 1 + 2 * 2 = 5 records.
TEST_F(BezierTest, CloseNeedsTwoPoints) {
  PointsWithHandles({{{0, 0}, {0, 10}}});
  const int beeps = h.beeps();
  Choose(CBezier::kMenuClose);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->points().entry_count(), 2);
  PointsWithHandles({{{20, 0}, {30, 0}}});
  Choose(CBezier::kMenuClose);
  const PrimitiveRecord* curve = OfKind(geometry::kPolyBezier);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->nrec(), 5);
  EXPECT_EQ(Get(curve, poly::polyflag) & poly::kClosed, poly::kClosed);
}

// Points with handles take 3n - 1 entries, so two make 5 and one makes 2. The pending point is
// held outside the list, which is why going back leaves the 5. OnUndo returns 1 while it has a
// point to remove.
TEST_F(BezierTest, BackOneAndUndoTakePointsBack) {
  PointsWithHandles({{{0, 0}, {0, 10}}, {{20, 0}, {30, 0}}});
  h.ClickAt(40, 0);  // a point waiting for its handle
  Choose(CBezier::kMenuBack);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(cmd->points().entry_count(), 5);  // only the pending point went
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(cmd->points().entry_count(), 2);
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(cmd->points().entry_count(), 0);
  EXPECT_EQ(cmd->OnUndo(0), 0);  // nothing left: the drawing's own undo
}

// An open curve is stored when another command takes over, not thrown away: three points make two
// spans, so 1 + 2 * 2 = 5 records in one undo step.
TEST_F(BezierTest, AnotherCommandFinishesTheCurve) {
  PointsWithHandles({{{0, 0}, {0, 10}}, {{20, 0}, {30, 0}}, {{40, 10}, {40, 20}}});
  h.app().settings.bExecCommand = 1;  // a new command ends the running one
  h.Start(CPolyline::kCommandId);
  EXPECT_EQ(h.app().current_command()->GetRuntimeClass(), std::string("CPolyline"));
  const PrimitiveRecord* curve = OfKind(geometry::kPolyBezier);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->nrec(), 5);
  EXPECT_NE(OfKind(geometry::kPolyGenerated), nullptr);
  EXPECT_EQ(h.undo_steps(), steps_before + 1);
}

// Room for one record is too little for the curve's three. No part of the curve stays behind, and
// the command ends.
TEST_F(BezierTest, AFullDrawingEndsTheCommandWithTheMessage) {
  PointsWithHandles({{{0, 0}, {0, 10}}, {{20, 0}, {30, 0}}});
  h.LimitStore(1);
  Choose(CBezier::kMenuFinish);
  EXPECT_EQ(h.last_message(), "データがいっぱいですﾍﾞｼﾞｪｺﾏﾝﾄﾞを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(h.Live().empty());
}

}  // namespace
}  // namespace commands::draw::testing
