// The engines against ImageMagick (checked with 6.9.11) on a noisy image.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/processing/colour/two_colours.h"
#include "imageeditor/tests/peer_tools.h"

namespace imageeditor {
namespace {

using testing::ScratchFolder;

HDIB NoisyImage() {
  HDIB image = testing::Rgb24(64, 48, {});
  std::uint32_t seed = 2024;
  for (std::uint32_t y = 0; y < 48; ++y)
    for (std::uint32_t x = 0; x < 64; ++x) {
      seed = seed * 1664525 + 1013904223;
      testing::SetRgb(image, x, y,
                      {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                       static_cast<std::uint8_t>((seed >> 8) % 7 * 37)});
    }
  return image;
}

// A 24-bit image as a binary PPM, an 8-bit grey one as a binary PGM.
void WritePnm(const HDIB& image, const std::string& path) {
  const DibView view(image);
  const bool grey = view.bits() == 8;
  std::string bytes = std::string(grey ? "P5\n" : "P6\n") + std::to_string(view.width()) + " " +
                      std::to_string(view.height()) + "\n255\n";
  std::vector<std::uint8_t> bgr(3 * view.width());
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    if (grey) {
      bytes.append(reinterpret_cast<const char*>(view.row(y)), view.width());
      continue;
    }
    ReadRowBgr(view, y, bgr.data());
    for (std::uint32_t x = 0; x < view.width(); ++x)
      for (int c = 2; c >= 0; --c) bytes += static_cast<char>(bgr[3 * x + c]);
  }
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
}

// The samples of ImageMagick's output as 8-bit grey or RGB bytes.
std::string Magick(const std::string& arguments, const std::string& format) {
  int status = 0;
  const std::string out = testing::RunCommand("convert " + arguments + " -depth 8 " + format + ":-", &status);
  EXPECT_EQ(status, 0) << arguments;
  return out;
}

// Our image's samples in the same order (grey: one a pixel; RGB: three).
std::string Samples(const HDIB& image) {
  const DibView view(image);
  std::string out;
  std::vector<std::uint8_t> bgr(3 * view.width());
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    ReadRowBgr(view, y, bgr.data());
    for (std::uint32_t x = 0; x < view.width(); ++x) {
      if (view.bits() == 24) {
        for (int c = 2; c >= 0; --c) out += static_cast<char>(bgr[3 * x + c]);
      } else {
        out += static_cast<char>(bgr[3 * x]);
      }
    }
  }
  return out;
}

int LargestDifference(const std::string& a, const std::string& b) {
  EXPECT_EQ(a.size(), b.size());
  int largest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    largest = std::max(largest, std::abs(static_cast<std::uint8_t>(a[i]) - static_cast<std::uint8_t>(b[i])));
  return largest;
}

class ImageMagickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HasProgram("/usr/bin/convert") && !testing::HasProgram("/usr/local/bin/convert"))
      GTEST_SKIP() << "ImageMagick is not installed";
    WritePnm(image_, folder_ / "in.ppm");
    ASSERT_EQ(ConvertDIBToGreyScale(nullptr, image_, &grey_), kOk);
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
  ASSERT_EQ(ReduceDIBToTwoColors(nullptr, grey_, &two, kPlainThreshold, kChannelGrey, false), kOk);
  EXPECT_EQ(LargestDifference(Samples(two), Magick(folder_ / "grey.pgm" + " -threshold 50%", "gray")), 0);
  std::uint32_t count = 0;
  ASSERT_EQ(CountDIBColors(nullptr, image_, &count), kOk);
  EXPECT_EQ(std::to_string(count),
            testing::RunCommand("identify -format %k " + folder_ / "in.ppm"));
}

}  // namespace
}  // namespace imageeditor
