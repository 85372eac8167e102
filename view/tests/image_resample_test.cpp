#include "view/render/image_resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace view {
namespace {

// A 24-bit picture whose red channel is the column, green the row from
// the bottom.
struct Picture {
  Picture(int w, int h) : stride(((w * 3) + 3) / 4 * 4), bytes(static_cast<std::size_t>(stride) * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = bytes.data() + static_cast<std::size_t>(y) * stride + x * 3;
        p[2] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[0] = 7;
      }
    src = {w, h, 24, bytes.data(), stride, nullptr, 0};
  }
  int stride;
  std::vector<std::uint8_t> bytes;
  SourcePixels src;
};

TEST(ImageResample, SourceRectangleOfTheVisiblePart) {
  struct Case {
    const char* what;
    int sx1, sy1, sx2, sy2;
    ImageMapping::Result result;
    int x, bottom, width, height;
  } cases[] = {
      // A 100 x 50 picture on 200 x 100 pixels, clip (0, 0)-(640, 400).
      {"whole", 10, 300, 210, 200, ImageMapping::kDraw, 0, 0, 100, 50},
      {"half scrolled out to the left", -100, 300, 100, 200, ImageMapping::kDraw, 50, 0, 50, 50},
      {"rounded, then cut to the picture", -101, 300, 99, 200, ImageMapping::kDraw, 51, 0, 49, 50},
      {"cut at the bottom", 10, 450, 210, 350, ImageMapping::kDraw, 0, 25, 100, 25},
      {"outside", 700, 300, 900, 200, ImageMapping::kNothing, 0, 0, 0, 0},
      {"less than a pixel wide", 10, 300, 10, 200, ImageMapping::kOutline, 0, 0, 0, 0},
      {"less than a pixel high", 10, 300, 210, 300, ImageMapping::kOutline, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImageMapping m = MapImage(c.sx1, c.sy1, c.sx2, c.sy2, 100, 50, 0, 0, 640, 400);
    EXPECT_EQ(m.result, c.result);
    if (m.result != ImageMapping::kDraw) continue;
    EXPECT_EQ(m.src_x, c.x);
    EXPECT_EQ(m.src_bottom, c.bottom);
    EXPECT_EQ(m.src_width, c.width);
    EXPECT_EQ(m.src_height, c.height);
  }
}

// Every source pixel belongs to exactly one destination pixel: the
// averages of a reduction are those of disjoint groups covering the part.
TEST(ImageResample, ReductionAveragesDisjointGroups) {
  Picture picture(10, 4);
  RgbaBuffer out;
  ASSERT_TRUE(ResampleImage(picture.src, 0, 0, 10, 4, 3, 2, false, &out));
  // Columns 0-3 | 4-6 | 7-9 (i x 3 / 10); rows from the top 3,2 | 1,0.
  const int column_mean[3] = {2, 5, 8};  // 1.5, 5, 8 rounded
  const int row_mean[2] = {3, 1};        // 2.5, 0.5 rounded half away
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(out.At(i, j)[0], column_mean[i]) << i << j;
      EXPECT_EQ(out.At(i, j)[1], row_mean[j]) << i << j;
      EXPECT_EQ(out.At(i, j)[2], 7);
    }
  // Fast: the nearest source pixel at start + 0.5 + k x ratio.
  ASSERT_TRUE(ResampleImage(picture.src, 2, 1, 8, 3, 4, 3, true, &out));
  EXPECT_EQ(out.At(0, 0)[0], 2);
  EXPECT_EQ(out.At(1, 0)[0], 4);
  EXPECT_EQ(out.At(0, 0)[1], 3);  // the top row of the part
  EXPECT_EQ(out.At(0, 2)[1], 1);
  // A part outside the picture is refused.
  EXPECT_FALSE(ResampleImage(picture.src, 5, 0, 10, 4, 3, 2, false, &out));
}

