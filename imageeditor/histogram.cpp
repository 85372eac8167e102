/*
 * Turns an image's pixels into four tables of counts, and those tables into statistics, a text
 * line and curve points. CountHistogram splits the rows among threads through InParts; each part
 * fills its own table, and the parts are added up once the threads have joined. Palette images are
 * counted by index first and mapped to colours afterwards. The later functions work on the
 * finished tables alone: the maximum from ComputeStatistics feeds StatisticsLine and is the kind
 * of value HistogramCurve scales by.
 */
#include "imageeditor/histogram.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace imageeditor {
namespace {

using Table = std::array<std::uint32_t, 256>;

// Counts of rows [first, last) of a 24-bit image. Two sets of tables take
// alternate pixels so that runs of one colour do not wait on their own
// increments.
void CountRows24(const std::uint8_t* pixels, std::size_t stride, std::uint32_t width,
                 std::uint32_t first, std::uint32_t last, std::array<Table, 4>* out) {
  // Local tables, so a thread touches the shared result only once, in the merge at the end.
  std::array<std::array<Table, 4>, 2> sets{};
  for (std::uint32_t y = first; y < last; ++y) {
    const std::uint8_t* p = pixels + y * stride;
    std::uint32_t x = 0;
    // Testing x + 1 < width avoids width - 1, which would wrap for a width of 0. A width of 5
    // counts pairs at 0 and 2 and leaves pixel 4 to the branch below.
    for (; x + 1 < width; x += 2, p += 6) {
      ++sets[0][kHistBlue][p[0]];
      ++sets[0][kHistGreen][p[1]];
      ++sets[0][kHistRed][p[2]];
      ++sets[0][kHistLuminance][Luminance(p[2], p[1], p[0])];
      ++sets[1][kHistBlue][p[3]];
      ++sets[1][kHistGreen][p[4]];
      ++sets[1][kHistRed][p[5]];
      ++sets[1][kHistLuminance][Luminance(p[5], p[4], p[3])];
    }
    if (x < width) {
      ++sets[0][kHistBlue][p[0]];
      ++sets[0][kHistGreen][p[1]];
      ++sets[0][kHistRed][p[2]];
      ++sets[0][kHistLuminance][Luminance(p[2], p[1], p[0])];
    }
  }
  for (int c = 0; c < 4; ++c)
    for (int v = 0; v < 256; ++v) (*out)[c][v] = sets[0][c][v] + sets[1][c][v];
}

// Counts of the colour-table indices of rows [first, last) of a 1-, 4- or
// 8-bit image.
void CountIndices(const std::uint8_t* pixels, std::size_t stride, std::uint32_t width,
                  std::uint32_t bits, std::uint32_t first, std::uint32_t last, Table* out) {
  Table counts{};
  for (std::uint32_t y = first; y < last; ++y) {
    const std::uint8_t* row = pixels + y * stride;
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t index;
      // The leftmost pixel is in the highest bits: for 4 bits an even x takes the upper half of
      // the byte, for 1 bit x = 0 takes bit 7. A depth other than 8 or 4 is read as 1 bit.
      if (bits == 8)
        index = row[x];
      else if (bits == 4)
        index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
      else
        index = (row[x >> 3] >> (7 - (x & 7))) & 1;
      ++counts[index];
    }
  }
  *out = counts;
}

// Splits the rows among threads when the image is large enough to gain.
template <typename Result, typename Work>
std::vector<Result> InParts(std::uint32_t height, std::uint64_t pixels, Work work) {
  unsigned parts = 1;
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
  // part.
  if (pixels >= (1u << 20)) parts = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  // No more parts than rows, so that no thread gets an empty range; an image without rows still
  // has one part.
  parts = std::min<unsigned>(parts, std::max<std::uint32_t>(height, 1));
  // Sized before a thread starts, because the threads keep pointers to its elements.
  std::vector<Result> results(parts);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < parts; ++i)
    threads.emplace_back([&, i] {
      // One part's end is the next one's start, so no row is missed or counted twice: 10 rows in 4
      // parts give 0-2, 2-5, 5-7 and 7-10. The 64-bit product cannot overflow.
      work(static_cast<std::uint32_t>(std::uint64_t{height} * i / parts),
           static_cast<std::uint32_t>(std::uint64_t{height} * (i + 1) / parts), &results[i]);
    });
  // The calling thread does part 0 itself, then waits, since the threads refer to this function's
  // locals.
  work(0, static_cast<std::uint32_t>(height / parts), &results[0]);
  for (std::thread& thread : threads) thread.join();
  return results;
}

}  // namespace

