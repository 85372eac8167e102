/*
 * Checks that MakePastedImage keeps the pixels a mask selects and paints the rest with the
 * background, ignores a mask it cannot use, and fails on a broken picture.
 */
#include <gtest/gtest.h>

#include "imageeditor/paste_new_image.h"

namespace imageeditor {
namespace {

HDIB GreyMask(std::uint32_t width, std::uint32_t height) {
  HDIB mask;
  // Made as grey, unlike the colour mask below that gets ignored; the zero fill selects nothing
  // until a test sets a pixel.
  CreateDIB(&mask, width, height, 8, true, 0, 0, 0);
  return mask;
}

TEST(PasteNewImageTest, OwnSelectionFillsTheOutsideWithTheBackground) {
  HDIB picture;
  ASSERT_EQ(CreateDIB(&picture, 4, 2, 24, false, 10, 20, 30), kOk);
  HDIB mask = GreyMask(4, 2);
  DibAccess(mask).row(0)[1] = 255;  // only (1, 0) selected
  HDIB out;
  ASSERT_EQ(MakePastedImage(picture, &mask, {200, 100, 50}, &out), kOk);
  // Red sits in the low byte, so 10, 20, 30 (0x0A, 0x14, 0x1E) read backwards in the hex.
  EXPECT_EQ(GetDIBPixelColor(1, 0, out), 0x1E140Au);  // kept: 10, 20, 30
  EXPECT_EQ(GetDIBPixelColor(0, 0, out), 0x3264C8u);  // background 200, 100, 50
  EXPECT_EQ(GetDIBPixelColor(3, 1, out), 0x3264C8u);
}

TEST(PasteNewImageTest, UnfitMasksKeepTheWholePicture) {
  HDIB picture;
  ASSERT_EQ(CreateDIB(&picture, 4, 2, 24, false, 10, 20, 30), kOk);
  HDIB colour_mask;
  CreateDIB(&colour_mask, 4, 2, 8, false, 0, 0, 0);  // 8 bits, but the colour cube
  HDIB wrong_size = GreyMask(3, 2);
  // Twelve bytes cannot hold even the 40-byte bitmap header.
  HDIB damaged(std::vector<std::uint8_t>(12, 0));
  const HDIB* masks[] = {&colour_mask, &wrong_size, &damaged, nullptr};
  for (const HDIB* mask : masks) {
    HDIB out;
    ASSERT_EQ(MakePastedImage(picture, mask, {200, 100, 50}, &out), kOk);
    // Were a zero-filled mask applied after all, this row would show the background.
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(GetDIBPixelColor(x, 1, out), 0x1E140Au);
  }
}

TEST(PasteNewImageTest, BrokenPictureIsRefused) {
  HDIB out;
  EXPECT_TRUE(Failed(MakePastedImage(HDIB(std::vector<std::uint8_t>(7, 1)), nullptr, {}, &out)));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace imageeditor
