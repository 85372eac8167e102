// The special effects: bevel, shadow, tile, cutout, wax and chisel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/effects.h"

namespace imageeditor {
namespace {

// The two bands of 5 columns cover the whole row, so no pixel keeps its 7. Each step is 200 / (2 x
// 5) = 20: the left band climbs from half the colour, 100, to 180, and the right one falls from
// 100 to 20.
TEST(ButtonizeTest, HalfWidthBandsMeetInTheMiddle) {
  // Edge 50 % of a 10-pixel width: W = 5; opaque bevel of colour 200.
  const HDIB image = testing::Rgb24(10, 4, {7, 7, 7});
  HDIB out;
  ASSERT_EQ(ButtonizeDIB(nullptr, image, &out, 5, 0, false, {200, 200, 200}), kOk);
  const int expected[] = {100, 120, 140, 160, 180, 100, 80, 60, 40, 20};
  for (std::uint32_t x = 0; x < 10; ++x) EXPECT_EQ(testing::PixelRgb(out, x, 1).red, expected[x]) << x;
}

// With a height of 2 the step is 200 / (2 x 2) = 50. The top band climbs inwards, 150 then 200,
// and the bottom band falls outwards, 50 then 0. Row 5 lies between them and keeps the picture's
// 7, and with a width of 0 every column of a row is alike.
TEST(ButtonizeTest, WithoutWidthOnlyTopAndBottomChange) {
  const HDIB image = testing::Rgb24(4, 10, {7, 7, 7});
  HDIB out;
  ASSERT_EQ(ButtonizeDIB(nullptr, image, &out, 0, 2, false, {200, 200, 200}), kOk);
  struct Row {
    std::uint32_t y;
    int value;
  };
  for (const Row r : {Row{0, 150}, Row{1, 200}, Row{5, 7}, Row{8, 50}, Row{9, 0}})
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(testing::PixelRgb(out, x, r.y).red, r.value) << r.y;
}

TEST(ButtonizeTest, TransparentEdgeKeepsTheInteriorAndMixesTheBorder) {
  const HDIB image = testing::Rgb24(12, 12, {90, 90, 90});
  HDIB out;
  ASSERT_EQ(ButtonizeDIB(nullptr, image, &out, 3, 3, true, {255, 255, 255}), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 6, 6).red, 90);
  EXPECT_NE(testing::PixelRgb(out, 0, 6).red, 90);
  // A 4-bit palette picture is refused.
  EXPECT_EQ(ButtonizeDIB(nullptr, testing::Palette(4, 4, 4, {{0, 0, 0}}), &out, 1, 1, true, {}),
            kBadArgument);
}

TEST(ChiselTest, RingsOfTheGrowingMask) {
  // A 2 × 2 selection in a 10 × 10 mask: size 2 gives rings of 128 and 1.
  HDIB mask = testing::Grey8(10, 10, 0);
  for (std::uint32_t y = 4; y < 6; ++y)
    for (std::uint32_t x = 4; x < 6; ++x) testing::SetIndex(mask, x, y, 255);
  HDIB grown = mask;
  // Size 2 takes 255 / 2 = 127 off at each step: the first ring gets 255 - 127 = 128 and the
  // second 128 - 127 = 1. Diagonal neighbours belong to a ring too, as (3, 3) shows, and two steps
  // never reach column 1.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(GrowMaskStep(&grown, 255 / 2), kOk);
  EXPECT_EQ(testing::PixelIndex(grown, 3, 3), 128);
  EXPECT_EQ(testing::PixelIndex(grown, 2, 5), 1);
  EXPECT_EQ(testing::PixelIndex(grown, 1, 5), 0);
  EXPECT_EQ(testing::PixelIndex(grown, 4, 4), 255);
  grown = mask;
  // Taking off the full 255 leaves 0 for the new ring, so a single such step adds nothing. This is
  // why a chisel of size 1 returns the picture unchanged.
  ASSERT_EQ(GrowMaskStep(&grown, 255), kOk);
  EXPECT_EQ(testing::PixelIndex(grown, 3, 3), 0);
}

TEST(ChiselTest, SizeOneChangesNothingSizeTwoLightsTheRing) {
  const HDIB image = testing::Rgb24(10, 10, {100, 100, 100});
  const HDIB selection = testing::Grey8(2, 2, 255);
  HDIB out;
  // Right and bottom are exclusive: {4, 4, 6, 6} is 2 x 2 and fits the 2 x 2 selection mask.
  ASSERT_EQ(ChiselDIB(nullptr, image, &out, selection, {4, 4, 6, 6}, 1, {}, true), kOk);
  EXPECT_EQ(out, image);
  ASSERT_EQ(ChiselDIB(nullptr, image, &out, selection, {4, 4, 6, 6}, 2, {}, true), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 4, 4).red, 100);  // the selection itself
  EXPECT_NE(testing::PixelRgb(out, 3, 3).red, 100);
  EXPECT_EQ(testing::PixelRgb(out, 0, 0).red, 100);
  // Three columns wide against a mask of two, hence refused.
  EXPECT_EQ(ChiselDIB(nullptr, image, &out, selection, {4, 4, 7, 6}, 2, {}, true), kBadArgument);
}

