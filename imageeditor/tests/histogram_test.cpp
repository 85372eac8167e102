/*
 * Checks how pixels are counted, which statistics come from the counts and where the curve's
 * points fall. Small DIBs are built in memory, CountHistogram turns them into tables for red,
 * green, blue and luminance, and ComputeStatistics and StatisticsLine work from those.
 * HistogramCurve is tested apart, on a table filled by hand.
 */
#include <gtest/gtest.h>

#include "imageeditor/histogram.h"

namespace imageeditor {
namespace {

// `pixels` runs row by row and must hold width * height entries; the three bytes of a pixel lie in
// the order blue, green, red.
HDIB Image24(std::uint32_t width, std::uint32_t height, std::vector<RgbColour> pixels) {
  HDIB dib = AllocateDib(width, height, 24, 0);
  DibAccess access(dib);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = access.row(y) + 3 * x;
      const RgbColour& c = pixels[y * width + x];
      p[0] = c.blue, p[1] = c.green, p[2] = c.red;
    }
  return dib;
}

TEST(HistogramTest, LuminanceOfPrimaries) {
  EXPECT_EQ(Luminance(255, 0, 0), 76);
  EXPECT_EQ(Luminance(0, 255, 0), 149);
  EXPECT_EQ(Luminance(0, 0, 255), 28);
  // The primaries above add up to only 253, so the weighted channels must not be cut to integers
  // before they are added.
  EXPECT_EQ(Luminance(255, 255, 255), 255);
}

TEST(HistogramTest, BlackAndWhitePixelStatistics) {
  const HistogramTables tables = CountHistogram(Image24(2, 1, {{0, 0, 0}, {255, 255, 255}}));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(tables.counts[c][0], 1u);
    EXPECT_EQ(tables.counts[c][255], 1u);
  }
  EXPECT_EQ(tables.counts[kHistLuminance][0], 1u);
  EXPECT_EQ(tables.counts[kHistLuminance][255], 1u);
  HistogramStatistics stats = ComputeStatistics(tables, {true, true, true, true}, true);
  // Maximum and minimum are numbers of pixels, not pixel values. The share is 1 of 2 pixels, and
  // the mean (0 + 255) / 2 = 127.5 is cut to 127.
  EXPECT_EQ(stats.maximum, 1);
  EXPECT_EQ(stats.minimum, 0);
  EXPECT_EQ(stats.mean, 127);
  EXPECT_EQ(StatisticsLine(stats, tables), "最大: 1 (50%)   最小: 0    平均: 127");

  // With no channel chosen the maximum is still 1; it is 0 only when the last argument is false.
  stats = ComputeStatistics(tables, {false, false, false, false}, true);
  EXPECT_EQ(stats.maximum, 1);
  EXPECT_EQ(stats.minimum, 0);
  EXPECT_EQ(stats.mean, 0);
  stats = ComputeStatistics(tables, {true, true, true, true}, false);
  EXPECT_EQ(stats.maximum, 0);
}

TEST(HistogramTest, PaletteImagesCountThroughTheirTable) {
  // 1-, 4- and 8-bit images of the same colours count alike.
  const std::vector<RgbColour> colours = {{0, 0, 0}, {255, 255, 255}};
  const std::uint32_t width = 13, height = 3;
  const auto index_at = [](std::uint32_t x, std::uint32_t y) { return (x * 7 + y) % 3 == 0; };
  HistogramTables expected;
  for (std::uint32_t bits : {1u, 4u, 8u}) {
    HDIB dib = AllocateDib(width, height, bits, 2);
    DibAccess access(dib);
    std::uint8_t* table = access.table();
    table[4] = table[5] = table[6] = 255;
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) {
        if (!index_at(x, y)) continue;
        std::uint8_t* row = access.row(y);
        // Only index 1 is written, so the other pixels rely on zeroed rows. Left pixels take the
        // high bits: x = 9 sets 0x40 in byte 1 at 1 bit, and the low half of byte 4 at 4 bits.
        if (bits == 8) row[x] = 1;
        if (bits == 4) row[x / 2] |= (x & 1) ? 0x01 : 0x10;
        if (bits == 1) row[x / 8] |= 0x80 >> (x & 7);
      }
    const HistogramTables tables = CountHistogram(dib);
    // The reference is made in the first pass and reused for 4 and 8 bits, so 1u has to stay first
    // in the list.
    if (bits == 1) {
      std::vector<RgbColour> pixels;
      for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) pixels.push_back(colours[index_at(x, y)]);
      expected = CountHistogram(Image24(width, height, pixels));
    }
    EXPECT_EQ(tables.counts, expected.counts) << bits;
  }
  // Rules out tables that agree only because nothing white was counted.
  EXPECT_GT(expected.counts[kHistRed][255], 0u);
}

TEST(HistogramTest, LargeImageCountsEveryRowOnce) {
  // Big enough to be split among threads; the totals must be the pixel count.
  const std::uint32_t width = 1500, height = 1001;
  HDIB dib = AllocateDib(width, height, 24, 0);
  DibAccess access(dib);
  for (std::uint32_t y = 0; y < height; ++y) access.row(y)[0] = static_cast<std::uint8_t>(y);
  const HistogramTables tables = CountHistogram(dib);
  for (int c = 0; c < 4; ++c) {
    std::uint64_t total = 0;
    for (std::uint32_t v : tables.counts[c]) total += v;
    EXPECT_EQ(total, std::uint64_t{width} * height);
  }
  EXPECT_EQ(tables.counts[kHistBlue][1], 4u);  // rows 1, 257, 513, 769
  EXPECT_TRUE(CountHistogram(HDIB()).counts[0][0] == 0);
}

TEST(HistogramTest, CurvePoints) {
  std::array<std::uint32_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint32_t>(i % 4) * 10;
  // 128 pixels wide: each column is the mean of two values (scale 100 since
  // the box is higher than 100 x the maximum... maximum 30, box 76 high).
  const std::vector<CurvePoint> narrow = HistogramCurve(table, 30, 0, 0, 128, 76);
  ASSERT_EQ(narrow.size(), 128u);
  const std::int64_t scale = 30 * 100 / 76;  // 39
  for (int column = 0; column < 128; ++column) {
    const std::int64_t a = table[2 * column], b = table[2 * column + 1];
    // Column 0 averages 0 and 10: 256000 / 39 = 6564, then / 512 = 12, so y is 64.
    const std::int64_t height = (a * 25600 / scale + b * 25600 / scale) / 512;
    EXPECT_EQ(narrow[column].y, 76 - height) << column;
    EXPECT_EQ(narrow[column].x, column);
  }
  // 256 pixels or wider: one point per value.
  const std::vector<CurvePoint> wide = HistogramCurve(table, 30, 0, 0, 512, 4000);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(wide[1].x, 2);
  // 30 * 100 / 4000 would be 0 in integers; here a count of 10 stands 10 pixels high, one for each
  // count.
  EXPECT_EQ(wide[1].y, 4000 - 10);
  // A box without height draws nothing.
  EXPECT_TRUE(HistogramCurve(table, 30, 0, 10, 128, 10).empty());
}

TEST(HistogramTest, EmptyTablesGiveNoShare) {
  HistogramTables none;
  const HistogramStatistics stats = ComputeStatistics(none, {true, true, true, true}, true);
  // Without pixels neither the mean nor the share may divide by the total.
  EXPECT_EQ(stats.mean, 0);
  EXPECT_EQ(StatisticsLine(stats, none), "最大: 1 (0%)   最小: 0    平均: 0");
}

}  // namespace
}  // namespace imageeditor
