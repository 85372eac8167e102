#include <gtest/gtest.h>

#include "platform/user_services.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"

namespace view::navigation {
namespace {

class Target : public NavigationTarget {
 public:
  Target() {
    t.SetScreenRect(0, 0, 640, 400);
    t.SetWorldWindow(0, 0, 640, 400, 0);
  }
  ViewTransform& Transform() override { return t; }
  ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  ViewTransform t;
  ViewHistory history;
  int invalidations = 0;
};

struct Beeps {
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  int count() const { return static_cast<int>(user.beeps.size()); }
};

TEST(ViewMenu, FixedPansAndZoomsPushEachStep) {
  Target v;
  const double h = v.t.m_WinHeight, w = v.t.m_WinWidth;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(HandleViewMenu(kViewPanUp, v, {}));
  EXPECT_NEAR(v.t.m_WinCenterY, 200 + h, 1e-9);
  EXPECT_EQ(v.history.next, 4);
  EXPECT_EQ(v.invalidations, 4);
  HandleViewMenu(kViewZoomOutFixed, v, {});
  HandleViewMenu(kViewZoomInFixed, v, {});
  EXPECT_NEAR(v.t.m_WinWidth, w, w * 1e-12);
  EXPECT_FALSE(HandleViewMenu(12345, v, {}));
}

TEST(ViewMenu, PreviousViewGoesBackAndAnEmptyEntryBeeps) {
  Beeps beeps;
  Target v;
  v.history.Push(v.t);
  HandleViewMenu(kViewPanRight, v, {});
  const double moved = v.t.m_WinCenterX;
  ASSERT_TRUE(HandleViewMenu(kViewPrevious, v, {}));
  EXPECT_NEAR(v.t.m_WinCenterX, 320, 1e-9);
  EXPECT_EQ(beeps.count(), 0);
  HandleViewMenu(kViewPrevious, v, {});
  EXPECT_EQ(beeps.count(), 1);
  EXPECT_NEAR(v.t.m_WinCenterX, 320, 1e-9);
  ViewMenuSettings forward;
  forward.forward = true;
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
  EXPECT_EQ(NextTiltStep(100), 128);
  EXPECT_EQ(NextTiltStep(254), 255);
}

TEST(ViewMenu, WorkPlaneKindStepsOnlyIn3DViews) {
  Target v;
  v.t.grid.kind = 5;
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.t.grid.kind, 5);  // plan view: nothing
  v.t.m_nProjection = kAxonometric;
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.t.grid.kind, 0);
  HandleViewMenu(kViewNextWorkPlane, v, {});
  EXPECT_EQ(v.t.grid.kind, 1);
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
  v.t.m_nProjection = kSouth;
  HandleViewMenu(kViewDrafter, v, {});
  EXPECT_EQ(v.t.m_bDrafter, 0);
  EXPECT_EQ(beeps.count(), 1);
}

TEST(ViewMenu, HiddenSurfaceToggleSwitchesOffTheFirstMethodOn) {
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
