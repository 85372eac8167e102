#include <gtest/gtest.h>

#include "command/testing/command_harness.h"
#include "command/tests/test_commands.h"
#include "geometry/primitive_record.h"

namespace command::testing {
namespace {

constexpr int kLineSlot = 28, kCircleSlot = 29;
constexpr int kLineId = 32785;
namespace line = geometry::fields::line;

struct LineEnds {
  double x1, y1, x2, y2;
};
LineEnds LineAt(document::COrvaneDoc& doc, int index) {
  const geometry::PrimitiveRecord* r = doc.RecordAt(index);
  return {Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)};
}

// The test command walks the whole protocol: its option dialog, two points
// with a rubber band, a line in one undo step, the right button stepping
// back, a list menu and a nested call.
TEST(Protocol, TestCommandDrawsALineThroughEveryPartOfTheProtocol) {
  CommandHarness h;
  auto* cmd = h.Put<TestLineCommand>(kLineSlot);
  auto* called = h.Put<RecordingCommand>(kCircleSlot);
  ASSERT_TRUE(h.Start(kLineId));
  ASSERT_EQ(h.frame().option_dialog_requests.size(), 1u);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_TRUE(h.app().CurrentOptionDialog()->shown());

  h.DialogOk({{TestLineCommand::kLengthEdit, "25"}});
  EXPECT_EQ(cmd->length_text, "25");
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
  EXPECT_EQ(h.last_prompt(), "始点");

  h.ClickAt(10, 20);
  EXPECT_EQ(h.app().current_request()->shape, kShapeLine2D);
  EXPECT_DOUBLE_EQ(h.app().current_request()->anchor2d.x, 10);
  h.ClickAt(50, 60, 2);  // right: back to the first point
  EXPECT_EQ(cmd->step, 0);
  const int undo_before = h.undo_steps();
  h.ClickAt(10, 20);
  h.ClickAt(110, 20);
  ASSERT_EQ(h.records(), 1);
  const LineEnds ends = LineAt(h.doc(), 0);
  EXPECT_DOUBLE_EQ(ends.x1, 10);
  EXPECT_DOUBLE_EQ(ends.x2, 110);
  EXPECT_EQ(h.undo_steps(), undo_before + 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(h.doc().live_count(), 0);

  // Enter shows the list menu; its second item calls CIRCLE nested.
  h.Key(kKeyEnter);
  ASSERT_EQ(h.frame().list_menus.size(), 1u);
  EXPECT_EQ(h.frame().list_menus[0].items, "続ける\n円を描く");
  h.PickListItem(1);
  EXPECT_EQ(cmd->menu_choices, std::vector<int>{1});
  EXPECT_EQ(h.app().current_command(), called);
  EXPECT_EQ(called->caller(), cmd);
  EXPECT_EQ(h.app().command_stack_depth(), 1);
  called->End();
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), cmd);
  EXPECT_EQ(cmd->resumes, 1);
  EXPECT_EQ(h.last_prompt(), "始点");

  // Right button at the first point ends it.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.last_prompt(), "ｺﾏﾝﾄﾞを入力して下さい");
}

