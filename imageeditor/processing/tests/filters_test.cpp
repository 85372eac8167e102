// Rotation, mirror, flip and rank filters on small images.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/rank_filters.h"
#include "imageeditor/processing/filters/rotation.h"

namespace imageeditor {
namespace {

using testing::PixelIndex;
using testing::PixelRgb;

// Stores each pixel's own coordinates as its colour: red is x, green is y and blue is a fixed 7,
// so a test can tell where a moved pixel came from. The casts keep one byte per coordinate, so
// pixels stay distinct only while both sides are at most 256; the largest side used here is 97.
HDIB Numbered(std::uint32_t w, std::uint32_t h) {
  HDIB image = testing::Rgb24(w, h, {});
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      testing::SetRgb(image, x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
  return image;
}

TEST(RotationTest, AnglesReduceAndRefuse) {
  const HDIB source = Numbered(5, 3);
  HDIB right, turned;
  ASSERT_EQ(RotateDIBRight90(nullptr, source, &right), kOk);
  struct Case {
    double angle;
    int direction;
    Status status;
  };
  // A whole number of turns (0 or 360) is refused, as is a direction other than 0 or 1. The rest
  // must all end as one right turn: the sign of -90 does not reverse the direction, 450 loses a
  // full turn, 270 the other way round is 90 this way, and the half degree of 90.5 is dropped.
  for (const Case c : {Case{0, 1, kBadArgument}, Case{360, 1, kBadArgument},
                       Case{-90, 1, kOk}, Case{450, 1, kOk}, Case{270, 0, kOk},
                       Case{90.5, 1, kOk}, Case{90, 2, kBadArgument}}) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(RotateDIB(nullptr, source, &turned, c.angle, c.direction, 0, 0, 0, true), c.status);
    // A refused call is checked by its status alone, as turned may still hold the result of an
    // earlier case.
    if (c.status == kOk) { EXPECT_EQ(turned, right); }
  }
}

TEST(RotationTest, QuarterTurnsMoveTheTopRow) {
  const HDIB source = Numbered(5, 3);
  HDIB right, left, half, mirror;
  ASSERT_EQ(RotateDIBRight90(nullptr, source, &right), kOk);
  ASSERT_EQ(RotateDIBLeft90(nullptr, source, &left), kOk);
  ASSERT_EQ(RotateDIB180(nullptr, source, &half), kOk);
  ASSERT_EQ(MirrorDIB(nullptr, source, &mirror), kOk);
  EXPECT_EQ(LayoutOf(right).width, 3u);
  EXPECT_EQ(LayoutOf(right).height, 5u);
  // Follows the source's top row, (x, 0, 7), into each result. For x = 1 it lands at (2, 1) after
  // the right turn, (0, 3) after the left turn, (3, 2) after the half turn and (3, 0) in the
  // mirror.
  for (std::uint32_t x = 0; x < 5; ++x) {
    EXPECT_EQ(PixelRgb(right, 2, x), (RgbColour{static_cast<std::uint8_t>(x), 0, 7}));
    EXPECT_EQ(PixelRgb(left, 0, 4 - x), (RgbColour{static_cast<std::uint8_t>(x), 0, 7}));
    EXPECT_EQ(PixelRgb(half, 4 - x, 2), (RgbColour{static_cast<std::uint8_t>(x), 0, 7}));
    EXPECT_EQ(PixelRgb(mirror, 4 - x, 0), (RgbColour{static_cast<std::uint8_t>(x), 0, 7}));
  }
}

// Turns are done in bands of result rows: sides that are no multiple of a
// band, and several bands, must still put every pixel in its place.
TEST(RotationTest, QuarterTurnsOfLargeImagesMoveEveryPixel) {
  for (const auto& [w, h] : {std::pair<std::uint32_t, std::uint32_t>{70, 45}, {33, 97}, {1, 64}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const HDIB source = Numbered(w, h);
    HDIB right, left, back;
    ASSERT_EQ(RotateDIBRight90(nullptr, source, &right), kOk);
    ASSERT_EQ(RotateDIBLeft90(nullptr, source, &left), kOk);
    // The sides must be right before the loops below, which address result pixels by positions
    // derived from w and h.
    ASSERT_EQ(LayoutOf(right).width, h);
    ASSERT_EQ(LayoutOf(right).height, w);
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        const RgbColour pixel = PixelRgb(source, x, y);
        // Source (x, y) goes to (h - 1 - y, x) on a right turn and to (y, w - 1 - x) on a left
        // turn. In the 70 x 45 image the pixel (0, 0) lands at (44, 0) and (0, 69). ASSERT stops
        // at the first misplaced pixel instead of reporting thousands.
        ASSERT_EQ(PixelRgb(right, h - 1 - y, x), pixel) << x << "," << y;
        ASSERT_EQ(PixelRgb(left, y, w - 1 - x), pixel) << x << "," << y;
      }
    // A left turn must undo a right turn, which checks the engines against each other and not only
    // against the formulas above.
    ASSERT_EQ(RotateDIBLeft90(nullptr, right, &back), kOk);
    EXPECT_EQ(back, source);
  }
}

TEST(RotationTest, EveryDepthTurnsExactly) {
  for (std::uint32_t bits : {1u, 4u, 8u}) {
    SCOPED_TRACE(bits);
    HDIB source = testing::Palette(3, 2, bits, {{0, 0, 0}, {255, 255, 255}});
    testing::SetIndex(source, 0, 0, 1);
    testing::SetIndex(source, 2, 0, 1);
    HDIB right, mirror;
    ASSERT_EQ(RotateDIB(nullptr, source, &right, 90, 1, 0, 0, 0, true), kOk);
    EXPECT_EQ(LayoutOf(right).width, 2u);
    EXPECT_EQ(LayoutOf(right).height, 3u);
    // The source's top row becomes the result's last column, here column 1 because the source is
    // two rows high, and is read downwards.
    for (std::uint32_t y = 0; y < 3; ++y) EXPECT_EQ(PixelIndex(right, 1, y), PixelIndex(source, y, 0));
    ASSERT_EQ(MirrorDIB(nullptr, source, &mirror), kOk);
    for (std::uint32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelIndex(mirror, 2 - x, 0), PixelIndex(source, x, 0));
    HDIB free_angle;
    // Below 8 bits only exact turns work; a free angle is refused.
    if (bits < 8) { EXPECT_EQ(RotateDIB(nullptr, source, &free_angle, 30, 1, 0, 0, 0, true), kBadArgument); }
  }
}

// Every depth packs its pixels differently (eight, two or one to a byte, or
// three bytes each), and rows are padded to four bytes: sides of one pixel,
// odd sides and sides that end inside a byte must still put every pixel in
// its place.
TEST(RotationTest, EveryTurnOfEveryDepthAndOddSideMovesEveryPixel) {
  using Where = std::function<std::pair<std::uint32_t, std::uint32_t>(std::uint32_t, std::uint32_t, std::uint32_t,
                                                                        std::uint32_t)>;
  struct Turn {
    const char* name;
    Status (*engine)(EngineProgress*, const HDIB&, HDIB*);
    bool sides_swap;
    // Runs backwards, from result to source, so that the check visits each result pixel exactly
    // once. For a right turn of a 3 x 41 source, result (0, 0) shows source (0, 40).
    Where source_of;  // the source pixel shown at (x, y) of the result, for a w x h source
  };
  const Turn turns[] = {
      {"mirror", MirrorDIB, false, [](auto x, auto y, auto w, auto) { return std::pair{w - 1 - x, y}; }},
      {"flip", FlipDIB, false, [](auto x, auto y, auto, auto h) { return std::pair{x, h - 1 - y}; }},
      {"half", RotateDIB180, false, [](auto x, auto y, auto w, auto h) { return std::pair{w - 1 - x, h - 1 - y}; }},
      {"right", RotateDIBRight90, true, [](auto x, auto y, auto, auto h) { return std::pair{y, h - 1 - x}; }},
      {"left", RotateDIBLeft90, true, [](auto x, auto y, auto w, auto) { return std::pair{w - 1 - y, x}; }},
  };
  // At 1 bit, widths 9, 17 and 33 leave a single pixel in the last byte, and a height of 41 does
  // the same once a quarter turn makes it the width. At 4 bits any odd width ends in half a byte.
  const std::pair<std::uint32_t, std::uint32_t> sides[] = {{1, 1}, {1, 5}, {5, 1}, {3, 41}, {13, 7}, {9, 2}, {17, 3}, {33, 4}};
  for (std::uint32_t bits : {1u, 4u, 8u, 24u})
    for (const auto& [w, h] : sides) {
      HDIB source;
      ASSERT_EQ(CreateDIB(&source, w, h, bits, false, 0, 0, 0), kOk);
      DibAccess access(source);
      for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
          // The unequal factors make exchanged coordinates visible: (1, 0) gives 5 and (0, 1)
          // gives 3. At 1 bit just the parity is left, which is 0 only where x and y are both
          // even.
          const std::uint32_t value = x * 5 + y * 3 + x * y;
          if (bits == 24) {
            // The step of 71 sets the three bytes of a pixel apart, 0, 71 and 142 for value 0, so
            // bytes moved in the wrong order show up too. Larger sums wrap at 256.
            for (std::uint32_t c = 0; c < 3; ++c) access.row(y)[3 * x + c] = static_cast<std::uint8_t>(value + 71 * c);
          } else {
            // The index has to fit the depth, so the value is reduced to 0..1, 0..15 or 0..255.
            SetRowIndex(access.row(y), x, bits, value % (1u << bits));
          }
        }
      for (const Turn& turn : turns) {
        SCOPED_TRACE(::testing::Message() << turn.name << ", " << bits << " bits, " << w << " x " << h);
        HDIB result;
        ASSERT_EQ(turn.engine(nullptr, source, &result), kOk);
        const std::uint32_t rw = turn.sides_swap ? h : w, rh = turn.sides_swap ? w : h;
        ASSERT_EQ(LayoutOf(result).width, rw);
        ASSERT_EQ(LayoutOf(result).height, rh);
        // Counting gives one failure per turn, depth and size instead of one per pixel.
        int misplaced = 0;
        for (std::uint32_t y = 0; y < rh; ++y)
          for (std::uint32_t x = 0; x < rw; ++x) {
            // The mapping takes the source's w and h, not the result's rw and rh, even when the
            // sides swap.
            const auto [sx, sy] = turn.source_of(x, y, w, h);
            misplaced += GetDIBPixelColor(x, y, result) != GetDIBPixelColor(sx, sy, source);
          }
        EXPECT_EQ(misplaced, 0);
      }
    }
}

TEST(RotationTest, FreeAngleSizeAndBackground) {
  const HDIB source = testing::Rgb24(100, 100, {10, 20, 30});
  HDIB turned;
  ASSERT_EQ(RotateDIB(nullptr, source, &turned, 45, 1, 200, 100, 50, true), kOk);
  // The result is the bounding box of the turned square: 100 x (cos 45 + sin 45) = 141.4, cut to
  // 141. Its corners lie outside the square and show the background, while (70, 70) is near the
  // centre and keeps the source colour.
  EXPECT_EQ(LayoutOf(turned).width, 141u);
  EXPECT_EQ(LayoutOf(turned).height, 141u);
  EXPECT_EQ(PixelRgb(turned, 0, 0), (RgbColour{200, 100, 50}));
  EXPECT_EQ(PixelRgb(turned, 70, 70), (RgbColour{10, 20, 30}));
  // Without blending the border keeps no trace of the background.
  ASSERT_EQ(RotateDIB(nullptr, source, &turned, 30, 1, 255, 255, 255, false), kOk);
  // The source has one flat colour, so any third colour in the result could only come from
  // blending at the border.
  const DibView view(turned);
  for (std::uint32_t y = 0; y < view.height(); ++y)
    for (std::uint32_t x = 0; x < view.width(); ++x) {
      const RgbColour c = PixelRgb(turned, x, y);
      EXPECT_TRUE(c == (RgbColour{255, 255, 255}) || c == (RgbColour{10, 20, 30})) << x << "," << y;
    }
}

TEST(RotationTest, GreyFreeAngleGetsGreyTableAndBackgroundIndex) {
  HDIB source;
  CreateDIB(&source, 20, 10, 8, true, 90, 90, 90);
  HDIB turned;
  ASSERT_EQ(RotateDIB(nullptr, source, &turned, 30, 0, 17, 0, 0, true), kOk);
  // The background's red value, 17, is used directly as the index, and the grey table turns it
  // into (17, 17, 17) although green and blue were given as 0.
  EXPECT_EQ(PixelIndex(turned, 0, 0), 17);
  EXPECT_EQ(PixelRgb(turned, 0, 0), (RgbColour{17, 17, 17}));
}

TEST(RotationTest, CancelFreesTheResult) {
  const HDIB source = Numbered(5, 30);
  testing::RecordingProgress progress;
  progress.cancel_at = 3;
  // Starts with an image in the result, so the check after the cancelled mirror shows that the
  // engine emptied it, not that it was empty all along.
  HDIB result = source;
  EXPECT_EQ(MirrorDIB(&progress, source, &result), kCancelled);
  EXPECT_FALSE(result);
  EXPECT_EQ(RotateDIB(&progress, source, &result, 33, 1, 0, 0, 0, true), kCancelled);
  EXPECT_FALSE(result);
}

TEST(RankFilterTest, SingleBrightPixel) {
  HDIB source = testing::Rgb24(7, 7, {});
  testing::SetRgb(source, 3, 3, {250, 250, 250});
  struct Case {
    int type;
    std::uint8_t centre, neighbour;
  };
  // A window of 3 x 3 around the bright pixel sorts to eight zeros and one 250: the minimum and
  // the middle value are 0, the maximum is 250. Pixel (2, 4) touches the bright one diagonally and
  // has it in its window; (0, 0) is out of reach.
  for (const Case c : {Case{kRankMinimum, 0, 0}, Case{kRankMedian, 0, 0}, Case{kRankMaximum, 250, 250}}) {
    HDIB out;
    ASSERT_EQ(RankFilterDIB(nullptr, source, &out, c.type), kOk);
    EXPECT_EQ(PixelRgb(out, 3, 3).red, c.centre);
    EXPECT_EQ(PixelRgb(out, 2, 4).red, c.neighbour);
    EXPECT_EQ(PixelRgb(out, 0, 0).red, 0);
  }
  HDIB out;
  ASSERT_EQ(DustAndScratchDIB(nullptr, source, &out), kOk);
  EXPECT_EQ(PixelRgb(out, 3, 3).red, 0);
  // An unknown type is no error: the call succeeds and the result equals the source.
  ASSERT_EQ(RankFilterDIB(nullptr, source, &out, 7), kOk);
  EXPECT_EQ(out, source);
}

TEST(RankFilterTest, DustKeepsADifferenceOfExactlyFortyEight) {
  for (const int difference : {48, 49}) {
    HDIB source = testing::Rgb24(5, 5, {100, 100, 100});
    const auto value = static_cast<std::uint8_t>(100 + difference);
    testing::SetRgb(source, 2, 2, {value, value, value});
    HDIB out;
    ASSERT_EQ(DustAndScratchDIB(nullptr, source, &out), kOk);
    // The limit is exclusive: 148 against surroundings of 100 differs by 48 and stays, 149 differs
    // by 49 and becomes 100.
    EXPECT_EQ(PixelRgb(out, 2, 2).red, difference == 48 ? value : 100);
  }
}

TEST(RankFilterTest, RefusesShortImagesAndOtherDepths) {
  HDIB out;
  // Two rows are fewer than the window's three. A 4-bit image and an empty handle are refused as
  // well, and out, shared by the three calls, must still be empty at the end.
  EXPECT_EQ(RankFilterDIB(nullptr, testing::Rgb24(5, 2, {}), &out, kRankMedian), kBadArgument);
  EXPECT_EQ(RankFilterDIB(nullptr, testing::Palette(5, 5, 4, {{0, 0, 0}}), &out, 0), kBadArgument);
  EXPECT_EQ(DustAndScratchDIB(nullptr, HDIB(), &out), kBadArgument);
  EXPECT_FALSE(out);
}

}  // namespace
}  // namespace imageeditor
