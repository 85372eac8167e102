#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/polyline_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;
using geometry::PrimitiveRecord;

class PolylineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Start(CPolyline::kCommandId));
    cmd = dynamic_cast<CPolyline*>(h.app().current_command());
    ASSERT_NE(cmd, nullptr);
    steps_before = h.undo_steps();
  }
  // The popup menu on the right button, then one of its items.
  void Choose(int item) {
    h.ClickAt(500, 500, 2);
    h.PickListItem(item);
  }
  void Clicks(std::initializer_list<std::pair<double, double>> points) {
    for (auto [x, y] : points) h.ClickAt(x, y);
  }
  // The one stored polyline.
  const PrimitiveRecord* Stored() {
    const auto live = h.Live();
    EXPECT_EQ(live.size(), 1u);
    return live.empty() ? nullptr : live[0];
  }

  DrawHarness h;
  CPolyline* cmd = nullptr;
  int steps_before = 0;
};

TEST_F(PolylineTest, TwoLinesAndEndDrawingStoreOnePrimitiveOfThreeRecords) {
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  h.doc().current_attributes().color = 4;
  Clicks({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(h.last_prompt(), "ポリラインの中点");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine2D);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 10);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.y, 10);
  EXPECT_EQ(cmd->request().document, &h.doc());
  EXPECT_EQ(h.records(), 0);  // nothing in the drawing while the figure is open

  Choose(CPolyline::kMenuFinish);
  const PrimitiveRecord* p = Stored();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(p->nrec(), 3);
  EXPECT_EQ(h.records(), 3);
  EXPECT_EQ(Get(p, poly::polyid), 0);
  EXPECT_EQ(Get(p, poly::polyflag), 0);
  EXPECT_EQ(p->color(), 4);
  const double expected[2][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}};
  for (int i = 0; i < 2; ++i) {
    const PrimitiveRecord* s = p + 1 + i;
    EXPECT_EQ(s->type(), geometry::OBJ_LINE);
    EXPECT_EQ(s->flag(), geometry::kFlagMember);
    EXPECT_EQ(Get(s, line::x1), expected[i][0]);
    EXPECT_EQ(Get(s, line::y1), expected[i][1]);
    EXPECT_EQ(Get(s, line::x2), expected[i][2]);
    EXPECT_EQ(Get(s, line::y2), expected[i][3]);
  }
  EXPECT_EQ(h.doc().RecordAt(3)->type(), geometry::EMARK);
  EXPECT_EQ(h.undo_steps(), steps_before + 1);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_GE(h.frame().refreshes, 1);
  // The command goes on with a new polyline.
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  EXPECT_EQ(cmd->request().shape, command::kShapeNone);
  EXPECT_EQ(cmd->request().document, nullptr);
  // One undo takes the whole figure back.
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(PolylineTest, EndDrawingAfterTheStartPointAloneStoresNothing) {
  h.ClickAt(5, 5);
  Choose(CPolyline::kMenuFinish);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.undo_steps(), steps_before);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
}

TEST_F(PolylineTest, RightButtonShowsTheMenuAtTheClick) {
  h.ClickAt(0, 0);
  h.ClickAt(30, 40, 2);
  ASSERT_EQ(h.frame().list_menus.size(), 1u);
  EXPECT_EQ(h.frame().list_menus[0].items,
            "継続\n円弧(接円弧)\n円弧(3点)\n線分\n一つ戻る\n-\nやり直し\n-\n図形を閉じる\n作図終了");
  const command::Point2i pixel = command::testing::FakeView::WorldToScreen(30, 40);
  EXPECT_EQ(h.frame().list_menus[0].x, pixel.x);
  EXPECT_EQ(h.frame().list_menus[0].y, pixel.y);
  EXPECT_EQ(cmd->step(), 1);
  // "Continue" changes nothing; the next click draws on.
  h.PickListItem(CPolyline::kMenuContinue);
  h.ClickAt(0, 5);
  EXPECT_EQ(cmd->used(), 2);
}

