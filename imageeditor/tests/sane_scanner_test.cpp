#include <gtest/gtest.h>

#include "imageeditor/sane_scanner.h"

namespace imageeditor {
namespace {

TEST(SaneScannerTest, FramesOfUnexpectedKindOrSizeAreRefused) {
  struct Case {
    ScanFrame frame;
    Status status;
  };
  const Case cases[] = {
      {{1, 30, 10, 5, 8}, kOk},          // RGB
      {{0, 10, 10, 5, 8}, kOk},          // grey
      {{0, 2, 10, 5, 1}, kOk},           // line art
      {{1, 60, 10, 5, 16}, kUnknownFormat},
      {{2, 10, 10, 5, 8}, kUnknownFormat},  // one colour of three frames
      {{1, 29, 10, 5, 8}, kUnknownFormat},  // lines shorter than the pixels
      {{0, 10, 10, -1, 8}, kUnknownFormat}, // height unknown
      {{0, 70000, 70000, 5, 8}, kUnknownFormat},
      {{0, 10, 0, 5, 8}, kUnknownFormat},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckScanFrame(c.frame), c.status)
        << c.frame.format << " " << c.frame.depth << " " << c.frame.bytes_per_line;
}

TEST(SaneScannerTest, BytesBecomeAnImage) {
  const ScanFrame rgb{1, 8, 2, 2, 8};  // lines padded to 8 bytes
  const std::vector<std::uint8_t> bytes = {10, 20, 30, 40, 50, 60, 0, 0,
                                           1,  2,  3,  4,  5,  6,  0, 0};
  HDIB image;
  ASSERT_EQ(ScanBytesToDib(rgb, bytes, &image), kOk);
  EXPECT_EQ(GetDIBPixelColor(0, 0, image), 0x1E140Au);
  EXPECT_EQ(GetDIBPixelColor(1, 1, image), 0x060504u);
  // Too few bytes for the frame: a read error, no image.
  HDIB none;
  EXPECT_EQ(ScanBytesToDib(rgb, std::vector<std::uint8_t>(10), &none), kReadError);
  EXPECT_TRUE(none.empty());

  const ScanFrame lineart{0, 1, 3, 1, 1};
  ASSERT_EQ(ScanBytesToDib(lineart, {0x80}, &image), kOk);  // first pixel black
  EXPECT_EQ(GetDIBPixelColor(0, 0, image), 0u);
  EXPECT_EQ(GetDIBPixelColor(1, 0, image), 0xFFFFFFu);
}

}  // namespace
}  // namespace imageeditor
