#include <gtest/gtest.h>

#include <vector>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "view/recording_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/tests/input_test_support.h"

namespace view::input {
namespace {

using TrackerTest = InputFixture;

// World (x, y) of this view is pixel (x, 400 - y).
constexpr int PixelY(double y) { return static_cast<int>(400 - y); }

TEST_F(TrackerTest, ShiftConstrainsFromTheAnchorByTheBandShape) {
  struct Case {
    int shape;
    Point2d cursor, expected;
  };
  const Case cases[] = {
      {2, {110, 97}, {110, 90}},    // a square: (+10, -3) becomes (+10, -10)
      {1, {110, 97}, {110, 100}},   // horizontal
      {1, {105, 105}, {105, 100}},  // a tie is horizontal
      {1, {103, 120}, {100, 120}},  // vertical
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    InputRequest& r = CommandRequest();
    r.shape = k.shape;
    r.anchor2d = {100, 100};
    tracker().TrackCursor(kMkShift, static_cast<int>(k.cursor.x), PixelY(k.cursor.y));
    EXPECT_TRUE(tracker().shift_constraint());
    EXPECT_DOUBLE_EQ(r.world.x, k.expected.x);
    EXPECT_DOUBLE_EQ(r.world.y, k.expected.y);
    // The band is drawn to the constrained point.
    EXPECT_DOUBLE_EQ(tracker().cursor_world().y, k.expected.y);
  }
}

TEST_F(TrackerTest, ShiftConstrainsOnTheWorkPlaneInThreeDimensions) {
  transform.m_nProjection = kPlanCamera;  // looking down onto the XY work plane
  transform.SetupProjection({-1000, -1000, -1000, 1000, 1000, 1000});
  transform.SetWorldWindow(0, 0, 640, 400, 0);
  transform.grid.on = 1;
  struct Case {
    int shape;
    Point2d expected;
  };
  const Case cases[] = {{10, {110, 100}}, {11, {110, 90}}};
  for (const Case& k : cases) {
    InputRequest& r = CommandRequest();
    r.shape = k.shape;
    r.anchor3d = {100, 100, 0};
    tracker().TrackCursor(kMkShift, 110, PixelY(97));
    ASSERT_TRUE(app.work_plane_hit);
    EXPECT_NEAR(r.world.x, k.expected.x, 1e-6);
    EXPECT_NEAR(r.world.y, k.expected.y, 1e-6);
    EXPECT_NEAR(r.world.z, 0, 1e-6);
    EXPECT_NEAR(tracker().cursor_world().y, k.expected.y, 1e-6);
  }
}

TEST_F(TrackerTest, ShiftLeavesFreeRequestsAndSelectionAlone) {
  InputRequest& r = CommandRequest();
  r.shape = 1;
  r.anchor2d = {100, 100};
  r.free_direction = 1;
  tracker().TrackCursor(kMkShift, 110, PixelY(97));
  EXPECT_DOUBLE_EQ(r.world.y, 97);
  r.free_direction = 0;
  app.input_mode = 1;  // selecting
  tracker().TrackCursor(kMkShift, 110, PixelY(97));
  EXPECT_DOUBLE_EQ(r.world.y, 97);
  // Other shapes constrain from the last point entered.
  app.input_mode = 0;
  r.shape = 0;
  window.last_point = {0, 97};
  tracker().TrackCursor(kMkShift, 110, PixelY(90));
  EXPECT_DOUBLE_EQ(r.world.y, 97);
}

TEST_F(TrackerTest, SnapModeNinetyNineForcesTheCursorInsteadOfShift) {
  InputRequest& r = CommandRequest();
  r.shape = 1;
  r.anchor2d = {100, 100};
  r.point_input = 1;
  app.snap_mode = 99;
  snap.constrains = true;
  snap.constrained = {300, 250, 0};
  tracker().TrackCursor(kMkShift, 110, PixelY(97));
  EXPECT_DOUBLE_EQ(r.world.x, 300);
  EXPECT_DOUBLE_EQ(r.world.y, 250);
  EXPECT_DOUBLE_EQ(tracker().cursor_world().x, 300);
  // A refusal leaves the cursor point, and Shift still does not constrain.
  snap.constrains = false;
  tracker().TrackCursor(kMkShift, 110, PixelY(97));
  EXPECT_DOUBLE_EQ(r.world.y, 97);
  // Requests that do not snap are constrained by Shift as usual.
  r.point_input = 0;
  tracker().TrackCursor(kMkShift, 110, PixelY(97));
  EXPECT_DOUBLE_EQ(r.world.y, 100);
}

TEST_F(TrackerTest, SnapCandidateMovesTheWorldPointButNotTheCrossHair) {
  InputRequest& r = CommandRequest();
  r.point_input = 1;
  r.input_kind = 1;
  app.settings.bDispSnapMarker = 1;
  app.settings.nSnapMarkerSize = 12;
  snap.finds = true;
  snap.answer = {200, 200, 0};
  snap.kind = 1;
  tracker().TrackCursor(0, 150, PixelY(130));
  EXPECT_DOUBLE_EQ(r.world.x, 200);
  EXPECT_DOUBLE_EQ(r.world.y, 200);
  EXPECT_EQ(app.snap_kind, 1);
  ASSERT_EQ(tracker().overlay().lines.size(), 2u);
  EXPECT_EQ(tracker().overlay().lines[1].a.x, 150);  // the vertical hair stays at the mouse
  const SnapMarkerItem& m = tracker().overlay().marker;
  EXPECT_TRUE(m.shown);
  EXPECT_EQ(m.at, (PixelPoint{200, PixelY(200)}));
  EXPECT_EQ(m.pen_width, 12 / 5 + 1);
  EXPECT_EQ(m.name, "端点");
  EXPECT_EQ(m.name_height, 24);

  // Nothing found: the marker goes and the kind is cleared.
  snap.finds = false;
  tracker().TrackCursor(0, 150, PixelY(130));
  EXPECT_FALSE(tracker().overlay().marker.shown);
  EXPECT_EQ(app.snap_kind, 0);
  EXPECT_DOUBLE_EQ(r.world.x, 150);

  // Names can be switched off; the marker stays.
  snap.finds = true;
  app.settings.bDispSnapName = 0;
  tracker().TrackCursor(0, 150, PixelY(130));
  EXPECT_TRUE(tracker().overlay().marker.shown);
  EXPECT_EQ(tracker().overlay().marker.name, "");
}

TEST_F(TrackerTest, AutomaticSelectionBandIsSolidBelowTheAnchorAndDottedAbove) {
  app.select_type = 0;
  app.view_mode = kModeIdle;
  app.own_request.shape = command::kShapeRectangle;
  app.own_request.anchor2d = {100, 100};
  app.request = &app.own_request;
  tracker().TrackCursor(0, 150, PixelY(50));
  EXPECT_EQ(app.own_request.pen2.style, command::kPenSolid);
  tracker().TrackCursor(0, 150, PixelY(150));
  EXPECT_EQ(app.own_request.pen2.style, command::kPenDot);
  // Without automatic selection the pen is the request's own.
  app.select_type = 2;
  app.own_request.pen2.style = 3;
  tracker().TrackCursor(0, 150, PixelY(50));
  EXPECT_EQ(app.own_request.pen2.style, 3);
}

TEST_F(TrackerTest, EveryMoveUpdatesTheOwnerAndPromptsAndRebuildsTheFeedback) {
  OfferedCommand owner;
  InputRequest& r = CommandRequest();
  r.prompt = "点を指示";
  r.shape = 1;
  app.owner = &owner;
  tracker().TrackCursor(0, 10, 10);
  tracker().TrackCursor(0, 20, 20);
  EXPECT_EQ(owner.rubber_updates, 2);
  EXPECT_EQ(frame.prompts.back(), "点を指示");
  EXPECT_TRUE(tracker().xor_shown());
  // One cross-hair and one band: the old position is gone.
  EXPECT_EQ(tracker().overlay().lines.size(), 3u);
  EXPECT_EQ(r.cursor.x, 20);
  // Without an owner the application's grip drag follows the cursor.
  app.owner = nullptr;
  tracker().TrackCursor(0, 30, 30);
  EXPECT_EQ(app.Count("grip-update"), 1);
}

// The owner learns which view the cursor is in before it updates its
// preview, on a move and when the feedback is shown again.
TEST_F(TrackerTest, TheOwnerUpdatesKnowingTheViewTheCursorIsIn) {
  struct SeeingCommand : command::CCommand {
    FakeApp* app = nullptr;
    std::vector<CommandView*> seen;
    void UpdateRubberBand() override { seen.push_back(app->cursor_view); }
  } owner;
  owner.app = &app;
  auto* here = reinterpret_cast<CommandView*>(&window);  // only compared
  window.command_view = here;
  CommandRequest();
  app.owner = &owner;
  tracker().TrackCursor(0, 10, 10);
  app.cursor_view = nullptr;
  tracker().ResumeInput();
  EXPECT_EQ(owner.seen, (std::vector<CommandView*>{here, here}));
}

TEST_F(TrackerTest, StartInputDrawsOnlyInsideTheClientArea) {
  EXPECT_FALSE(tracker().StartInput());  // no request
  CommandRequest().prompt = "始点";
  window.cursor_inside = false;
  EXPECT_TRUE(tracker().StartInput());
  EXPECT_FALSE(tracker().xor_shown());
  EXPECT_TRUE(tracker().overlay().empty());
  EXPECT_EQ(frame.prompts.back(), "始点");
  EXPECT_EQ(app.Count("pens"), 1);
  // The first move inside draws.
  tracker().TrackCursor(0, 10, 10);
  EXPECT_TRUE(tracker().xor_shown());
  EXPECT_FALSE(tracker().overlay().empty());
  window.cursor_inside = true;
  EXPECT_TRUE(tracker().StartInput());
  EXPECT_TRUE(tracker().xor_shown());
}

TEST_F(TrackerTest, EraseTakesTheMarkerOnlyFromSnappingRequests) {
  InputRequest& r = CommandRequest();
  app.settings.bDispSnapMarker = 1;
  r.point_input = 1;
  snap.finds = true;
  tracker().TrackCursor(0, 10, 10);
  ASSERT_TRUE(tracker().overlay().marker.shown);
  r.point_input = 0;
  tracker().EraseRubberBand();
  EXPECT_TRUE(tracker().overlay().lines.empty());
  EXPECT_TRUE(tracker().overlay().marker.shown);
  r.point_input = 1;
  tracker().TrackCursor(0, 10, 10);
  tracker().EraseRubberBand();
  EXPECT_FALSE(tracker().overlay().marker.shown);
  EXPECT_FALSE(tracker().xor_shown());
}

TEST_F(TrackerTest, ResumeRedrawsAtTheCursorWithTheShiftKeyState) {
  InputRequest& r = CommandRequest();
  r.shape = 1;
  r.anchor2d = {100, 100};
  window.cursor = {110, PixelY(97)};
  window.shift = true;
  app.input_mode = 1;  // resuming does not test the selection state
  tracker().ResumeInput();
  EXPECT_TRUE(tracker().xor_shown());
  EXPECT_DOUBLE_EQ(r.world.y, 100);
  window.cursor_inside = false;
  tracker().HideRubberBand();
  tracker().ResumeInput();
  EXPECT_FALSE(tracker().xor_shown());
}

TEST_F(TrackerTest, AutomaticSelectionPicksByDragSizeAndDirection) {
  struct Case {
    Point2d p1, p2;
    Selector selector;
  };
  const Case cases[] = {
      {{100, 100}, {104, 96}, Selector::kAtPoint},   // 4 x 4 pixels
      {{100, 100}, {105, 100}, Selector::kCrossing},  // 5 pixels wide, not downwards
      {{100, 100}, {150, 50}, Selector::kWindow},    // dragged downwards
      {{100, 50}, {150, 100}, Selector::kCrossing},  // dragged upwards
  };
  app.select_type = 0;
  for (const Case& k : cases) {
    selection.calls.clear();
    EXPECT_EQ(tracker().SelectByRectangle(k.p1, k.p2, 0), 1);
    ASSERT_EQ(selection.calls.size(), 1u);
    EXPECT_EQ(selection.calls[0].selector, k.selector);
  }
  EXPECT_DOUBLE_EQ(selection.calls[0].p2.x, 150);
}

TEST_F(TrackerTest, SelectionTypesDispatchToTheirSelectors) {
  const Selector expected[] = {Selector::kAtPoint,    Selector::kWindow,
                               Selector::kCrossing,   Selector::kTouching,
                               Selector::kSameGroup,  Selector::kSameLayer,
                               Selector::kSameColor,  Selector::kSameLineType,
                               Selector::kSameWidth,  Selector::kSameType,
                               Selector::kSameMaterial};
  window.alt = true;
  for (int type = 1; type <= 11; ++type) {
    app.select_type = type;
    selection.calls.clear();
    tracker().SelectByRectangle({0, 0}, {1, 1}, 2);
    ASSERT_EQ(selection.calls.size(), 1u);
    EXPECT_EQ(selection.calls[0].selector, expected[type - 1]);
    EXPECT_EQ(selection.calls[0].mode, 2);
  }
  EXPECT_FALSE(app.alt);  // cleared after the selection
  for (int type : {-1, 12}) {
    app.select_type = type;
    selection.calls.clear();
    EXPECT_EQ(tracker().SelectByRectangle({0, 0}, {1, 1}, 0), 0);
    EXPECT_TRUE(selection.calls.empty());
  }
}

// A drawing with real line records, drawn through the painter.
class PreviewTest : public InputFixture {
 protected:
  PreviewTest() {
    doc_app.CreateColorPens();
    doc.InitDrawingData(1000);
    painter = std::make_unique<PrimitivePainter>(doc_app, transform,
                                                 DrawingTables::FromDocument(doc));
    records.resize(100);
    for (int i = 0; i < 100; ++i) doc.MakeLine(&records[i], i, 10, i, 20, 0, 0);
    InputRequest& r = CommandRequest();
    r.input_kind = 0;
    r.rubber_records = records.data();
    r.rubber_count = 100;
  }
  ~PreviewTest() override { DeleteColorPens(); }
  int PaintedLines() {
    RecordingCanvas canvas;
    PaintOverlay(canvas, tracker().overlay(), painter.get());
    return canvas.Count("LineTo");
  }
  COrvaneApp doc_app;
  document::COrvaneDoc doc;
  std::unique_ptr<PrimitivePainter> painter;
  std::vector<geometry::PrimitiveRecord> records;
};

// Preview records are drawn with the exclusive-or partner of the cursor
// colour against the background, so that they show in the cursor colour.
TEST_F(PreviewTest, PreviewShowsInTheCursorColour) {
  app.settings.nDragLine = 0;
  tracker().TrackCursor(0, 10, 10);
  RecordingCanvas canvas;
  PaintOverlay(canvas, tracker().overlay(), painter.get());
  constexpr int kXor = 7;  // R2_XORPEN
  const auto rgb = [](ColorValue c) { return c & 0xFFFFFFu; };
  const ColorValue expected = XorPaletteColor(doc_app.settings.CursorColor, doc_app.settings.BackColor);
  int lines = 0;
  for (const auto& call : canvas.calls) {
    if (call.name != "LineTo") continue;
    ++lines;
    EXPECT_EQ(rgb(call.pen.color), rgb(expected));
    EXPECT_EQ(call.rop, kXor);
  }
  EXPECT_EQ(lines, 100);
  // A black cursor on a white background: a pen that changes the pixels.
  EXPECT_NE(rgb(expected), 0u);
}

TEST_F(PreviewTest, DragLineLimitShowsOneMoreAndIsErasedExactly) {
  app.settings.nDragLine = 50;
  tracker().TrackCursor(0, 10, 10);
  EXPECT_EQ(tracker().overlay().preview.primitives, 51);
  EXPECT_EQ(PaintedLines(), 51);
  tracker().EraseRubberBand();
  EXPECT_EQ(PaintedLines(), 0);
}

TEST_F(PreviewTest, NewestPositionGetsItsCompletePreview) {
  app.settings.nDragLine = 0;
  // A move waits while the first preview is built: it is cut short, but
  // the waiting move is left for its own turn...
  window.pending = {PendingInput::kMouseMove};
  tracker().TrackCursor(0, 10, 10);
  EXPECT_TRUE(tracker().overlay().preview.interrupted);
  EXPECT_EQ(tracker().overlay().preview.primitives, 11);
  // ...which draws everything once nothing newer waits.
  tracker().TrackCursor(0, 12, 12);
  EXPECT_FALSE(tracker().overlay().preview.interrupted);
  EXPECT_EQ(tracker().overlay().preview.primitives, 100);
  EXPECT_EQ(PaintedLines(), 100);
}

}  // namespace
}  // namespace view::input
