// The deformations: pinch and its kin, perspectives, parallelogram, sphere
// and pentagon.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/deformations.h"

namespace imageeditor {
namespace {

TEST(SkewTest, SizesAndRefusals) {
  const HDIB image = testing::Rgb24(100, 100, {10, 20, 30});
  HDIB out;
  EXPECT_EQ(SkewDIB(nullptr, image, &out, 0, 0, 0, 0, 0), kBadArgument);
  EXPECT_EQ(SkewDIB(nullptr, testing::Rgb24(4, 50, {}), &out, 10, 0, 0, 0, 0), kBadArgument);
  ASSERT_EQ(SkewDIB(nullptr, image, &out, 45, 0, 200, 100, 50), kOk);
  EXPECT_EQ(LayoutOf(out).width, 200u);
  EXPECT_EQ(LayoutOf(out).height, 100u);
  // A positive angle moves the top to the right: the top-left corner is
  // background, the bottom-left picture.
  EXPECT_EQ(testing::PixelRgb(out, 0, 0), (RgbColour{200, 100, 50}));
  EXPECT_EQ(testing::PixelRgb(out, 0, 99), (RgbColour{10, 20, 30}));
  EXPECT_EQ(testing::PixelRgb(out, 199, 0), (RgbColour{10, 20, 30}));
  ASSERT_EQ(SkewDIB(nullptr, image, &out, -45, 0, 200, 100, 50), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 1, 0), (RgbColour{10, 20, 30}));
  EXPECT_EQ(testing::PixelRgb(out, 0, 99), (RgbColour{200, 100, 50}));
  ASSERT_EQ(SkewDIB(nullptr, image, &out, 0, 30, 200, 100, 50), kOk);
  EXPECT_EQ(LayoutOf(out).width, 100u);
  EXPECT_EQ(LayoutOf(out).height, 157u);
  // A positive vertical angle raises the right side.
  EXPECT_EQ(testing::PixelRgb(out, 99, 0), (RgbColour{10, 20, 30}));
  EXPECT_EQ(testing::PixelRgb(out, 0, 0), (RgbColour{200, 100, 50}));
}

const RgbColour kPicture{10, 20, 30};
const RgbColour kBackground{200, 100, 50};

// Skewed either way, the picture's last column (red here) is still there:
// the right edge is sampled, not the column before it.
TEST(SkewTest, TheLastColumnIsKept) {
  const RgbColour red{250, 0, 0};
  HDIB image = testing::Rgb24(60, 40, kPicture);
  for (std::uint32_t y = 0; y < 40; ++y) testing::SetRgb(image, 59, y, red);
  for (const auto& [horizontal, vertical] : {std::pair{45, 0}, {-45, 0}, {0, 30}, {0, -30}}) {
    HDIB out;
    ASSERT_EQ(SkewDIB(nullptr, image, &out, horizontal, vertical, 200, 100, 50), kOk);
    const DibLayout l = LayoutOf(out);
    int reds = 0;
    for (std::uint32_t y = 0; y < l.height; ++y)
      for (std::uint32_t x = 0; x < l.width; ++x) reds += testing::PixelRgb(out, x, y) == red;
    // One red pixel a row at least, across (or down) the whole picture.
    EXPECT_GE(reds, 40) << horizontal << " " << vertical;
  }
}

// Stripes `width` pixels wide across (or, `upright` false, rows high), black and white.
HDIB Stripes(std::uint32_t w, std::uint32_t h, std::uint32_t width, bool upright) {
  HDIB image = testing::Rgb24(w, h, {});
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t band = (upright ? x : y) / width;
      const std::uint8_t v = band % 2 ? 255 : 0;
      testing::SetRgb(image, x, y, {v, v, v});
    }
  return image;
}

// Pure black pixels from (x, y) going right.
int BlackRun(const HDIB& image, std::uint32_t x, std::uint32_t y) {
  int run = 0;
  while (testing::PixelRgb(image, x + run, y) == RgbColour{0, 0, 0}) ++run;
  return run;
}

bool SameBytes(const HDIB& a, const HDIB& b) {
  return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data());
}