TEST(Protocol, CancelOfTheOptionDialogEndsTheCommand) {
  CommandHarness h;
  h.Put<TestLineCommand>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  // A right click in the drawing cancels the option dialog.
  h.app().SetViewMode(ui::kViewModeOptionDialog);
  h.ClickAt(5, 5, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
}

TEST(Protocol, ForwardedMouseAndUndoGoToTheCommandFirst) {
  struct Grabbing : RecordingCommand {
    int downs = 0;
    int OnLButtonDown(unsigned, int, int) override { return ++downs; }
    int OnUndo(int) override { return 1; }
  };
  CommandHarness h;
  auto* cmd = h.Put<Grabbing>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  h.ClickAt(1, 1);
  EXPECT_EQ(cmd->downs, 0);
  EXPECT_EQ(cmd->points, 1);
  cmd->forward_mouse = 1;
  h.ClickAt(1, 1);
  EXPECT_EQ(cmd->downs, 1);
  EXPECT_EQ(cmd->points, 1);

  h.doc().BeginUndoStep();
  h.doc().MarkPrimitiveCreated(h.doc().AddLine(0, 0, 1, 1, 0, 0));
  h.doc().OnEditUndo();
  EXPECT_EQ(h.doc().live_count(), 1);
}

struct TypedCase {
  const char* text;
  int key;
  int projection;
  double x, y, z;  // expected, from last point (10, 20, 0) and origin (1, 2, 0)
};

TEST(Input, TypedPointsAndArrowSteps) {
  const TypedCase cases[] = {
      {"100,50", kKeyEnter, 0, 110, 70, 0},
      {"*100,50", kKeyEnter, 0, 101, 52, 0},
      {"/100,90", kKeyEnter, 0, 10, 120, 0},
      {"2*5,1+1,3", kKeySpace, 0, 20, 22, 3},
      {"10", kKeyLeft, 4, 10, 30, 0},
      {"10", kKeyUp, 0, 10, 30, 0},
      {"10", kKeyRight, 2, 10, 30, 0},
      // Typed full-width through the input method: the same forms.
      {"＊１００，５０", kKeyEnter, 0, 101, 52, 0},
      {"／１００，９０", kKeyEnter, 0, 10, 120, 0},
      {"１００，−５０", kKeySpace, 0, 110, -30, 0},
      // An arrow's distance runs up to the first comma, however the comma
      // was typed; fractional and negative distances step as typed.
      {"2.5,7", kKeyRight, 0, 12.5, 20, 0},
      {"２．５，７", kKeyRight, 0, 12.5, 20, 0},
      {"−１．２５，３", kKeyUp, 0, 10, 18.75, 0},
  };
  for (const TypedCase& c : cases) {
    CommandHarness h;
    auto* cmd = h.Put<RecordingCommand>(kLineSlot);
    ASSERT_TRUE(h.Start(kLineId));
    h.view().last_point = {10, 20, 0};
    h.view().origin = {1, 2, 0};
    h.view().projection = c.projection;
    h.Key(c.key, c.text);
    ASSERT_EQ(cmd->points, 1) << c.text;
    EXPECT_NEAR(cmd->worlds[0].x, c.x, 1e-9) << c.text;
    EXPECT_NEAR(cmd->worlds[0].y, c.y, 1e-9) << c.text;
    EXPECT_NEAR(cmd->worlds[0].z, c.z, 1e-9) << c.text;
    EXPECT_EQ(cmd->buttons[0], 1) << c.text;
  }
}

TEST(Input, TypedTextThatIsNoPointIsIgnoredOrBeeped) {
  CommandHarness h;
  auto* cmd = h.Put<RecordingCommand>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  h.Type("100");
  EXPECT_EQ(cmd->points, 0);
  EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
  const int beeps = h.beeps();
  h.Key(kKeyLeft, "1/0");
  EXPECT_EQ(cmd->points, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.Key(kKeyLeft, "abc");
  EXPECT_EQ(h.beeps(), beeps + 2);
  // Without a view the values come back as typed.
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(h.app().ParseTypedPoint(nullptr, "1,2*3,x", &x, &y, &z), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(h.app().ParseTypedPoint(nullptr, "12", &x, &y, &z), 0);
}

// Values that evaluate but add up, from a last point far out, to a point no
// double holds: refused with a beep, the request waits on.
TEST(Input, TypedPointBeyondTheNumbersIsBeeped) {
  const struct {
    const char* text;
    int key;
  } cases[] = {{"1e308,0", kKeyEnter}, {"0,1e308,0", kKeySpace}, {"/1e308,0", kKeyEnter},
               {"*1e308+1e308/2,0", kKeyEnter}, {"1e308", kKeyRight}, {"1e308", kKeyUp}};
  for (const auto& c : cases) {
    CommandHarness h;
    auto* cmd = h.Put<RecordingCommand>(kLineSlot);
    ASSERT_TRUE(h.Start(kLineId));
    h.view().last_point = {1e308, 1e308, 1e308};
    h.view().origin = {1e308, 0, 0};
    const int beeps = h.beeps();
    h.Key(c.key, c.text);
    EXPECT_EQ(cmd->points, 0) << c.text;
    EXPECT_EQ(h.beeps(), beeps + 1) << c.text;
    EXPECT_EQ(h.app().view_mode(), kViewModeRequest) << c.text;
  }
}

TEST(Input, EscapeEndsOrReachesTheCommand) {
  for (int behaviour : {0, 1}) {
    CommandHarness h;
    auto* cmd = h.Put<RecordingCommand>(kLineSlot);
    h.app().settings.GCINEscapeBehavior = behaviour;
    ASSERT_TRUE(h.Start(kLineId));
    h.Key(kKeyEscape);
    if (behaviour == 1) {
      EXPECT_EQ(h.app().current_command(), nullptr);
      EXPECT_EQ(cmd->points, 0);
    } else {
      ASSERT_EQ(cmd->points, 1);
      EXPECT_EQ(cmd->keys[0], kKeyEscape);
    }
  }
}

TEST(Input, SnappingAndStrictSnap) {
  CommandHarness h;
  auto* cmd = h.Put<RecordingCommand>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  h.view().snap_answers.push_back({7, 8, 0});
  h.ClickAt(1, 1);
  ASSERT_EQ(cmd->points, 1);
  EXPECT_DOUBLE_EQ(cmd->worlds[0].x, 7);
  EXPECT_DOUBLE_EQ(h.view().last_point.y, 8);

  h.view().snap_finds = false;
  int beeps = h.beeps();
  h.ClickAt(30, 40);  // StrictSnap 0: beep, the raw point is used
  EXPECT_EQ(h.beeps(), beeps + 1);
  ASSERT_EQ(cmd->points, 2);
  EXPECT_DOUBLE_EQ(cmd->worlds[1].x, 30);

  h.app().settings.StrictSnap = 1;
  beeps = h.beeps();
  h.ClickAt(30, 40);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->points, 2);
  EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
}

// A snapped point comes down onto the work plane only while the
// work-plane constraint is on, in 2D and in 3D editing alike; without a
// work plane in use the view leaves it where it is.
TEST(Input, SnappedPointsKeepToTheWorkPlaneOnlyUnderTheConstraint) {
  struct Case {
    const char* name;
    int mode_3d;
    bool work_plane;
    int limit;
    double z;
  };
  const Case cases[] = {
      {"3D editing, constraint off", 1, true, 0, 3},
      {"3D editing, constraint on", 1, true, 1, 0},
      {"2D editing, constraint on", 0, true, 1, 0},
      {"constraint on, no work plane", 1, false, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    auto* cmd = h.Put<RecordingCommand>(kLineSlot);
    h.app().settings.Mode3D = c.mode_3d;
    h.app().settings.bSnapLimitWorkPlane = c.limit;
    h.view().work_plane_on = c.work_plane;
    ASSERT_TRUE(h.Start(kLineId));
    h.view().snap_answers.push_back({7, 8, 3});
    h.ClickAt(1, 1);
    ASSERT_EQ(cmd->points, 1);
    EXPECT_DOUBLE_EQ(cmd->worlds[0].x, 7);
    EXPECT_DOUBLE_EQ(cmd->worlds[0].z, c.z);
  }
}

TEST(Input, ShiftConstrainsFromTheLastPoint) {
  CommandHarness h;
  auto* cmd = h.Put<RecordingCommand>(kLineSlot);
  h.app().settings.bShiftSnap = 0;
  ASSERT_TRUE(h.Start(kLineId));
  h.view().last_point = {0, 0, 0};
  h.view().shift_constraint = true;
  h.view().snap_answers.push_back({99, 99, 0});  // not used: Shift skips snapping
  h.ClickAt(50, 10);
  ASSERT_EQ(cmd->points, 1);
  EXPECT_DOUBLE_EQ(cmd->worlds[0].x, 50);
  EXPECT_DOUBLE_EQ(cmd->worlds[0].y, 0);
}

TEST(Input, DragGivesPressAsCurrentAndReleaseAsPrevious) {
  struct Dragging : RecordingCommand {
    int Start(CommandView* v, COrvaneDoc* d, int m) override {
      CCommand::Start(v, d, m);
      InitInputRequest(&request);
      request.drag = 1;
      StartInput(&request);
      return 0;
    }
    void OnPoint(CommandView*) override {
      ++points;
      worlds.push_back(request.world);
      worlds.push_back(request.prev_world);
    }
  };
  CommandHarness h;
  auto* cmd = h.Put<Dragging>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  h.Drag(10, 10, 80, 30);
  ASSERT_EQ(cmd->points, 1);
  EXPECT_DOUBLE_EQ(cmd->worlds[0].x, 10);
  EXPECT_DOUBLE_EQ(cmd->worlds[1].x, 80);
  EXPECT_DOUBLE_EQ(cmd->worlds[1].y, 30);
}

TEST(Input, IdleLineDrawing) {
  CommandHarness h;
  h.app().RestartModeInput();
  EXPECT_EQ(h.last_prompt(), "線分の始点、またはｺﾏﾝﾄﾞを入力");
  h.app().settings.PolylineMode = 1;
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "線分の終点、またはｺﾏﾝﾄﾞを入力");
  h.ClickAt(10, 0);
  h.ClickAt(10, 10);
  EXPECT_EQ(h.records(), 2);
  EXPECT_EQ(h.app().input_step(), 1);
  EXPECT_TRUE(h.doc().IsModified());
  // A zero-length line beeps; with PolylineMode 0 and bDblClickAsEsc the
  // line input starts over.
  h.app().settings.PolylineMode = 0;
  const int beeps = h.beeps();
  h.ClickAt(10, 10);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.app().input_step(), 0);
}

// An idle line is drawn in one drawing: its end clicked in a window of
// another drawing starts a line of that drawing's own instead of joining
// the start, which is a point of the first drawing.
TEST(Input, IdleLineEndsInTheDrawingItStartedIn) {
  CommandHarness h;
  h.app().RestartModeInput();
  h.app().settings.PolylineMode = 0;
  h.ClickAt(1000, 2000);
  h.ClickAtIn(h.other_view(), 5000, 6000);
  EXPECT_EQ(h.other_doc().used_count(), 0) << "a line joined a point of the other drawing";
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.app().input_step(), 1);
  // The next point there ends the line begun there.
  h.ClickAtIn(h.other_view(), 7000, 6000);
  ASSERT_EQ(h.other_doc().used_count(), 1);
  const geometry::PrimitiveRecord* line = h.other_doc().RecordAt(0);
  EXPECT_EQ(geometry::Get(line, geometry::fields::line::x1), 5000);
  EXPECT_EQ(geometry::Get(line, geometry::fields::line::x2), 7000);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.beeps(), 0);
}