TEST_F(PolylineTest, CloseNeedsTwoSegmentsThenAddsTheClosingLineAndTheFill) {
  h.doc().current_attributes().fillcolor = 253;
  h.doc().current_attributes().fillrgb = 0x00123456;
  Clicks({{0, 0}, {10, 0}});
  Choose(CPolyline::kMenuClose);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(cmd->used(), 2);

  h.ClickAt(10, 10);
  Choose(CPolyline::kMenuClose);
  const PrimitiveRecord* p = Stored();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nrec(), 4);
  EXPECT_EQ(Get(p, poly::polyflag) & poly::kClosed, poly::kClosed);
  EXPECT_EQ(Get(p, poly::fillcolor), 253);
  EXPECT_EQ(Get(p, poly::fillrgb), 0x00123456u);
  const PrimitiveRecord* closing = p + 3;
  EXPECT_EQ(Get(closing, line::x1), 10);
  EXPECT_EQ(Get(closing, line::y1), 10);
  EXPECT_EQ(Get(closing, line::x2), 0);
  EXPECT_EQ(Get(closing, line::y2), 0);
  EXPECT_EQ(h.undo_steps(), steps_before + 1);
}

// A three-point arc run clockwise is stored with flags 24 and the figure
// goes on from its start angle, so the next tangent arc turns the other way.
TEST_F(PolylineTest, ClockwiseArcContinuesFromItsStartAngle) {
  h.ClickAt(0, 0);
  Choose(CPolyline::kMenuThreePointArc);
  EXPECT_EQ(h.last_prompt(), "円弧の終点");
  EXPECT_EQ(cmd->request().rubber_records, nullptr);
  h.ClickAt(10, 0);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "円弧の通過点");
  EXPECT_NE(cmd->request().rubber_records, nullptr);
  h.ClickAt(5, 5);  // over the top: clockwise from (0, 0)
  EXPECT_EQ(cmd->step(), 1);
  ASSERT_EQ(cmd->used(), 3);
  const PrimitiveRecord* arc = cmd->figure() + 1;
  EXPECT_EQ(arc->type(), geometry::OBJ_ARC);
  EXPECT_EQ(arc->flag(), 24);
  EXPECT_EQ(arc[1].type(), geometry::CMARK);
  EXPECT_NEAR(Get(arc, circle::x), 5, 1e-9);
  EXPECT_NEAR(Get(arc, circle::y), 0, 1e-9);
  EXPECT_NEAR(Get(arc, circle::r), 5, 1e-9);
  EXPECT_NEAR(Get(arc, circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(arc, circle::edeg), 180, 1e-9);

  // Leaving (10, 0) downwards, the tangent arc to (20, 0) runs below.
  Choose(CPolyline::kMenuTangentArc);
  EXPECT_EQ(h.last_prompt(), "ポリラインの中点");
  EXPECT_EQ(cmd->request().rubber_count, 3);
  h.ClickAt(20, 0);
  ASSERT_EQ(cmd->used(), 5);
  const PrimitiveRecord* next = cmd->figure() + 3;
  EXPECT_EQ(next->type(), geometry::OBJ_ARC);
  EXPECT_EQ(next->flag(), geometry::kFlagMember);
  EXPECT_NEAR(Get(next, circle::x), 15, 1e-9);
  EXPECT_NEAR(Get(next, circle::y), 0, 1e-9);
  EXPECT_NEAR(Get(next, circle::sdeg), 180, 1e-9);
  EXPECT_NEAR(Get(next, circle::edeg), 0, 1e-9);
  EXPECT_EQ(cmd->figure()[0].nrec(), 5);
}

// A tangent arc as the first segment asks for its end point, then for the
// direction in which it leaves the start point.
TEST_F(PolylineTest, FirstTangentArcAsksForItsDirection) {
  h.ClickAt(0, 0);
  Choose(CPolyline::kMenuTangentArc);
  h.ClickAt(10, 0);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "円弧の方向");
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 0);
  h.ClickAt(0, 10);  // leaving upwards: clockwise over the top
  ASSERT_EQ(cmd->used(), 3);
  const PrimitiveRecord* arc = cmd->figure() + 1;
  EXPECT_EQ(arc->flag(), 24);
  EXPECT_NEAR(Get(arc, circle::x), 5, 1e-9);
  EXPECT_NEAR(Get(arc, circle::r), 5, 1e-9);
  EXPECT_EQ(cmd->step(), 1);
}

