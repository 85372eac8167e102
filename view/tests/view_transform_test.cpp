/*
 * Pins down the arithmetic between world units and pixels: the fit to the screen's aspect,
 * truncation and saturation, the drafter's turn, clipping, numbered variables and measured
 * distances. Most tests set a screen rectangle, then a world window, and compare against numbers
 * small enough to work out by hand. Refused input is tested as closely as accepted input, since
 * callers rely on the previous state staying in force.
 */
#include "view/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace view {
namespace {

// The screen rectangle has to come first, because SetWorldWindow takes no window while the
// screen's width or height is not positive.
ViewTransform Client(int w, int h) {
  ViewTransform t;
  t.SetScreenRect(0, 0, w, h);
  return t;
}

// In the first row the square screen has aspect 1 and 200 > 50, so the height becomes 200 around
// the centre y = 25, from -75 to 125. In perspective the width follows the height instead, so the
// same corners give 50 x 50.
TEST(SetWorldWindow, FitsTheClientAspectAndEnlarges) {
  struct Case {
    double x1, y1, x2, y2;
    int enlarge, projection;
    double width, height, cx, cy;
  } cases[] = {
      {0, 0, 200, 50, 0, 0, 200, 200, 100, 25},      // wider than the client: height grows
      {0, 0, 50, 200, 0, 0, 200, 200, 25, 100},      // taller: width grows
      {200, 50, 0, 0, 0, 0, 200, 200, 100, 25},      // corners in any order
      {0, 0, 200, 50, 1, 0, 220, 220, 100, 25},      // enlarge after the fit
      {0, 0, 200, 50, 0, 7, 50, 50, 100, 25},        // perspective: width from height
  };
  for (const Case& c : cases) {
    ViewTransform t = Client(400, 400);
    // Has to precede SetWorldWindow, which chooses its fitting rule by the projection.
    t.m_nProjection = c.projection;
    t.SetWorldWindow(c.x1, c.y1, c.x2, c.y2, c.enlarge);
    EXPECT_DOUBLE_EQ(t.m_WinXMax - t.m_WinXMin, c.width);
    EXPECT_DOUBLE_EQ(t.m_WinYMax - t.m_WinYMin, c.height);
    EXPECT_DOUBLE_EQ(t.m_WinWidth, c.width);
    EXPECT_DOUBLE_EQ(t.m_WinCenterX, c.cx);
    EXPECT_DOUBLE_EQ(t.m_WinCenterY, c.cy);
    EXPECT_DOUBLE_EQ(t.m_ScaleX, 400 / c.width);
    // Setting a window also resets the clip box to it.
    EXPECT_DOUBLE_EQ(t.m_ClipXMin, t.m_WinXMin);
    EXPECT_DOUBLE_EQ(t.m_ClipYMax, t.m_WinYMax);
  }
  // Exactly 1.1 after the fit.
  ViewTransform a = Client(400, 300), b = Client(400, 300);
  // On a 4:3 screen 123 x 45 is too wide, so the height becomes 92.25. The enlarged window is then
  // 135.3 x 101.475.
  a.SetWorldWindow(0, 0, 123, 45, 0);
  b.SetWorldWindow(0, 0, 123, 45, 1);
  EXPECT_DOUBLE_EQ(b.m_WinWidth, a.m_WinWidth * 1.1);
  EXPECT_DOUBLE_EQ(b.m_WinHeight, a.m_WinHeight * 1.1);
}

TEST(SetWorldWindow, RefusesUnusableWindowsButSetsThePickRadius) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The last two have finite corners and fail later: 400 / 1e-320 overflows to infinity, and a
  // width of 2e308 is itself infinite, which makes the scale 0.
  const double bad[][4] = {{5, 5, 5, 5}, {0, 0, nan, 1}, {0, 0, inf, 1}, {0, 0, 1e-320, 0},
                           {-1e308, -1e308, 1e308, 1e308}};
  for (const auto& b : bad) {
    ViewTransform t = Client(400, 400);
    t.SetWorldWindow(0, 0, 100, 100, 0);
    const ViewTransform before = t;
    // Changed after the good window was set, so the new radius can come only from the refused
    // call: 10 pixels * 0.25 units = 2.5.
    t.search_dot = 10;
    t.SetWorldWindow(b[0], b[1], b[2], b[3], 0);
    EXPECT_EQ(t.m_WinXMin, before.m_WinXMin);
    EXPECT_EQ(t.m_ScaleX, before.m_ScaleX);
    EXPECT_DOUBLE_EQ(t.m_PickTolerance, 10 * before.m_UnitsPerPixelX);
  }
}

