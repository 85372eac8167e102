/*
 * Checks the pan, zoom, centre-mark and view-history helpers by applying them to a ViewTransform
 * and comparing the window fields that result. Window supplies the starting view, so the expected
 * numbers follow from a known centre and width. In the history tests, next is the slot the
 * following push fills, and the entry on show is the one before it. Refused steps must leave both
 * the transform and next as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "view/navigation/view_steps.h"

namespace view::navigation {
namespace {

// Centres a world window of width w on (cx, cy). Its height follows the 640 by 400 screen shape,
// so w = 640 gives a height of 400 and one world unit per pixel.
ViewTransform Window(double cx, double cy, double w) {
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.SetWorldWindow(cx - w / 2, cy - w * 400 / 640 / 2, cx + w / 2, cy + w * 400 / 640 / 2, 0);
  return t;
}

// A ratio is usable when it is finite and above zero, so 0.5 is kept although it is below 1.
TEST(ViewSteps, ZoomRatioFallsBackToTheDefaultWhenUnusable) {
  const struct {
    double stored, used;
  } cases[] = {{2.0, 2.0},
               {0.5, 0.5},
               {0.0, 1.5},
               {-2.0, 1.5},
               {std::numeric_limits<double>::quiet_NaN(), 1.5},
               {std::numeric_limits<double>::infinity(), 1.5}};
  for (const auto& c : cases) EXPECT_EQ(SafeZoomRatio(c.stored), c.used) << c.stored;
}

// The centre is relative to the rectangle's own corner, not to the screen: (10, 20)-(19, 29) is 9
// by 9 and gives (4, 4). Divisions drop the remainder, so a shorter side of 399 gives an arm of 39
// and one below 10 gives none.
TEST(ViewSteps, CentreMarkArmIsATenthOfTheShorterSideInWholePixels) {
  const struct {
    int left, top, right, bottom;
    CentreMark mark;
  } cases[] = {{0, 0, 640, 400, {320, 200, 40}},
               {0, 0, 399, 641, {199, 320, 39}},
               {10, 20, 19, 29, {4, 4, 0}},
               {100, 100, 101, 333, {0, 116, 0}}};
  for (const auto& c : cases) {
    const CentreMark m = CentreMarkOf(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(m.cx, c.mark.cx);
    EXPECT_EQ(m.cy, c.mark.cy);
    EXPECT_EQ(m.arm, c.mark.arm);
  }
}

TEST(ViewSteps, FourPansUpMoveByOneWindowHeightAndPansAreSymmetric) {
  ViewTransform t = Window(100, 50, 640);
  const double h = t.m_WinHeight, w = t.m_WinWidth;
  // Each pan up moves a quarter of the height of 400, so the centre's y goes from 50 through 150,
  // 250 and 350 to 450.
  for (int i = 0; i < 4; ++i) FixedPan(&t, 0, 0.25);
  EXPECT_NEAR(t.m_WinCenterY, 50 + h, 1e-9);
  EXPECT_NEAR(t.m_WinCenterX, 100, 1e-9);
  EXPECT_NEAR(t.m_WinHeight, h, 1e-9);
  FixedPan(&t, 3, 0.5);
  EXPECT_NEAR(t.m_WinCenterX, 100 + w / 2, 1e-9);
  // Direction 2 undoes direction 3 and direction 1 undoes direction 0, which brings the centre
  // back to (100, 50).
  FixedPan(&t, 2, 0.5);
  for (int i = 0; i < 4; ++i) FixedPan(&t, 1, 0.25);
  EXPECT_NEAR(t.m_WinCenterX, 100, 1e-9);
  EXPECT_NEAR(t.m_WinCenterY, 50, 1e-9);
}

// Zoom out then in gives the window back up to rounding, for any width.
TEST(ViewSteps, ZoomOutThenInRestoresTheWindow) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> width(1.0, 1e6);
  for (int i = 0; i < 50; ++i) {
    ViewTransform t = Window(3, -4, width(rng));
    const double w = t.m_WinWidth, h = t.m_WinHeight;
    FixedZoom(&t, false, 1.5);
    // The tolerance scales with the width, because an absolute one would be too strict near 1e6
    // and too loose near 1.
    EXPECT_NEAR(t.m_WinWidth, w * 1.5, w * 1e-12);
    FixedZoom(&t, true, 1.5);
    EXPECT_NEAR(t.m_WinWidth, w, w * 1e-12);
    EXPECT_NEAR(t.m_WinHeight, h, h * 1e-12);
    EXPECT_NEAR(t.m_WinCenterX, 3, 1e-6);
  }
}

TEST(ViewSteps, UnusableZoomRatioStillZoomsTheRightWayOut) {
  for (double r : {0.0, -1.5, std::numeric_limits<double>::quiet_NaN()}) {
    ViewTransform t = Window(0, 0, 640);
    FixedZoom(&t, true, r);
    EXPECT_NEAR(t.m_WinWidth, 640 / 1.5, 1e-9) << r;
    // A negative ratio used as it stands would swap the edges, so their order is checked as well
    // as the width.
    EXPECT_GT(t.m_WinXMax, t.m_WinXMin);
  }
}

TEST(ViewSteps, PreviousViewStepsBackAndForwardThroughTheRing) {
  ViewHistory history;
  ViewTransform t = Window(0, 0, 100);
  const Box3 extent{0, 0, 0, 1, 1, 1};
  history.Push(t);  // A
  t = Window(500, 0, 100);
  history.Push(t);  // B, shown
  ASSERT_TRUE(StepPreviousView(&history, false, extent, &t));
  EXPECT_NEAR(t.m_WinCenterX, 0, 1e-9);
  // One further back is an entry never written.
  ViewTransform before = t;
  EXPECT_FALSE(StepPreviousView(&history, false, extent, &t));
  EXPECT_EQ(t.m_WinCenterX, before.m_WinCenterX);
  // Landing on B shows that the refused step did not move the position; had it moved, this step
  // would show A.
  ASSERT_TRUE(StepPreviousView(&history, true, extent, &t));
  EXPECT_NEAR(t.m_WinCenterX, 500, 1e-9);
}

// The option commands' step back: by A slots, clamped to the ring's ends.
TEST(ViewSteps, StepBackMovesByStepsAndClampsAtTheRingsEnds) {
  const Box3 extent{0, 0, 0, 1, 1, 1};
  ViewHistory history;
  ViewTransform t = Window(0, 0, 100);
  for (int centre : {100, 200, 300}) history.Push(Window(centre, 0, 100));  // slots 0-2, next 3
  struct Case {
    int steps;
    int next;
    double centre;  // the entry before the new position
  };
  const Case cases[] = {{0, 3, 300}, {1, 2, 200}, {2, 1, 100}};
  for (const Case& c : cases) {
    // Each case starts from a fresh copy with next at 3, since a successful step moves next.
    ViewHistory h = history;
    ASSERT_TRUE(StepViewHistoryBack(&h, c.steps, extent, &t)) << c.steps;
    EXPECT_EQ(h.next, c.next) << c.steps;
    EXPECT_NEAR(t.m_WinCenterX, c.centre, 1e-9) << c.steps;
  }
  // Below the first slot the position is the last: the entry before it is
  // slot 14, never saved, so nothing changes.
  ViewHistory h = history;
  const ViewTransform shown = t;
  EXPECT_FALSE(StepViewHistoryBack(&h, 4, extent, &t));
  EXPECT_EQ(h.next, 3);
  EXPECT_EQ(t.m_WinCenterX, shown.m_WinCenterX);
  // Past the last slot it is the first: the entry before it is slot 15.
  h.ring[15] = h.ring[0];
  // Negative steps go forward: 3 + 20 is past slot 15, so the position becomes 0.
  ASSERT_TRUE(StepViewHistoryBack(&h, -20, extent, &t));
  EXPECT_EQ(h.next, 0);
  EXPECT_NEAR(t.m_WinCenterX, 100, 1e-9);
}

TEST(ViewSteps, DamagedHistoryEntryIsRefusedAndTheViewStays) {
  ViewHistory history;
  ViewTransform t = Window(0, 0, 100);
  history.Push(t);
  // The slot has been written but holds a NaN, so it must be refused for its contents and not for
  // being empty.
  history.ring[0].Put(32, std::numeric_limits<double>::quiet_NaN());
  history.Push(Window(9, 9, 10));
  t = Window(9, 9, 10);
  const ViewTransform before = t;
  EXPECT_FALSE(StepPreviousView(&history, false, {0, 0, 0, 1, 1, 1}, &t));
  EXPECT_EQ(t.m_WinCenterX, before.m_WinCenterX);
  EXPECT_EQ(t.m_WinWidth, before.m_WinWidth);
  EXPECT_EQ(history.next, 2);
}

}  // namespace
}  // namespace view::navigation
