/*
 * Checks the conversions between colour depths: down to palettes and 15 or 16-bit precision, up
 * from few bits to more, to grey, and to the 16 display colours. Most tests build a small image,
 * convert it and compare pixel indexes or colours with values worked out by hand. The dither and
 * error tables are tested first, because the expected pixels of later tests are read from the same
 * thresholds. An empty data file name makes the engine do without the inverse tables on disk; the
 * tests that name a file cover a missing, a short and a complete one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/display_palette.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"

namespace imageeditor {
namespace {

using testing::PixelIndex;
using testing::PixelRgb;
using testing::Rgb24;
using testing::SetRgb;

TEST(DitherTablesTest, ThresholdRangesAndShares) {
  // The largest threshold of each table stays one below the range it divides: 50 for the step of
  // 51 between two cube levels, 254 for the full 255.
  const ThresholdTable cube = MakeThresholdTable(3.125);
  const ThresholdTable sixteen = MakeThresholdTable(15.9375);
  int cube_max = 0, sixteen_max = 0;
  for (const auto& row : cube)
    for (int v : row) cube_max = std::max(cube_max, v);
  for (const auto& row : sixteen)
    for (int v : row) sixteen_max = std::max(sixteen_max, v);
  EXPECT_EQ(cube[0][0], 0);
  EXPECT_EQ(cube_max, 50);
  EXPECT_EQ(sixteen_max, 254);
  // Errors run from -255 to 255, so the table is read at error + 255. An error of 16 splits evenly
  // into the diffusion weights 1, 3, 5 and 7.
  const ErrorShares& s = ErrorShareTable()[16 + 255];
  EXPECT_EQ((std::vector<int>{s.s1, s.s3, s.s5, s.s7}), (std::vector<int>{1, 3, 5, 7}));
  // The shares always add up to the error.
  for (int e = -255; e <= 255; ++e) {
    // Errors that 16 does not divide, such as 1, leave a remainder, which has to end up in one of
    // the shares. If it were dropped, diffusion would slowly drift away from the image's
    // brightness.
    const ErrorShares& t = ErrorShareTable()[e + 255];
    EXPECT_EQ(t.s1 + t.s3 + t.s5 + t.s7, e);
  }
}

TEST(ConvertDepthTest, CubeBlackAndWhiteExactByEveryMethod) {
  HDIB image = Rgb24(17, 5, {0, 0, 0});
  // Even columns turn white. The cube index is red + 6 * green + 36 * blue with levels 0 to 5, so
  // white is 5 + 30 + 180 = 215 and black is 0. Both are exact cube colours, so neither thresholds
  // nor errors may move them.
  for (std::uint32_t x = 0; x < 17; x += 2)
    for (std::uint32_t y = 0; y < 5; ++y) SetRgb(image, x, y, {255, 255, 255});
  for (int method : {kNearestColour, kOrderedDither, kErrorDiffusion}) {
    HDIB out;
    ASSERT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 8, 0, nullptr, method, false, ""), kOk);
    for (std::uint32_t y = 0; y < 5; ++y)
      for (std::uint32_t x = 0; x < 17; ++x)
        EXPECT_EQ(PixelIndex(out, x, y), x % 2 == 0 ? 215 : 0) << method;
  }
}

TEST(ConvertDepthTest, OrderedSixteenGreys) {
  const ThresholdTable t = MakeThresholdTable(15.9375);
  HDIB out;
  ASSERT_EQ(ConvertDIBColorDepth(nullptr, Rgb24(16, 16, {128, 128, 128}), &out, 4, 0, nullptr,
                                 kOrderedDither, false, ""),
            kOk);
  // Level 128 is itself a palette grey, so no threshold may change it.
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x) EXPECT_EQ(PixelIndex(out, x, y), 8);
  ASSERT_EQ(ConvertDIBColorDepth(nullptr, Rgb24(16, 16, {160, 160, 160}), &out, 4, 0, nullptr,
                                 kOrderedDither, false, ""),
            kOk);
  // Level 160 is mixed from indexes 7 and 8: thresholds from 128 up give 8, lower ones 7. The
  // table runs against y, so image row 0 uses table row 15. At 16 by 16 pixels each threshold is
  // met exactly once.
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 16; ++x)
      EXPECT_EQ(PixelIndex(out, x, y), t[15 - y][x] >= 128 ? 8 : 7) << x << "," << y;
}

TEST(ConvertDepthTest, NearestTiesAndTheCacheKey) {
  ColourTable palette{};
  // (20, 0, 0) is 10 away from entries 0 and 1, and the lower index wins.
  SetTableEntry(palette.data(), 0, 10, 0, 0);
  SetTableEntry(palette.data(), 1, 30, 0, 0);   // (20, 0, 0) is as near to both
  SetTableEntry(palette.data(), 2, 0, 0, 64);
  SetTableEntry(palette.data(), 3, 0, 0, 71);
  for (std::uint32_t i = 4; i < 16; ++i) SetTableEntry(palette.data(), i, 255, 255, 255);
  HDIB image = Rgb24(3, 1, {20, 0, 0});
  // The key keeps five bits a channel, and 64 >> 3 and 71 >> 3 are both 8. The pixel with 64 comes
  // first and fills the cache, so 71 gets entry 2 although entry 3 matches it exactly. The order
  // of these two pixels matters.
  SetRgb(image, 1, 0, {0, 0, 64});
  SetRgb(image, 2, 0, {0, 0, 71});  // same 15-bit key as (0, 0, 64): the cache answers 2
  HDIB out;
  ASSERT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 4, 0, &palette, kNearestColour, false, ""),
            kOk);
  EXPECT_EQ(PixelIndex(out, 0, 0), 0);
  EXPECT_EQ(PixelIndex(out, 1, 0), 2);
  EXPECT_EQ(PixelIndex(out, 2, 0), 2);
  EXPECT_EQ(PixelRgb(out, 1, 0), (RgbColour{0, 0, 64}));
}

TEST(ConvertDepthTest, SingleColourAndWidthOneDiffusion) {
  HDIB out;
  ASSERT_EQ(ConvertDIBColorDepth(nullptr, Rgb24(9, 7, {100, 150, 30}), &out, 8, 0, nullptr,
                                 kNearestColour, false, ""),
            kOk);
  // The index itself is not the point: a flat image must stay flat, with no pixel picked
  // differently.
  const int first = PixelIndex(out, 0, 0);
  for (std::uint32_t y = 0; y < 7; ++y)
    for (std::uint32_t x = 0; x < 9; ++x) EXPECT_EQ(PixelIndex(out, x, y), first);
  // A single column keeps only the share of the error that goes below.
  for (bool bleed : {false, true}) {
    // Level 100 takes grey 128 and leaves an error of -28. With 5/16 of it passed down, the error
    // settles near -41 and the value near 87, still closer to 128 than to 0. Passing the whole
    // error down would give 72, then 44, and the third pixel would turn black.
    ASSERT_EQ(ConvertDIBColorDepth(nullptr, Rgb24(1, 40, {100, 100, 100}), &out, 4, 0, nullptr,
                                   kErrorDiffusion, bleed, ""),
              kOk);
    for (std::uint32_t y = 0; y < 40; ++y) EXPECT_EQ(PixelIndex(out, 0, y), 8);
  }
}

TEST(ConvertDepthTest, TwentyFourBitPrecisions) {
  HDIB image = Rgb24(4, 2, {255, 255, 255});
  SetRgb(image, 1, 0, {0, 0, 0});
  SetRgb(image, 2, 0, {13, 14, 200});
  // Precision 15 keeps five bits a channel, 16 keeps a sixth for green. White and black must
  // survive both, which needs the low bits refilled after the cut: 248 alone would not be white.
  for (int precision : {15, 16})
    for (int method : {kNearestColour, kErrorDiffusion}) {
      HDIB out;
      ASSERT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 24, precision, nullptr, method, false, ""),
                kOk);
      EXPECT_EQ(PixelRgb(out, 0, 0), (RgbColour{255, 255, 255}));
      EXPECT_EQ(PixelRgb(out, 1, 0), (RgbColour{0, 0, 0}));
    }
  HDIB out;
  // The dropped low bits are refilled from the top ones: 200 is 11001000, its five kept bits are
  // 11001, and their first three, 110, add 6.
  ASSERT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 24, 16, nullptr, kNearestColour, false, ""), kOk);
  // 13 -> 8 + 0; green 14 keeps 6 bits: 12 + 0; 200 -> 200 + 6.
  EXPECT_EQ(PixelRgb(out, 2, 0), (RgbColour{8, 12, 206}));
}

TEST(ConvertDepthTest, RefusalsAndDataFile) {
  HDIB out;
  HDIB four;
  ASSERT_EQ(CreateDIB(&four, 4, 4, 4, false, 0, 0, 0), kOk);
  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 4, 4, 1, false, 0, 0, 0), kOk);
  // This engine does not go to a greater depth; that is the work of IncreaseDIBColorDepth, which
  // refuses the opposite direction. An empty image and a null result pointer are refused with the
  // same status.
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, four, &out, 8, 0, nullptr, 0, false, ""), kBadArgument);
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, one, &out, 4, 0, nullptr, 0, false, ""), kBadArgument);
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, four, &out, 24, 15, nullptr, 0, false, ""), kBadArgument);
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, HDIB(), &out, 8, 0, nullptr, 0, false, ""), kBadArgument);
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, four, nullptr, 4, 0, nullptr, 0, false, ""), kBadArgument);

  const auto dir = std::filesystem::temp_directory_path() / "colour_depth_test";
  std::filesystem::create_directories(dir);
  const std::string missing = (dir / "none.dat").string();
  const std::string short_file = (dir / "short.dat").string();
  // 40000 bytes hold the whole 32768-byte table for 16 colours but cut the cube's table short. The
  // same file therefore fails for 8 bits and works for 4.
  std::ofstream(short_file, std::ios::binary) << std::string(40000, '\0');
  const HDIB image = Rgb24(4, 4, {255, 255, 255});
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 8, 0, nullptr, 0, false, missing),
            kMissingDataFile);
  EXPECT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 8, 0, nullptr, 0, false, short_file),
            kReadError);
  EXPECT_FALSE(out);
  // The 16-colour table at offset 0 is there (all zero: index 0).
  ASSERT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 4, 0, nullptr, 0, false, short_file), kOk);
  EXPECT_EQ(PixelIndex(out, 0, 0), 0);
}

TEST(ConvertDepthTest, ProgressAndCancel) {
  const HDIB image = Rgb24(3, 4, {1, 2, 3});
  testing::RecordingProgress progress;
  HDIB out;
  ASSERT_EQ(ConvertDIBColorDepth(&progress, image, &out, 8, 0, nullptr, 2, false, ""), kOk);
  // Four rows move the value by 25 each, and 100 is reported twice at the end, so reports cannot
  // be counted as rows.
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 25, 50, 75, 100, 100}));
  testing::RecordingProgress cancel;
  // The reports 0, 25 and 50 are let through, then the work stops.
  cancel.cancel_at = 3;
  EXPECT_EQ(ConvertDIBColorDepth(&cancel, image, &out, 8, 0, nullptr, 2, false, ""), kCancelled);
  // `out` still held the result of the first conversion, so a cancelled run must clear it rather
  // than leave the old image.
  EXPECT_FALSE(out);
}

TEST(IncreaseDepthTest, KeepsColoursAtEveryDepth) {
  // Eleven pixels end in the middle of a byte at 1 bit (8 + 3) and at 4 bits (5 bytes and a half),
  // which tests the last partial byte of a row.
  HDIB one = testing::Palette(11, 3, 1, {{10, 20, 30}, {200, 100, 50}});
  testing::SetIndex(one, 3, 1, 1);
  for (int bits : {4, 8, 24}) {
    HDIB out;
    ASSERT_EQ(IncreaseDIBColorDepth(nullptr, one, &out, bits), kOk);
    EXPECT_EQ(LayoutOf(out).bits, static_cast<std::uint32_t>(bits));
    for (std::uint32_t y = 0; y < 3; ++y)
      for (std::uint32_t x = 0; x < 11; ++x)
        EXPECT_EQ(PixelRgb(out, x, y),
                  (x == 3 && y == 1 ? RgbColour{200, 100, 50} : RgbColour{10, 20, 30}));
  }
  HDIB out;
  // The target must be deeper than the source: the same depth is refused here, a smaller one
  // below.
  EXPECT_EQ(IncreaseDIBColorDepth(nullptr, one, &out, 1), kBadArgument);
  HDIB eight;
  ASSERT_EQ(CreateDIB(&eight, 2, 2, 8, false, 0, 0, 0), kOk);
  EXPECT_EQ(IncreaseDIBColorDepth(nullptr, eight, &out, 4), kBadArgument);
}

TEST(GreyScaleTest, TwentyFourBitsAndPaletteTables) {
  HDIB image = Rgb24(2, 2, {255, 0, 0});
  SetRgb(image, 1, 1, {10, 200, 90});
  HDIB out;
  ASSERT_EQ(ConvertDIBToGreyScale(nullptr, image, &out), kOk);
  EXPECT_EQ(LayoutOf(out).bits, 8u);
  // The weights are 30, 59 and 11 hundredths and the division cuts off: 255 * 30 / 100 = 76.5
  // gives 76. The second pixel gives 13090 / 100 = 130.
  EXPECT_EQ(PixelIndex(out, 0, 0), 76);
  EXPECT_EQ(PixelIndex(out, 1, 1), (30 * 10 + 59 * 200 + 11 * 90) / 100);
  HDIB four = testing::Palette(2, 2, 4, {{255, 0, 0}, {0, 0, 255}});
  testing::SetIndex(four, 1, 0, 1);
  ASSERT_EQ(ConvertDIBToGreyScale(nullptr, four, &out), kOk);
  // A palette image keeps its indexes and has its table turned grey, so an index is not a grey
  // level here. Blue becomes 255 * 11 / 100 = 28.
  EXPECT_EQ(PixelIndex(out, 1, 0), 1);
  EXPECT_EQ(PixelRgb(out, 1, 0), (RgbColour{28, 28, 28}));
}

TEST(MapTo16ColoursTest, DisplayPaletteThroughInverseTable) {
  std::array<std::uint8_t, kInverseTableSize> inverse{};
  // One key leads to 15 and all others to 0, so a 15 in the result can only have come through this
  // table and not from a colour search.
  inverse[ColourKey(255, 255, 255)] = 15;
  HDIB image = testing::Palette(5, 2, 8, {{0, 0, 0}, {255, 255, 255}});
  for (std::uint32_t x = 0; x < 5; ++x) testing::SetIndex(image, x, 1, 1);
  HDIB out;
  ASSERT_EQ(MapDIBTo16Colors(image, &out, inverse), kOk);
  EXPECT_EQ(PixelIndex(out, 0, 0), 0);
  EXPECT_EQ(PixelIndex(out, 4, 1), 15);
  EXPECT_EQ(PixelRgb(out, 0, 1), (RgbColour{255, 255, 255}));
  EXPECT_EQ(MapDIBTo16Colors(Rgb24(2, 2, {}), &out, inverse), kBadArgument);
}

}  // namespace
}  // namespace imageeditor

namespace imageeditor {
namespace {

TEST(ColourDataTest, GeneratedTablesMatchTheSearch) {
  const std::string bytes = ColourDataBytes();
  // One byte for each 15-bit key in each of three tables. The table for 16 colours comes first,
  // the cube's at kCubeInverseOffset.
  ASSERT_EQ(bytes.size(), 3 * kInverseTableSize);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[ColourKey(255, 255, 255)]), 15);
  // Without the cast, 215 would read as -41 where char is signed.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[kCubeInverseOffset + ColourKey(255, 255, 255)]), 215);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[kCubeInverseOffset + ColourKey(0, 0, 0)]), 0);
  // Through the file, black and white of the cube stay exact.
  const auto path = std::filesystem::temp_directory_path() / "colour_data_test.dat";
  std::ofstream(path, std::ios::binary) << bytes;
  HDIB image = testing::Rgb24(4, 1, {255, 255, 255});
  testing::SetRgb(image, 1, 0, {0, 0, 0});
  for (int method : {kNearestColour, kErrorDiffusion}) {
    HDIB out;
    ASSERT_EQ(ConvertDIBColorDepth(nullptr, image, &out, 8, 0, nullptr, method, false, path.string()),
              kOk);
    EXPECT_EQ(testing::PixelIndex(out, 0, 0), 215);
    EXPECT_EQ(testing::PixelIndex(out, 1, 0), 0);
  }
}

TEST(DisplayPaletteTest, TablesAndSixteenColourDither) {
  DisplayPalette display;
  // Above 8 bits no palette is needed: 32 is taken as 24 and the palette stays empty. The later
  // Init calls follow without Free, so each has to replace what the one before set up.
  display.Init(32);
  EXPECT_EQ(display.depth(), 24);
  EXPECT_TRUE(display.palette().empty());
  display.Init(8);
  ASSERT_EQ(display.palette().size(), 256u);
  // Levels 1, 2 and 3 of red, green and blue, in steps of 51, at index 121.
  EXPECT_EQ(display.palette()[1 + 6 * 2 + 36 * 3], (RgbColour{51, 102, 153}));
  EXPECT_EQ(display.level(255), 5);
  EXPECT_EQ(display.rest(255), 0);
  // 100 is one step of 51 and a rest of 49, the part a dither threshold is compared with.
  EXPECT_EQ(display.rest(100), 49);
  display.Init(4);
  ASSERT_EQ(display.palette().size(), 16u);
  EXPECT_EQ(display.palette()[9], (RgbColour{0, 0, 255}));
  HDIB image = testing::Rgb24(16, 16, {255, 0, 0});
  for (std::uint32_t x = 0; x < 16; ++x) testing::SetRgb(image, x, 1, {128, 0, 0});
  const HDIB out = DitherDIBTo16ColorDisplay(image, display);
  ASSERT_TRUE(out);
  for (std::uint32_t x = 0; x < 16; ++x) {
    EXPECT_EQ(testing::PixelIndex(out, x, 0), 9);
    // Half intensity is decided by the threshold: below 128 the pixel gets index 1, otherwise 0.
    // Row 1 reads table row 14, because the table runs against y here too.
    EXPECT_EQ(testing::PixelIndex(out, x, 1), display.thresholds()[14][x] < 128 ? 1 : 0);
  }
  HDIB one;
  ASSERT_EQ(CreateDIB(&one, 2, 2, 1, false, 0, 0, 0), kOk);
  // This function has no status to return, so an empty image stands for the refusal of a 1-bit
  // source.
  EXPECT_FALSE(DitherDIBTo16ColorDisplay(one, display));
  display.Free();
  EXPECT_TRUE(display.palette().empty());
}

}  // namespace
}  // namespace imageeditor