// Degenerate input never stops the command: collinear points and an end on
// the tangent give lines, a zero-length line is skipped.
TEST_F(PolylineTest, DegenerateArcsBecomeLines) {
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);  // zero length: skipped
  EXPECT_EQ(cmd->used(), 1);
  Choose(CPolyline::kMenuThreePointArc);
  h.ClickAt(10, 0);
  h.ClickAt(5, 0);  // in line
  ASSERT_EQ(cmd->used(), 2);
  EXPECT_EQ(cmd->figure()[1].type(), geometry::OBJ_LINE);
  Choose(CPolyline::kMenuTangentArc);
  h.ClickAt(20, 0);  // on the tangent
  ASSERT_EQ(cmd->used(), 3);
  EXPECT_EQ(cmd->figure()[2].type(), geometry::OBJ_LINE);
  EXPECT_EQ(Get(&cmd->figure()[2], line::x2), 20);
}

// Undo in the vertex step takes back the last segment of the open figure;
// in the second arc input it beeps, and so does redo while a figure is
// open. Without an open figure the drawing's own undo and redo work.
TEST_F(PolylineTest, UndoAndRedoWhileTheFigureIsOpen) {
  // Two stored figures, one of them undone: the drawing can undo and redo.
  for (double y : {100.0, 200.0}) {
    Clicks({{0, y}, {10, y}});
    Choose(CPolyline::kMenuFinish);
  }
  h.doc().OnEditUndo();
  ASSERT_EQ(h.Live().size(), 1u);
  const int undo_steps = h.undo_steps();

  Clicks({{0, 0}, {10, 0}});
  Choose(CPolyline::kMenuThreePointArc);
  h.ClickAt(20, 0);
  h.ClickAt(15, 5);  // an arc of two records
  Choose(CPolyline::kMenuLine);
  h.ClickAt(20, 10);
  ASSERT_EQ(cmd->used(), 5);

  const int beeps = h.beeps();
  h.doc().OnEditRedo();
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.Live().size(), 1u);  // the drawing's redo was refused
  h.doc().OnEditUndo();  // the last line
  EXPECT_EQ(cmd->used(), 4);
  EXPECT_EQ(cmd->figure()[0].nrec(), 4);
  EXPECT_EQ(cmd->figure()[4].type(), geometry::EMARK);
  EXPECT_NEAR(cmd->request().anchor2d.x, 20, 1e-9);  // where the arc leaves
  EXPECT_NEAR(cmd->request().anchor2d.y, 0, 1e-9);
  h.doc().OnEditUndo();  // the arc, both records
  EXPECT_EQ(cmd->used(), 2);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 10);
  EXPECT_EQ(h.view().last_point.x, 10);
  h.doc().OnEditUndo();  // the first line
  h.doc().OnEditUndo();  // the head alone: back to the start point
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  EXPECT_EQ(h.undo_steps(), undo_steps);
  EXPECT_EQ(h.Live().size(), 1u);

  Clicks({{0, 0}});
  Choose(CPolyline::kMenuThreePointArc);
  h.ClickAt(5, 0);
  ASSERT_EQ(cmd->step(), 2);
  const int beeps2 = h.beeps();
  h.doc().OnEditUndo();
  EXPECT_EQ(h.beeps(), beeps2 + 1);
  EXPECT_EQ(cmd->step(), 2);
  // Right button abandons the pending arc.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(cmd->used(), 1);

  // Without an open figure the drawing undoes as usual.
  Choose(CPolyline::kMenuStartOver);
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(PolylineTest, BackOneAndStartOverFromTheMenu) {
  Clicks({{0, 0}, {10, 0}, {10, 10}});
  Choose(CPolyline::kMenuBack);
  EXPECT_EQ(cmd->used(), 2);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.y, 0);
  Choose(CPolyline::kMenuStartOver);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(cmd->used(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  EXPECT_EQ(h.records(), 0);
  // Right button at the start point ends the command, discarding nothing stored.
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());
}

// The buffer starts at 200 records and grows by count + 200 when fewer
// than count + 10 remain; when it cannot grow the segment is skipped.
TEST_F(PolylineTest, BufferGrowsByTheRuleAndSkipsWhatItCannotHold) {
  h.ClickAt(0, 0);
  EXPECT_EQ(cmd->buffer_capacity(), CPolyline::kBufferStart);
  for (int i = 1; i < 190; ++i) h.ClickAt(i, i % 2);
  ASSERT_EQ(cmd->used(), 190);
  EXPECT_EQ(cmd->buffer_capacity(), 200);
  h.ClickAt(200, 0);
  EXPECT_EQ(cmd->used(), 191);
  EXPECT_EQ(cmd->buffer_capacity(), 401);

  cmd->set_buffer_limit_for_testing(401);
  for (int i = 0; i < 200; ++i) h.ClickAt(300 + i, i % 2);
  EXPECT_EQ(cmd->used(), 391);  // 11 free records were the last to grow into
  EXPECT_EQ(cmd->buffer_capacity(), 401);
  EXPECT_EQ(cmd->figure()[0].nrec(), 391);
  EXPECT_EQ(cmd->figure()[391].type(), geometry::EMARK);
  Choose(CPolyline::kMenuFinish);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_EQ(Stored()->nrec(), 391);
}

