#include "imageeditor/tools/shape_mask.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace imageeditor {
namespace {

std::string Rows(HDIB& mask) {
  DibAccess a(mask);
  std::string out;
  for (std::uint32_t y = 0; y < a.height(); ++y) {
    for (std::uint32_t x = 0; x < a.width(); ++x) out += a.row(y)[x] ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(ShapeMask, RectangleEllipseAndPolygonCoverTheirPixels) {
  HDIB mask;
  DibRect r;
  ASSERT_EQ(BuildSelectionShapeMask(1, {10, 20, 16, 24}, 0, 100, 100, {}, &mask, &r), 0u);
  EXPECT_EQ(r, (DibRect{10, 20, 16, 24}));
  EXPECT_EQ(Rows(mask), ".####.\n######\n######\n.####.\n");
  // A triangle: points relative to the corner, the rectangle holding the
  // largest coordinates.
  ASSERT_EQ(BuildSelectionShapeMask(2, {0, 0, 4, 4}, 0, 100, 100, {{0, 0}, {4, 0}, {0, 4}}, &mask, &r), 0u);
  EXPECT_EQ(r, (DibRect{0, 0, 5, 5}));
  EXPECT_EQ(Rows(mask), "####.\n###..\n##...\n#....\n.....\n");
  ASSERT_EQ(BuildSelectionShapeMask(0, {0, 0, 3, 2}, 0, 100, 100, {}, &mask, &r), 0u);
  EXPECT_EQ(Rows(mask), "###\n###\n");
}

TEST(ShapeMask, FeatherGrowsTheRectangleOnlyInsideTheImage) {
  HDIB mask;
  DibRect r;
  // At the top-left corner it grows only to the right and downwards.
  ASSERT_EQ(BuildSelectionShapeMask(0, {0, 0, 10, 10}, 5, 100, 100, {}, &mask, &r), 0u);
  EXPECT_EQ(r, (DibRect{0, 0, 15, 15}));
  DibAccess a(mask);
  EXPECT_GT(a.row(0)[0], 200);   // inside, at the image's corner
  EXPECT_GT(a.row(5)[9], 0);     // the softened edge
  EXPECT_LT(a.row(5)[9], 255);
  EXPECT_EQ(a.row(5)[14], 0);    // beyond the feather
  // In the middle it grows on every side, cut at the right and bottom edges.
  ASSERT_EQ(BuildSelectionShapeMask(1, {20, 20, 30, 28}, 3, 32, 100, {}, &mask, &r), 0u);
  EXPECT_EQ(r, (DibRect{17, 17, 32, 31}));
}

TEST(ShapeMask, EmptyOrUnknownShapesAreRefusedAndLeaveTheMask) {
  HDIB mask;
  DibRect r{1, 2, 3, 4};
  for (int shape : {0, 1}) EXPECT_EQ(BuildSelectionShapeMask(shape, {5, 5, 5, 9}, 0, 100, 100, {}, &mask, &r), 101u);
  EXPECT_EQ(BuildSelectionShapeMask(3, {0, 0, 4, 4}, 0, 100, 100, {}, &mask, &r), 101u);
  EXPECT_EQ(BuildSelectionShapeMask(2, {0, 0, 4, 4}, 0, 100, 100, {{0, 0}, {4, 4}}, &mask, &r), 101u);
  EXPECT_FALSE(mask);
  EXPECT_EQ(r, (DibRect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace imageeditor

namespace imageeditor {
namespace {

// The selection ellipses' pixel sets, pinned: pixel centres inside the
// ellipse inscribed in (0, 0, w, h).
TEST(ShapeMask, EllipsePixelSetsArePinned) {
  HDIB mask;
  DibRect r;
  const std::pair<DibRect, const char*> cases[] = {
      {{0, 0, 7, 5}, ".#####.\n#######\n#######\n#######\n.#####.\n"}, {{0, 0, 5, 5}, ".###.\n#####\n#####\n#####\n.###.\n"}, {{0, 0, 1, 3}, "#\n#\n#\n"},
      {{0, 0, 3, 1}, "###\n"}};
  for (const auto& [rect, rows] : cases) {
    ASSERT_EQ(BuildSelectionShapeMask(1, rect, 0, 100, 100, {}, &mask, &r), 0u);
    EXPECT_EQ(Rows(mask), rows) << rect.right << "x" << rect.bottom;
  }
}

}  // namespace
}  // namespace imageeditor