TEST(PinchTest, RatesMoveTheStripes) {
  const HDIB upright = Stripes(100, 60, 10, true);
  HDIB out;
  ASSERT_EQ(PinchDIB(nullptr, upright, &out, 100, 100), kOk);
  EXPECT_TRUE(SameBytes(out, upright));
  // Pinch: the edge stripe grows, punch: it is mixed away.
  ASSERT_EQ(PinchDIB(nullptr, upright, &out, 199, 199), kOk);
  EXPECT_EQ(LayoutOf(out).width, 100u);
  EXPECT_GT(BlackRun(out, 0, 30), 15);
  // The whole source still maps onto the result: the last (white) stripe
  // ends the row, grown as the first.
  int white = 0;
  while (white < 100 && testing::PixelRgb(out, 99 - white, 30) == RgbColour{255, 255, 255}) ++white;
  EXPECT_GT(white, 15);
  EXPECT_LT(white, 25);
  ASSERT_EQ(PinchDIB(nullptr, upright, &out, 1, 1), kOk);
  EXPECT_LT(BlackRun(out, 0, 30), 5);
  // The horizontal cylinder leaves every row's content where it was.
  ASSERT_EQ(PinchDIB(nullptr, upright, &out, 100, 50), kOk);
  EXPECT_TRUE(SameBytes(out, upright));
  // ... and stretches the middle rows: the black band of rows 40..49 around
  // the centre grows, the edge bands shrink.
  const HDIB lying = Stripes(40, 90, 10, false);
  ASSERT_EQ(PinchDIB(nullptr, lying, &out, 100, 50), kOk);
  auto black_rows_around = [&](std::uint32_t y) {
    int run = 0;
    for (std::uint32_t k = y; k < 90 && testing::PixelRgb(out, 5, k) == RgbColour{0, 0, 0}; ++k) ++run;
    for (std::uint32_t k = y; k-- > 0 && testing::PixelRgb(out, 5, k) == RgbColour{0, 0, 0};) ++run;
    return run;
  };
  EXPECT_GT(black_rows_around(45), 12);
  EXPECT_LT(black_rows_around(0), 8);
}

TEST(PinchTest, GreyOneAndBadDepth) {
  const HDIB grey = testing::Grey8(1, 7, 90);
  HDIB out;
  ASSERT_EQ(PinchDIB(nullptr, grey, &out, 150, 150), kOk);
  EXPECT_EQ(testing::PixelIndex(out, 0, 3), 90);
  EXPECT_EQ(PinchDIB(nullptr, testing::Palette(8, 8, 4, {{0, 0, 0}}), &out, 150, 150), kBadArgument);
  EXPECT_FALSE(out);
  EXPECT_EQ(PinchDIB(nullptr, grey, nullptr, 150, 150), kBadArgument);
}

struct PerspectiveCase {
  const char* name;
  bool vertical;
  int side, percent;
  std::uint32_t w, h;
  // Along the line at `line` (a column for horizontal, a row from the top
  // for vertical): the first and last picture pixel.
  std::uint32_t line, first, last;
};

TEST(PerspectiveTest, NarrowEdgeSpans) {
  const PerspectiveCase cases[] = {
      // n = 1, g = 50: only rows 50 and 51 (from the bottom) remain.
      {"full narrowing", false, 0, 100, 30, 101, 0, 49, 50},
      // n = 36, g = 12: rows 12 .. 48 from the bottom.
      {"left edge", false, 0, 40, 50, 60, 0, 11, 47},
      {"wide right edge", false, 0, 40, 50, 60, 49, 0, 58},
      {"side 1 wide left", false, 1, 40, 50, 60, 0, 0, 59},
      {"side 1 narrow right", false, 1, 40, 50, 60, 49, 10, 48},
      {"vertical wide bottom", true, 0, 40, 60, 50, 49, 0, 59},
      {"vertical narrow top", true, 0, 40, 60, 50, 0, 11, 48},
      {"vertical side 1 narrow bottom", true, 1, 40, 60, 50, 49, 12, 48},
  };
  for (const PerspectiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    HDIB out;
    const HDIB image = testing::Rgb24(c.w, c.h, kPicture);
    const Status status = c.vertical
                              ? PerspectiveVertDIB(nullptr, image, &out, c.side, c.percent, 200, 100, 50)
                              : PerspectiveHorzDIB(nullptr, image, &out, c.side, c.percent, 200, 100, 50);
    ASSERT_EQ(status, kOk);
    ASSERT_EQ(LayoutOf(out).width, c.w);
    ASSERT_EQ(LayoutOf(out).height, c.h);
    const std::uint32_t length = c.vertical ? c.w : c.h;
    std::vector<int> picture;
    for (std::uint32_t k = 0; k < length; ++k) {
      const RgbColour p = c.vertical ? testing::PixelRgb(out, k, c.line) : testing::PixelRgb(out, c.line, k);
      if (p == kPicture) picture.push_back(static_cast<int>(k));
      else EXPECT_EQ(p, kBackground) << k;
    }
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.front(), static_cast<int>(c.first));
    EXPECT_EQ(picture.back(), static_cast<int>(c.last));
  }
}

