/*
 * Checks how a region of the drawing becomes a picture: the pixel rectangle to copy, the colours
 * to paint in, and a whole painting pass. The fixture supplies the document, painter, transform
 * and recording canvas. The last test lends the painter a picture transform and changed colours,
 * and expects its own back afterwards.
 */
#include "view/region_picture.h"

#include <gtest/gtest.h>

#include "view/tests/view_test_support.h"

namespace view {
namespace {

class RegionPictureTest : public ViewFixture {};

TEST_F(RegionPictureTest, BitmapRectangleTakesAMarginAndRefusesSlivers) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    bool ok;
  } cases[] = {
      {"inside the client", 10, 10, 110, 60, true},
      {"corners in any order", 110, 60, 10, 10, true},
      {"at the client's left edge", 0, 10, 50, 60, true},
      {"four pixels wide", 10, 10, 12, 60, false},
      {"a horizontal line", 10, 10, 110, 10, false},
      {"outside the client", 5000, 5000, 6000, 6000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PixelRect r{};
    // At one pixel per unit, x 10 to 12 gives left 9 and right 13, the four pixels that are
    // refused; the horizontal line gets two pixels of height.
    ASSERT_EQ(CopyBitmapRect(transform, c.x1, c.y1, c.x2, c.y2, &r), c.ok);
    if (!c.ok) continue;
    int ax, ay, bx, by;
    // Screen y grows downwards, so the top left pixel comes from the smallest x and the largest y.
    transform.WorldToScreen(std::min(c.x1, c.x2), std::max(c.y1, c.y2), &ax, &ay, 0);
    transform.WorldToScreen(std::max(c.x1, c.x2), std::min(c.y1, c.y2), &bx, &by, 0);
    // One pixel more before the region's first pixel unless at 0; the
    // region's last pixel included.
    EXPECT_EQ(r.left, ax > 0 ? ax - 1 : 0);
    EXPECT_EQ(r.top, ay > 0 ? ay - 1 : 0);
    EXPECT_EQ(r.right, bx + 1);
    EXPECT_EQ(r.bottom, by + 1);
  }
  // A drafter turn of the display is not applied: the corners are already
  // in the view's frame.
  ViewTransform turned = transform;
  turned.m_bDrafter = 1;
  turned.SetDraftAngle(90);
  PixelRect plain{}, drafted{};
  ASSERT_TRUE(CopyBitmapRect(transform, 10, 10, 110, 60, &plain));
  ASSERT_TRUE(CopyBitmapRect(turned, 10, 10, 110, 60, &drafted));
  EXPECT_EQ(plain, drafted);
}

TEST_F(RegionPictureTest, ColoursByPrintOrBlack) {
  DrawingTables tables = painter->tables();
  tables.colors[3] = {Rgb(10, 20, 30), Rgb(200, 100, 50)};
  struct Case {
    bool by_print, black;
    int mode;
    ColorValue want;
  } cases[] = {
      {false, false, 2, Rgb(10, 20, 30)},
      {true, false, 2, Rgb(200, 100, 50)},
      {true, false, 1, Rgb(124, 124, 124)},  // 0.299 x 200 + 0.587 x 100 + 0.114 x 50
      {true, false, 0, Rgb(0, 0, 0)},
      {false, true, 2, Rgb(0, 0, 0)},
      {true, true, 2, Rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    // The call changes the table it is given, so each case needs a new copy; otherwise one result
    // would be the next case's screen colour.
    DrawingTables t = tables;
    t.color_mode = c.mode;
    RegionPictureColors(&t, c.by_print, c.black);
    EXPECT_EQ(t.colors[3].screen, c.want) << c.by_print << c.black << c.mode;
  }
}

TEST_F(RegionPictureTest, RegionFillsThePictureInItsColoursAndRestoresThePainter) {
  const int line = doc.AddLine(0, 25, 100, 25, 0, 0);
  doc.RecordAt(line)->set_color(3);
  painter->tables().colors[3] = {Rgb(10, 20, 30), Rgb(200, 100, 50)};
  const DrawingTables before = painter->tables();
  // 100 x 50 units fill 200 x 100 pixels, a factor of 2: the line's end at (100, 25) lands at x
  // 200 and y (50 - 25) x 2 = 50.
  const ViewTransform picture = RegionPictureTransform(transform, 0, 0, 100, 50, 200, 100);
  PaintRegionPicture(canvas, *painter, picture, doc, /*by_print=*/true, /*black=*/false,
                     Rgb(255, 255, 255));
  ASSERT_FALSE(canvas.calls.empty());
  EXPECT_EQ(canvas.calls[0].name, "FillRect");
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{0, 0, 200, 100, int(Rgb(255, 255, 255))}));
  // The checks sit inside the loop, so without this flag a picture with no line would pass.
  bool drawn = false;
  for (const auto& c : canvas.calls)
    if (c.name == "LineTo") {
      drawn = true;
      EXPECT_EQ(c.pen.color & 0xFFFFFF, Rgb(200, 100, 50));
      EXPECT_NEAR(c.args[0], 200, 1);
      EXPECT_NEAR(c.args[1], 50, 1);
    }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(painter->tables().colors[3].screen, before.colors[3].screen);
  EXPECT_EQ(painter->container_draw, 0);
  EXPECT_EQ(painter->transform().m_ScrRight, transform.m_ScrRight);
}

}  // namespace
}  // namespace view