TEST(Input, IdleSelection) {
  CommandHarness h;
  h.app().settings.IdleSel = 1;
  h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().AddLine(100, 100, 110, 100, 0, 0);
  h.app().RestartModeInput();
  EXPECT_EQ(h.last_prompt(), "図形を選択、またはｺﾏﾝﾄﾞを入力");
  // SelectType 0: press, drag, release selects the rectangle.
  h.ClickAt(-5, -5);
  EXPECT_EQ(h.app().input_step(), 1);
  EXPECT_EQ(h.app().idle_request().shape, kShapeRectangle);
  h.ClickAt(20, 20);
  EXPECT_EQ(h.doc().selected_count(), 1);
  EXPECT_EQ(h.app().input_step(), 0);
  // A new rectangle without Shift replaces the selection; with Shift adds.
  h.ClickAt(90, 90);
  h.ClickAt(120, 120, 1, kFlagShift);
  EXPECT_EQ(h.doc().selected_count(), 2);
  h.ClickAt(90, 90);
  h.ClickAt(120, 120);
  EXPECT_EQ(h.doc().selected_count(), 1);
}

// A rectangle of two clicks (SelectType 2) begun in one drawing: its second
// corner clicked in a window of another drawing is the first corner of a
// rectangle there, not the far corner of a rectangle reaching from a point
// of the first drawing; the first drawing's selection stays.
TEST(Input, IdleRectangleKeepsToTheDrawingItBeganIn) {
  CommandHarness h;
  h.app().settings.IdleSel = 1;
  h.app().settings.SelectType = 2;
  h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.other_doc().InitDrawingData(100);
  h.other_doc().AddLine(40, 40, 50, 40, 0, 0);
  h.other_doc().AddLine(200, 200, 210, 200, 0, 0);
  h.app().RestartModeInput();
  h.ClickAt(-5, -5);
  EXPECT_EQ(h.app().input_step(), 2);
  h.ClickAtIn(h.other_view(), 60, 60);
  EXPECT_EQ(h.other_doc().selected_count(), 0) << "a rectangle from the first drawing's corner selected";
  EXPECT_EQ(h.app().input_step(), 2);
  // The next click there closes the rectangle begun there.
  h.ClickAtIn(h.other_view(), 220, 220);
  EXPECT_EQ(h.other_doc().selected_count(), 1);
  EXPECT_TRUE(h.other_doc().RecordAt(1)->flag() & geometry::kFlagSelected);
  EXPECT_EQ(h.doc().selected_count(), 0);
  EXPECT_EQ(h.app().input_step(), 0);
}