TEST(PerspectiveTest, Refusals) {
  const HDIB image = testing::Rgb24(20, 20, kPicture);
  HDIB out;
  EXPECT_EQ(PerspectiveHorzDIB(nullptr, image, &out, 0, 2, 0, 0, 0), kBadArgument);
  EXPECT_EQ(PerspectiveHorzDIB(nullptr, image, &out, 0, 101, 0, 0, 0), kBadArgument);
  EXPECT_EQ(PerspectiveVertDIB(nullptr, image, &out, 2, 50, 0, 0, 0), kBadArgument);
  EXPECT_EQ(PerspectiveVertDIB(nullptr, testing::Palette(8, 8, 1, {{0, 0, 0}, {1, 1, 1}}), &out, 0, 50, 0, 0, 0),
            kBadArgument);
  EXPECT_FALSE(out);
  // A picture too narrow to lose a column on each side still works.
  EXPECT_EQ(PerspectiveVertDIB(nullptr, testing::Rgb24(2, 9, kPicture), &out, 0, 3, 0, 0, 0), kOk);
}

TEST(SphereTest, DiscOfTheSmallerSide) {
  HDIB out;
  ASSERT_EQ(SpherizeDIB(nullptr, testing::Rgb24(200, 100, kPicture), &out, 200, 100, 50), kOk);
  EXPECT_EQ(LayoutOf(out).width, 100u);
  EXPECT_EQ(LayoutOf(out).height, 100u);
  for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {10, 10}})
    EXPECT_EQ(testing::PixelRgb(out, x, y), kBackground) << x << "," << y;
  for (const auto& [x, y] : {std::pair{50, 50}, {50, 1}, {1, 50}, {98, 50}, {50, 98}})
    EXPECT_EQ(testing::PixelRgb(out, x, y), kPicture) << x << "," << y;
  // The left half of the picture stays on the left.
  HDIB halves = testing::Rgb24(60, 60, kPicture);
  for (std::uint32_t y = 0; y < 60; ++y)
    for (std::uint32_t x = 30; x < 60; ++x) testing::SetRgb(halves, x, y, {255, 255, 255});
  ASSERT_EQ(SpherizeDIB(nullptr, halves, &out, 0, 0, 0), kOk);
  EXPECT_EQ(testing::PixelRgb(out, 10, 30), kPicture);
  EXPECT_EQ(testing::PixelRgb(out, 50, 30), (RgbColour{255, 255, 255}));
  EXPECT_EQ(SpherizeDIB(nullptr, testing::Rgb24(1, 30, kPicture), &out, 0, 0, 0), kBadArgument);
  EXPECT_EQ(SpherizeDIB(nullptr, testing::Palette(8, 8, 4, {{0, 0, 0}}), &out, 0, 0, 0), kBadArgument);
}

