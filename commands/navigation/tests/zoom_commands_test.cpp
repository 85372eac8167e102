/*
 * Runs the zoom, pan and last point commands on a fake view whose transform and history are real
 * and whose repaints, cursor moves and marks are counted. In the plain mode a test starts a
 * command and then clicks, with each click handled before the next check. In the dynamic mode the
 * command handles presses, moves and releases inside the call that starts it, so the whole input
 * is queued beforehand. The plain zooms push the view history and ask for a repaint; the dynamic
 * ones redraw at once and push nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "command/testing/command_harness.h"
#include "view/navigation/navigation_target.h"
#include "commands/navigation/zoom_commands.h"

namespace view::navigation {
namespace {

// The harness view's transform, history and repaints.
class FakeNavigation : public NavigationTarget {
 public:
  // A 640 by 400 window on a screen of the same size gives the 8:5 shape and the round widths used
  // below.
  FakeNavigation() {
    transform.SetScreenRect(0, 0, 640, 400);
    transform.SetWorldWindow(0, 0, 640, 400, 0);
  }
  ViewTransform& Transform() override { return transform; }
  ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  void PushViewHistory() override {
    NavigationTarget::PushViewHistory();
    ++pushes;
  }
  void DrawCentreMark(Canvas*) override { ++centre_marks; }
  void RedrawNow() override { ++redraws; }
  void MoveCursor(command::Point2i at) override { cursor_moves.push_back(at); }
  void SetLastReferencePoint(command::Point3d p) override { reference = p; }

  ViewTransform transform;
  ViewHistory history;
  int invalidations = 0, pushes = 0, centre_marks = 0, redraws = 0;
  std::vector<command::Point2i> cursor_moves;
  // Starts at a point no test sets, so a command that never reports its point is noticed.
  command::Point3d reference{-1, -1, -1};
};

class NavigationHarness : public command::testing::CommandHarness {
 public:
  // Registers the commands before creating them; the fake view is already bound by then, as
  // members are built before this body runs.
  NavigationHarness() {
    RegisterNavigationCommands();
    app().CreateCommands();
  }
  bool Run(int id) {
    const bool started = app().OnMenuCommand(id);
    RunUntilIdle();
    return started;
  }
  command::CCommand* running() { return app().current_command(); }
  FakeNavigation nav;
  ScopedNavigationBinding binding{&view(), &nav};
};

TEST(ZoomCommand, TwoCornersShowTheirRectangle) {
  NavigationHarness h;
  ASSERT_TRUE(h.Run(CZoom::kCommandId));
  auto* zoom = dynamic_cast<CZoom*>(h.running());
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(zoom->transparent());
  EXPECT_EQ(h.last_prompt(), "拡大１点目");
  EXPECT_EQ(zoom->request().input_kind, 8);
  EXPECT_EQ(zoom->request().point_input, 0);
  // Corners in any order; they differ only in y: the window takes the
  // height and a width from the client's aspect ratio.
  h.ClickAt(100, 300);
  EXPECT_EQ(h.last_prompt(), "拡大２点目");
  EXPECT_EQ(zoom->request().shape, 8);
  EXPECT_EQ(zoom->request().anchor2d.y, 300);
  // The corners span no width and a height of 300 - 200 = 100, so the width becomes 100 * 640 /
  // 400 = 160, centred on (100, 250).
  h.ClickAt(100, 200);
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_NEAR(h.nav.transform.m_WinCenterX, 100, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinCenterY, 250, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinHeight, 100, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinWidth, 160, 1e-9);
  EXPECT_EQ(h.nav.pushes, 1);
  EXPECT_EQ(h.nav.invalidations, 1);
  // The pushed entry holds the window after the zoom: its left edge is 100 - 80 = 20, not the 0 of
  // the window it replaced.
  EXPECT_EQ(h.nav.history.ring[0].x1(), h.nav.transform.m_WinXMin);
}

TEST(ZoomCommand, EqualCornersBeepAndTheRightButtonStepsBack) {
  NavigationHarness h;
  ASSERT_TRUE(h.Run(CZoom::kCommandId));
  auto* zoom = dynamic_cast<CZoom*>(h.running());
  ASSERT_NE(zoom, nullptr);
  h.ClickAt(10, 10);
  h.ClickAt(10, 10);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(zoom->step(), 1);
  EXPECT_EQ(h.last_prompt(), "拡大２点目");
  // A refused corner changes neither the step nor the history.
  EXPECT_EQ(h.nav.pushes, 0);
  h.ClickAt(50, 50, 2);
  EXPECT_EQ(zoom->step(), 0);
  EXPECT_EQ(h.last_prompt(), "拡大１点目");
  EXPECT_EQ(h.running(), zoom);
  h.ClickAt(50, 50, 2);
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_EQ(h.nav.pushes, 0);
  EXPECT_NEAR(h.nav.transform.m_WinWidth, 640, 1e-9);
}

TEST(ZoomCommand, PointCentredZoomsKeepGoingUntilCancelled) {
  const struct {
    int id;
    const char* prompt;
    double factor;
  } cases[] = {{CPan::kCommandId, "中心に置きたい位置を指示", 1.0},
               {CZoomIn::kCommandId, "拡大する中心を指示", 1 / 2.0},
               {CZoomOut::kCommandId, "縮小する中心を指示", 2.0}};
  for (const auto& c : cases) {
    NavigationHarness h;
    h.app().settings.ZoomRatio = 2.0;
    ASSERT_TRUE(h.Run(c.id)) << c.id;
    command::CCommand* cmd = h.running();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(h.last_prompt(), c.prompt);
    double w = h.nav.transform.m_WinWidth, hh = h.nav.transform.m_WinHeight;
    // Each click scales the window left by the one before: three clicks at ratio 2 take the width
    // from 640 to 80 when zooming in and to 5120 when zooming out. Panning keeps 640.
    for (int step = 0; step < 3; ++step) {
      h.ClickAt(100 + step, 40);
      EXPECT_EQ(h.running(), cmd);
      w *= c.factor;
      hh *= c.factor;
      EXPECT_NEAR(h.nav.transform.m_WinCenterX, 100 + step, 1e-9);
      EXPECT_NEAR(h.nav.transform.m_WinCenterY, 40, 1e-9);
      // The tolerance grows with the width, since the expected values range from 80 to 5120.
      EXPECT_NEAR(h.nav.transform.m_WinWidth, w, w * 1e-12);
      EXPECT_NEAR(h.nav.transform.m_WinHeight, hh, hh * 1e-12);
    }
    EXPECT_EQ(h.nav.pushes, 3);
    EXPECT_EQ(h.nav.centre_marks, 0);  // the mark is off by default
    h.Key(command::kKeyEscape);
    EXPECT_EQ(h.running(), nullptr) << c.id;
  }
}

TEST(ZoomCommand, UnusableZoomRatioZoomsByTheDefault) {
  NavigationHarness h;
  // Dividing by a ratio of 0 would leave no usable window, so 1.5 is used instead: 640 / 1.5 is
  // about 426.7.
  h.app().settings.ZoomRatio = 0;
  ASSERT_TRUE(h.Run(CZoomIn::kCommandId));
  h.ClickAt(0, 0);
  EXPECT_NEAR(h.nav.transform.m_WinWidth, 640 / 1.5, 1e-9);
  EXPECT_GT(h.nav.transform.m_WinXMax, h.nav.transform.m_WinXMin);
}

TEST(ZoomCommand, CentreMarkIsDrawnAtStartAndRemovedAtTheEnd) {
  NavigationHarness h;
  h.app().settings.bDrawCrossZoom = 1;
  ASSERT_TRUE(h.Run(CPan::kCommandId));
  EXPECT_EQ(h.nav.centre_marks, 1);
  h.ClickAt(5, 5, 2);
  EXPECT_EQ(h.running(), nullptr);
  // The second call removes the mark, so an even count means that none is left.
  EXPECT_EQ(h.nav.centre_marks, 2);
}

TEST(ZoomCommand, ChangeLastPointSetsBothPointsIncludingZ) {
  NavigationHarness h;
  h.app().settings.Mode3D = 1;
  ASSERT_TRUE(h.Run(CChangeLP::kCommandId));
  auto* cmd = dynamic_cast<CChangeLP*>(h.running());
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "ラストレファレンスポイントの位置を指示");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint3D);
  EXPECT_EQ(cmd->request().point_input, 1);
  // A click carries only x and y; the z of 56 comes from this queued answer, which must be there
  // before the click.
  h.view().snap_answers.push_back({12, 34, 56});
  h.ClickAt(12, 34);
  EXPECT_EQ(h.running(), nullptr);
  // The point is kept in two places, the command view and the navigation target, and both must
  // receive the z.
  EXPECT_EQ(h.view().last_point.z, 56);
  EXPECT_EQ(h.nav.reference.x, 12);
  EXPECT_EQ(h.nav.reference.y, 34);
  EXPECT_EQ(h.nav.reference.z, 56);
  EXPECT_EQ(h.nav.pushes, 0);
}

TEST(ZoomCommand, DynamicZoomFollowsTheHeldButtonAndPushesNothing) {
  NavigationHarness h;
  h.app().settings.bPanDynamin = 1;
  h.app().settings.ZoomRatio = 2.0;
  // Press, drag to another point, release (a pause), then Escape ends.
  h.QueuePressAt(100, 40);
  h.QueueMoveAt(300, 500);
  h.QueueReleaseAt(300, 500);
  h.QueueKey(command::kKeyEscape);
  ASSERT_TRUE(h.Run(CZoomIn::kCommandId));
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_FALSE(h.app().quit_pending());
  EXPECT_NE(std::find(h.frame().prompts.begin(), h.frame().prompts.end(), "拡大する中心を指示"),
            h.frame().prompts.end());
  // One step at the press and one at the moved cursor.
  EXPECT_EQ(h.nav.redraws, 2);
  // Two steps at ratio 2: 640 to 320 at the press, then 160 at the moved cursor, which becomes the
  // centre.
  EXPECT_NEAR(h.nav.transform.m_WinWidth, 160, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinCenterX, 300, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinCenterY, 500, 1e-9);
  EXPECT_EQ(h.nav.pushes, 0);
  EXPECT_EQ(h.nav.invalidations, 0);
  // The cursor goes back to the middle of the client area after each step.
  ASSERT_EQ(h.nav.cursor_moves.size(), 2u);
  // Half of the 640 by 400 client area.
  EXPECT_EQ(h.nav.cursor_moves[1].x, 320);
  EXPECT_EQ(h.nav.cursor_moves[1].y, 200);
  // The mark is drawn at the start and removed at the end.
  EXPECT_EQ(h.nav.centre_marks, 2);
  // Back at 0, so the input state taken for the held-button mode has been given up again.
  EXPECT_EQ(h.app().input_state_depth(), 0);
}

TEST(ZoomCommand, DynamicPanPausesOnEscapeAndEndsOnTheRightButton) {
  NavigationHarness h;
  h.app().settings.bPanDynamin = 1;
  h.QueuePressAt(100, 40);
  h.QueueKey(command::kKeyEscape);  // held: only a pause
  h.QueuePressAt(200, 50);
  h.QueueReleaseAt(200, 50);
  h.QueuePressAt(0, 0, 2);
  ASSERT_TRUE(h.Run(CPan::kCommandId));
  EXPECT_EQ(h.running(), nullptr);
  EXPECT_FALSE(h.app().quit_pending());
  // One redraw for each left press; the release at the same place adds none.
  EXPECT_EQ(h.nav.redraws, 2);
  EXPECT_NEAR(h.nav.transform.m_WinCenterX, 200, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinCenterY, 50, 1e-9);
  EXPECT_NEAR(h.nav.transform.m_WinWidth, 640, 1e-9);
  EXPECT_TRUE(h.nav.cursor_moves.empty());  // panning leaves the cursor alone
  EXPECT_EQ(h.nav.pushes, 0);
}

TEST(ZoomCommand, DynamicModeEndsWhenTheLoopIsCancelled) {
  // The quit arrives once before any press and once after a finished one, so both waits of the
  // loop are covered.
  const struct {
    bool press_first;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    NavigationHarness h;
    h.app().settings.bPanDynamin = 1;
    if (c.press_first) {
      h.QueuePressAt(10, 10);
      h.QueueReleaseAt(10, 10);
    }
    h.QueueQuit();
    ASSERT_TRUE(h.Run(CZoomOut::kCommandId));
    // The request is still there to be taken: the dynamic loop ends on it but leaves it for the
    // loop outside.
    EXPECT_TRUE(h.app().TakeQuitRequest());
    EXPECT_EQ(h.nav.redraws, c.press_first ? 1 : 0);
    // Even on a quit the mark drawn at the start is removed, which makes two calls.
    EXPECT_EQ(h.nav.centre_marks, 2);
  }
}

}  // namespace
}  // namespace view::navigation
