/*
 * Checks the arithmetic behind a zoomed, scrolled view: coordinates, scaled lengths, scroll bars,
 * scroll commands and fitting a window. A zoom factor of 1 or more magnifies and a negative one
 * reduces, so 4 is four times and -3 a third. The functions are called with plain numbers and need
 * no window; FitFactors gets the frame size from a callback.
 */
#include <gtest/gtest.h>

#include "imageeditor/zoom_scroll.h"

namespace imageeditor {
namespace {

TEST(ZoomScrollTest, ClientAndContentCoordinates) {
  struct Case {
    int factor, scroll, client;
    bool centre;
    int content;
  };
  // Magnified, the scroll position counts content pixels: 10 + 7 / 4 = 11, and centring adds half
  // a cell first, 10 + (7 + 2) / 4 = 12. Reduced, it counts client pixels: (20 + 7) * 3 = 81, with
  // or without centring.
  const Case to_content[] = {
      {1, 0, 7, false, 7},   {1, 5, 7, true, 12},    {4, 10, 7, false, 11},
      {4, 10, 7, true, 12},  {-3, 20, 7, false, 81}, {-3, 20, 7, true, 81},
      {2, 0, 1, true, 1},    {2, 0, 0, true, 0},
  };
  for (const Case& c : to_content)
    EXPECT_EQ(ClientToContent(c.client, c.factor, c.scroll, c.centre), c.content)
        << c.factor << " " << c.client << " " << c.centre;

  // The way back, with client as the expected value: (11 - 10) * 4 = 4, or 6 at the cell's centre,
  // and 81 / 3 - 20 = 7.
  const Case to_client[] = {
      {4, 10, 4, false, 11}, {4, 10, 6, true, 11}, {-3, 20, 7, false, 81}, {1, 5, 2, false, 7},
  };
  for (const Case& c : to_client)
    EXPECT_EQ(ContentToClient(c.content, c.factor, c.scroll, c.centre), c.client)
        << c.factor << " " << c.content << " " << c.centre;
}

TEST(ZoomScrollTest, ScaledLengthsSnapsAndCells) {
  EXPECT_EQ(ScaledLength(100, -3), 33);
  EXPECT_EQ(ScaledLength(100, -16), 6);
  EXPECT_EQ(ScaledLength(100, 4), 400);
  EXPECT_EQ(ScaledLength(100, 1), 100);

  // Each row is factor, value, result. Halfway goes up: at factor 4, 5 snaps to 4 but 6 to 8.
  // Factors of 1 or less leave the value alone.
  const int snaps[][3] = {{4, 5, 4}, {4, 6, 8}, {4, 8, 8}, {4, 0, 0}, {1, 7, 7}, {-2, 7, 7}};
  for (const auto& s : snaps) EXPECT_EQ(SnapToUnitGrid(s[1], s[0]), s[2]) << s[0] << " " << s[1];

  int low = 5, high = 9;
  // The low end moves down and the high end up to a multiple of 4; ends already on the grid stay.
  WidenToCells(&low, &high, 4);
  EXPECT_EQ(low, 4);
  EXPECT_EQ(high, 12);
  low = 4, high = 8;
  WidenToCells(&low, &high, 4);
  EXPECT_EQ(low, 4);
  EXPECT_EQ(high, 8);
}

TEST(ZoomScrollTest, ScrollBarNeeds) {
  // Fits both ways: no bars.
  ScrollBarNeeds n = ComputeScrollBars(200, 100, 200, 100, 1, 1, 16, 16);
  EXPECT_FALSE(n.horizontal);
  EXPECT_FALSE(n.vertical);
  // Just fits horizontally, too high: the vertical bar's width then makes it
  // too narrow, so both bars come.
  n = ComputeScrollBars(200, 100, 200, 150, 1, 1, 16, 16);
  EXPECT_TRUE(n.vertical);
  EXPECT_TRUE(n.horizontal);
  // Each bar takes 16 pixels from the other direction: 200 - 16 = 184 and 100 - 16 = 84.
  EXPECT_EQ(n.visible_width, 184);
  EXPECT_EQ(n.visible_height, 84);
  // Room for the bar: only the vertical one.
  n = ComputeScrollBars(220, 100, 200, 150, 1, 1, 16, 16);
  EXPECT_TRUE(n.vertical);
  EXPECT_FALSE(n.horizontal);
  // Magnified: ranges and pages in content units.
  n = ComputeScrollBars(100, 100, 400, 40, 4, 4, 16, 16);
  EXPECT_TRUE(n.horizontal);
  EXPECT_FALSE(n.vertical);
  // 400 / 4 = 100 for the range and 100 / 4 = 25 for the page; the height loses the bar before it
  // is divided, (100 - 16) / 4 = 21.
  EXPECT_EQ(n.range_width, 100);
  EXPECT_EQ(n.visible_width, 25);
  EXPECT_EQ(n.visible_height, 21);
}

TEST(ZoomScrollTest, ScrollCodes) {
  EXPECT_EQ(ScrollCodePosition(0, 10, 99, 1, 10), 9);
  EXPECT_EQ(ScrollCodePosition(1, 10, 99, 1, 10), 11);
  EXPECT_EQ(ScrollCodePosition(2, 10, 99, 1, 10), 0);
  EXPECT_EQ(ScrollCodePosition(3, 10, 99, 1, 10), 20);
  EXPECT_EQ(ScrollCodePosition(4, 10, 99, 1, 10), 10);  // thumb position: nothing
  EXPECT_EQ(ScrollCodePosition(5, 10, 99, 1, 10), 99);  // thumb track follows
  EXPECT_EQ(ScrollCodePosition(6, 10, 99, 1, 10), 0);
  // The end code is not limited to the content here, so the result still has to be held to
  // ScrollLimit.
  EXPECT_EQ(ScrollCodePosition(7, 10, 99, 1, 10), INT_MAX);
  EXPECT_EQ(ScrollCodePosition(0xFF, 10, 99, 1, 10), 10);
  EXPECT_EQ(ScrollLimit(100, 25), 75);
  // Content smaller than the page gives 0, not -15.
  EXPECT_EQ(ScrollLimit(10, 25), 0);
}

TEST(ZoomScrollTest, FitStepsDownToTheMinimum) {
  // The frame is the scaled content plus 10 pixels of border.
  const int content = 5000;
  std::vector<int> seen;
  // Records each factor tried, so the order and number of steps can be checked.
  const auto frame = [&](int fx, int fy, int* w, int* h) {
    seen.push_back(fx);
    *w = ScaledLength(content, fx) + 10;
    *h = ScaledLength(content, fy) + 10;
  };
  FitResult fit = FitFactors(1, 1, true, -16, 800, 600, frame);
  EXPECT_TRUE(fit.changed);
  // One step earlier, at -8, the frame is 5000 / 8 + 10 = 635, still over 600.
  EXPECT_EQ(fit.factor_x, -9);  // 5000 / 9 + 10 = 565 fits 600
  EXPECT_EQ(seen.front(), 1);
  // The step after 1 is -2: neither 0 nor -1 is tried.
  EXPECT_EQ(seen[1], -2);
  EXPECT_EQ(seen[2], -3);

  // Never fits: the steps end at -16, the frame sized for -16.
  seen.clear();
  fit = FitFactors(1, 1, true, -16, 100, 100, frame);
  EXPECT_EQ(fit.factor_x, -16);
  EXPECT_EQ(fit.factor_y, -16);
  EXPECT_EQ(fit.frame_width, 5000 / 16 + 10);
  EXPECT_EQ(seen.size(), 16u);  // 1, -2 .. -16

  // Without shrink the factors stay.
  fit = FitFactors(2, 2, false, -16, 100, 100, frame);
  EXPECT_FALSE(fit.changed);
  EXPECT_EQ(fit.factor_x, 2);
  // The frame is still measured, 5000 * 2 + 10, though it is far larger than the 100 allowed.
  EXPECT_EQ(fit.frame_width, 10010);
}

}  // namespace
}  // namespace imageeditor