TEST(PentagonTest, SizesAndCorners) {
  HDIB out;
  ASSERT_EQ(PentagonDIB(nullptr, testing::Rgb24(200, 200, kPicture), &out, 200, 100, 50), kOk);
  ASSERT_EQ(LayoutOf(out).width, 200u);
  ASSERT_EQ(LayoutOf(out).height, 189u);
  const std::uint32_t bottom = 188;
  // The bottom edge runs from column 39 to about 161; the last pixels of a
  // span mix in the background that lies past the source's right edge.
  EXPECT_EQ(testing::PixelRgb(out, 38, bottom), kBackground);
  EXPECT_EQ(testing::PixelRgb(out, 39, bottom), kPicture);
  EXPECT_EQ(testing::PixelRgb(out, 100, bottom), kPicture);
  EXPECT_NE(testing::PixelRgb(out, 159, bottom), kBackground);
  EXPECT_EQ(testing::PixelRgb(out, 162, bottom), kBackground);
  // The lower corners at row 116 reach the sides.
  EXPECT_EQ(testing::PixelRgb(out, 197, bottom - 116), kPicture);
  EXPECT_EQ(testing::PixelRgb(out, 0, bottom - 116), kPicture);
  EXPECT_EQ(testing::PixelRgb(out, 0, bottom - 118), kBackground);
  // The top row is background; so are the upper corners.
  for (std::uint32_t x : {0u, 100u, 199u}) EXPECT_EQ(testing::PixelRgb(out, x, 0), kBackground) << x;
  EXPECT_EQ(testing::PixelRgb(out, 100, 1), kPicture);
  EXPECT_EQ(testing::PixelRgb(out, 5, 5), kBackground);
  EXPECT_EQ(testing::PixelRgb(out, 195, 5), kBackground);

  ASSERT_EQ(PentagonDIB(nullptr, testing::Rgb24(300, 100, kPicture), &out, 0, 0, 0), kOk);
  EXPECT_EQ(LayoutOf(out).width, 104u);
  EXPECT_EQ(LayoutOf(out).height, 97u);
  EXPECT_EQ(PentagonDIB(nullptr, testing::Rgb24(4, 100, kPicture), &out, 0, 0, 0), kBadArgument);
  EXPECT_EQ(PentagonDIB(nullptr, testing::Rgb24(100, 4, kPicture), &out, 0, 0, 0), kBadArgument);
  EXPECT_FALSE(out);
  // Smallest accepted picture.
  EXPECT_EQ(PentagonDIB(nullptr, testing::Grey8(5, 5, 7), &out, 0, 0, 0), kOk);
}

// Every engine: progress 0 first and 100 last, the source untouched, and a
// cancel gives 100 and no result.
TEST(DeformationsTest, ProgressCancelAndSourceKept) {
  using Engine = Status (*)(EngineProgress*, const HDIB&, HDIB*);
  const Engine engines[] = {
      [](EngineProgress* p, const HDIB& s, HDIB* r) { return PinchDIB(p, s, r, 150, 150); },
      [](EngineProgress* p, const HDIB& s, HDIB* r) { return PerspectiveHorzDIB(p, s, r, 0, 40, 1, 2, 3); },
      [](EngineProgress* p, const HDIB& s, HDIB* r) { return PerspectiveVertDIB(p, s, r, 1, 40, 1, 2, 3); },
      [](EngineProgress* p, const HDIB& s, HDIB* r) { return SkewDIB(p, s, r, 0, 25, 1, 2, 3); },
      [](EngineProgress* p, const HDIB& s, HDIB* r) { return SpherizeDIB(p, s, r, 1, 2, 3); },
      [](EngineProgress* p, const HDIB& s, HDIB* r) { return PentagonDIB(p, s, r, 1, 2, 3); },
  };
  const HDIB source = Stripes(40, 30, 3, true);
  const HDIB copy = source;
  int n = 0;
  for (Engine engine : engines) {
    SCOPED_TRACE(n++);
    testing::RecordingProgress progress;
    HDIB out;
    ASSERT_EQ(engine(&progress, source, &out), kOk);
    EXPECT_TRUE(SameBytes(source, copy));
    ASSERT_FALSE(progress.percents.empty());
    EXPECT_EQ(progress.percents.front(), 0);
    EXPECT_EQ(progress.percents.back(), 100);
    testing::RecordingProgress cancelling;
    cancelling.cancel_at = 4;
    EXPECT_EQ(engine(&cancelling, source, &out), kCancelled);
    EXPECT_FALSE(out);
    // 8 bits: the colour table is kept; pixels are the picture's index or
    // the background index given first (the pentagon's span ends mix in the
    // background lying past the source's right edge).
    const bool mixes_edges = engine == engines[5];
    const HDIB grey = testing::Grey8(40, 30, 90);
    ASSERT_EQ(engine(nullptr, grey, &out), kOk);
    const DibLayout in = LayoutOf(grey), made = LayoutOf(out);
    ASSERT_EQ(made.bits, 8u);
    ASSERT_EQ(made.colours, in.colours);
    EXPECT_TRUE(std::equal(grey.data() + in.table_offset, grey.data() + in.table_offset + 4 * in.colours,
                           out.data() + made.table_offset));
    for (std::uint32_t y = 0; y < made.height; ++y)
      for (std::uint32_t x = 0; x < made.width; ++x) {
        const int index = testing::PixelIndex(out, x, y);
        ASSERT_TRUE(index == 90 || index == 1 || (mixes_edges && index > 1 && index < 90)) << x << "," << y << ": " << index;
      }
  }
}

}  // namespace
}  // namespace imageeditor