HistogramTables CountHistogram(const HDIB& image) {
  HistogramTables tables;
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid) return tables;
  tables.width = layout.width;
  tables.height = layout.height;
  const std::uint8_t* pixels = image.data() + layout.pixel_offset;
  const std::uint64_t count = std::uint64_t{layout.width} * layout.height;
  if (layout.bits == 24) {
    const auto parts = InParts<std::array<Table, 4>>(
        layout.height, count,
        [&](std::uint32_t first, std::uint32_t last, std::array<Table, 4>* out) {
          CountRows24(pixels, layout.stride, layout.width, first, last, out);
        });
    for (const auto& part : parts)
      for (int c = 0; c < 4; ++c)
        for (int v = 0; v < 256; ++v) tables.counts[c][v] += part[c][v];
    return tables;
  }
  const auto parts = InParts<Table>(
      layout.height, count, [&](std::uint32_t first, std::uint32_t last, Table* out) {
        CountIndices(pixels, layout.stride, layout.width, layout.bits, first, last, out);
      });
  const std::uint8_t* table = image.data() + layout.table_offset;
  for (const Table& part : parts)
    for (std::uint32_t index = 0; index < 256; ++index) {
      if (part[index] == 0) continue;
      // An index beyond a short colour table reads as black.
      const std::uint8_t* entry = index < layout.colours ? table + 4 * index : nullptr;
      const std::uint8_t blue = entry ? entry[0] : 0, green = entry ? entry[1] : 0,
                         red = entry ? entry[2] : 0;
      // Added, not assigned, because several table entries may share a value: two colours with red
      // 200 both count towards red 200.
      tables.counts[kHistRed][red] += part[index];
      tables.counts[kHistGreen][green] += part[index];
      tables.counts[kHistBlue][blue] += part[index];
      tables.counts[kHistLuminance][Luminance(red, green, blue)] += part[index];
    }
  return tables;
}

HistogramStatistics ComputeStatistics(const HistogramTables& tables,
                                      const std::array<bool, 4>& channels, bool has_image) {
  HistogramStatistics stats;
  if (!has_image) return stats;
  // With an image the maximum is at least 1. The starting minimum only has to give way to a real
  // count; with no channel on it is replaced by 0 below.
  stats.maximum = 1;
  stats.minimum = 524287;
  std::int64_t sum = 0;
  int channels_on = 0;
  for (int c = 0; c < 4; ++c) {
    if (!channels[c]) continue;
    for (int v = 0; v < 256; ++v) {
      const std::int64_t count = tables.counts[c][v];
      stats.maximum = std::max(stats.maximum, count);
      stats.minimum = std::min(stats.minimum, count);
      // The value weighted by its count, so that the sum over pixels times channels is the mean
      // value: a black and a white pixel in one channel give (0 + 255) / 2 = 127.
      sum += v * count;
    }
    ++channels_on;
  }
  const std::int64_t pixels = std::int64_t{tables.width} * tables.height;
  if (channels_on > 0) {
    // An image of no pixels has no mean.
    stats.mean = pixels > 0 ? sum / (pixels * channels_on) : 0;
  } else {
    stats.minimum = 0;
    stats.mean = 0;
  }
  return stats;
}

std::string StatisticsLine(const HistogramStatistics& stats, const HistogramTables& tables) {
  const std::int64_t pixels = std::int64_t{tables.width} * tables.height;
  // The share of the pixels that have the most frequent value, in whole percent rounded down; 0
  // for an image of no pixels.
  const std::int64_t share = pixels > 0 ? stats.maximum * 100 / pixels : 0;
  char text[160];
  std::snprintf(text, sizeof text, "最大: %lld (%lld%%)   最小: %lld    平均: %lld",
                static_cast<long long>(stats.maximum), static_cast<long long>(share),
                static_cast<long long>(stats.minimum), static_cast<long long>(stats.mean));
  return text;
}

// Draws one point a value in a box at least 256 wide; in a narrower box each column shows the
// average over the values it covers.
std::vector<CurvePoint> HistogramCurve(const std::array<std::uint32_t, 256>& table,
                                       std::int64_t maximum, int left, int top, int right,
                                       int bottom) {
  std::vector<CurvePoint> points;
  const int box_height = bottom - top;
  const int box_width = right - left;
  // A box without height or width has no room for a curve.
  if (box_height <= 0 || box_width <= 0) return points;
  // The scale is in hundredths of a count per pixel. With a maximum of 400 in a box 100 high it is
  // 400, so a count of 200 stands 200 * 100 / 400 = 50 pixels high.
  const std::int64_t scale =
      box_height < maximum * 100 ? std::max<std::int64_t>(maximum * 100 / box_height, 1) : 100;
  const auto height_of = [&](std::int64_t count) { return count * 100 / scale; };
  if (box_width >= 256) {
    const double step = box_width / 256.0;
    for (int i = 0; i < 256; ++i) {
      const double x = left + i * step;
      const int y = static_cast<int>(bottom - height_of(table[i]));
      points.push_back({static_cast<int>(i == 0 ? x : x + 0.5), y});
    }
    return points;
  }
  // The last column may look one step past value 255, where the count is taken as 0.
  const auto count_at = [&](std::int64_t h) -> std::int64_t { return h < 256 ? table[h] : 0; };
  // The values a column covers, in 256ths: 512, or two values, for a width of 128. Widths here are
  // below 256, so this is at least 257 and d below stays positive.
  const std::int64_t per_column = 65536 / box_width;
  std::int64_t h = 0, carried = 0, fraction_done = 0;
  for (int x = left; x < right; ++x) {
    const std::int64_t d = per_column - fraction_done;
    const std::int64_t whole = d / 256;
    for (std::int64_t k = 0; k < whole; ++k) carried += count_at(h + k) * 25600 / scale;
    h += whole;
    // The value on a column's edge is divided: this column takes part 256ths and carried brings
    // the rest to the next. At a width of 100 a column covers 655, so the first takes two whole
    // values and 143 of the third, leaving 113.
    const std::int64_t part = d - 256 * whole;
    const std::int64_t column = (carried + count_at(h) * 100 * part / scale) / per_column;
    fraction_done = 256 - part;
    carried = count_at(h) * 100 * fraction_done / scale;
    h += 1;
    points.push_back({x, static_cast<int>(bottom - column)});
  }
  return points;
}

}  // namespace imageeditor
