/*
 * Drives the point drawing command through a harness that supplies the application, a view, the
 * drawing and the user's answers. A test builds a DrawHarness, starts the command by its id, feeds
 * it clicks, keys or typed text, and then reads back the live records, prompts, messages and undo
 * count. Settings, attributes and store limits go in before Start, and undo counts are read after
 * it, so that the differences measured come from the input alone.
 */
#include <gtest/gtest.h>

#include "commands/draw/point_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace point = geometry::fields::point;
using command::testing::FakeView;

struct Xyz {
  double x, y, h;
};
Xyz PointOf(const geometry::PrimitiveRecord* r) {
  return {Get(r, point::x), Get(r, point::y), Get(r, point::h)};
}

TEST(PointCommand, AsksForAPositionWithTheProjectionCrossHair) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
  auto* cmd = dynamic_cast<CDrawPoint*>(h.app().current_command());
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->keyword(), "POINT");
  const command::InputRequest& r = cmd->request();
  // Compares addresses: the application must hold the command's own request object, not an equal
  // copy.
  EXPECT_EQ(h.app().current_request(), &r);
  EXPECT_EQ(r.prompt, "点の位置");
  EXPECT_EQ(h.last_prompt(), "点の位置");
  EXPECT_EQ(r.input_kind, 13);
  EXPECT_EQ(r.point_input, 1);
  EXPECT_EQ(r.shape, command::kShapeNone);
  EXPECT_EQ(r.rubber_records, nullptr);
  EXPECT_EQ(r.document, nullptr);
}

// Each click is one point with the current attributes and one undo step;
// undo takes back the last point only.
TEST(PointCommand, TenClicksAddTenPointsInTenUndoSteps) {
  DrawHarness h;
  h.doc().current_attributes().color = 7;
  h.doc().current_attributes().layer = 12;
  h.doc().current_attributes().group = 30;
  ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
  // Read after Start, so the difference checked below is that of the ten clicks.
  const int steps_before = h.undo_steps();
  // Click i lands at (10 * i, 5 + i), so the last one, i = 9, is at (90, 14); distinct positions
  // let the loop below check the order of the records too.
  for (int i = 0; i < 10; ++i) h.ClickAt(10 * i, 5 + i);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const geometry::PrimitiveRecord* r = live[i];
    EXPECT_EQ(r->type(), geometry::OBJ_POINT);
    EXPECT_EQ(r->nrec(), 1);
    EXPECT_EQ(r->color(), 7);
    EXPECT_EQ(r->layer(), 12);
    EXPECT_EQ(r->group(), 30);
    EXPECT_EQ(Get(r, point::kind), 0);
    EXPECT_DOUBLE_EQ(PointOf(r).x, 10 * i);
    EXPECT_DOUBLE_EQ(PointOf(r).y, 5 + i);
  }
  EXPECT_EQ(h.undo_steps(), steps_before + 10);
  EXPECT_EQ(h.drawn.Count("DrawOrEraseAt"), 10);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(h.last_prompt(), "点の位置");

  // Takes back click 9 only; the last live point is then click 8, with x = 10 * 8 = 80.
  h.doc().OnEditUndo();
  const auto after = h.Live();
  ASSERT_EQ(after.size(), 9u);
  EXPECT_DOUBLE_EQ(PointOf(after.back()).x, 80);
}

TEST(PointCommand, RightButtonAtTheFirstPromptEndsAndAddsNothing) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
  // The third argument is the mouse button, 2 being the right one.
  h.ClickAt(10, 10, 2);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.last_prompt(), "ｺﾏﾝﾄﾞを入力して下さい");
}