TEST(WorldToScreen, TruncatesTowardZeroAndSaturates) {
  ViewTransform t = Client(400, 400);
  t.SetWorldWindow(0, 0, 100, 100, 0);  // 4 px per unit
  int px, py;
  t.WorldToScreen(0, 100, &px, &py, 0);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  t.WorldToScreen(100, 0, &px, &py, 0);
  EXPECT_EQ(px, 400);
  EXPECT_EQ(py, 400);
  // -0.3 units -> -1.2 px -> -1 (toward zero, not -2).
  t.WorldToScreen(-0.3, 100.3, &px, &py, 0);
  EXPECT_EQ(px, -1);
  EXPECT_EQ(py, -1);
  // Far outside: saturated, never wrapped around.
  t.WorldToScreen(1e300, -1e300, &px, &py, 0);
  // Screen y grows downward, so a world y far below the window saturates at the largest int.
  EXPECT_EQ(px, std::numeric_limits<int>::max());
  EXPECT_EQ(py, std::numeric_limits<int>::max());
  t.WorldToScreen(-1e300, 1e300, &px, &py, 0);
  EXPECT_EQ(px, std::numeric_limits<int>::min());
  EXPECT_EQ(py, std::numeric_limits<int>::min());
  // With a client offset the offset is added after the truncation.
  t.SetScreenRect(10, 20, 410, 420);
  // SetScreenRect does not touch the window or the scale, so a change of rectangle is followed by
  // setting the window again.
  t.SetWorldWindow(0, 0, 100, 100, 0);
  t.WorldToScreen(0, 100, &px, &py, 0);
  EXPECT_EQ(px, 10);
  EXPECT_EQ(py, 20);
  double wx, wy;
  // The bottom right pixel edge: (410 - 10) * 0.25 = 100 across, and no height above the bottom
  // edge.
  t.ScreenToWorld(410, 420, &wx, &wy, 0);
  EXPECT_DOUBLE_EQ(wx, 100);
  EXPECT_DOUBLE_EQ(wy, 0);
}

TEST(WorldToScreen, DrafterTurnsOnlyInModeZero) {
  ViewTransform t = Client(400, 400);
  t.SetWorldWindow(-100, -100, 100, 100, 0);
  t.m_bDrafter = 1;
  t.SetDraftAngle(90);
  double rx, ry;
  // At 90 degrees the cosine is 0 and the sine 1, so (10, 0) becomes (0, -10).
  t.RotateToView(10, 0, &rx, &ry);
  EXPECT_NEAR(rx, 0, 1e-12);
  EXPECT_NEAR(ry, -10, 1e-12);
  // Passing the inputs as outputs works because the coordinates are taken by value.
  t.RotateToWorld(rx, ry, &rx, &ry);
  EXPECT_NEAR(rx, 10, 1e-12);
  EXPECT_NEAR(ry, 0, 1e-12);

  int px, py, qx, qy;
  t.m_nDraftMode = 1;
  t.WorldToScreen(10, 0, &px, &py, 1);
  t.WorldToScreen(10, 0, &qx, &qy, 0);
  EXPECT_EQ(px, qx);  // mode 1: no turn even with the flag
  EXPECT_EQ(py, qy);
  t.RotateToView(10, 0, &rx, &ry);  // but the rotation alone still turns
  EXPECT_NEAR(ry, -10, 1e-12);

  t.m_nDraftMode = 0;
  t.WorldToScreen(10, 0, &px, &py, 1);
  // The turned (10, 0) must land on the same pixel as the unturned (0, -10).
  t.WorldToScreen(0, -10, &qx, &qy, 0);
  EXPECT_EQ(px, qx);
  EXPECT_EQ(py, qy);
  double wx, wy;
  t.ScreenToWorldF(px, py, &wx, &wy, 1);
  // Truncation to whole pixels loses up to one pixel, here 200 / 400 = 0.5 units, hence the wide
  // tolerance.
  EXPECT_NEAR(wx, 10, 1);
  EXPECT_NEAR(wy, 0, 1);
}

