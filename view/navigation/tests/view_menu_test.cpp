/*
 * Drives HandleViewMenu and its helper functions with menu ids and checks what happens to the
 * view. Target plays the view window: it owns the transform and the history, counts redraws,
 * records projection changes and offers FakeDisplay as its 3D display. Tests set its fields
 * directly, send ids and then read the transform, the history position and the counters. Where a
 * refusal is expected, Beeps collects the signals and has to exist before the command runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/user_services.h"
#include "view/navigation/display_services.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/projection_drawing.h"
#include "view/navigation/view_menu.h"
#include "view/navigation/view_settings_target.h"

namespace view::navigation {
namespace {

// The 3D display of a view: which methods are on, the tree, the dialog.
class FakeDisplay : public Display3DServices {
 public:
  // The method's numeric value is the index into `on`, so the array order below must follow the
  // enumeration.
  bool MethodOn(HiddenSurfaceMethod m) const override { return on[static_cast<int>(m)]; }
  void SetMethodOn(HiddenSurfaceMethod m, bool value) override { on[static_cast<int>(m)] = value; }
  bool BuildHiddenSurfaceTree() override {
    // Counts the attempt before its outcome, so a cancelled build shows in `builds` too.
    ++builds;
    tree = build_completes;
    return build_completes;
  }
  bool IsTreeBuilding() const override { return false; }
  void FreeHiddenSurfaceTree() override { tree = false; }
  bool Has3DDialog() const override { return dialog; }
  void Open3DDialog() override { dialog = true; }
  void Close3DDialog() override { dialog = false; }
  bool ConvertToPlan(std::vector<geometry::PrimitiveRecord>*) override { return false; }

  bool on[3] = {false, false, false};  // Z-buffer, BSP, OpenGL
  bool tree = false, dialog = false, build_completes = true;
  int builds = 0;
};

class Target : public NavigationTarget {
 public:
  Target() {
    t.SetScreenRect(0, 0, 640, 400);
    // Centre (320, 200), one drawing unit to a pixel; the tests count on these numbers.
    t.SetWorldWindow(0, 0, 640, 400, 0);
  }
  ViewTransform& Transform() override { return t; }
  ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  Box3 DrawingExtent() override { return extent; }
  std::array<double, 4> PaperWindow() override { return paper; }
  // Reads the new kind from the transform at the moment of the call, so the pair comes out right
  // only if the projection was set beforehand.
  void ProjectionChanged(int old_kind) override { changes.push_back({old_kind, t.m_nProjection}); }
  Display3DServices* Display3D() override { return &display; }
  ViewTransform t;
  ViewHistory history;
  int invalidations = 0;
  Box3 extent{0, 0, 0, 0, 0, 0};
  std::array<double, 4> paper{0, 0, 0, 0};
  std::vector<std::pair<int, int>> changes;  // old and new kind
  FakeDisplay display;
};

struct Beeps {
  platform::RecordingUserServices user;
  // Declared after `user`, whose address it takes, and so destroyed before it.
  platform::ScopedUserServices scope{&user};
  int count() const { return static_cast<int>(user.beeps.size()); }
};

TEST(ViewMenu, FixedPansAndZoomsPushEachStep) {
  Target v;
  const double h = v.t.m_WinHeight, w = v.t.m_WinWidth;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(HandleViewMenu(kViewPanUp, v, {}));
  // Four steps move the centre by one whole window height, 400, so a step is a quarter of it.
  EXPECT_NEAR(v.t.m_WinCenterY, 200 + h, 1e-9);
  EXPECT_EQ(v.history.next, 4);
  EXPECT_EQ(v.invalidations, 4);
  HandleViewMenu(kViewZoomOutFixed, v, {});
  HandleViewMenu(kViewZoomInFixed, v, {});
  // Zooming out and in again are reciprocal; the tolerance is relative because rounding grows with
  // the width.
  EXPECT_NEAR(v.t.m_WinWidth, w, w * 1e-12);
  // An id outside the view menu is reported as not handled.
  EXPECT_FALSE(HandleViewMenu(12345, v, {}));
}

TEST(ViewMenu, PreviousViewGoesBackAndAnEmptyEntryBeeps) {
  Beeps beeps;
  Target v;
  // The starting view must be in the history, or there would be nothing to go back to.
  v.history.Push(v.t);
  HandleViewMenu(kViewPanRight, v, {});
  const double moved = v.t.m_WinCenterX;
  ASSERT_TRUE(HandleViewMenu(kViewPrevious, v, {}));
  EXPECT_NEAR(v.t.m_WinCenterX, 320, 1e-9);
  EXPECT_EQ(beeps.count(), 0);
  // Before the first entry there is nothing left: a beep, and the view stays.
  HandleViewMenu(kViewPrevious, v, {});
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_NEAR(v.t.m_WinCenterX, 320, 1e-9);
  ViewMenuSettings forward;
  forward.forward = true;
  // The same item steps towards newer entries when the setting says forward, back to the panned
  // view.
  HandleViewMenu(kViewPrevious, v, forward);
  EXPECT_NEAR(v.t.m_WinCenterX, moved, 1e-9);
}

TEST(ViewMenu, TiltStepsComeRoundToZeroAfterFive) {
  Target v;
  v.t.m_nProjection = kPerspective;
  const std::uint8_t seen[] = {64, 128, 192, 255, 0};
  for (std::uint8_t want : seen) {
    HandleViewMenu(kViewTiltStep, v, {});
    EXPECT_EQ(v.t.m_nDisplayFlags, want);
  }
  // A value between two steps goes on to the next higher one.
  EXPECT_EQ(NextTiltStep(100), 128);
  EXPECT_EQ(NextTiltStep(254), 255);
}

TEST(ViewMenu, WorkPlaneKindStepsOnlyIn3DViews) {
  Target v;
  // Kind 5 is the last, so the first step that counts wraps to 0.
  v.t.grid.kind = 5;
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.t.grid.kind, 5);  // plan view: nothing
  v.t.m_nProjection = kAxonometric;
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.t.grid.kind, 0);
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.t.grid.kind, 1);
}

// A view whose drawing keeps its own copy of the grid block.
class DrawingTarget : public Target, public ViewSettingsTarget {
 public:
  // Hands out and takes back a whole block of values, so a handler changing one has to carry the
  // rest over.
  DrawingViewValues DrawingValues() override { return drawing; }
  void SetDrawingValues(const DrawingViewValues& values) override { drawing = values; }
  StoredViews LoadStoredViews() override { return {}; }
  void SaveStoredViews(const StoredViews&) override {}
  void DrawGrid(bool) override {}
  DrawingViewValues drawing;
};

// The drawing saves the kind and opens its next view on it: each step in a
// 3D view reaches the drawing's copy, keeping the rest of it.
TEST(ViewMenu, WorkPlaneKindReachesTheDrawing) {
  DrawingTarget v;
  v.drawing.grid.kind = 1;
  v.drawing.grid.spacing_x = 250;
  v.t.grid.kind = 1;
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.drawing.grid.kind, 1);  // plan view: nothing
  v.t.m_nProjection = kPerspective;
  // Six steps go once round the kinds 0 to 5 and end at the start.
  for (int want : {2, 3, 4, 5, 0, 1}) {
    HandleViewMenu(kViewNextWorkPlane, v, {});
    EXPECT_EQ(v.drawing.grid.kind, want);
  }
  // Set before the steps; it would be lost if a fresh block were written with just the kind.
  EXPECT_EQ(v.drawing.grid.spacing_x, 250);
}

TEST(ViewMenu, GridAndDrafterToggle) {
  Beeps beeps;
  Target v;
  HandleViewMenu(kViewGrid, v, {});
  EXPECT_EQ(v.t.grid.on, 1);
  HandleViewMenu(kViewGridAlias, v, {});
  EXPECT_EQ(v.t.grid.on, 0);
  HandleViewMenu(kViewDrafter, v, {});
  EXPECT_EQ(v.t.m_bDrafter, 1);
  HandleViewMenu(kViewDrafter, v, {});
  EXPECT_EQ(v.t.m_bDrafter, 0);
  // An elevation refuses the drafter with a beep.
  v.t.m_nProjection = kSouth;
  HandleViewMenu(kViewDrafter, v, {});
  EXPECT_EQ(v.t.m_bDrafter, 0);
  EXPECT_EQ(beeps.count(), 1);
}

TEST(ViewMenu, HiddenSurfaceToggleSwitchesOffTheFirstMethodOn) {
  // A method that is on wins in the order Z-buffer, BSP, OpenGL, whatever the default; with none
  // on, default 0, 1 or 2 picks the method and other values give 0.
  const struct {
    bool zbuffer, bsp, gl;
    int default_method, acts_as;
  } cases[] = {{true, true, true, 1, kViewZBuffer}, {false, true, true, 0, kViewBsp},
               {false, false, true, 0, kViewOpenGL}, {false, false, false, 0, kViewZBuffer},
               {false, false, false, 1, kViewBsp},   {false, false, false, 2, kViewOpenGL},
               {false, false, false, 3, 0},          {false, false, false, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(HiddenSurfaceCommand(c.zbuffer, c.bsp, c.gl, c.default_method), c.acts_as);
  }
}

}  // namespace
}  // namespace view::navigation

namespace view::navigation {
namespace {

TEST(ViewMenu, PerspectivePlanScaleIsFiniteOrNone) {
  // Row one: 594 / 0.01 = 59400 units of paper over a width of 59400 gives 1, times 0.8. The
  // vertical line has no width, so height decides: 42000 / 1000 * 0.8 = 33.6.
  const struct {
    double pw, ph, scale, ew, eh, t;
  } cases[] = {{594, 420, 0.01, 59400, 10000, 0.8},   // width is tighter
               {594, 420, 0.01, 1000, 42000, 0.8},    // height is tighter
               {594, 420, 0.01, 0, 0, 0.0},           // a single point
               {594, 420, 0.01, 0, 1000, 33.6},       // a vertical line
               {594, 420, 0, 100, 100, 0.0}};         // no scale
  for (const auto& c : cases) {
    EXPECT_NEAR(PerspectivePlanScale(c.pw, c.ph, c.scale, c.ew, c.eh), c.t, 1e-12) << c.ew;
  }
}

}  // namespace
}  // namespace view::navigation

namespace view::navigation {
namespace {

bool Contains(const ViewTransform& t, double x1, double y1, double x2, double y2) {
  // The small allowance keeps rounding from failing a window that just touches the box.
  return t.m_WinXMin <= x1 + 1e-9 && t.m_WinXMax >= x2 - 1e-9 && t.m_WinYMin <= y1 + 1e-9 &&
         t.m_WinYMax >= y2 - 1e-9;
}

TEST(ViewMenu, ZoomToDrawingAndPaperInThePlan) {
  Target v;
  v.extent = {100, 200, 0, 1100, 700, 0};
  v.paper = {0, -2970, 4200, 0};
  // The client is 1.6 times as wide as high, so 1000 x 500 is bound by its width.
  ASSERT_TRUE(HandleViewMenu(kViewAll, v, {}));
  EXPECT_NEAR(v.t.m_WinCenterX, 600, 1e-9);
  EXPECT_NEAR(v.t.m_WinCenterY, 450, 1e-9);
  EXPECT_NEAR(v.t.m_WinWidth, 1100, 1e-9);  // 1000 wide, enlarged by 1.1
  EXPECT_EQ(v.history.next, 1);
  ASSERT_TRUE(HandleViewMenu(kViewPaper, v, {}));
  EXPECT_NEAR(v.t.m_WinCenterX, 2100, 1e-9);
  EXPECT_NEAR(v.t.m_WinCenterY, -1485, 1e-9);
  EXPECT_TRUE(Contains(v.t, 0, -2970, 4200, 0));
  EXPECT_EQ(v.history.next, 2);
  EXPECT_EQ(v.invalidations, 2);

  // Under the display turned by the drafter the turned corners are shown.
  v.t.m_bDrafter = 1;
  v.t.m_nDraftMode = 0;
  v.t.SetDraftAngle(90);
  HandleViewMenu(kViewAll, v, {});
  // Turned by 90 degrees the 1000 x 500 box stands upright, and its height of 1000 now decides:
  // 1000 * 1.1.
  EXPECT_NEAR(v.t.m_WinHeight, 1100, 1e-9);
}

TEST(ViewMenu, ZoomToPaperInAnElevationShowsTheProjectedPaperBox) {
  Target v;
  v.extent = {0, 0, 0, 1000, 1000, 3000};
  v.paper = {0, 0, 4000, 2000};
  HandleViewMenu(kViewEast, v, {});
  HandleViewMenu(kViewPaper, v, {});
  double umax, umin, vmax, vmin, dmax, dmin;
  // The paper gives x and y, the drawing's extent gives the heights 0 to 3000. Results come back
  // with each maximum before its minimum.
  v.t.ProjectBoxExtent(0, 4000, 0, 2000, 0, 3000, &umax, &umin, &vmax, &vmin, &dmax, &dmin);
  EXPECT_NEAR(v.t.m_WinCenterX, (umax + umin) / 2, 1e-6);
  EXPECT_NEAR(v.t.m_WinCenterY, (vmax + vmin) / 2, 1e-6);
  EXPECT_TRUE(Contains(v.t, umin, vmin, umax, vmax));
}

TEST(ViewMenu, RotateAndDollyKeepTheDrawingInTheWindowCentre) {
  Target v;
  // Centred on the origin, so the origin's projection can be compared with the window centre
  // below.
  v.extent = {-500, -500, -500, 500, 500, 500};
  HandleViewMenu(kViewRotateLeft, v, {});
  EXPECT_EQ(v.history.next, 0);  // nothing in the plan
  EXPECT_EQ(v.invalidations, 0);

  // Rotating starts from an elevation, and the first step already turns the view axonometric.
  HandleViewMenu(kViewSouth, v, {});
  const int pushes = v.history.next;
  const int ids[] = {kViewRotateLeft, kViewRotateRight, kViewRotateUp, kViewRotateDown,
                     kViewDollyIn, kViewDollyOut};
  for (int id : ids) {
    const double width = v.t.m_WinWidth;
    ASSERT_TRUE(HandleViewMenu(id, v, {}));
    EXPECT_EQ(v.t.m_nProjection, kAxonometric) << id;
    double u, w, depth;
    v.t.ProjectToView(0, 0, 0, &u, &w, &depth);
    EXPECT_NEAR(u, v.t.m_WinCenterX, 1e-6) << id;
    EXPECT_NEAR(w, v.t.m_WinCenterY, 1e-6) << id;
    // A constant width shows that moving the eye does not zoom this parallel view.
    EXPECT_NEAR(v.t.m_WinWidth, width, 1e-6) << id;
  }
  EXPECT_EQ(v.history.next, pushes + 6);

  // The steps: head -10 / +10, pitch +5 / -5, the eye 1000 nearer / farther.
  auto distance = [&v] {
    return std::hypot(v.t.m_EyeX - v.t.m_TargetX, v.t.m_EyeY - v.t.m_TargetY,
                      v.t.m_EyeZ - v.t.m_TargetZ);
  };
  const double before = distance();
  HandleViewMenu(kViewDollyIn, v, {});
  EXPECT_NEAR(distance(), before - 1000, 1e-6);
  const double head = std::atan2(v.t.m_EyeY - v.t.m_TargetY, v.t.m_EyeX - v.t.m_TargetX);
  HandleViewMenu(kViewRotateRight, v, {});
  const double turned = std::atan2(v.t.m_EyeY - v.t.m_TargetY, v.t.m_EyeX - v.t.m_TargetX);
  // remainder folds the difference into -pi to pi, so the jump in atan2's result at half a turn
  // does no harm.
  EXPECT_NEAR(std::remainder(turned - head, 2 * M_PI), 10 * M_PI / 180, 1e-9);
}

TEST(ViewMenu, ProjectionItemsSetTheKindAndTellTheWindow) {
  // `axonometric` is the axonometric kind expected afterwards; -1 means that the 3 set below must
  // survive.
  const struct {
    int id, from, kind, axonometric;
  } cases[] = {{kViewPlanCamera, kPlan2D, kPlanCamera, -1},
               {kViewEast, kPlan2D, kEast, -1},
               {kViewWest, kPlan2D, kWest, -1},
               {kViewNorth, kPlan2D, kNorth, -1},
               {kViewSouth, kPlan2D, kSouth, -1},
               {kViewAxonSouthWest, kPlan2D, kAxonometric, 1},
               {kViewAxonSouthEast, kEast, kAxonometric, 4},
               {kViewAxonometric, kEast, kEast, -1},  // only a perspective turns axonometric
               {kViewPerspective, kSouth, kPerspective, 0},
               {kViewWorkPlaneNormal, kAxonometric, kWorkPlaneNormal, -1},
               {kViewTogglePerspective, kPerspective, kAxonometric, 0},
               {kViewTogglePerspective, kEast, kPerspective, 0}};
  for (const auto& c : cases) {
    Target v;
    v.extent = {0, 0, 0, 1000, 1000, 1000};
    // Set directly rather than by a command, so that history and changes start empty.
    v.t.m_nProjection = c.from;
    v.t.m_nAxonometricKind = 3;
    // A camera on no axis: an axonometric of the camera stays one.
    v.t.m_EyeX = 3000;
    v.t.m_EyeY = -3000;
    ASSERT_TRUE(HandleViewMenu(c.id, v, {})) << c.id;
    EXPECT_EQ(v.t.m_nProjection, c.kind) << c.id;
    EXPECT_EQ(v.t.m_nAxonometricKind, c.axonometric < 0 ? 3 : c.axonometric) << c.id;
    // The window is told even when the kind stays the same, as for the axonometric item in the
    // east view.
    ASSERT_EQ(v.changes.size(), 1u) << c.id;
    EXPECT_EQ(v.changes[0].first, c.from) << c.id;
    EXPECT_EQ(v.history.next, 1) << c.id;  // refitted, redrawn and pushed even when unchanged
    EXPECT_EQ(v.invalidations, 1) << c.id;
  }
}

TEST(ViewMenu, BackToThePlanSwitchesTheHiddenSurfacesOffAndShowsThePaper) {
  Target v;
  v.paper = {0, -2970, 4200, 0};
  v.t.m_nProjection = kAxonometric;
  // Two methods at once, set by hand, show that the way back clears both and not just the first
  // one.
  v.display.on[0] = v.display.on[1] = true;
  v.display.tree = true;
  HandleViewMenu(kView2DPlan, v, {});
  EXPECT_EQ(v.t.m_nProjection, kPlan2D);
  EXPECT_FALSE(v.display.on[0]);
  EXPECT_FALSE(v.display.on[1]);
  EXPECT_FALSE(v.display.tree);
  EXPECT_NEAR(v.t.m_WinCenterX, 2100, 1e-9);
  EXPECT_EQ(v.history.next, 1);
}

TEST(ViewMenu, ThreeDDisplayOpensThePerspectiveWithItsDialogAndCloses) {
  Beeps beeps;
  Target v;
  v.extent = {0, 0, 0, 1000, 1000, 1000};
  HandleViewMenu(kView3DDialog, v, {});
  EXPECT_EQ(beeps.count(), 1);  // no dialog in the plan
  EXPECT_FALSE(v.display.dialog);

  // Switched on by hand in the plan to show that opening the 3D display turns it off.
  v.display.on[1] = true;
  HandleViewMenu(kView3D, v, {});
  EXPECT_EQ(v.t.m_nProjection, kPerspective);
  EXPECT_TRUE(v.display.dialog);
  EXPECT_FALSE(v.display.on[1]);
  HandleViewMenu(kView3DDialog, v, {});
  EXPECT_FALSE(v.display.dialog);
  HandleViewMenu(kView3DDialog, v, {});
  EXPECT_TRUE(v.display.dialog);
  EXPECT_EQ(v.history.next, 1);  // the dialog item does not redraw

  // The same item again leaves 3D: back to the plan, the dialog closed and the drawing in the
  // window.
  HandleViewMenu(kView3D, v, {});
  EXPECT_EQ(v.t.m_nProjection, kPlan2D);
  EXPECT_FALSE(v.display.dialog);
  EXPECT_TRUE(Contains(v.t, 0, 0, 1000, 1000));
  EXPECT_EQ(v.changes.size(), 2u);
  EXPECT_EQ(beeps.count(), 1);
}

TEST(ViewMenu, HiddenSurfaceMethodsExcludeEachOther) {
  Beeps beeps;
  Target v;
  HandleViewMenu(kViewZBuffer, v, {});
  EXPECT_EQ(beeps.count(), 1);  // a plan view has none
  EXPECT_FALSE(v.display.on[0]);

  v.t.m_nProjection = kPerspective;
  // Switching on BSP needs the tree, so it is built at once; going to OpenGL frees it again.
  HandleViewMenu(kViewBsp, v, {});
  EXPECT_TRUE(v.display.on[1]);
  EXPECT_TRUE(v.display.tree);
  HandleViewMenu(kViewOpenGL, v, {});
  EXPECT_TRUE(v.display.on[2]);
  EXPECT_FALSE(v.display.on[1]);
  EXPECT_FALSE(v.display.tree);

  // The toggle switches OpenGL off, then starts the default method.
  ViewMenuSettings s;
  s.hidden_surface_default = 0;
  // Since OpenGL is on, this call only switches it off; the default method starts with the next
  // one.
  HandleViewMenu(kViewHiddenSurface, v, s);
  EXPECT_FALSE(v.display.on[2]);
  HandleViewMenu(kViewHiddenSurface, v, s);
  EXPECT_TRUE(v.display.on[0]);
  HandleViewMenu(kViewHiddenSurface, v, s);
  EXPECT_FALSE(v.display.on[0]);
  // 3 names no method, so with nothing switched on the toggle just beeps.
  s.hidden_surface_default = 3;
  HandleViewMenu(kViewHiddenSurface, v, s);
  EXPECT_EQ(beeps.count(), 2);

  // A cancelled build leaves the BSP display off.
  v.display.build_completes = false;
  HandleViewMenu(kViewBsp, v, {});
  EXPECT_FALSE(v.display.on[1]);
  EXPECT_EQ(v.display.builds, 2);
  EXPECT_EQ(v.history.next, 0);  // none of them pushes a view
}

}  // namespace
}  // namespace view::navigation

namespace view::navigation {
namespace {

TEST(ViewMenu, ItemStatesFollowTheViewAndThe3DSettings) {
  ViewMenuContext plan;  // "nUse3d" 1, "3D Mode" 0: the 3D items are off
  ViewMenuContext persp;
  persp.projection = kPerspective;
  persp.mode_3d = 2;
  persp.opengl_on = true;
  // Copied from `persp`, then changed: another view kind, with a different pair of 3D settings.
  ViewMenuContext both = persp;
  both.use_3d = 2;
  both.mode_3d = 0;
  both.projection = kEast;
  const struct {
    int id;
    const ViewMenuContext& c;
    // An empty value means the state is left unset, which is not the same as false.
    std::optional<bool> enabled, checked;
  } cases[] = {
      {kViewDrafter, plan, true, false},       {kViewDrafter, persp, false, false},
      {kView3D, plan, false, false},           {kView3D, persp, true, true},
      {kViewHiddenSurface, persp, true, true}, {kViewZBuffer, persp, true, false},
      {kViewOpenGL, persp, true, true},        {kViewProjectionDrawing, plan, false, {}},
      {kViewProjectionDrawing, persp, true, {}}, {kView2DPlan, plan, {}, true},
      {kViewPerspective, persp, true, true},   {kViewEast, both, true, true},
      {kViewEast, plan, false, false},         {kViewAxonSouthWest, persp, true, {}},
      {kViewAxonometric, both, true, false},   {kViewTiltStep, persp, true, {}},
      {kViewTiltStep, both, false, {}},        {kViewTogglePerspective, persp, {}, true},
      {kViewRedraw, persp, {}, {}},
  };
  for (const auto& c : cases) {
    const ViewMenuItemState s = ViewMenuState(c.id, c.c);
    EXPECT_EQ(s.enabled, c.enabled) << c.id;
    EXPECT_EQ(s.checked, c.checked) << c.id;
  }
  ViewMenuContext rendering = persp;
  // The same item was enabled for `persp` above, so the running rendering alone switches it off.
  rendering.rendering = true;
  EXPECT_EQ(ViewMenuState(kViewHiddenSurface, rendering).enabled, false);
}

}  // namespace
}  // namespace view::navigation
