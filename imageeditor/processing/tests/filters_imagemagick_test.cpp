// Rank filters, mirror and exact turns against ImageMagick on a noisy image.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace imageeditor
