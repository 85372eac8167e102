/*
 * Checks the rectangle a picture is printed in: the area less its margins, the largest fit that
 * keeps the picture's aspect, and the place that fit takes in the room left over.
 */
#include "render/raytrace/picture_print.h"

#include <gtest/gtest.h>

namespace render {
namespace {

TEST(PicturePrint, FittedKeepingItsAspectAndPlacedInTheRoomLeftByTheMargins) {
  // A 1000 × 1400 pixel area at 10 pixels a millimetre; margins 10, 20, 30,
  // 40 mm leave (100, 200) … (700, 1000): 600 × 800. A 300 × 200 picture
  // fits as 600 × 400.
  PicturePrintSettings s;
  s.margins_on = true;
  s.margin_left = 10, s.margin_top = 20, s.margin_right = 30, s.margin_bottom = 40;
  s.placement_on = true;
  struct Case {
    int placement;
    PixelBox expected;
  };
  // The fit fills the width, so only the vertical place shows: 0 to 2 sit at the top, 4 in the
  // middle (200 + 400 / 2 = 400), 6 and 8 at the bottom.
  const Case cases[] = {
      {0, {100, 200, 700, 600}}, {1, {100, 200, 700, 600}},  {2, {100, 200, 700, 600}},
      {4, {100, 400, 700, 800}}, {6, {100, 600, 700, 1000}}, {8, {100, 600, 700, 1000}},
  };
  for (const Case& c : cases) {
    s.placement = c.placement;
    const PixelBox r = PicturePrintRect({0, 0, 1000, 1400}, s, 10, 10, 300, 200);
    EXPECT_EQ(r.left, c.expected.left) << c.placement;
    EXPECT_EQ(r.top, c.expected.top) << c.placement;
    EXPECT_EQ(r.right, c.expected.right) << c.placement;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.placement;
  }
  // A tall picture: limited by the height, moved across.
  s.placement = 8;
  // 100 × 400 doubles to 200 × 800, leaving 400 pixels across: placement 8 ends at 700, placement
  // 0 starts at 100, and centring starts at 300.
  PixelBox r = PicturePrintRect({0, 0, 1000, 1400}, s, 10, 10, 100, 400);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 800);
  EXPECT_EQ(r.right, 700);
  s.placement = 0;
  r = PicturePrintRect({0, 0, 1000, 1400}, s, 10, 10, 100, 400);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 200);
  // Without the placement it stays centred.
  s.placement_on = false;
  s.placement = 8;
  r = PicturePrintRect({0, 0, 1000, 1400}, s, 10, 10, 100, 400);
  EXPECT_EQ(r.left, 300);
}

TEST(PicturePrint, NoRoomOrNoPictureGivesNothing) {
  PicturePrintSettings s;
  s.margins_on = true;
  // 60 mm on each side takes 1200 of the 1000 pixels.
  s.margin_left = 60, s.margin_right = 60;
  EXPECT_TRUE(PicturePrintRect({0, 0, 1000, 1000}, s, 10, 10, 30, 20).empty());
  s.margins_on = false;  // margins off: the whole area
  const PixelBox r = PicturePrintRect({0, 0, 1000, 1000}, s, 10, 10, 30, 20);
  EXPECT_EQ(r.right - r.left, 1000);
  EXPECT_TRUE(PicturePrintRect({0, 0, 1000, 1000}, s, 10, 10, 0, 20).empty());
}

}  // namespace
}  // namespace render