// A 10 x 10 grey picture of level 100 with a wholly selected square.
struct ShadowFixture {
  HDIB image = testing::Rgb24(10, 10, {100, 100, 100});
  HDIB mask = testing::Grey8(2, 2, 255);
  // Covers pixels 2 and 3 each way, as right and bottom are exclusive. Its size has to equal the
  // mask's.
  DibRect selection{2, 2, 4, 4};
};

TEST(DropShadowTest, HardShadowMovedCoveredAndCut) {
  // The object fills pixels 2 to 3 each way. Moved by 3 its shadow fills 5 to 6, so (4, 4) lies
  // between the two and stays 100. Moved by 1 the shadow fills 3 to 4: (3, 3) is hidden under the
  // object, (4, 4) is black and (4, 2) lies above the shadow. An opacity of 128 leaves 100 x 127 /
  // 255 = 49.
  const ShadowFixture f;
  struct Case {
    int dx, dy, opacity;
    std::uint32_t x, y;
    int expected;
  };
  for (const Case c : {Case{3, 3, 255, 5, 5, 0}, Case{3, 3, 255, 6, 6, 0},
                       Case{3, 3, 255, 4, 4, 100}, Case{3, 3, 255, 2, 2, 100},
                       Case{3, 3, 128, 5, 6, 100 * 127 / 255},
                       // The object covers the part of its shadow under it.
                       Case{1, 1, 255, 3, 3, 100}, Case{1, 1, 255, 4, 4, 0},
                       Case{1, 1, 255, 4, 2, 100}}) {
    HDIB out;
    ASSERT_EQ(DropShadowDIB(nullptr, f.image, &out, f.mask, f.selection, c.dx, c.dy, c.opacity, 0,
                            {0, 0, 0}),
              kOk);
    EXPECT_EQ(testing::PixelRgb(out, c.x, c.y).red, c.expected) << c.dx << " " << c.x << "," << c.y;
  }
  // Pushed wholly outside: nothing drawn, no error.
  HDIB out;
  // Columns 2 to 3 move to 11 to 12, past the last column 9, and the rows move above the picture.
  ASSERT_EQ(DropShadowDIB(nullptr, f.image, &out, f.mask, f.selection, 9, -9, 255, 0, {}), kOk);
  EXPECT_EQ(out, f.image);
}

