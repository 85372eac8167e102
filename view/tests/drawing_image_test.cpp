// The paper picture of a drawing: its size at 300 dots per inch and the
// window that puts the paper on it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/page_settings.h"
#include "view/drawing_image.h"

namespace {

TEST(DrawingImageTest, PaperSizeInPixels) {
  struct Case {
    double width_mm, height_mm;
    bool ok;
    int width, height;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {420, 297, true, 4961, 3508},   // A3: 4960.6 and 3507.9 round up
      {100, 50, true, 1181, 591},     // 1181.1 down, 590.55 up
      {0.05, 0.05, true, 1, 1},       // 0.59 pixels is one
      {0.04, 10, false, 0, 0},        // 0.47 pixels is none
      {0, 297, false, 0, 0},
      {-420, 297, false, 0, 0},
      {nan, 297, false, 0, 0},
      {5548.6, 10, true, 65535, 118},  // the largest side
      {5548.7, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    document::PageSettings page;
    page.paper_width = c.width_mm;
    page.paper_height = c.height_mm;
    view::ImageSize size{-1, -1};
    EXPECT_EQ(view::PaperImageSize(page, &size), c.ok) << c.width_mm << " x " << c.height_mm;
    if (c.ok) {
      EXPECT_EQ(size.width, c.width) << c.width_mm;
      EXPECT_EQ(size.height, c.height) << c.height_mm;
    }
  }
}

TEST(DrawingImageTest, PaperFillsThePicture) {
  document::PageSettings page;
  page.paper_width = 420;
  page.paper_height = 297;
  page.drawing_scale = 0.01;  // 1:100
  page.paper_origin_x = -1000;
  page.paper_origin_y = 5000;
  view::ViewTransform shown;
  shown.SetScreenRect(0, 0, 640, 480);
  shown.SetWorldWindow(0, 0, 10, 10, 0);
  const double own_left = shown.m_WinXMin;
  const view::ImageSize size{4961, 3508};
  const view::ViewTransform picture = view::PaperImageTransform(shown, page, size);
  int x, y;
  picture.WorldToScreen(-1000, 5000, &x, &y, 0);  // upper-left corner
  EXPECT_NEAR(x, 0, 1);
  EXPECT_NEAR(y, 0, 1);
  picture.WorldToScreen(-1000 + 42000, 5000 - 29700, &x, &y, 0);  // lower-right corner
  EXPECT_NEAR(x, size.width, 1);
  EXPECT_NEAR(y, size.height, 1);
  // The view keeps its own window.
  EXPECT_DOUBLE_EQ(shown.m_WinXMin, own_left);
  EXPECT_EQ(static_cast<int>(shown.m_ScrRight), 640);
}

}  // namespace
