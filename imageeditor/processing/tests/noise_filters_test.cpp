// Noise with a fixed generator, mosaic bands, wind and the streak.
#include <gtest/gtest.h>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/motion_blur.h"
#include "imageeditor/processing/filters/noise_filters.h"

namespace imageeditor {
namespace {

using testing::PixelRgb;

using testing::Grey8;
const auto At = testing::PixelIndex;

// Returns the values in turn, again and again.
Random15 Sequence(std::vector<int> values) {
  auto index = std::make_shared<std::size_t>(0);
  return [values, index] { return values[(*index)++ % values.size()]; };
}

TEST(NoiseTest, UniformAndRandom) {
  const HDIB image = Grey8(2, 1, 100);
  HDIB out;
  // r = 32767: sample (255 - 128) = 127; 50 % of it is 63.
  ASSERT_EQ(AddNoiseDIB(nullptr, image, &out, kNoiseUniform, 50, Sequence({32767})), kOk);
  EXPECT_EQ(At(out, 0, 0), 163);
  // r = 0: sample -128; 0 % leaves everything.
  ASSERT_EQ(AddNoiseDIB(nullptr, image, &out, kNoiseUniform, 0, Sequence({0})), kOk);
  EXPECT_EQ(out, image);
  // Random: the first pixel passes (test value 0 < 10) and gets -128; the
  // second fails (32767 ÷ 327 = 100).
  ASSERT_EQ(AddNoiseDIB(nullptr, image, &out, kNoiseRandom, 10, Sequence({0, 0, 32767})), kOk);
  EXPECT_EQ(At(out, 0, 0), 0);
  EXPECT_EQ(At(out, 1, 0), 100);
  ASSERT_EQ(AddNoiseDIB(nullptr, image, &out, kNoiseRandom, 100, Sequence({32767})), kOk);
  EXPECT_EQ(out, image);  // a test value of 100 never passes
  EXPECT_EQ(AddNoiseDIB(nullptr, testing::Palette(4, 4, 4, {{0, 0, 0}}), &out, 0, 50), kBadArgument);
  EXPECT_EQ(AddNoiseDIB(nullptr, image, &out, 2, 50), kBadArgument);
  EXPECT_EQ(AddNoiseDIB(nullptr, image, &out, 0, 101), kBadArgument);
}

TEST(MosaicTest, BandsRunFromTheTop) {
  HDIB image = Grey8(1, 10, 0);
  for (std::uint32_t y = 0; y < 10; ++y) testing::SetIndex(image, 0, y, 10 * y);
  HDIB out;
  ASSERT_EQ(MosaicDIB(nullptr, image, &out, 1, 3), kOk);
  const int expected[] = {10, 10, 10, 40, 40, 40, 70, 70, 70, 90};
  for (std::uint32_t y = 0; y < 10; ++y) EXPECT_EQ(At(out, 0, y), expected[y]) << y;
  ASSERT_EQ(MosaicDIB(nullptr, image, &out, 1, 1), kOk);
  EXPECT_EQ(out, image);
  ASSERT_EQ(MosaicDIB(nullptr, image, &out, 0, 0), kOk);  // hand-edited 0 counts as 1
  EXPECT_EQ(out, image);
  ASSERT_EQ(MosaicDIB(nullptr, image, &out, 50, 50), kOk);
  EXPECT_EQ(At(out, 0, 0), 45);
  EXPECT_EQ(At(out, 0, 9), 45);
}

TEST(WindTest, StrengthKeepsItsShareOfTheStreak) {
  struct Case {
    int strength, direction, expected_next;
  };
  // A white pixel at the sweep's start, black after it: the next pixel
  // keeps t per cent of 200.
  for (const Case c : {Case{20, 1, 196}, Case{21, 1, 156}, Case{0, 1, 156}, Case{-5, 1, 156},
                       Case{20, 0, 196}, Case{20, 7, 196}}) {
    SCOPED_TRACE(c.strength);
    HDIB image = Grey8(3, 1, 0);
    const std::uint32_t start = c.direction == 1 ? 2 : 0, next = c.direction == 1 ? 1 : 1;
    testing::SetIndex(image, start, 0, 200);
    HDIB out;
    ASSERT_EQ(WindDIB(nullptr, image, &out, c.strength, c.direction), kOk);
    EXPECT_EQ(At(out, start, 0), 200);
    EXPECT_EQ(At(out, next, 0), c.expected_next);
  }
}

TEST(StreakTest, MeanOfFifteenToTheRight) {
  HDIB image = testing::Rgb24(20, 1, {});
  testing::SetRgb(image, 19, 0, {150, 30, 0});
  HDIB out;
  ASSERT_EQ(HorizontalStreakDIB(nullptr, image, &out), kOk);
  EXPECT_EQ(PixelRgb(out, 19, 0), (RgbColour{150, 30, 0}));
  EXPECT_EQ(PixelRgb(out, 18, 0), (RgbColour{75, 15, 0}));
  EXPECT_EQ(PixelRgb(out, 5, 0), (RgbColour{10, 2, 0}));
  EXPECT_EQ(PixelRgb(out, 4, 0), (RgbColour{0, 0, 0}));
  const HDIB narrow = testing::Rgb24(1, 3, {9, 8, 7});
  ASSERT_EQ(HorizontalStreakDIB(nullptr, narrow, &out), kOk);
  EXPECT_EQ(out, narrow);
}

TEST(MotionBlurTest, StepsAndRuns) {
  struct Case {
    int direction, dx, dy;
  };
  for (const Case c : {Case{0, 0, 256}, Case{90, -256, 0}, Case{45, 180, 180}, Case{180, 0, 256},
                       Case{270, -256, 0}, Case{135, -180, 180}}) {
    int dx = 0, dy = 0;
    MotionBlurStep(c.direction, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.direction;
    EXPECT_EQ(dy, c.dy) << c.direction;
  }
  // Distance 1 along the rows: each pixel with its forward neighbour.
  HDIB image = Grey8(3, 1, 0);
  testing::SetIndex(image, 1, 0, 100);
  HDIB out;
  ASSERT_EQ(MotionBlurDIB(nullptr, image, &out, 1, 90), kOk);
  EXPECT_EQ(At(out, 0, 0), 0);    // forward is -256: the left neighbour, outside
  EXPECT_EQ(At(out, 1, 0), 50);
  EXPECT_EQ(At(out, 2, 0), 50);
  // Distance 2 along the rows: the pixel, its right neighbour and its left
  // one, those that lie inside. A row as wide as its storage puts nothing
  // between its last pixel and the next row's first.
  HDIB four = Grey8(4, 2, 0);
  const int rows[2][4] = {{10, 20, 30, 40}, {200, 100, 50, 250}};
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) testing::SetIndex(four, x, y, rows[y][x]);
  ASSERT_EQ(MotionBlurDIB(nullptr, four, &out, 2, 90), kOk);
  const int blurred[2][4] = {{15, 20, 30, 35}, {150, 116, 133, 150}};
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(At(out, x, y), blurred[y][x]) << x << " " << y;
  const HDIB single = Grey8(1, 1, 77);
  ASSERT_EQ(MotionBlurDIB(nullptr, single, &out, 40, 30), kOk);
  EXPECT_EQ(out, single);
}

}  // namespace
}  // namespace imageeditor
