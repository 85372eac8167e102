/*
 * Compares the selection outline, the scaled mask bitmap and the moving stripes with pictures
 * written by hand. MaskOf turns rows of numbers into a mask, the function under test fills a
 * MonoBitmap, and Picture turns that back into strings of 0 and 1. The last test carries one
 * MarqueeState through MarqueeTick, which prepares the visible part, and PaintMarquee, which can
 * stop partway and resume, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/view/marquee.h"

namespace imageeditor {
namespace {

// The width is taken from rows[0], so every row must be as long as the first.
HDIB MaskOf(const std::vector<std::vector<int>>& rows) {
  HDIB mask;
  EXPECT_EQ(CreateDIB(&mask, static_cast<std::uint32_t>(rows[0].size()),
                      static_cast<std::uint32_t>(rows.size()), 8, true, 0, 0, 0),
            kOk);
  DibAccess a(mask);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      a.row(static_cast<std::uint32_t>(y))[x] = static_cast<std::uint8_t>(rows[y][x]);
  return mask;
}

std::vector<std::string> Picture(const MonoBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height; ++y) {
    std::string row;
    for (int x = 0; x < b.width; ++x) row += b.at(x, y) ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

TEST(MarqueeBitmapTest, OutlinesMatchHandMadePixelSets) {
  const HDIB shape = MaskOf({{255, 255, 0, 0}, {255, 255, 255, 0}, {0, 255, 255, 255}});
  const DibRect s{1, 1, 5, 4};
  struct Case {
    const char* name;
    const HDIB* mask;
    DibRect visible, selection;
    int width, height, step;
    std::vector<std::string> expected;
  };
  const HDIB block = MaskOf({{0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 255, 255, 255, 0, 0, 0, 0},
                             {0, 255, 255, 255, 0, 0, 0, 0},
                             {0, 255, 255, 255, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0, 0}});
  // The last case shows only columns 2 and 3 of this mask. Column 1 is selected too, so the middle
  // row gets no line at the window's left side, only the one at the selection's right edge.
  const HDIB full = MaskOf({{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
  // At step 1 a selected pixel is on the outline when one of its four neighbours is not selected:
  // (1,1) has all four and gives 0, (2,1) has a 0 above it and gives 1. At step 4 a mask pixel
  // covers 4 x 4 client pixels, but the line stays one client pixel wide.
  const Case cases[] = {
      {"step 1", &shape, s, s, 4, 3, 1, {"1100", "1010", "0111"}},
      {"step 4",
       &shape,
       s,
       s,
       16,
       12,
       4,
       {"1111111100000000", "1000000100000000", "1000000100000000", "1000000100000000",
        "1000000011110000", "1000000000010000", "1000000000010000", "1111000000010000",
        "0000100000001111", "0000100000000001", "0000100000000001", "0000111111111111"}},
      {"step -4: a 3 x 3 selection is one cell", &block, {0, 0, 8, 8}, {0, 0, 8, 8}, 2, 2, -4,
       {"10", "00"}},
      {"started left of the window: no left edge", &full, {2, 0, 4, 3}, {0, 0, 4, 3}, 2, 3, 1,
       {"11", "01", "11"}},
  };
  for (const Case& c : cases) {
    MonoBitmap b;
    ASSERT_EQ(BuildMarqueeBitmap(*c.mask, &b, c.visible, c.selection, c.width, c.height, c.step,
                                 false),
              kOk)
        << c.name;
    EXPECT_EQ(Picture(b), c.expected) << c.name;
    MonoBitmap inverted;
    ASSERT_EQ(BuildMarqueeBitmap(*c.mask, &inverted, c.visible, c.selection, c.width, c.height,
                                 c.step, true),
              kOk);
    for (std::size_t i = 0; i < b.bits.size(); ++i) EXPECT_NE(b.bits[i], inverted.bits[i]);
  }
  MonoBitmap none;
  EXPECT_EQ(BuildMarqueeBitmap(shape, &none, s, s, 0, 3, 1, true), kOutOfMemory);
}

// A mask value of 9 is enough to set a bit. At step -2 the cell over x 0 to 1 is set although its
// first pixel is 0.
TEST(MarqueeBitmapTest, MaskBitmapEnlargesAndReduces) {
  const HDIB mask = MaskOf({{0, 9, 0, 0}, {0, 0, 0, 0}});
  MonoBitmap b;
  ASSERT_EQ(BuildMaskBitmap(mask, &b, 2), kOk);
  EXPECT_EQ(Picture(b), (std::vector<std::string>{"00110000", "00110000", "00000000", "00000000"}));
  ASSERT_EQ(BuildMaskBitmap(mask, &b, -2), kOk);
  EXPECT_EQ(Picture(b), (std::vector<std::string>{"10"}));
}

TEST(MarqueeTest, PatternRowsAndOnePhaseStepPerCompletePass) {
  const char* rows[] = {"11000011", "10000111", "00001111", "00011110",
                        "00111100", "01111000", "11110000", "11100001"};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(MarqueePatternColour(x, y, 0), rows[y][x] == '1' ? 0xFF000000u : 0xFFFFFFFFu);
  // The stripes move right by one pixel per phase. A move to the left would bring the white of
  // (2,0) here instead of black.
  EXPECT_EQ(MarqueePatternColour(1, 0, 1), MarqueePatternColour(0, 0, 0));

  MarqueeState state;
  HDIB mask;
  ASSERT_EQ(CreateDIB(&mask, 10, 70, 8, true, 255, 255, 255), kOk);
  ViewGeometry g;
  g.image_width = 20, g.image_height = 80, g.client_width = 20, g.client_height = 80;
  bool stale = true;
  const DibRect v = MarqueeTick(state, g, {0, 0, 10, 70}, mask, &stale);
  EXPECT_FALSE(stale);
  ASSERT_EQ(v, (DibRect{0, 0, 10, 70}));
  // Green is neither stripe colour, so a pixel that was not painted can be told from one that was.
  std::vector<std::uint32_t> pixels(20 * 80, 0xFF00FF00u);
  PixelBuffer out{pixels.data(), 20, 80, 20, 0, 0};
  int asked = 0;
  // The callback asks for a stop the first time only. Rows 0 to 31 are done by then, and the next
  // call goes on from row 32 to 69; the phase moves on only after that complete pass.
  EXPECT_FALSE(PaintMarquee(state, out, v, [&] { return ++asked == 1; }));
  EXPECT_EQ(state.next_row, 32);
  EXPECT_EQ(state.phase, 0);
  EXPECT_EQ(pixels[40 * 20], 0xFF00FF00u);  // the second band is not painted yet
  EXPECT_TRUE(PaintMarquee(state, out, v, [&] { return false; }));
  EXPECT_EQ(state.phase, 1);
  EXPECT_EQ(state.next_row, 0);
  EXPECT_NE(pixels[40 * 20], 0xFF00FF00u);  // left edge of the outline
  EXPECT_EQ(pixels[40 * 20 + 5], 0xFF00FF00u);  // inside stays
  // The same visible part does not rebuild; a scrolled one does.
  state.next_row = 5;
  // The 5 set above serves as a marker: it survives when the outline is kept and goes back to 0
  // when it is rebuilt.
  MarqueeTick(state, g, {0, 0, 10, 70}, mask, &stale);
  EXPECT_EQ(state.next_row, 5);
  g.scroll_y = 3;
  MarqueeTick(state, g, {0, 0, 10, 70}, mask, &stale);
  EXPECT_EQ(state.next_row, 0);
  EXPECT_EQ(MarqueeTick(state, g, {}, mask, &stale), DibRect{});
}

}  // namespace
}  // namespace imageeditor
