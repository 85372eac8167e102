#include "imageeditor/processing/filters/rank_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace imageeditor {
namespace {

inline void Order(std::uint8_t& a, std::uint8_t& b) {
  const std::uint8_t low = std::min(a, b);
  b = std::max(a, b);
  a = low;
}

// The fifth smallest of nine by a fixed exchange network.
std::uint8_t MedianOfNine(std::uint8_t p[9]) {
  Order(p[1], p[2]); Order(p[4], p[5]); Order(p[7], p[8]);
  Order(p[0], p[1]); Order(p[3], p[4]); Order(p[6], p[7]);
  Order(p[1], p[2]); Order(p[4], p[5]); Order(p[7], p[8]);
  Order(p[0], p[3]); Order(p[5], p[8]); Order(p[4], p[7]);
  Order(p[3], p[6]); Order(p[1], p[4]); Order(p[2], p[5]);
  Order(p[4], p[7]); Order(p[4], p[2]); Order(p[6], p[4]);
  Order(p[4], p[2]);
  return p[4];
}

// Runs `filter`(nine values, centre) over every byte, with three padded
// line buffers of unfiltered rows.
template <typename Filter>
Status Neighbourhood(EngineProgress* progress, const HDIB& source, HDIB* result, Filter filter) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout in = LayoutOf(source);
  if (!in.valid || (in.bits != 8 && in.bits != 24)) return kBadArgument;
  HDIB out;
  Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  if (in.height < 3) return kBadArgument;
  ProgressStep(progress, 0);
  const std::size_t bpp = in.bits / 8, w = in.width, h = in.height;
  const std::size_t line = (w + 2) * bpp;
  std::vector<std::uint8_t> buffers(3 * line);
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + in.pixel_offset;
  auto fill = [&](std::uint8_t* buffer, std::size_t y) {
    const std::uint8_t* row = pixels + y * in.stride;
    std::memcpy(buffer + bpp, row, w * bpp);
    std::memcpy(buffer, row, bpp);
    std::memcpy(buffer + (w + 1) * bpp, row + (w - 1) * bpp, bpp);
  };
  for (std::size_t y = 0; y < h; ++y) {
    if (ProgressStep(progress, static_cast<int>((y + 1) * 100 / h))) return kCancelled;
    std::uint8_t* lines[3] = {buffers.data(), buffers.data() + line, buffers.data() + 2 * line};
    fill(lines[0], y == 0 ? 0 : y - 1);
    fill(lines[1], y);
    fill(lines[2], y + 1 == h ? y : y + 1);
    std::uint8_t* out_row = out_pixels + y * in.stride;
    for (std::size_t x = 0; x < w; ++x) {
      for (std::size_t k = 0; k < bpp; ++k) {
        std::uint8_t nine[9];
        int n = 0;
        for (int r = 0; r < 3; ++r)
          for (std::size_t dx = 0; dx < 3; ++dx) nine[n++] = lines[r][(x + dx) * bpp + k];
        filter(nine, out_row[x * bpp + k]);
      }
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

}  // namespace

Status RankFilterDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int type) {
  return Neighbourhood(progress, source, result, [type](std::uint8_t nine[9], std::uint8_t& out) {
    switch (type) {
      case kRankMinimum: out = *std::min_element(nine, nine + 9); break;
      case kRankMedian: out = MedianOfNine(nine); break;
      case kRankMaximum: out = *std::max_element(nine, nine + 9); break;
      default: break;
    }
  });
}

Status DustAndScratchDIB(EngineProgress* progress, const HDIB& source, HDIB* result) {
  return Neighbourhood(progress, source, result, [](std::uint8_t nine[9], std::uint8_t& out) {
    const int centre = nine[4];
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += nine[i];
    const int mean = (sum - centre) / 8;
    if (std::abs(mean - centre) > 48) out = MedianOfNine(nine);
  });
}

}  // namespace imageeditor
