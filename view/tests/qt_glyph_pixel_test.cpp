// Camera glyphs and grid dots as pixels on an image.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "view/qt/qpainter_canvas.h"
#include "view/render/view_furniture.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

using GlyphPixels = ViewFixture;

TEST_F(GlyphPixels, CameraDotIsNineByNineBlueOnItsRedLineAndGridDotsAreSinglePixels) {
  QImage image(640, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainterCanvas c(&image);
    std::vector<geometry::PrimitiveRecord> cam(3);
    cam[0].set_type(geometry::OBJ_CAMERA);
    cam[0].set_nrec(3);
    cam[1].Set<double>(16, 100);  // eye (100, 100): pixel (100, 300)
    cam[1].Set<double>(24, 100);
    cam[1].Set<double>(40, 300);  // target (300, 100)
    cam[1].Set<double>(48, 100);
    painter->DrawPrimitive(c, cam.data(), 3, PlainArgs(kModeNormal));

    ViewTransform t = transform;
    t.grid.spacing_x = t.grid.spacing_y = 50;
    t.grid.origin_x = t.grid.origin_y = 25;
    DrawGrid2D(c, nullptr, t, 1.0, Rgb(0, 128, 0));
  }
  const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
  // The dot is the round fill of the 9 x 9 box around (100, 300): every
  // blue pixel lies inside the box and it spans the box's middle lines.
  int row = 0, column = 0;
  for (int y = 280; y < 320; ++y)
    for (int x = 80; x < 120; ++x) {
      if (image.pixel(x, y) != blue) continue;
      EXPECT_TRUE(x >= 96 && x <= 104 && y >= 296 && y <= 304) << x << "," << y;
      row += y == 300;
      column += x == 100;
    }
  EXPECT_GE(row, 7);
  EXPECT_GE(column, 7);
  EXPECT_EQ(image.pixel(100, 295), white);
  EXPECT_EQ(image.pixel(105, 300), red);  // the line runs on from under the dot
  EXPECT_EQ(image.pixel(260, 300), red);
  // Grid dots: one pixel each, nothing beside them.
  EXPECT_EQ(image.pixel(75, 325), qRgb(0, 128, 0));
  EXPECT_EQ(image.pixel(76, 325), white);
  EXPECT_EQ(image.pixel(75, 324), white);
}

}  // namespace
}  // namespace view
