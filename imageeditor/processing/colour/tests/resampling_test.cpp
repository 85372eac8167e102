/*
 * Resampling, thumbnails, canvas changes, channel splitting, colour helpers and raw pixel access
 * are checked on small pictures built in memory. The resampling core is compared byte for byte
 * with a plain single-threaded reference kept here, over random sources of many shapes. The other
 * tests compare single pixels with values worked out by hand, and also cover refused arguments and
 * cancelling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "imageeditor/processing/colour/channels.h"
#include "imageeditor/processing/colour/colour_helpers.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"

namespace imageeditor {
namespace {

using testing::PixelIndex;
using testing::PixelRgb;
using testing::Rgb24;
using testing::SetRgb;

// A 24-bit picture of repeatable noise from a linear congruential generator with a fixed seed. The
// channels come from the upper three bytes, since the low bits of such a generator repeat after
// few steps.
HDIB Noise(std::uint32_t w, std::uint32_t h) {
  HDIB image = Rgb24(w, h, {});
  std::uint32_t seed = 12345;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      seed = seed * 1103515245 + 12345;
      SetRgb(image, x, y,
             {static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed >> 16),
              static_cast<std::uint8_t>(seed >> 24)});
    }
  return image;
}

// The resampling core as it was, one output row after another on one
// thread: the reference for the bytes it gives.
void ReferenceResampleCore(const std::uint8_t* source_rows, std::size_t source_stride, std::uint32_t source_width,
                           std::uint32_t source_height, int bits, std::uint8_t* result_rows,
                           std::size_t result_stride, std::uint32_t width, std::uint32_t height) {
  const int channels = bits / 8;
  const float scale_y = static_cast<float>(height) / static_cast<float>(source_height);
  const float scale_x = static_cast<float>(width) / static_cast<float>(source_width);
  // Steps are the source pixels covered by one output pixel, in 256ths: halving gives 512, the
  // same size 256. Enlarging more than 512 times gives 0, which the divisor test below turns into
  // black instead of a division by zero.
  const auto step_y = static_cast<std::uint32_t>(256.0f / scale_y + 0.5f);
  const auto step_x = static_cast<std::uint32_t>(256.0f / scale_x + 0.5f);
  const std::uint64_t divisor = std::uint64_t{step_x} * step_y;
  std::vector<std::uint32_t> start(width), weight(width);
  for (std::uint32_t i = 0; i < width; ++i) {
    const float u = static_cast<float>(i) / scale_x;
    start[i] = static_cast<std::uint32_t>(u);
    // The part of the first source column that this output pixel covers, in 256ths. Going from 5
    // columns to 2, output 1 starts at 2.5, so start is 2 and weight 128.
    weight[i] = static_cast<std::uint32_t>(256.5f - (u - static_cast<float>(start[i])) * 256.0f);
  }
  const std::uint32_t last_row = source_height - 1, last_column = source_width - 1;
  for (std::uint32_t j = 0; j < height; ++j) {
    const float v = static_cast<float>(j) / scale_y;
    const auto first_row = static_cast<std::uint32_t>(v);
    const auto first_weight = static_cast<std::uint32_t>(256.5f - (v - static_cast<float>(first_row)) * 256.0f);
    std::uint8_t* out = result_rows + j * result_stride;
    for (std::uint32_t i = 0; i < width; ++i) {
      std::uint64_t sum[3] = {0, 0, 0};
      std::uint32_t f = step_y, d = first_weight, r = first_row;
      // Walks down the source rows under the output pixel: f is the height still to cover, d what
      // the current row can supply. The row where d reaches f is the last one.
      while (divisor != 0) {
        const std::uint32_t row_weight = std::min(d, f);
        // Rounded steps can run past the picture, so row and column are held to the last one and
        // the edge pixel repeats.
        const std::uint8_t* row = source_rows + std::min(r, last_row) * source_stride;
        std::uint32_t e = weight[i], g = step_x, c = start[i];
        std::uint64_t row_sum[3] = {0, 0, 0};
        // Takes whatever each column offers until the rest fits in one. From 5 columns to 2,
        // output 1 has g = 640 and takes 128 from column 2 and 256 from column 3; the last 256
        // come from column 4 after the loop.
        while (e < g) {
          const std::uint8_t* p = row + std::min(c, last_column) * channels;
          for (int k = 0; k < channels; ++k) row_sum[k] += std::uint64_t{e} * p[k];
          g -= e;
          e = 256;
          ++c;
        }
        const std::uint8_t* p = row + std::min(c, last_column) * channels;
        for (int k = 0; k < channels; ++k) sum[k] += (row_sum[k] + std::uint64_t{g} * p[k]) * row_weight;
        if (d < f) {
          f -= d;
          d = 256;
          ++r;
        } else {
          break;
        }
      }
      // The weights add up to step_x * step_y, so dividing by it gives the mean, rounded down. The
      // sums need 64 bits: 640 x 480 to 3 x 2 gives a divisor of about 3.4 billion, which is then
      // multiplied by up to 255.
      for (int k = 0; k < channels; ++k)
        out[i * channels + k] =
            divisor == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint64_t>(sum[k] / divisor, 255));
    }
  }
}

// Shrinking (a photo into a preview box), enlarging, one axis each way,
// odd sizes and single lines, grey and colour: the same bytes as before.
TEST(ResampleTest, CoreGivesTheSameBytesAsBefore) {
  struct Case {
    std::uint32_t from_w, from_h, to_w, to_h;
  };
  const Case cases[] = {{1001, 601, 97, 61}, {1001, 601, 130, 78}, {640, 480, 3, 2},   {7, 5, 23, 17},
                        {5, 7, 5, 7},        {1, 1, 9, 4},         {9, 4, 1, 1},       {333, 97, 500, 40},
                        {17, 300, 17, 29},   {300, 17, 299, 18},   {2000, 3, 61, 1},   {3, 2000, 1, 333}};
  for (const Case& c : cases) {
    for (int bits : {8, 24}) {
      const std::size_t channels = bits / 8;
      // Rows are padded to a multiple of four bytes: 1001 colour pixels take 3003 bytes and a
      // stride of 3004.
      const std::size_t from_stride = (c.from_w * channels + 3) & ~std::size_t{3};
      const std::size_t to_stride = (c.to_w * channels + 3) & ~std::size_t{3};
      std::vector<std::uint8_t> source(from_stride * c.from_h);
      // Seeded from the case, so a failure comes back with the same bytes on every run.
      std::mt19937 random(c.from_w * 7 + c.to_w + bits);
      for (std::uint8_t& byte : source) byte = static_cast<std::uint8_t>(random());
      // Both results start with the same filler and are compared whole, so a core that wrote into
      // the row padding would show up too, as the reference leaves it alone.
      std::vector<std::uint8_t> ours(to_stride * c.to_h, 0xA5), theirs(to_stride * c.to_h, 0xA5);
      ASSERT_EQ(ResampleDIBCore(nullptr, source.data(), from_stride, c.from_w, c.from_h, bits, ours.data(), to_stride,
                                c.to_w, c.to_h),
                kOk);
      ReferenceResampleCore(source.data(), from_stride, c.from_w, c.from_h, bits, theirs.data(), to_stride, c.to_w,
                            c.to_h);
      EXPECT_TRUE(ours == theirs) << c.from_w << "x" << c.from_h << " to " << c.to_w << "x" << c.to_h << " at "
                                  << bits << " bits";
    }
  }
}

TEST(ResampleTest, SameSizeIsIdentityAndHalvingAverages) {
  const HDIB image = Noise(10, 6);
  HDIB out;
  ASSERT_EQ(ResampleDIB(nullptr, image, &out, 10, 6), kOk);
  EXPECT_EQ(out, image);
  ASSERT_EQ(ResampleDIB(nullptr, image, &out, 5, 3), kOk);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 5; ++x) {
      int sum = 0;
      // k visits the 2 x 2 block under the output pixel. Halving weighs its four pixels equally
      // and drops the fraction, hence the plain sum / 4.
      for (std::uint32_t k = 0; k < 4; ++k) sum += PixelRgb(image, 2 * x + k % 2, 2 * y + k / 2).green;
      EXPECT_EQ(PixelRgb(out, x, y).green, sum / 4);
    }
}

TEST(ResampleTest, OddSizesStayInsideAndGreyInputs) {
  // Sizes whose rounded steps reach past the last row and column.
  for (auto size : {std::pair<std::uint32_t, std::uint32_t>{7, 3}, {3, 7}, {1, 1}, {13, 11}, {2, 9}}) {
    HDIB out;
    ASSERT_EQ(ResampleDIB(nullptr, Rgb24(9, 5, {40, 80, 120}), &out, size.first, size.second), kOk);
    // In a flat picture any mean is the same colour, so a wrong value in the last corner means
    // that bytes from outside the rows were mixed in.
    EXPECT_EQ(PixelRgb(out, size.first - 1, size.second - 1), (RgbColour{40, 80, 120}));
  }
  HDIB four = testing::Palette(4, 4, 4, {{0, 0, 200}});
  HDIB out;
  ASSERT_EQ(ResampleDIB(nullptr, four, &out, 2, 2), kOk);
  // The 4-bit source is widened to 8 bits, and its pixels become the value 200 from the colour
  // table; an index of that size would not fit in four bits.
  EXPECT_EQ(LayoutOf(out).bits, 8u);
  EXPECT_EQ(PixelIndex(out, 1, 1), 200);
  EXPECT_EQ(ResampleDIB(nullptr, four, &out, 0, 2), kBadArgument);
  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 4, 4, 1, false, 0, 0, 0), kOk);
  EXPECT_EQ(ResampleDIB(nullptr, one, &out, 2, 2), kBadArgument);
  std::uint8_t pixel = 0;
  // A source width of 0 has no last column, and width - 1 would wrap to the largest 32-bit number,
  // so it must be refused before any pixel is read.
  EXPECT_EQ(ResampleDIBCore(nullptr, &pixel, 4, 0, 1, 8, &pixel, 4, 1, 1), kBadArgument);
}

TEST(ThumbnailTest, SizesAndPaths) {
  // The longer side is brought down to 80 and the other follows: 40 * 80 / 100 = 32. A side that
  // would round to 0 is kept at 1, and a picture already within 80 is not enlarged.
  const std::pair<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::uint32_t, std::uint32_t>> cases[] = {
      {{100, 40}, {80, 32}}, {{40, 100}, {32, 80}}, {{1, 1000}, {1, 80}}, {{60, 60}, {60, 60}}};
  for (const auto& [in, want] : cases) {
    std::uint32_t w = 0, h = 0;
    ThumbnailSize(in.first, in.second, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), want);
  }
  const ColourTable& cube = StandardCubeTable();
  InverseTable inverse{};
  // The key holds five bits each of red, green and blue, red highest. Each is scaled by 8 and
  // rounded to the nearest of six levels 51 apart, with red weighing 1, green 6 and blue 36. White
  // has 31 * 8 = 248, level 5 in each, so 5 + 30 + 180 = 215, the index expected below.
  for (std::uint32_t key = 0; key < kInverseTableSize; ++key) {
    const std::uint32_t r = (key >> 10) * 8, g = (key >> 5 & 31) * 8, b = (key & 31) * 8;
    inverse[key] = static_cast<std::uint8_t>((r + 25) / 51 + 6 * ((g + 25) / 51) + 36 * ((b + 25) / 51));
  }
  HDIB out;
  ASSERT_EQ(MakeThumbnailDIB(Rgb24(100, 40, {255, 255, 255}), &out, cube, inverse), kOk);
  EXPECT_EQ(LayoutOf(out).width, 80u);
  EXPECT_EQ(PixelIndex(out, 79, 31), 215);
  HDIB one;
  // A one-bit source takes another path in and must end at the same cube index for white.
  ASSERT_EQ(CreateDIB(&one, 60, 60, 1, false, 255, 255, 255), kOk);
  ASSERT_EQ(MakeThumbnailDIB(one, &out, cube, inverse), kOk);
  EXPECT_EQ(LayoutOf(out).width, 60u);
  EXPECT_EQ(PixelIndex(out, 30, 30), 215);
}

TEST(CanvasTest, ExpandFlipAndMacPaint) {
  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 5, 2, 1, false, 0, 0, 0), kOk);
  testing::SetIndex(one, 0, 0, 1);
  HDIB out;
  ASSERT_EQ(ExpandDIBCanvas(nullptr, one, &out, 1, 0, 2, 3, 1, 0, 0), kOk);
  // 5 + 2 + 3 columns and 2 + 1 rows. Source pixel (0, 0) is found at (3, 1), so three of the new
  // columns lie to its left and the new row comes before it.
  EXPECT_EQ(LayoutOf(out).width, 10u);
  EXPECT_EQ(LayoutOf(out).height, 3u);
  EXPECT_EQ(PixelIndex(out, 3, 1), 1);  // shifted by three bits
  EXPECT_EQ(PixelIndex(out, 4, 1), 0);
  EXPECT_EQ(PixelIndex(out, 0, 0), 1);
  EXPECT_EQ(PixelIndex(out, 9, 2), 1);
  ASSERT_EQ(ExpandDIBCanvas(nullptr, Rgb24(1, 1, {}), &out, 0, 1, 0, 0, 10, 20, 30), kOk);
  EXPECT_EQ(PixelRgb(out, 0, 1), (RgbColour{10, 20, 30}));

  HDIB tall = Rgb24(1, 3, {1, 1, 1});
  SetRgb(tall, 0, 0, {9, 9, 9});
  ASSERT_EQ(FlipDIB(nullptr, tall, &out), kOk);
  EXPECT_EQ(PixelRgb(out, 0, 2), (RgbColour{9, 9, 9}));

  HDIB page_source;
  ASSERT_EQ(CreateDIB(&page_source, 100, 100, 1, false, 0, 0, 0), kOk);
  ASSERT_EQ(MakeMacPaintPage(page_source, &out), kOk);
  EXPECT_EQ(LayoutOf(out).width, kMacPaintWidth);
  // The picture keeps its size in the corner at (0, 0): its last pixel is (99, 99), and the page
  // beyond it is filled with index 1.
  EXPECT_EQ(PixelIndex(out, 99, 99), 0);
  EXPECT_EQ(PixelIndex(out, 100, 0), 1);
  EXPECT_EQ(PixelIndex(out, 0, 100), 1);
  EXPECT_EQ(MakeMacPaintPage(Rgb24(2, 2, {}), &out), kBadArgument);
}

TEST(CanvasTest, PaletteFromImage) {
  std::vector<RgbColour> palette;
  ASSERT_EQ(CreatePaletteFromDIB(Rgb24(1, 1, {}), &palette), kOk);
  ASSERT_EQ(palette.size(), 256u);
  // A 24-bit picture has no table, so a fixed palette with 3, 3 and 2 bits a channel is made. The
  // last entry is 7 * 32, 7 * 32 and 3 * 64.
  EXPECT_EQ(palette[255], (RgbColour{224, 224, 192}));
  HDIB four;
  ASSERT_EQ(CreateDIB(&four, 1, 1, 4, false, 0, 0, 0), kOk);
  // Offset 32 of the header is the number of colours used; 0 stands for the full table, 2 to the
  // 4th = 16 entries here.
  WriteLe32(four.data() + 32, 0);
  ASSERT_EQ(CreatePaletteFromDIB(four, &palette), kOk);
  EXPECT_EQ(palette.size(), 16u);
  const std::vector<RgbColour> other = palette;
  EXPECT_TRUE(ArePalettesEqual(nullptr, nullptr));
  EXPECT_FALSE(ArePalettesEqual(&palette, nullptr));
  EXPECT_TRUE(ArePalettesEqual(&palette, &other));
}

TEST(ChannelsTest, SplitCombineAndMask) {
  HDIB image = Rgb24(3, 2, {10, 20, 30});
  SetRgb(image, 2, 1, {200, 100, 50});
  HDIB red, green, blue;
  ASSERT_EQ(SplitDIBChannels(nullptr, image, &red, &green, &blue), kOk);
  EXPECT_EQ(PixelIndex(red, 2, 1), 200);
  EXPECT_EQ(PixelIndex(green, 2, 1), 100);
  EXPECT_EQ(PixelIndex(blue, 0, 0), 30);
  HDIB out;
  // First source gives blue, second green, third red.
  ASSERT_EQ(CombineDIBChannels(nullptr, blue, green, red, &out), kOk);
  EXPECT_EQ(out, image);
  // Handing the planes over in the other order swaps red and blue, which proves that position
  // alone decides the channel.
  ASSERT_EQ(CombineDIBChannels(nullptr, red, green, blue, &out), kOk);
  EXPECT_EQ(PixelRgb(out, 2, 1), (RgbColour{50, 100, 200}));
  HDIB small;
  ASSERT_EQ(CreateDIB(&small, 2, 2, 8, true, 0, 0, 0), kOk);
  EXPECT_EQ(CombineDIBChannels(nullptr, red, small, blue, &out), kChannelSizesDiffer);
  EXPECT_EQ(CombineDIBChannels(nullptr, red, green, image, &out), kBadArgument);

  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 9, 1, 1, false, 0, 0, 0), kOk);
  // Pixel 8 is the first bit of the second byte, so the split has to move on to a new byte to find
  // it.
  testing::SetIndex(one, 8, 0, 1);
  ASSERT_EQ(SplitDIBChannels(nullptr, one, &red, &green, &blue), kOk);
  EXPECT_EQ(red, green);
  EXPECT_EQ(red, blue);
  EXPECT_EQ(PixelIndex(red, 8, 0), 255);
  testing::RecordingProgress cancel;
  cancel.cancel_at = 1;
  EXPECT_EQ(SplitDIBChannels(&cancel, image, &red, &green, &blue), kCancelled);
  // red still held the plane of the previous split; a cancelled call must empty it and not leave
  // the old one behind.
  EXPECT_FALSE(red);

  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, 5, 1, 8, true, 0, 0, 0), kOk);
  testing::SetIndex(grey, 3, 0, 7);
  ASSERT_EQ(MaskFromNonZero(grey, &out), kOk);
  EXPECT_EQ(PixelIndex(out, 3, 0), 255);
  EXPECT_EQ(PixelIndex(out, 2, 0), 0);
  EXPECT_EQ(DibView(out).row(0)[5], 0);  // padding untouched
}

TEST(HelpersTest, ClampsCustomColoursAndPicker) {
  int value = 10;
  // The upper bound comes before the lower one, and the result tells whether the value had to be
  // changed.
  EXPECT_FALSE(ClampIntToRange(value, 10, 0));
  EXPECT_TRUE(ClampIntToRange(value, 5, 0));
  EXPECT_EQ(value, 5);
  std::int16_t small = -3;
  EXPECT_TRUE(ClampShortToRange(small, 5, 0));
  EXPECT_EQ(small, 0);

  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  CustomColours colours{};
  colours[3] = 0x00112233;
  SaveCustomColors(profile, colours);
  CustomColours loaded{};
  LoadCustomColors(profile, loaded);
  EXPECT_EQ(loaded, colours);
  // 65 bytes is the wrong length for the array. The load must leave loaded as it was, so it still
  // equals colours.
  profile.WriteBinary("CustomColors", "ColorRefs", std::vector<std::uint8_t>(65, 1));
  LoadCustomColors(profile, loaded);
  EXPECT_EQ(loaded, colours);

  const HDIB image = Rgb24(4, 4, {0, 0, 0});
  const HDIB floating = Rgb24(2, 2, {255, 255, 255});
  HDIB mask;
  ASSERT_EQ(CreateDIB(&mask, 2, 2, 8, true, 128, 128, 128), kOk);
  // The white floating piece lies over (1, 1) to (3, 3) of the black picture with a mask of 128,
  // so a point inside it mixes to 128 in each channel, 0x80. Points outside show the black
  // picture.
  DocumentPixels document{&image, true, {1, 1, 3, 3}, &floating, &mask, false};
  int index = 0;
  EXPECT_EQ(GetDocumentPixelColor(2, 2, document, &index), 0x00808080u);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(GetDocumentPixelColor(0, 0, document, &index), 0u);
  RgbColour foreground, background;
  int flags = 0;
  // Passing true sends the picked colour to the background, and the callback reports 1.
  PickColorAtPoint(1, 1, document, true, {&foreground, &background, [&](int f) { flags = f; }});
  EXPECT_EQ(background, (RgbColour{128, 128, 128}));
  EXPECT_EQ(flags, 1);
}

}  // namespace
}  // namespace imageeditor

#include "imageeditor/processing/colour/pixel_access.h"

namespace imageeditor {
namespace {

TEST(PixelAccessTest, RawReadersMatchThePixelColour) {
  HDIB four = AllocateDib(3, 2, 4, 16);
  SetTableEntry(DibAccess(four).table(), 5, 255, 0, 0);
  SetTableEntry(DibAccess(four).table(), 6, 250, 4, 0);
  testing::SetIndex(four, 1, 0, 5);
  testing::SetIndex(four, 2, 1, 6);
  const DibLayout layout = LayoutOf(four);
  const std::uint8_t* table = DibAccess(four).table();
  // The raw readers get the table's address and step over the table themselves. The last argument
  // is the height less one, needed because rows are stored from the bottom up.
  EXPECT_EQ(GetPixelIndex4(1, 0, table, layout.stride, 1), 5);  // low nibble of the first byte
  EXPECT_EQ(GetPixelIndex4(2, 1, table, layout.stride, 1), 6);
  // Entries 5 and 6 differ by 5, 4 and 0, which a tolerance of 10 accepts.
  EXPECT_FALSE(IsPaletteIndexOutsideTolerance(5, 6, 10, table, kMatchRgb));
  EXPECT_TRUE(IsPaletteColorOutsideTolerance(5, 0, 10, table, kMatchRgb));
  EXPECT_TRUE(AreBitValuesDifferent(0, 1));
  // 257 is 256 + 1, so the two agree in their low byte, and the higher bits must not count.
  EXPECT_FALSE(AreBitValuesDifferent(1, 257));

  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 10, 2, 1, false, 0, 0, 0), kOk);
  testing::SetIndex(one, 9, 1, 1);
  EXPECT_EQ(GetPixelIndex1(9, 1, DibAccess(one).table(), LayoutOf(one).stride, 1), 1);

  HDIB eight;
  ASSERT_EQ(CreateDIB(&eight, 3, 3, 8, true, 0, 0, 0), kOk);
  std::uint8_t* t8 = DibAccess(eight).table();
  SetPixelIndex8(2, 0, 77, t8, LayoutOf(eight).stride, 2);
  EXPECT_EQ(GetPixelIndex8(2, 0, t8, LayoutOf(eight).stride, 2), 77);
  EXPECT_EQ(testing::PixelIndex(eight, 2, 0), 77);

  HDIB rgb = Rgb24(2, 3, {});
  DibAccess access(rgb);
  // Row 2 is the bottom row of three and so the first in memory, the base address that the 24-bit
  // functions expect.
  std::uint8_t* rows = access.row(2);
  // Red sits in the lowest byte of the packed colour: 0x00332211 is red 0x11, green 0x22, blue
  // 0x33.
  SetPixelRGB24(1, 0, 0x00332211, rows, LayoutOf(rgb).stride, 2);
  EXPECT_EQ(PixelRgb(rgb, 1, 0), (RgbColour{0x11, 0x22, 0x33}));
  EXPECT_EQ(GetPixelRGB24(1, 0, rows, LayoutOf(rgb).stride, 2), 0x00332211u);
}

}  // namespace
}  // namespace imageeditor