TEST(ClipSegment, ClipsAgainstTheClipBox) {
  ViewTransform t = Client(100, 100);
  t.SetWorldWindow(0, 0, 10, 10, 0);
  // In the last row the ends lie left of and below the box, so no shared side rejects them at
  // once. Moving the first end to x = 0 gives y = -10, and only then are both ends below.
  struct Case {
    double x1, y1, x2, y2;
    int result;
    double ex1, ey1, ex2, ey2;
  } cases[] = {
      {1, 1, 9, 9, 1, 1, 1, 9, 9},
      {-5, 5, 15, 5, -1, 0, 5, 10, 5},
      {-5, -5, -1, 20, 0, 0, 0, 0, 0},
      {5, -10, 5, 20, -1, 5, 0, 5, 10},
      {-10, 0, 0, -10, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(t.ClipSegment(&x1, &y1, &x2, &y2), c.result);
    // A rejected segment may already have had an end moved, so its coordinates are not compared.
    if (c.result != 0) {
      EXPECT_DOUBLE_EQ(x1, c.ex1);
      EXPECT_DOUBLE_EQ(y1, c.ey1);
      EXPECT_DOUBLE_EQ(x2, c.ex2);
      EXPECT_DOUBLE_EQ(y2, c.ey2);
    }
  }
  double n = std::nan(""), a = 1, b = 1, c = 2;
  EXPECT_EQ(t.ClipSegment(&n, &a, &b, &c), 0);
}

TEST(ViewVariables, GetSetAndRounding) {
  // Halves round away from zero: -0.5 gives -1 and 2.5 gives 3. Refused spacings read back as
  // 1000, the value a fresh transform holds.
  struct Case {
    const char* name;
    double value;
    int result;
    double read_back;
  } cases[] = {
      {"@2001", -0.5, 0, -1}, {"@2001", 0.49, 0, 0}, {"@2001", 0.5, 0, 1},
      {"@2101", 2.5, 0, 3},   {"@2003", -1.5, 0, -2}, {"@2002", 30, 0, 30},
      {"@2011", 250, 0, 250}, {"@2011", 0, 1, 1000}, {"@2012", -5, 1, 1000},
      {"@2013", std::nan(""), 1, 1000},
  };
  for (const Case& c : cases) {
    ViewTransform t;
    EXPECT_EQ(t.SetVariable(c.name, c.value), c.result) << c.name << " " << c.value;
    // A value no row expects, so a read that stores nothing would show.
    double v = -99;
    EXPECT_EQ(t.GetVariable(c.name, &v), 0);
    EXPECT_DOUBLE_EQ(v, c.read_back) << c.name;
  }
  ViewTransform t;
  t.SetVariable("@2002", 30);
  // Setting the angle by number must also refresh the cosine that the conversions use.
  EXPECT_NEAR(t.m_DraftCos, std::cos(30 * 0.017453292519943295), 1e-15);
  double v;
  // These fail for different reasons: "@" is too short, "2001" lacks the sign, "@abc" parses as 0,
  // and 2004 has no variable.
  for (const char* name : {"@", "2001", "", "@2004", "@abc"}) EXPECT_EQ(t.GetVariable(name, &v), 1);
  EXPECT_EQ(t.SetVariable("@0", 1), 1);
  EXPECT_EQ(t.SetVariable("@30000", 1), 1);
  EXPECT_EQ(t.SetVariable("@2005", 1), 1);
}

// The displacement is (1, 2, 3) throughout, so a 0 in a row marks the dropped axis. Kinds 6 and 7
// keep all three, and kind 8 measures within the work plane of a fresh transform.
TEST(MeasureInWorkPlane, DropsTheAxisOfTheView) {
  struct Case {
    int projection;
    double dx, dy, dz;
  } cases[] = {{0, 1, 2, 0}, {1, 1, 2, 0}, {2, 0, 2, 3}, {4, 0, 2, 3},
               {3, 1, 0, 3}, {5, 1, 0, 3}, {6, 1, 2, 3}, {7, 1, 2, 3}, {8, 1, 2, 0}};
  for (const Case& c : cases) {
    ViewTransform t;
    t.m_nProjection = c.projection;
    double dx, dy, dz;
    EXPECT_EQ(t.MeasureInWorkPlane(0, 0, 0, 1, 2, 3, 0, &dx, &dy, &dz), 1);
    EXPECT_DOUBLE_EQ(dx, c.dx) << c.projection;
    EXPECT_DOUBLE_EQ(dy, c.dy) << c.projection;
    EXPECT_DOUBLE_EQ(dz, c.dz) << c.projection;
    // With world_only set the projection plays no part and dz stays 3.
    t.MeasureInWorkPlane(0, 0, 0, 1, 2, 3, 1, &dx, &dy, &dz);
    EXPECT_DOUBLE_EQ(dz, 3);
  }
}

}  // namespace
}  // namespace view