TEST(Input, IdleLineOnAFullDrawingShowsTheMessage) {
  CommandHarness h;
  h.doc().FreePrimitiveArray();
  h.app().RestartModeInput();
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_message(), "ﾃﾞｰﾀがいっぱいです。");
  EXPECT_DOUBLE_EQ(h.view().last_point.x, 0);
}

TEST(Input, CtrlClickStartsAttributePickTransparently) {
  CommandHarness h;
  auto* atrbact = h.Put<RecordingCommand>(181);
  atrbact->ask_on_start = 0;
  h.app().RestartModeInput();
  const Point2i p = FakeView::WorldToScreen(5, 5);
  h.view().picks[{p.x, p.y}] = 0;
  h.ClickAt(5, 5, 1, kFlagCtrl);
  EXPECT_EQ(h.app().current_command(), atrbact);
  EXPECT_EQ(atrbact->mode(), 1);
  EXPECT_EQ(h.app().current_command_id(), 32833);
}

TEST(Input, SelectionForACommandWithConfirmation) {
  CommandHarness h;
  struct Selecting : RecordingCommand {
    int Start(CommandView* v, COrvaneDoc* d, int m) override {
      CCommand::Start(v, d, m);
      RequestSelection();
      return 0;
    }
  };
  auto* cmd = h.Put<Selecting>(kLineSlot);
  h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.app().settings.SelectKakunin = 3;
  h.app().settings.SelectType = 1;
  ASSERT_TRUE(h.Start(kLineId));
  EXPECT_EQ(h.last_prompt(), "図形を選択してください");

  // Escape refuses the selection: it is cleared and the selection goes on.
  h.QueueKey(kKeyEscape);
  h.ClickAt(5, 0);
  EXPECT_TRUE(std::find(h.frame().prompts.begin(), h.frame().prompts.end(),
                        "この図形でよいですか？") != h.frame().prompts.end());
  EXPECT_EQ(h.doc().selected_count(), 0);
  EXPECT_TRUE(cmd->selection_done.empty());
  EXPECT_EQ(h.view().frame_draws, (std::vector<bool>{true, false}));

  // A left click accepts it.
  h.QueueClickAt(0, 0);
  h.ClickAt(5, 0);
  EXPECT_EQ(h.doc().selected_count(), 1);
  EXPECT_EQ(cmd->selection_done, std::vector<int>{1});
  EXPECT_EQ(h.app().input_mode(), 0);
}

