// The engines against ImageMagick (checked with 6.9.11) on a noisy image.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/colour/tests/magick_compare.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/processing/colour/two_colours.h"
#include "imageeditor/tests/peer_tools.h"

namespace imageeditor {
namespace {

using testing::LargestDifference;
using testing::Magick;
using testing::NoisyImage;
using testing::Samples;
using testing::ScratchFolder;
using testing::WritePnm;

// Both sides start from the same pixels: the image is written as a file for the convert program
// and kept in memory for the engines.
class ImageMagickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test meets a missing program.
    if (!testing::HasProgram("/usr/bin/convert") && !testing::HasProgram("/usr/local/bin/convert"))
      GTEST_SKIP() << "ImageMagick is not installed";
    WritePnm(image_, folder_ / "in.ppm");
    ASSERT_EQ(ConvertDIBToGreyScale(nullptr, image_, &grey_), kOk);
    // The grey file holds our own grey result. Later grey comparisons start from equal samples,
    // and a level of difference in the greying does not add to theirs.
    WritePnm(grey_, folder_ / "grey.pgm");
  }
  ScratchFolder folder_;
  HDIB image_ = NoisyImage();
  HDIB grey_;
};

TEST_F(ImageMagickTest, GreyEqualiseAndHalvingWithinOneLevel) {
  EXPECT_LE(LargestDifference(Samples(grey_),
                              Magick(folder_ / "in.ppm" + " -grayscale Rec601Luma", "gray")),
            1);
  HDIB equalised;
  ASSERT_EQ(EqualizeDIBHistogram(nullptr, grey_, &equalised), kOk);
  EXPECT_LE(LargestDifference(Samples(equalised), Magick(folder_ / "grey.pgm" + " -equalize", "gray")), 1);
  HDIB half;
  // Exactly half of 64 by 48, so each new pixel is the mean of a 2 by 2 block, as with the box
  // filter. The level allowed is for rounding.
  ASSERT_EQ(ResampleDIB(nullptr, image_, &half, 32, 24), kOk);
  EXPECT_LE(LargestDifference(Samples(half),
                              Magick(folder_ / "in.ppm" + " -filter box -resize 50%", "rgb")),
            1);
}

TEST_F(ImageMagickTest, GammaWithinOneThresholdAndColourCountEqual) {
  HDIB gamma;
  ASSERT_EQ(AdjustDIBGamma(nullptr, image_, &gamma, 2.2f), kOk);
  // ImageMagick 6.9.11 truncates its gamma results (254 gives 254) where the
  // engine's table rounds (254 gives 255): the two differ by at most 1.
  EXPECT_LE(LargestDifference(Samples(gamma), Magick(folder_ / "in.ppm" + " -gamma 2.2", "rgb")), 1);
  HDIB two;
  // No tolerance here: a pixel on the wrong side of the threshold differs by 255, not by 1.
  ASSERT_EQ(ReduceDIBToTwoColors(nullptr, grey_, &two, kPlainThreshold, kChannelGrey, false), kOk);
  EXPECT_EQ(LargestDifference(Samples(two), Magick(folder_ / "grey.pgm" + " -threshold 50%", "gray")), 0);
  std::uint32_t count = 0;
  ASSERT_EQ(CountDIBColors(nullptr, image_, &count), kOk);
  // Compared as text, so the program's output may hold nothing but the number.
  EXPECT_EQ(std::to_string(count),
            testing::RunCommand("identify -format %k " + folder_ / "in.ppm"));
}

}  // namespace
}  // namespace imageeditor
