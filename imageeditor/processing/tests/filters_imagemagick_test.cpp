// Rank filters, mirror and exact turns against ImageMagick on a noisy image.
#include <gtest/gtest.h>

#include <cmath>

#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/image_psnr.h"
#include "imageeditor/processing/colour/tests/magick_compare.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/rank_filters.h"
#include "imageeditor/processing/filters/rotation.h"

namespace imageeditor {
namespace {

using testing::LargestDifference;
using testing::Magick;
using testing::Samples;

class FiltersImageMagickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HasImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    testing::WritePnm(image_, input_);
  }
  testing::ScratchFolder folder_;
  const std::string input_ = folder_ / "in.ppm";
  HDIB image_ = testing::NoisyImage();
};

TEST_F(FiltersImageMagickTest, RankFiltersEqualStatistic) {
  struct Case {
    int type;
    const char* statistic;
  };
  for (const Case c : {Case{kRankMedian, "median"}, Case{kRankMinimum, "minimum"},
                       Case{kRankMaximum, "maximum"}}) {
    SCOPED_TRACE(c.statistic);
    HDIB out;
    ASSERT_EQ(RankFilterDIB(nullptr, image_, &out, c.type), kOk);
    EXPECT_EQ(LargestDifference(Samples(out),
                                Magick(input_ + " -statistic " + c.statistic + " 3x3", "rgb")),
              0);
  }
}

TEST_F(FiltersImageMagickTest, MirrorAndTurnsEqual) {
  HDIB out;
  ASSERT_EQ(MirrorDIB(nullptr, image_, &out), kOk);
  EXPECT_EQ(Samples(out), Magick(input_ + " -flop", "rgb"));
  ASSERT_EQ(RotateDIB(nullptr, image_, &out, 90, 1, 0, 0, 0, true), kOk);
  EXPECT_EQ(Samples(out), Magick(input_ + " -rotate 90", "rgb"));
  ASSERT_EQ(RotateDIB(nullptr, image_, &out, 180, 1, 0, 0, 0, true), kOk);
  EXPECT_EQ(Samples(out), Magick(input_ + " -rotate 180", "rgb"));
  ASSERT_EQ(RotateDIB(nullptr, image_, &out, 90, 0, 0, 0, 0, true), kOk);
  EXPECT_EQ(Samples(out), Magick(input_ + " -rotate 270", "rgb"));
}

TEST_F(FiltersImageMagickTest, SharpenWithinOneLevelOfConvolve) {
  // Kernel row 0 reads the row below, so ImageMagick gets the kernel
  // turned upside down (the sharpen kernel is symmetric anyway).
  HDIB out;
  ASSERT_EQ(ApplyKernelFilter(nullptr, image_, &out, 24, 20), kOk);
  const std::string kernel = "'3x3:0,-1,0,-1,10,-1,0,-1,0'";
  EXPECT_LE(LargestDifference(Samples(out), Magick(input_ + " -define convolve:scale=0.16666666666666666 "
                                                            "-virtual-pixel edge -morphology Convolve " + kernel,
                                                   "rgb")),
            1);
}

TEST(ImagePsnr, EqualIsInfiniteOneLevelOffIs48Decibels) {
  const HDIB a = testing::Rgb24(20, 10, {10, 20, 30});
  const HDIB b = testing::Rgb24(22, 12, {11, 21, 31});
  EXPECT_TRUE(std::isinf(CentredInteriorPsnr(a, a, 0.5)));
  EXPECT_NEAR(CentredInteriorPsnr(a, b, 1.0), 20 * std::log10(255.0), 1e-9);
  EXPECT_EQ(CentredInteriorPsnr(b, a, 1.0), -1);  // b's whole does not fit in a
}

// A turn by any angle against ImageMagick's on a smooth picture: the
// engine takes pi as 3.14, so ImageMagick turns by 30 x 3.14 / pi degrees.
// Only the interior is compared, where neither border nor background
// reaches (measured: 39.9 dB clockwise, 36.9 dB counter-clockwise; a turn
// the wrong way gives 9 dB).
TEST_F(FiltersImageMagickTest, RotationInteriorCloseToImageMagick) {
  HDIB smooth = testing::Rgb24(120, 90, {});
  for (std::uint32_t y = 0; y < 90; ++y)
    for (std::uint32_t x = 0; x < 120; ++x)
      testing::SetRgb(smooth, x, y,
                      {static_cast<std::uint8_t>(128 + 100 * std::sin(x / 9.0)),
                       static_cast<std::uint8_t>(128 + 100 * std::cos(y / 7.0)),
                       static_cast<std::uint8_t>(x + y)});
  testing::WritePnm(smooth, input_);
  for (const int direction : {1, 0}) {
    SCOPED_TRACE(direction);
    HDIB ours;
    ASSERT_EQ(RotateDIB(nullptr, smooth, &ours, 30, direction, 0, 0, 0, true), kOk);
    DecodedImage theirs;
    const std::string angle = direction == 1 ? "29.98479" : "-29.98479";
    ASSERT_EQ(DecodePXM(Magick(input_ + " -background black -rotate " + angle, "ppm"), &theirs), kOk);
    EXPECT_GE(CentredInteriorPsnr(ours, theirs.image, 0.5), 35.0);
  }
}

}  // namespace
}  // namespace imageeditor