TEST(DropShadowTest, BlurSoftensWithinTheImageAndArgumentsAreChecked) {
  const ShadowFixture f;
  const HDIB source = f.image;
  HDIB out;
  // The selection touches the top-left corner: the margins there are 0.
  ASSERT_EQ(DropShadowDIB(nullptr, f.image, &out, f.mask, {0, 0, 2, 2}, 3, 3, 255, 4, {}), kOk);
  EXPECT_EQ(f.image, source);
  // The unblurred shadow would fill 3 to 4, so (5, 5) is darkened by the blur alone, and less than
  // (3, 3).
  const int inner = testing::PixelRgb(out, 3, 3).red, rim = testing::PixelRgb(out, 5, 5).red;
  EXPECT_LT(inner, rim);
  EXPECT_LT(rim, 100);
  EXPECT_EQ(testing::PixelRgb(out, 9, 9).red, 100);

  // Two separate refusals: here the rectangle is 3 wide against a mask of 2, while {9, 9, 11, 11}
  // further down has the right size but leaves the 10 x 10 picture. A failure also empties a
  // result left from an earlier call.
  EXPECT_EQ(DropShadowDIB(nullptr, f.image, &out, f.mask, {2, 2, 5, 4}, 1, 1, 255, 0, {}),
            kBadArgument);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(DropShadowDIB(nullptr, f.image, &out, f.mask, {9, 9, 11, 11}, 1, 1, 255, 0, {}),
            kBadArgument);
  testing::RecordingProgress progress;
  progress.cancel_at = 1;
  EXPECT_EQ(DropShadowDIB(&progress, f.image, &out, f.mask, f.selection, 1, 1, 255, 0, {}),
            kCancelled);
  EXPECT_TRUE(out.empty());
}

// A 20 x 20 picture of 0 with the selected square (5, 5)-(15, 15) at 100 and
// the two rows below it at 200: bands of 2 pixels (a fifth of 10).
HDIB TilePicture() {
  HDIB image = testing::Rgb24(20, 20, {0, 0, 0});
  for (std::uint32_t y = 5; y < 17; ++y)
    for (std::uint32_t x = 5; x < 15; ++x) {
      // Rows 15 and 16 lie just below the selection; their 200 tells a blend with them apart from
      // one with the zeros on the other sides.
      const std::uint8_t v = y < 15 ? 100 : 200;
      testing::SetRgb(image, x, y, {v, v, v});
    }
  return image;
}

TEST(SeamlessTileTest, BandsAndCornersFadeIntoTheSurroundings) {
  HDIB out;
  std::vector<std::string> told;
  ASSERT_EQ(SeamlessTileDIB(TilePicture(), &out, {5, 5, 15, 15},
                            [&](const std::string& text) { told.push_back(text); }),
            kOk);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(LayoutOf(out).width, 10u);
  // The outermost line of a band takes half from the opposite surroundings and the next one a
  // quarter. At the top that is (100 + 200) / 2 = 150 and (3 x 100 + 200) / 4 = 125; at the bottom
  // and the sides, where the surroundings are 0, it is 50 and 75. The top borrows from below the
  // selection so that stacked copies run on into each other.
  struct Case {
    std::uint32_t x, y;
    int expected;
  };
  for (const Case c : {// Top band: continues the rows below the selection (200).
                       Case{4, 0, 150}, Case{4, 1, 125},
                       // Bottom band and the side bands: the zero around it.
                       Case{4, 9, 50}, Case{4, 8, 75}, Case{0, 4, 50}, Case{1, 4, 75},
                       Case{9, 4, 50}, Case{8, 4, 75}, Case{4, 4, 100},
                       // Corners of the bottom: row blend, column blend, eased.
                       Case{0, 9, 40}, Case{9, 9, 40}, Case{1, 8, 60}, Case{8, 8, 60},
                       Case{1, 9, 43}}) {
    EXPECT_EQ(testing::PixelRgb(out, c.x, c.y).red, c.expected) << c.x << "," << c.y;
  }
}

