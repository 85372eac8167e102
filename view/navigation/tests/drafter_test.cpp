/*
 * Checks how SetDrafter changes a view's drafter angle, mode and switch, and which effects it
 * reports to the caller. The SetDrafter cases start from Plan, set a state directly in the
 * transform, then make a request and compare window and flags. CentreWorld gives the yardstick for
 * position: the drawing point at the window centre, whichever frame the window is in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/navigation/drafter.h"

namespace view::navigation {
namespace {

ViewTransform Plan() {
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  // Same proportions as the client, one unit to a pixel.
  t.SetWorldWindow(100, 0, 740, 400, 0);  // centre (420, 200)
  return t;
}

// The drawing point shown at the window centre: the window is in the
// turned frame only while the display turns.
void CentreWorld(const ViewTransform& t, double* x, double* y) {
  *x = t.m_WinCenterX;
  *y = t.m_WinCenterY;
  if (t.DrafterRotates()) t.RotateToWorld(t.m_WinCenterX, t.m_WinCenterY, x, y);
}

TEST(Drafter, SameStateDoesNothingNotEvenARepaint) {
  ViewTransform t = Plan();
  t.SetDraftAngle(30);
  t.m_bDrafter = 1;
  const double cx = t.m_WinCenterX;
  // Requests exactly the state set above: 30 degrees, mode 0, on.
  const DrafterEffects e = SetDrafter(&t, 30, 0, 1);
  EXPECT_FALSE(e.changed);
  EXPECT_FALSE(e.repaint);
  EXPECT_FALSE(e.beep);
  EXPECT_EQ(t.m_WinCenterX, cx);
}

TEST(Drafter, InA3DViewOnlySwitchesOffOrBeeps) {
  ViewTransform t = Plan();
  t.m_nProjection = kAxonometric;
  DrafterEffects e = SetDrafter(&t, 30, 0, 1);
  EXPECT_TRUE(e.beep);
  EXPECT_FALSE(e.changed);
  EXPECT_EQ(t.m_bDrafter, 0);
  EXPECT_EQ(t.m_DraftAngle, 0);
  t.m_bDrafter = 1;
  // With the drafter on, even a request to keep it on at a new angle switches it off in a 3D view.
  e = SetDrafter(&t, 45, 1, 1);
  EXPECT_FALSE(e.beep);
  EXPECT_TRUE(e.repaint);
  EXPECT_EQ(t.m_bDrafter, 0);
  EXPECT_EQ(t.m_DraftAngle, 0);  // angle and mode stay
  EXPECT_EQ(t.m_nDraftMode, 0);
}

// Whatever the change, the drawing point at the window's centre stays
// there and the window keeps its size.
TEST(Drafter, TheDrawingStaysInPlace) {
  // State before, then state after: the rows cover switching on and off, new angles, both mode
  // changes and a start from off with mode 1.
  const struct {
    double angle0;
    int mode0, on0;
    double angle1;
    int mode1, on1;
  } cases[] = {{0, 0, 0, 30, 0, 1},   {30, 0, 1, 0, 0, 0},  {30, 0, 1, 75, 0, 1},
               {30, 1, 1, 30, 0, 1},  {30, 0, 1, 30, 1, 1}, {-45, 0, 1, 120, 0, 1},
               {10, 1, 0, 50, 1, 1}};
  for (const auto& c : cases) {
    ViewTransform t = Plan();
    t.SetDraftAngle(c.angle0);
    t.m_nDraftMode = c.mode0;
    t.m_bDrafter = c.on0;
    double x0, y0;
    // Taken before the change, since afterwards the window may be in another frame.
    CentreWorld(t, &x0, &y0);
    const double w = t.m_WinWidth;
    const DrafterEffects e = SetDrafter(&t, c.angle1, c.mode1, c.on1);
    EXPECT_TRUE(e.changed);
    EXPECT_TRUE(e.store_in_document);
    EXPECT_EQ(t.m_DraftAngle, c.angle1);
    EXPECT_EQ(t.m_nDraftMode, c.mode1);
    EXPECT_EQ(t.m_bDrafter, c.on1);
    double x1, y1;
    CentreWorld(t, &x1, &y1);
    EXPECT_NEAR(x1, x0, 1e-9) << c.angle0 << " -> " << c.angle1;
    EXPECT_NEAR(y1, y0, 1e-9) << c.angle0 << " -> " << c.angle1;
    EXPECT_NEAR(t.m_WinWidth, w, 1e-9);
  }
}

TEST(Drafter, ModeOneTurnsOnlyTheGrid) {
  ViewTransform t = Plan();
  t.grid.on = 1;
  const double cx = t.m_WinCenterX;
  DrafterEffects e = SetDrafter(&t, 30, 1, 1);
  EXPECT_TRUE(e.erase_grid);
  EXPECT_TRUE(e.draw_grid);
  EXPECT_FALSE(e.repaint);
  // Mode 1 leaves the window in the unturned frame, so its centre must not move.
  EXPECT_EQ(t.m_WinCenterX, cx);
  // Only a new angle in mode 1: nothing is redrawn.
  e = SetDrafter(&t, 60, 1, 1);
  EXPECT_FALSE(e.repaint);
  EXPECT_FALSE(e.erase_grid);
}

TEST(Drafter, AnglesOutsideAFullTurnAreBroughtIntoIt) {
  const struct {
    // Inside -360 to 360 the sign survives; beyond it the result is not negative: -400 plus two
    // turns is 320.
    double in, out;
  } cases[] = {{-45, -45}, {400, 40}, {359.5, 359.5}, {-359, -359},
               {360, 0},   {-360, 0}, {-400, 320},    {1080, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NormalizeDrafterAngle(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace view::navigation
