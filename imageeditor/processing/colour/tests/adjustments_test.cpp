/*
 * Checks the colour adjustments at two levels: the 256-entry tables that map a byte to a byte, and
 * the engines that apply such mappings to whole images. The expected values are exact and include
 * rounding quirks, so a change in arithmetic shows up even where the picture would look the same.
 * Small images from the shared test helpers cover the rules on depths and arguments, and larger
 * ones cover row handling and overflow.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/processing/colour/two_colours.h"

namespace imageeditor {
namespace {

using testing::PixelIndex;
using testing::PixelRgb;
using testing::Rgb24;
using testing::SetRgb;

// Uses EXPECT, so a refused mode is reported and the test goes on with a table of zeros.
ToneTable Tone(int mode, int amount) {
  ToneTable t{};
  EXPECT_TRUE(MakeToneTable(mode, amount, &t));
  return t;
}

TEST(ToneTableTest, ContrastAndBrightnessCases) {
  ToneTable t = Tone(kToneContrast, 0);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[255], 255);
  // Contrast 0 is not the identity: all values but the two ends come out one lower, such as 100 as
  // 99.
  for (int i = 1; i < 255; ++i) EXPECT_EQ(t[i], i - 1);
  t = Tone(kToneContrast, 100);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i < 128 ? 0 : 255);
  t = Tone(kToneContrast, -100);
  for (int i = 0; i < 255; ++i) EXPECT_EQ(t[i], 128) << i;
  // At the lowest contrast everything falls on 128 except the top value, which lands one higher.
  EXPECT_EQ(t[255], 129);
  t = Tone(kToneSolarize, 254);
  for (int i = 0; i < 255; ++i) EXPECT_EQ(t[i], i);
  // With the threshold at 254 just 255 lies above it and is inverted, to 0.
  EXPECT_EQ(t[255], 0);
  t = Tone(kToneBrightness, 10);
  // Ten percent of 255 is 25.5, cut to 25. Added to 240 it makes 265, which is clipped to 255.
  EXPECT_EQ(t[0], 25);
  EXPECT_EQ(t[240], 255);
  EXPECT_FALSE(MakeToneTable(6, 0, &t));
}

TEST(ToneTableTest, GammaPosterizeAndDefaults) {
  ToneTable t{};
  ASSERT_TRUE(MakeGammaTable(1.0f, &t));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i);
  ASSERT_TRUE(MakeGammaTable(2.2f, &t));
  // 255 * (128 / 255) ^ (1 / 2.2) is about 186.4.
  EXPECT_EQ(t[128], 186);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[255], 255);
  EXPECT_FALSE(MakeGammaTable(0.00001f, &t));
  ASSERT_TRUE(MakePosterizeTable(1, &t));
  EXPECT_EQ(t[127], 0);
  EXPECT_EQ(t[128], 255);
  ASSERT_TRUE(MakePosterizeTable(2, &t));
  // Two bits leave four levels 85 apart, and each takes a quarter of the input range, so 192
  // already reaches 255.
  EXPECT_EQ((std::vector<int>{t[0], t[64], t[128], t[192], t[255]}),
            (std::vector<int>{0, 85, 170, 255, 255}));
  ASSERT_TRUE(MakePosterizeTable(8, &t));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i);
  // One to eight bits are valid; the values just outside and a negative one are refused.
  for (int bits : {0, 9, -1}) EXPECT_FALSE(MakePosterizeTable(bits, &t));
  const ToneTable identity = MakeHighlightMidtoneShadowTable(100, 50, 0);
  // The neutral setting is checked between the ends; what happens to 0 and 255 is left open here.
  for (int i = 1; i < 255; ++i) EXPECT_EQ(identity[i], i) << i;
}

// Where the table is applied depends on the image: to the pixel bytes at 24 bits, to the indices
// of a grey 8-bit image, and to the colour table of a palette image.
TEST(ToneEngineTest, WhereTablesApply) {
  HDIB out;
  // 24 bits: pixels.
  ASSERT_EQ(AdjustDIBGamma(nullptr, Rgb24(2, 2, {128, 0, 255}), &out, 2.2f), kOk);
  EXPECT_EQ(PixelRgb(out, 1, 1), (RgbColour{186, 0, 255}));
  // Grey 8 bits: indices; the table stays the ramp.
  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, 2, 2, 8, true, 128, 128, 128), kOk);
  ASSERT_EQ(AdjustDIBGamma(nullptr, grey, &out, 2.2f), kOk);
  EXPECT_EQ(PixelIndex(out, 0, 0), 186);
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{186, 186, 186}));
  // Palette images: the colour table only.
  HDIB four = testing::Palette(2, 2, 4, {{128, 0, 0}, {0, 128, 0}});
  ASSERT_EQ(PosterizeDIB(nullptr, four, &out, 1), kOk);
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{255, 0, 0}));
  EXPECT_EQ(PosterizeDIB(nullptr, four, &out, 0), kBadArgument);
  // The result still held the picture from the call before, so this shows that a refused call
  // empties it.
  EXPECT_FALSE(out);
  testing::RecordingProgress cancel;
  cancel.cancel_at = 1;
  EXPECT_EQ(ApplyDIBToneCurve(&cancel, Rgb24(2, 2, {}), &out, 10, kToneBrightness), kCancelled);
  EXPECT_FALSE(out);
}

// Large pictures take the table two bytes at a time and are mapped a piece
// of a row at a time: every byte of every row, odd widths' last bytes and
// rows of several pieces included, must come out as the byte table says,
// and the header, table and the rows' padding must stay as they were.
TEST(ToneEngineTest, LargePicturesMapEveryByteOnce) {
  for (const std::uint32_t bits : {24u, 8u}) {
    // Each width gives an odd number of bytes per row at both depths, so a last byte is left over
    // from the pairs, and each row has padding: 3003 bytes in a stride of 3004 for width 1001 at
    // 24 bits.
    for (const std::uint32_t width : {1001u, 1003u, 4503u}) {
      HDIB image = bits == 24 ? Rgb24(width, 400, {}) : testing::Grey8(width, 400, 0);
      DibAccess access(image);
      const std::size_t row_bytes = bits / 8 * std::size_t{width};
      std::uint32_t seed = 12345;
      for (std::uint32_t y = 0; y < access.height(); ++y) {
        std::uint8_t* row = access.row(y);
        // A fixed seed makes the bytes look random but the same in each run, so a failure can be
        // repeated.
        for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
        // Padding bytes carry a mark the table would change.
        for (std::size_t i = row_bytes; i < access.layout().stride; ++i) row[i] = 7;
      }
      ToneTable table{};
      // The expected table is built apart from the engine's call but with the same gamma; it would
      // turn the padding mark 7 into about 50.
      ASSERT_TRUE(MakeGammaTable(2.2f, &table));
      HDIB out;
      ASSERT_EQ(AdjustDIBGamma(nullptr, image, &out, 2.2f), kOk);
      ASSERT_EQ(out.size(), image.size());
      // Everything before the pixels, header and colour table, must match byte for byte.
      EXPECT_TRUE(std::equal(image.data(), image.data() + access.layout().pixel_offset, out.data()));
      DibAccess result(out);
      for (std::uint32_t y = 0; y < access.height(); ++y) {
        const std::uint8_t* in = access.row(y);
        const std::uint8_t* row = result.row(y);
        for (std::size_t i = 0; i < row_bytes; ++i)
          ASSERT_EQ(row[i], table[in[i]]) << bits << " bits, width " << width << ", row " << y << ", byte " << i;
        for (std::size_t i = row_bytes; i < access.layout().stride; ++i) ASSERT_EQ(row[i], 7) << "padding of row " << y;
      }
    }
  }
}

TEST(ToneEngineTest, RgbBalanceTableReplaceAndCount) {
  HDIB out;
  ASSERT_EQ(AdjustDIBRGB(nullptr, Rgb24(1, 1, {200, 100, 50}), &out, 100, -100, 10), kOk);
  // The amounts act as percentages of each channel's own value: 200 doubled is clipped to 255, 100
  // less all of it is 0, and 50 plus a tenth is 55.
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{255, 0, 55}));
  EXPECT_EQ(AdjustDIBRGB(nullptr, Rgb24(1, 1, {}), &out, 101, 0, 0), kBadArgument);

  HDIB four = testing::Palette(2, 1, 4, {{1, 2, 3}, {4, 5, 6}});
  const std::uint8_t palette[8] = {30, 20, 10, 0, 60, 50, 40, 0};
  // The image has two entries and the array below holds just two, so a count of 16 has to be
  // refused before any entry is read.
  EXPECT_EQ(ReplaceDIBColorTable(four, &out, 16, palette), kPaletteSizeDiffers);
  ASSERT_EQ(ReplaceDIBColorTable(four, &out, 2, palette), kOk);
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{10, 20, 30}));

  // Starts at a value no call should return, so the checks prove that the count was written.
  std::uint32_t count = 99;
  ASSERT_EQ(CountDIBColors(nullptr, Rgb24(5, 5, {9, 9, 9}), &count), kOk);
  EXPECT_EQ(count, 1u);
  HDIB twice = testing::Palette(3, 1, 8, {{7, 7, 7}, {7, 7, 7}, {1, 1, 1}});
  testing::SetIndex(twice, 1, 0, 1);
  ASSERT_EQ(CountDIBColors(nullptr, twice, &count), kOk);
  // Distinct colours in use are counted, not entries: two entries share one colour and the third
  // is used by no pixel.
  EXPECT_EQ(count, 1u);
  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 2, 2, 1, false, 0, 0, 0), kOk);
  EXPECT_EQ(CountDIBColors(nullptr, one, &count), kBadArgument);
  // A refused image also resets the count, which was 1 from the call before.
  EXPECT_EQ(count, 0u);
}

TEST(HslTest, RoundTripsAndCaps) {
  const Hsl red = RGBToHSL(255, 0, 0);
  // Pure red does not survive the round trip. Its hue is 246, yet it comes back as the colour of
  // hue 240, so even an adjustment of zero gives (255, 1, 34) below.
  EXPECT_EQ(red.hue, 246);
  EXPECT_EQ(HSLToRGB(240, 255, 128), (RgbColour{255, 1, 34}));
  HDIB image = Rgb24(5, 1, {255, 0, 0});
  SetRgb(image, 1, 0, {0, 255, 0});
  SetRgb(image, 2, 0, {128, 128, 128});
  SetRgb(image, 3, 0, {255, 255, 255});
  SetRgb(image, 4, 0, {0, 0, 0});
  HDIB out;
  ASSERT_EQ(AdjustDIBHSL(nullptr, image, &out, 0, 0, 0), kOk);
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{255, 1, 34}));
  EXPECT_EQ(PixelRgb(out, 1, 0), (RgbColour{1, 255, 1}));
  // Greys, white and black have no saturation and come back exactly.
  EXPECT_EQ(PixelRgb(out, 2, 0), (RgbColour{128, 128, 128}));
  EXPECT_EQ(PixelRgb(out, 3, 0), (RgbColour{255, 255, 255}));
  EXPECT_EQ(PixelRgb(out, 4, 0), (RgbColour{0, 0, 0}));
  EXPECT_EQ(AdjustDIBHSL(nullptr, image, &out, 0, -101, 0), kBadArgument);
  ASSERT_EQ(ColorizeDIB(nullptr, image, &out, 100, 0), kOk);
  // With the second amount at 0 the hue has no effect, and red becomes the grey of its own
  // lightness.
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{128, 128, 128}));
  EXPECT_EQ(ColorizeDIB(nullptr, image, &out, 256, 0), kBadArgument);
}

TEST(HistogramTest, OneBrightnessStretchesToZeroAndEqualisesToFull) {
  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, 3, 3, 8, true, 90, 90, 90), kOk);
  HDIB out;
  ASSERT_EQ(StretchDIBHistogram(nullptr, grey, &out), kOk);
  // A single brightness leaves no range to stretch, so this case must give 0 and not divide by
  // zero.
  EXPECT_EQ(PixelIndex(out, 1, 1), 0);
  ASSERT_EQ(EqualizeDIBHistogram(nullptr, grey, &out), kOk);
  EXPECT_EQ(PixelIndex(out, 1, 1), 255);
  // A full range stays.
  HDIB ramp;
  ASSERT_EQ(CreateDIB(&ramp, 256, 1, 8, true, 0, 0, 0), kOk);
  for (std::uint32_t x = 0; x < 256; ++x) testing::SetIndex(ramp, x, 0, x);
  ASSERT_EQ(StretchDIBHistogram(nullptr, ramp, &out), kOk);
  // The whole image is compared, colour table included.
  EXPECT_EQ(out, ramp);
  HDIB four = testing::Palette(2, 2, 4, {{1, 2, 3}});
  EXPECT_EQ(EqualizeDIBHistogram(nullptr, four, &out), kBadArgument);
}

TEST(HistogramTest, EqualisingLargePhotosDoesNotOverflow) {
  // A 4,200 x 4,200 photo: half its pixels black, half white.
  std::array<std::uint64_t, 256> counts{};
  // 17,640,000 pixels times 255 is 4,498,200,000, more than 32 bits hold, so the products need 64
  // bits.
  counts[0] = counts[255] = 4200ull * 4200 / 2;
  const auto table = MakeEqualisationTable(counts, 4200ull * 4200);
  // Half the pixels lie at or below 0, and half of 255 is 127.5, cut to 127. No pixel falls
  // between the ends, so the value stays there until 255.
  EXPECT_EQ(table[0], 127);
  EXPECT_EQ(table[128], 127);
  EXPECT_EQ(table[255], 255);
}

TEST(TwoColoursTest, ToneCurveChannelAndThreshold) {
  HDIB image = Rgb24(4, 2, {255, 0, 0});
  SetRgb(image, 1, 0, {0, 255, 255});
  SetRgb(image, 2, 1, {140, 0, 0});
  HDIB out;
  ASSERT_EQ(ReduceDIBToTwoColors(nullptr, image, &out, kPlainThreshold, kChannelRed, true), kOk);
  EXPECT_EQ(LayoutOf(out).bits, 1u);
  // Just the red channel counts: red pixels are at 255 and turn white, while cyan has no red and
  // turns black.
  EXPECT_EQ(PixelIndex(out, 0, 0), 1);
  EXPECT_EQ(PixelIndex(out, 1, 0), 0);
  EXPECT_EQ(PixelIndex(out, 2, 1), 0);  // curve(140) = 99, below mid 127
  EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{255, 255, 255}));
  // One grey everywhere: black, no error.
  HDIB flat = testing::Palette(9, 3, 8, {{100, 100, 100}});
  ASSERT_EQ(ReduceDIBToTwoColors(nullptr, flat, &out, kStucki, kChannelGrey, false), kOk);
  // An image of one grey has no range to spread, so all pixels go black even with diffusion on.
  for (std::uint32_t x = 0; x < 9; ++x) EXPECT_EQ(PixelIndex(out, x, 2), 0);
  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 2, 2, 1, false, 0, 0, 0), kOk);
  EXPECT_EQ(ReduceDIBToTwoColors(nullptr, one, &out, 1, 0, false), kBadArgument);
}

TEST(TwoColoursTest, DiffusionKeepsMeanGreyOnAnyShape) {
  for (int kind : {kFloydSteinberg, kBurkes, kStucki})
    for (auto size : {std::pair<std::uint32_t, std::uint32_t>{40, 40}, {1, 30}, {30, 1}, {2, 2}}) {
      HDIB out;
      ASSERT_EQ(ReduceDIBToTwoColors(nullptr, Rgb24(size.first, size.second, {64, 64, 64}), &out,
                                     kind, kChannelGrey, false),
                kOk);
      // Just the 40 x 40 image is large enough to count. The narrow and tiny shapes check that
      // diffusion copes when a row or column has no neighbours.
      if (size.first * size.second < 900) continue;
      int white = 0;
      for (std::uint32_t y = 0; y < size.second; ++y)
        for (std::uint32_t x = 0; x < size.first; ++x) white += PixelIndex(out, x, y);
      // The grey image of a 24-bit source spans 0..255: a quarter white.
      EXPECT_NEAR(white, 1600 * 64 / 255, 40) << kind;
    }
}

}  // namespace
}  // namespace imageeditor