TEST(SeamlessTileTest, EvenPictureStaysAndEdgesAreRefused) {
  const HDIB flat = testing::Rgb24(30, 30, {77, 77, 77});
  HDIB out, copy;
  ASSERT_EQ(SeamlessTileDIB(flat, &out, {7, 7, 22, 19}, nullptr), kOk);
  ASSERT_EQ(CopyDIBRect(flat, &copy, 7, 7, 22, 19), kOk);
  // Mixing equal levels must give the same level, so the result is a plain cut-out of the
  // rectangle, with no rounding drift in the bands.
  EXPECT_EQ(out, copy);
  // Width 10 needs 2 pixels on each side, height 10 likewise.
  for (const DibRect near : {DibRect{1, 5, 11, 15}, DibRect{18, 5, 28, 15}, DibRect{5, 1, 15, 11},
                             DibRect{5, 18, 15, 28}}) {
    std::vector<std::string> told;
    EXPECT_EQ(SeamlessTileDIB(flat, &out, near,
                              [&](const std::string& text) { told.push_back(text); }),
              kBadArgument);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(told, std::vector<std::string>{kSelectionNearEdgeMessage});
  }
  // Two free columns on the left and two free rows above are enough. The limit differs by side:
  // {18, 5, 28, 15} above is refused although 30 - 28 = 2 columns are free on its right.
  ASSERT_EQ(SeamlessTileDIB(flat, &out, {2, 2, 12, 12}, nullptr), kOk);
  std::vector<std::string> told;
  // An empty rectangle, 0 wide, is refused without a message; the text is told only for a
  // selection near the edge.
  EXPECT_EQ(SeamlessTileDIB(flat, &out, {5, 5, 5, 15},
                            [&](const std::string& text) { told.push_back(text); }),
            kBadArgument);
  EXPECT_TRUE(told.empty());
}

TEST(CutoutTest, CastEdgeShadowInteriorAndSoftMask) {
  const HDIB image = testing::Rgb24(10, 10, {100, 100, 100});
  HDIB mask = testing::Grey8(5, 5, 255);
  // The mask is addressed from the selection's corner, so this half-selected pixel is (6, 6) in
  // the picture.
  testing::SetIndex(mask, 4, 4, 128);
  const DibRect selection{2, 2, 7, 7};
  // The shadow lies over the fill, so (2, 4) is 0 with or without it. The half-selected pixel
  // mixes picture and fill, (100 x 127 + 200 x 128) / 255 = 150. Columns 1 and 7 are just outside
  // the selection and keep 100.
  struct Case {
    int opacity;
    bool fill;
    std::uint32_t x, y;
    int expected;
  };
  // Offset 2 to the right: the shadow falls on the hole's two left columns.
  for (const Case c : {Case{255, false, 2, 4, 0}, Case{255, false, 3, 4, 0},
                       Case{255, false, 4, 4, 100}, Case{128, false, 2, 4, 100 * 127 / 255},
                       Case{255, true, 2, 4, 0}, Case{255, true, 5, 4, 200},
                       Case{255, true, 6, 6, (100 * 127 + 200 * 128) / 255},
                       Case{255, true, 1, 4, 100}, Case{255, true, 7, 4, 100}}) {
    HDIB out;
    ASSERT_EQ(CutoutDIB(nullptr, image, &out, mask, selection, 2, 0, c.opacity, 0, {0, 0, 0},
                        {200, 200, 200}, c.fill),
              kOk);
    EXPECT_EQ(testing::PixelRgb(out, c.x, c.y).red, c.expected) << c.x << "," << c.y;
  }
  HDIB out;
  // Without an offset the blur alone lets the shadow creep in from the rim, so the edge column is
  // darker than the centre.
  ASSERT_EQ(CutoutDIB(nullptr, image, &out, mask, selection, 0, 0, 255, 3, {}, {}, false), kOk);
  EXPECT_LT(testing::PixelRgb(out, 2, 4).red, testing::PixelRgb(out, 4, 4).red);
  EXPECT_EQ(testing::PixelRgb(out, 0, 0).red, 100);
  // Six columns against a mask of five.
  EXPECT_EQ(CutoutDIB(nullptr, image, &out, mask, {2, 2, 8, 7}, 2, 0, 255, 0, {}, {}, false),
            kBadArgument);
  // Hand-edited offsets and blur beyond the dialog's ranges count as its ends.
  HDIB held;
  // Offsets are held to -100 to 100 and the blur to 36, so both calls must give the same picture.
  ASSERT_EQ(CutoutDIB(nullptr, image, &out, mask, selection, 30000, -30000, 255, 30000, {}, {}, false), kOk);
  ASSERT_EQ(CutoutDIB(nullptr, image, &held, mask, selection, 100, -100, 255, 36, {}, {}, false), kOk);
  EXPECT_EQ(out, held);
}

