// The histogram of an image: the counts of each value 0..255 of red, green,
// blue and luminance, the statistics over the channels shown, and the points
// of the curves drawn in the histogram window's box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imageeditor/dib.h"

namespace imageeditor {

enum HistogramChannel { kHistRed = 0, kHistGreen = 1, kHistBlue = 2, kHistLuminance = 3 };

// (153 r + 301 g + 58 b) >> 9.
inline std::uint8_t Luminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return static_cast<std::uint8_t>((153 * red + 301 * green + 58 * blue) >> 9);
}

struct HistogramTables {
  std::array<std::array<std::uint32_t, 256>, 4> counts{};  // red, green, blue, luminance
  std::uint32_t width = 0, height = 0;
};

// Counts every pixel of a 1-, 4-, 8- or 24-bit image (palette images through
// their colour table). An image that is no valid block gives empty tables.
HistogramTables CountHistogram(const HDIB& image);

struct HistogramStatistics {
  std::int64_t maximum = 0, minimum = 0, mean = 0;
};
// Over the channels that are on; without an image all three are 0.
HistogramStatistics ComputeStatistics(const HistogramTables& tables,
                                      const std::array<bool, 4>& channels, bool has_image);

// "最大: 1 (50%)   最小: 0    平均: 127".
std::string StatisticsLine(const HistogramStatistics& stats, const HistogramTables& tables);

struct CurvePoint {
  int x = 0, y = 0;
};
// The points of one channel's curve inside the axes of a box (left, top,
// right, bottom as the axes stand: the caller has moved left one pixel in
// and bottom one pixel up). The first point starts the curve; every next one
// is joined to it by a line.
std::vector<CurvePoint> HistogramCurve(const std::array<std::uint32_t, 256>& table,
                                       std::int64_t maximum, int left, int top, int right,
                                       int bottom);

}  // namespace imageeditor