TEST_F(PolylineTest, ChangingTheColourWhileOpenRecoloursTheFigure) {
  h.doc().current_attributes().color = 2;
  Clicks({{0, 0}, {10, 0}, {10, 10}});
  h.doc().current_attributes().color = 9;
  h.doc().current_attributes().layer = 20;
  Choose(CPolyline::kMenuFinish);
  const PrimitiveRecord* p = Stored();
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p[i].color(), 9) << i;
    EXPECT_EQ(p[i].layer(), 20) << i;
  }
  EXPECT_EQ(p[1].flag(), geometry::kFlagMember);
}

TEST_F(PolylineTest, FullStoreEndsWithItsMessageAndKeepsWhatWasStored) {
  h.LimitStore(3);
  Clicks({{0, 0}, {10, 0}});
  Choose(CPolyline::kMenuFinish);
  ASSERT_EQ(h.Live().size(), 1u);
  Clicks({{0, 5}, {10, 5}, {20, 5}});
  Choose(CPolyline::kMenuFinish);
  ASSERT_EQ(h.user().messages.size(), 1u);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ポリラインコマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.Live().size(), 1u);
  EXPECT_EQ(cmd->used(), 0);
}

// While an arc is asked for, the mouse moves the preview arc.
TEST_F(PolylineTest, PreviewArcFollowsTheCursor) {
  Clicks({{0, 0}, {10, 0}});
  Choose(CPolyline::kMenuTangentArc);
  ASSERT_EQ(cmd->request().rubber_count, 3);
  const PrimitiveRecord* preview = cmd->request().rubber_records;
  ASSERT_NE(preview, nullptr);
  h.app().current_request()->world = {20, 10, 0};
  cmd->UpdateRubberBand();
  EXPECT_EQ(preview[0].type(), geometry::OBJ_ARC);
  EXPECT_EQ(preview[0].nrec(), 2);
  EXPECT_EQ(preview[0].flag(), geometry::kFlagMember);  // counter-clockwise
  EXPECT_EQ(preview[1].type(), geometry::CMARK);
  EXPECT_EQ(preview[2].type(), geometry::EMARK);
  EXPECT_NEAR(Get(preview, circle::x), 10, 1e-9);
  EXPECT_NEAR(Get(preview, circle::y), 10, 1e-9);
  EXPECT_NEAR(Get(preview, circle::r), 10, 1e-9);
  // On the tangent the construction fails: a point-sized arc at the end.
  h.app().current_request()->world = {30, 0, 0};
  cmd->UpdateRubberBand();
  EXPECT_EQ(Get(preview, circle::r), 0);
  EXPECT_EQ(Get(preview, circle::x), 10);
}

// Escape asks the step again and keeps the open figure; with
// "GCINEscapeBehavior" 1 the application ends the command, which discards it.
TEST_F(PolylineTest, EscapeRepostsOrEndsByTheEscapeSetting) {
  Clicks({{0, 0}, {10, 0}});
  h.Key(command::kKeyEscape);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(cmd->used(), 2);
  EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
  h.ClickAt(10, 10);
  EXPECT_EQ(cmd->used(), 3);

  h.app().settings.GCINEscapeBehavior = 1;
  h.Key(command::kKeyEscape);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(cmd->used(), 0);
  EXPECT_EQ(h.records(), 0);
}

TEST_F(PolylineTest, EndingTheCommandDiscardsTheOpenFigure) {
  h.app().settings.bExecCommand = 1;  // a new command ends the running one
  Clicks({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_TRUE(h.Start(CPolyline::kCommandId));  // a new start ends the old
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(cmd->used(), 0);
  EXPECT_EQ(cmd->step(), 0);
}

}  // namespace
}  // namespace commands::draw::testing