TEST(WaxTest, FlatImageTakesTheStraightLight) {
  HDIB out;
  // Level ground has a light of 251, and each channel is light x picture x colour / 255²: red 251
  // x 100 x 255 / 65025 = 98, green 49, blue 0.
  ASSERT_EQ(WaxDIB(nullptr, testing::Rgb24(6, 5, {100, 100, 100}), &out, {255, 128, 0}), kOk);
  for (const auto& [x, y] : {std::pair{0u, 0u}, {3u, 2u}, {5u, 4u}}) {
    EXPECT_EQ(testing::PixelRgb(out, x, y), (RgbColour{251 * 100 * 255 / 65025, 251 * 100 * 128 / 65025, 0}));
  }
  // A single pixel has no neighbours to slope towards and counts as level: 251 x 90 x 255 / 65025
  // = 88.
  ASSERT_EQ(WaxDIB(nullptr, testing::Grey8(1, 1, 90), &out, {255, 255, 255}), kOk);
  EXPECT_EQ(testing::PixelIndex(out, 0, 0), 251 * 90 * 255 / 65025);
}

TEST(WaxTest, SlopesFacingTheLightAreBrighterAndEscStops) {
  // Bright above dark, and the same turned over: the light comes from above.
  auto halves = [](std::uint8_t top, std::uint8_t bottom) {
    // Filled with the lower level first, then the upper five rows are painted over, which puts the
    // edge between rows 4 and 5.
    HDIB image = testing::Rgb24(6, 10, {bottom, bottom, bottom});
    for (std::uint32_t y = 0; y < 5; ++y)
      for (std::uint32_t x = 0; x < 6; ++x) testing::SetRgb(image, x, y, {top, top, top});
    return image;
  };
  // At the edge the smoothed relief falls by 300 (gy = 300 or -300):
  // L = (300 x 44 + 30 x 251) / sqrt(300² + 900) = 68 facing the light, 0
  // facing away; level ground keeps 251.
  HDIB lit, shaded, flat;
  ASSERT_EQ(WaxDIB(nullptr, halves(200, 200), &flat, {255, 255, 255}), kOk);
  ASSERT_EQ(WaxDIB(nullptr, halves(200, 50), &lit, {255, 255, 255}), kOk);
  ASSERT_EQ(WaxDIB(nullptr, halves(50, 200), &shaded, {255, 255, 255}), kOk);
  EXPECT_EQ(testing::PixelRgb(flat, 3, 4).red, 251 * 200 * 255 / 65025);
  // The last bright row above the edge: 68 x 200 x 255 / 65025 = 53, against 196 on level ground.
  EXPECT_EQ(testing::PixelRgb(lit, 3, 4).red, 68 * 200 * 255 / 65025);
  // Row 5 is the first bright row here, yet it turns black: with gy = -300 the sum -13200 + 7530
  // is negative and the light is held at 0.
  EXPECT_EQ(testing::PixelRgb(shaded, 3, 5).red, 0);
  // Row 0 is too far from the edge to feel the slope and has the level value.
  EXPECT_EQ(testing::PixelRgb(lit, 3, 0).red, 251 * 200 * 255 / 65025);

  testing::RecordingProgress progress;
  progress.cancel_at = 2;
  HDIB out;
  EXPECT_EQ(WaxDIB(&progress, halves(200, 50), &out, {}), kCancelled);
  EXPECT_TRUE(out.empty());
  // The run stops at the second report: 11 and 22 are recorded and no closing 100 follows.
  EXPECT_EQ(progress.percents, (std::vector<int>{100 / 9, 200 / 9}));
}

}  // namespace
}  // namespace imageeditor