TEST(Input, PointEntryStepsBackWithTheRightButton) {
  struct Asking : RecordingCommand {
    int Start(CommandView* v, COrvaneDoc* d, int m) override {
      CCommand::Start(v, d, m);
      RequestPoints(2, 1);
      return 0;
    }
  };
  CommandHarness h;
  auto* cmd = h.Put<Asking>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  EXPECT_EQ(h.app().input_mode(), 2);
  h.ClickAt(1, 1);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.app().points_entered(), 0);
  h.ClickAt(2, 2);
  h.ClickAt(3, 3);
  EXPECT_EQ(cmd->input_done, std::vector<int>{1});
  EXPECT_DOUBLE_EQ(h.app().entered_point(0).x, 2);
  EXPECT_DOUBLE_EQ(h.app().entered_point(1).x, 3);

  // Cancelled at the first point: the command hears 2.
  h.app().BeginPointInput(cmd, 2, 1);
  h.RunUntilIdle();
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->input_done, (std::vector<int>{1, 2}));
}

TEST(Input, SynchronousInputAndQuit) {
  CommandHarness h;
  h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.app().settings.SelectType = 1;
  int first = 0, count = 0;
  h.QueueClickAt(5, 0);
  EXPECT_EQ(h.app().SelectPrimitivesModal(&first, &count), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(h.app().in_modal_input());

  h.QueueClickAt(0, 0, 2);
  EXPECT_EQ(h.app().SelectPrimitivesModal(&first, &count), 2);

  // A quit during the loop cancels it and stays pending.
  InputRequest request;
  h.app().InitInputRequest(&request);
  h.QueueQuit();
  EXPECT_EQ(h.app().RunModalInput(&request), 0);
  EXPECT_EQ(request.button, 0);
  EXPECT_TRUE(h.app().quit_pending());
  EXPECT_TRUE(h.app().TakeQuitRequest());
  EXPECT_FALSE(h.app().quit_pending());
  EXPECT_EQ(h.app().input_state_depth(), 1);  // the cancelled loop restores nothing
}

TEST(Input, StartsAreRefusedWhileTheSynchronousLoopRuns) {
  CommandHarness h;
  h.Put<RecordingCommand>(kLineSlot);
  struct Starter : InputEventSource {
    CommandHarness* h;
    bool started = true;
    int beeps = 0;
    bool HasMessage() const override { return true; }
    bool DispatchOne() override {
      beeps = h->beeps();
      started = h->app().OnCommandMessage(kLineId);
      h->app().ModalViewEvent(0, 0, 0, 2, 0);
      return true;
    }
  } starter;
  starter.h = &h;
  h.app().SetEventSource(&starter);
  InputRequest request;
  h.app().InitInputRequest(&request);
  h.app().RunModalInput(&request);
  EXPECT_FALSE(starter.started);
  EXPECT_EQ(h.beeps(), starter.beeps + 1);
  EXPECT_EQ(request.button, 2);
  h.app().SetEventSource(&h);
}

}  // namespace
}  // namespace command::testing
