#include "imageeditor/tools/qt/grey_rasteriser.h"

#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace imageeditor {
namespace {

using Spots = std::set<std::pair<int, int>>;

// The pixels a shape paints black into a white 24-bit image.
Spots Painted(int x0, int y0, int x1, int y1, int width, int kind, int w = 20, int h = 16) {
  HDIB image;
  EXPECT_EQ(CreateDIB(&image, w, h, 24, false, 255, 255, 255), kOk);
  QtGreyRasteriser rasteriser;
  EXPECT_EQ(DrawShapeIntoDIB(image, x0, y0, x1, y1, width, kind, {0, 0, 0}, rasteriser), kOk);
  Spots spots;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (GetDIBPixelColor(x, y, image) != 0xFFFFFFu) spots.insert({x, y});
  return spots;
}

Spots Block(int left, int top, int right, int bottom) {
  Spots s;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) s.insert({x, y});
  return s;
}

TEST(ShapeDraw, LinesCoverTheSamePixelsBothWays) {
  for (int width : {1, 3, 6}) {
    const Spots forth = Painted(10, 10, 0, 0, width, 4), back = Painted(0, 0, 10, 10, width, 4);
    EXPECT_EQ(forth, back) << width;
    EXPECT_TRUE(forth.count({5, 5})) << width;
  }
  EXPECT_EQ(Painted(2, 3, 9, 3, 1, 4), Block(2, 3, 10, 4));  // both ends painted
}

TEST(ShapeDraw, RectanglesExcludeTheirRightAndBottomEdges) {
  // The shape tool hands the rectangle one pixel wider: (2, 2)-(6, 5) is
  // the drag from (2, 2) to (5, 4).
  EXPECT_EQ(Painted(2, 2, 6, 5, 1, 1), Block(2, 2, 6, 5));
  Spots outline = Block(2, 2, 6, 5);
  for (const auto& p : Block(3, 3, 5, 4)) outline.erase(p);
  EXPECT_EQ(Painted(2, 2, 6, 5, 1, 0), outline);
  // Cut at the left edge, not moved: the right side stays at x = 5.
  const Spots cut = Painted(-4, 2, 6, 5, 1, 1);
  EXPECT_EQ(cut, Block(0, 2, 6, 5));
  // Wholly outside: nothing, no failure.
  EXPECT_TRUE(Painted(30, 30, 40, 40, 3, 1).empty());
}

TEST(ShapeDraw, WideShapesStayInsideTheUndoRectangle) {
  // The line's undo rectangle grows by width / 2 + 1, the shape's by width / 2.
  for (int width : {2, 5, 8}) {
    const DibRect line{4 - (width / 2 + 1), 4 - (width / 2 + 1), 12 + width / 2 + 1, 9 + width / 2 + 1};
    for (const auto& [x, y] : Painted(4, 4, 12, 9, width, 4, 30, 30))
      EXPECT_TRUE(x >= line.left && x < line.right && y >= line.top && y < line.bottom) << width;
    const DibRect shape{4 - width / 2, 4 - width / 2, 12 + width / 2, 9 + width / 2};
    for (int kind : {0, 2})
      for (const auto& [x, y] : Painted(4, 4, 12, 9, width, kind, 30, 30))
        EXPECT_TRUE(x >= shape.left && x <= shape.right && y >= shape.top && y <= shape.bottom)
            << width << " kind " << kind << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace imageeditor

namespace imageeditor {
namespace {

// The painted pixels of a shape as rows of '#' and '.' over `w` x `h`.
std::string Picture(int x0, int y0, int x1, int y1, int kind, int w, int h) {
  const Spots spots = Painted(x0, y0, x1, y1, 1, kind, w, h);
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out += spots.count({x, y}) ? '#' : '.';
    out += '\n';
  }
  return out;
}

// The ellipses' pixel sets, pinned: Qt's ellipse on the rectangle one pixel
// smaller, so that like the rectangles it stays inside (x0, y0)-(x1, y1).
TEST(ShapeDraw, EllipsePixelSetsArePinned) {
  EXPECT_EQ(Picture(0, 0, 8, 6, 3, 8, 6), ".######.\n########\n########\n########\n########\n.######.\n");
  EXPECT_EQ(Picture(0, 0, 8, 6, 2, 8, 6), ".######.\n#......#\n#......#\n#......#\n#......#\n.######.\n");
  EXPECT_EQ(Picture(0, 0, 5, 5, 3, 5, 5), ".###.\n#####\n#####\n#####\n.###.\n");
}

}  // namespace
}  // namespace imageeditor
