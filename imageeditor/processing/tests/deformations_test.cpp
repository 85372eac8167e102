// The parallelogram.
#include <gtest/gtest.h>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/deformations.h"

namespace imageeditor {
namespace {

TEST(SkewTest, SizesAndRefusals) {
  const HDIB image = testing::Rgb24(100, 100, {10, 20, 30});
  HDIB out;
  EXPECT_EQ(SkewDIB(nullptr, image, &out, 0, 0, 0, 0, 0), kBadArgument);
  EXPECT_EQ(SkewDIB(nullptr, testing::Rgb24(4, 50, {}), &out, 10, 0, 0, 0, 0), kBadArgument);
  ASSERT_EQ(SkewDIB(nullptr, image, &out, 45, 0, 200, 100, 50), kOk);
  EXPECT_EQ(LayoutOf(out).width, 200u);
  EXPECT_EQ(LayoutOf(out).height, 100u);
  // A positive angle moves the top to the right: the top-left corner is
  // background, the bottom-left picture.
  EXPECT_EQ(testing::PixelRgb(out, 0, 0), (RgbColour{200, 100, 50}));
  EXPECT_EQ(testing::PixelRgb(out, 0, 99), (RgbColour{10, 20, 30}));
  EXPECT_EQ(testing::PixelRgb(out, 199, 0), (RgbColour{10, 20, 30}));
  ASSERT_EQ(SkewDIB(nullptr, image, &out, -45, 0, 200, 100, 50), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 1, 0), (RgbColour{10, 20, 30}));
  EXPECT_EQ(testing::PixelRgb(out, 0, 99), (RgbColour{200, 100, 50}));
  ASSERT_EQ(SkewDIB(nullptr, image, &out, 0, 30, 200, 100, 50), kOk);
  EXPECT_EQ(LayoutOf(out).width, 100u);
  EXPECT_EQ(LayoutOf(out).height, 157u);
  // A positive vertical angle raises the right side.
  EXPECT_EQ(testing::PixelRgb(out, 99, 0), (RgbColour{10, 20, 30}));
  EXPECT_EQ(testing::PixelRgb(out, 0, 0), (RgbColour{200, 100, 50}));
}

}  // namespace
}  // namespace imageeditor