// Reductions of 24- and 32-bit parts (averaged row by row) against the
// plain definition: destination pixel (i, j) is the rounded mean of the
// source pixels a, b (from the part's top) with a x dw / w = i and
// b x dh / h = j, truncated; 8 bits (looked up per pixel) alike.
TEST(ImageResample, RowwiseReductionMatchesTheDefinition) {
  struct Case {
    int bits, pic_w, pic_h, x, bottom, w, h, dw, dh;
  } cases[] = {
      {24, 37, 29, 0, 0, 37, 29, 10, 7},   {24, 37, 29, 3, 5, 31, 20, 31, 3},
      {24, 50, 600, 1, 2, 45, 590, 7, 2},  // more than 257 rows a group: 32-bit sums
      {32, 23, 19, 2, 1, 19, 17, 5, 17},   {32, 9, 9, 0, 0, 9, 9, 1, 1},
      {8, 21, 13, 1, 0, 20, 13, 6, 4},
  };
  std::uint32_t seed = 12345;
  auto next = [&] { return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
  std::uint32_t palette[256];
  for (std::uint32_t& c : palette) c = next() | (next() << 8) | (next() << 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits " << c.w << "x" << c.h << " into " << c.dw
                                    << "x" << c.dh);
    const int stride = (c.pic_w * c.bits / 8 + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * c.pic_h);
    for (std::uint8_t& b : bytes) b = next();
    const SourcePixels src{c.pic_w, c.pic_h, c.bits, bytes.data(), stride, palette, 256};
    RgbaBuffer out;
    ASSERT_TRUE(ResampleImage(src, c.x, c.bottom, c.w, c.h, c.dw, c.dh, false, &out));
    ASSERT_EQ(out.width, c.dw);
    ASSERT_EQ(out.height, c.dh);
    std::vector<std::uint64_t> sum(static_cast<std::size_t>(c.dw) * c.dh * 4), count(sum.size() / 4);
    for (int b = 0; b < c.h; ++b)
      for (int a = 0; a < c.w; ++a) {
        std::uint8_t p[4];
        ASSERT_TRUE(src.Read(c.x + a, c.bottom + c.h - 1 - b, p));
        const std::size_t at = static_cast<std::size_t>(b * c.dh / c.h) * c.dw + a * c.dw / c.w;
        for (int k = 0; k < 4; ++k) sum[at * 4 + k] += p[k];
        ++count[at];
      }
    int wrong = 0;
    for (std::size_t at = 0; at < count.size(); ++at)
      for (int k = 0; k < 4; ++k)
        if (out.pixels[at * 4 + k] != (sum[at * 4 + k] + count[at] / 2) / count[at]) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImageResample, OneBitLineArtTurnsGrey) {
  // 10 x 10, all set (white) but one clear (black) column.
  std::vector<std::uint8_t> rows(10 * 4, 0xFF);
  for (int y = 0; y < 10; ++y) rows[y * 4] &= static_cast<std::uint8_t>(~0x20);  // column 2
  const std::uint32_t palette[2] = {0x000000, 0xFFFFFF};
  const SourcePixels src{10, 10, 1, rows.data(), 4, palette, 2};
  std::vector<std::uint8_t> grey;
  ASSERT_TRUE(ReduceOneBit(src, 0, 0, 10, 10, 1, 1, false, &grey));
  EXPECT_EQ(grey[0], 10 * 255 / 100);  // a tenth of the bits are clear
  const auto table = ReductionGreyTable();
  EXPECT_EQ(table[0], 0xFFFFFFu);
  EXPECT_EQ(table[255], 0u);
  EXPECT_EQ(table[25], 0xE6E6E6u);
  // Fast: the nearest bit (column 5 is set: white).
  ASSERT_TRUE(ReduceOneBit(src, 0, 0, 10, 10, 1, 1, true, &grey));
  EXPECT_EQ(grey[0], 0);
  std::uint8_t rgba[4];
  ASSERT_TRUE(src.Read(2, 0, rgba));
  EXPECT_EQ(rgba[0], 0);
}

TEST(ImageResample, BlendingByTransparencyKeyAndAlpha) {
  RgbaBuffer shown, picture;
  ASSERT_TRUE(shown.Allocate(2, 1, 0));
  ASSERT_TRUE(picture.Allocate(2, 1, 200));
  picture.At(1, 0)[0] = 10, picture.At(1, 0)[1] = 20, picture.At(1, 0)[2] = 30;
  RgbaBuffer b = shown;
  BlendImageBuffers(&b, picture, 255 / 255.0, false, false, false, 0);
  EXPECT_EQ(b.At(0, 0)[0], 0) << "transparency 255: the background stays";
  b = shown;
  BlendImageBuffers(&b, picture, 51 / 255.0, false, false, false, 0);
  EXPECT_EQ(b.At(0, 0)[0], 160);  // 0.8 x 200
  // The key: exactly equal pixels stay transparent, one step away is drawn.
  b = shown;
  BlendImageBuffers(&b, picture, 0, false, false, true, 0x1E140A);
  EXPECT_EQ(b.At(1, 0)[0], 0);
  EXPECT_EQ(b.At(0, 0)[0], 200);
  b = shown;
  BlendImageBuffers(&b, picture, 0, false, false, true, 0x1E140B);
  EXPECT_EQ(b.At(1, 0)[0], 10);
  // Alpha 0 keeps what is shown; alpha 51 takes a fifth.
  picture.At(0, 0)[3] = 0;
  picture.At(1, 0)[3] = 51;
  b = shown;
  BlendImageBuffers(&b, picture, 0, true, true, false, 0);
  EXPECT_EQ(b.At(0, 0)[0], 0);
  EXPECT_EQ(b.At(1, 0)[2], 6);
}

}  // namespace
}  // namespace view
