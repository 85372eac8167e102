// The buttonize bevel.
#include <gtest/gtest.h>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/effects.h"

namespace imageeditor {
namespace {

TEST(ButtonizeTest, HalfWidthBandsMeetInTheMiddle) {
  // Edge 50 % of a 10-pixel width: W = 5; opaque bevel of colour 200.
  const HDIB image = testing::Rgb24(10, 4, {7, 7, 7});
  HDIB out;
  ASSERT_EQ(ButtonizeDIB(nullptr, image, &out, 5, 0, false, {200, 200, 200}), kOk);
  const int expected[] = {100, 120, 140, 160, 180, 100, 80, 60, 40, 20};
  for (std::uint32_t x = 0; x < 10; ++x) EXPECT_EQ(testing::PixelRgb(out, x, 1).red, expected[x]) << x;
}

TEST(ButtonizeTest, WithoutWidthOnlyTopAndBottomChange) {
  const HDIB image = testing::Rgb24(4, 10, {7, 7, 7});
  HDIB out;
  ASSERT_EQ(ButtonizeDIB(nullptr, image, &out, 0, 2, false, {200, 200, 200}), kOk);
  struct Row {
    std::uint32_t y;
    int value;
  };
  for (const Row r : {Row{0, 150}, Row{1, 200}, Row{5, 7}, Row{8, 50}, Row{9, 0}})
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(testing::PixelRgb(out, x, r.y).red, r.value) << r.y;
}

TEST(ButtonizeTest, TransparentEdgeKeepsTheInteriorAndMixesTheBorder) {
  const HDIB image = testing::Rgb24(12, 12, {90, 90, 90});
  HDIB out;
  ASSERT_EQ(ButtonizeDIB(nullptr, image, &out, 3, 3, true, {255, 255, 255}), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 6, 6).red, 90);
  EXPECT_NE(testing::PixelRgb(out, 0, 6).red, 90);
  EXPECT_EQ(ButtonizeDIB(nullptr, testing::Palette(4, 4, 4, {{0, 0, 0}}), &out, 1, 1, true, {}),
            kBadArgument);
}

TEST(ChiselTest, RingsOfTheGrowingMask) {
  // A 2 × 2 selection in a 10 × 10 mask: size 2 gives rings of 128 and 1.
  HDIB mask = testing::Grey8(10, 10, 0);
  for (std::uint32_t y = 4; y < 6; ++y)
    for (std::uint32_t x = 4; x < 6; ++x) testing::SetIndex(mask, x, y, 255);
  HDIB grown = mask;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(GrowMaskStep(&grown, 255 / 2), kOk);
  EXPECT_EQ(testing::PixelIndex(grown, 3, 3), 128);
  EXPECT_EQ(testing::PixelIndex(grown, 2, 5), 1);
  EXPECT_EQ(testing::PixelIndex(grown, 1, 5), 0);
  EXPECT_EQ(testing::PixelIndex(grown, 4, 4), 255);
  grown = mask;
  ASSERT_EQ(GrowMaskStep(&grown, 255), kOk);
  EXPECT_EQ(testing::PixelIndex(grown, 3, 3), 0);
}

TEST(ChiselTest, SizeOneChangesNothingSizeTwoLightsTheRing) {
  const HDIB image = testing::Rgb24(10, 10, {100, 100, 100});
  const HDIB selection = testing::Grey8(2, 2, 255);
  HDIB out;
  ASSERT_EQ(ChiselDIB(nullptr, image, &out, selection, {4, 4, 6, 6}, 1, {}, true), kOk);
  EXPECT_EQ(out, image);
  ASSERT_EQ(ChiselDIB(nullptr, image, &out, selection, {4, 4, 6, 6}, 2, {}, true), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 4, 4).red, 100);  // the selection itself
  EXPECT_NE(testing::PixelRgb(out, 3, 3).red, 100);
  EXPECT_EQ(testing::PixelRgb(out, 0, 0).red, 100);
  EXPECT_EQ(ChiselDIB(nullptr, image, &out, selection, {4, 4, 7, 6}, 2, {}, true), kBadArgument);
}

}  // namespace
}  // namespace imageeditor