// A coordinate typed on the prompt line answers like a click; a text that
// is not a coordinate never reaches the command.
TEST(PointCommand, TypedCoordinatesAnswerTheStep) {
  DrawHarness h;
  ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
  // The leading "*" makes the values absolute: x 30, y 40 and height 2. Without it, as in the next
  // text, they are offsets: 30 + 5 = 35 and 40 - 10 = 30.
  h.Type("*30,40,2");
  ASSERT_EQ(h.Live().size(), 1u);
  EXPECT_DOUBLE_EQ(PointOf(h.Live()[0]).x, 30);
  EXPECT_DOUBLE_EQ(PointOf(h.Live()[0]).y, 40);
  EXPECT_DOUBLE_EQ(PointOf(h.Live()[0]).h, 2);
  // Relative to the point placed last.
  h.Type("5,-10");
  ASSERT_EQ(h.Live().size(), 2u);
  EXPECT_DOUBLE_EQ(PointOf(h.Live()[1]).x, 35);
  EXPECT_DOUBLE_EQ(PointOf(h.Live()[1]).y, 30);

  // The rejected text must leave the command waiting at the same step, which the click after it
  // proves by adding the third point.
  h.Type("abc");
  EXPECT_EQ(h.Live().size(), 2u);
  EXPECT_TRUE(h.Running());
  h.ClickAt(1, 2);
  EXPECT_EQ(h.Live().size(), 3u);
}

// Escape reaches the command as a key and only asks again; with
// "GCINEscapeBehavior" 1 the application ends the command itself.
TEST(PointCommand, EscapeRepostsOrEndsByTheEscapeSetting) {
  for (int behaviour : {0, 1}) {
    SCOPED_TRACE(behaviour);
    DrawHarness h;
    h.app().settings.GCINEscapeBehavior = behaviour;
    ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
    // Taken before the key, so that a prompt posted again shows as growth even though its text is
    // the same.
    const std::size_t prompts = h.frame().prompts.size();
    h.Key(command::kKeyEscape);
    EXPECT_EQ(h.records(), 0);
    if (behaviour == 0) {
      EXPECT_TRUE(h.Running());
      EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
      EXPECT_GT(h.frame().prompts.size(), prompts);
      h.ClickAt(3, 4);
      EXPECT_EQ(h.Live().size(), 1u);
    } else {
      EXPECT_FALSE(h.Running());
    }
  }
}

TEST(PointCommand, FullStoreShowsTheMessageOnceAndEnds) {
  DrawHarness h;
  // Room for two records. A point takes one, so the first two clicks fit and the third meets the
  // full store.
  h.LimitStore(2);
  ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
  const int steps_before = h.undo_steps();
  h.ClickAt(1, 1);
  h.ClickAt(2, 2);
  h.ClickAt(3, 3);
  ASSERT_EQ(h.user().messages.size(), 1u);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。点コマンドを中断します。");
  EXPECT_EQ(h.user().messages[0].style & platform::kMbButtonMask, platform::kMbOk);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.Live().size(), 2u);
  // The refused third click must leave no empty undo step behind.
  EXPECT_EQ(h.undo_steps(), steps_before + 2);
  h.ClickAt(4, 4);  // nothing is asking any more
  EXPECT_EQ(h.user().messages.size(), 1u);
  EXPECT_EQ(h.Live().size(), 2u);
}

TEST(PointCommand, AClickInAViewOfAnotherDrawingAddsThePointThere) {
  DrawHarness h;
  document::COrvaneDoc other;
  other.InitDrawingData(2000);
  FakeView other_view(&other);
  ASSERT_TRUE(h.Start(CDrawPoint::kCommandId));
  const command::Point2i p = FakeView::WorldToScreen(7, 8);
  // The input is handed to the application with the other view as its source, so the queue has to
  // be run by hand before anything is checked.
  h.app().OnViewInput(&other_view, 0, p.x, p.y, 1, 0, {});
  h.RunUntilIdle();
  // The harness's own drawing stays empty; the record, the undo step and the modified mark all
  // belong to the drawing of the clicked view.
  EXPECT_EQ(h.records(), 0);
  ASSERT_EQ(other.used_count(), 1);
  EXPECT_EQ(other.RecordAt(0)->type(), geometry::OBJ_POINT);
  EXPECT_DOUBLE_EQ(Get(other.RecordAt(0), point::x), 7);
  EXPECT_EQ(other.undo_count(), 1);
  EXPECT_TRUE(other.IsModified());
}

}  // namespace
}  // namespace commands::draw::testing
