/*
 * Alters pixels in a duplicate of the source, which WorkingCopy makes after emptying the result
 * and checking the depth, so a failed or cancelled call leaves the result empty. The wind and
 * streak filters go through FilterRows, which hands them a source row to read and a result row to
 * write; noise and mosaic change the duplicate in place with loops of their own. Noise draws from
 * the generator the caller passes, so its output depends on the order of the draws.
 */
#include "imageeditor/processing/filters/noise_filters.h"

#include <algorithm>
#include <cstdlib>

namespace imageeditor {
namespace {

// Dropping the low seven bits leaves 0 to 255, moved down to -128..127: a draw of 16,384 gives 128
// - 128 = 0.
int Sample(int r) { return (r / 128) % 256 - 128; }
// Gives 0 to 100, so a percentage of 0 lets no pixel through in AddNoiseDIB; a draw of 16,384
// gives 50.
int Percentile(int r) { return (r % 32768) / 327; }
std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// A copy to work on; 101 for a depth other than 8 or 24.
Status WorkingCopy(const HDIB& source, HDIB* result, HDIB* copy, DibLayout* layout) {
  // The result is emptied before the source is read, so the two must not be the same object.
  if (!result) return kBadArgument;
  *result = HDIB();
  *layout = LayoutOf(source);
  if (!layout->valid || (layout->bits != 8 && layout->bits != 24)) return kBadArgument;
  return DuplicateGlobalBlock(source, copy);
}

// Runs `filter`(source row, result row, width, bytes a pixel) over every
// row of a copy of the source, with progress before each row.
template <typename RowFilter>
Status FilterRows(EngineProgress* progress, const HDIB& source, HDIB* result, RowFilter filter) {
  HDIB out;
  DibLayout layout;
  const Status status = WorkingCopy(source, result, &out, &layout);
  if (Failed(status)) return status;
  const std::uint8_t* src = source.data() + layout.pixel_offset;
  std::uint8_t* pixels = out.data() + layout.pixel_offset;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    if (ProgressStep(progress, static_cast<int>(y * 100 / layout.height))) return kCancelled;
    filter(src + y * layout.stride, pixels + y * layout.stride, static_cast<int>(layout.width),
           static_cast<int>(layout.bits / 8));
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace

Random15 LibraryRandom() {
  // RAND_MAX differs between C libraries; the mask keeps the 15 bits that Sample and Percentile
  // count on.
  return [] { return std::rand() & 0x7FFF; };
}

Status AddNoiseDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int type,
                   int percent, const Random15& random) {
  if (result) *result = HDIB();
  if ((type != kNoiseRandom && type != kNoiseUniform) || percent < 0 || percent > 100)
    return kBadArgument;
  ProgressStep(progress, 0);
  HDIB out;
  DibLayout layout;
  const Status status = WorkingCopy(source, result, &out, &layout);
  if (Failed(status)) return status;
  const std::uint32_t bpp = layout.bits / 8;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    if (ProgressStep(progress, static_cast<int>(y * 100 / layout.height))) return kCancelled;
    std::uint8_t* row = out.data() + layout.pixel_offset + y * layout.stride;
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      std::uint8_t* p = row + x * bpp;
      if (type == kNoiseUniform) {
        // The product lies within -12,800..12,700, so the 16-bit cast loses nothing. At 50 per
        // cent a sample of -128 moves the byte by -6400 / 100 = -64.
        for (std::uint32_t k = 0; k < bpp; ++k)
          p[k] = Clamp(p[k] + static_cast<std::int16_t>(percent * Sample(random())) / 100);
      } else if (Percentile(random()) < percent) {
        // A pixel that passes takes one further draw for each byte, so its colours shift
        // independently of one another.
        for (std::uint32_t k = 0; k < bpp; ++k) p[k] = Clamp(p[k] + Sample(random()));
      }
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status MosaicDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int block_width,
                 int block_height) {
  ProgressStep(progress, 0);
  HDIB out;
  DibLayout layout;
  const Status status = WorkingCopy(source, result, &out, &layout);
  if (Failed(status)) return status;
  // Hand-edited settings may hold 0 or less: such a block is one pixel.
  const int bw = std::max(block_width, 1), bh = std::max(block_height, 1);
  const int bpp = static_cast<int>(layout.bits / 8);
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  std::uint8_t* pixels = out.data() + layout.pixel_offset;
  // The product is widened because the step past the last band could overflow an int when the
  // block height is huge.
  for (int k = 0; static_cast<long long>(k) * bh < h; ++k) {
    if (ProgressStep(progress, static_cast<int>((1 + static_cast<long long>(k) * bh) * 100 / h)))
      return kCancelled;
    // Storage rows count from the bottom: band k runs down from the top.
    const int top = h - 1 - k * bh;
    // The lowest band may be short: with 10 rows and blocks of 4, the bands are rows 9-6, 5-2 and
    // 1-0.
    const int bottom = std::max(top - bh + 1, 0);
    for (int left = 0; left < w; left += bw) {
      const int right = std::min(left + bw, w);
      long long sums[3] = {0, 0, 0};
      // A block is summed whole before any of it is overwritten, and blocks do not overlap, which
      // is what lets this work in place.
      for (int y = bottom; y <= top; ++y)
        for (int x = left; x < right; ++x)
          for (int c = 0; c < bpp; ++c) sums[c] += pixels[y * layout.stride + x * bpp + c];
      const long long count = static_cast<long long>(top - bottom + 1) * (right - left);
      for (int y = bottom; y <= top; ++y)
        for (int x = left; x < right; ++x)
          for (int c = 0; c < bpp; ++c)
            pixels[y * layout.stride + x * bpp + c] = static_cast<std::uint8_t>(sums[c] / count);
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status WindDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int strength,
               int direction) {
  strength = std::max(strength, 0);
  if (direction != 0 && direction != 1) direction = 0;
  // The share stays between 78 and 98 per cent; below 100 the streak fades towards each new pixel.
  const int t = strength <= 20 ? 78 + strength : 78;
  return FilterRows(progress, source, result,
                    [t, direction](const std::uint8_t* in_row, std::uint8_t* row, int w, int bpp) {
                      int a[3] = {0, 0, 0};
                      for (int i = 0; i < w; ++i) {
                        const int x = direction == 1 ? w - 1 - i : i;
                        for (int c = 0; c < bpp; ++c) {
                          const int value = in_row[x * bpp + c];
                          // The first pixel starts the streak. With t = 88, a streak of 200
                          // meeting a pixel of 100 becomes 100 + 88 * 100 / 100 = 188. The result
                          // lies between the two values, so it needs no clamp.
                          a[c] = i == 0 ? value : value + t * (a[c] - value) / 100;
                          row[x * bpp + c] = static_cast<std::uint8_t>(a[c]);
                        }
                      }
                    });
}

Status HorizontalStreakDIB(EngineProgress* progress, const HDIB& source, HDIB* result) {
  return FilterRows(progress, source, result,
                    [](const std::uint8_t* in_row, std::uint8_t* row, int w, int bpp) {
                      for (int x = 0; x < w; ++x) {
                        // The window shrinks at the right edge, down to the last pixel alone, so
                        // the divisor end - x is at least 1.
                        const int end = std::min(x + 15, w);
                        for (int c = 0; c < bpp; ++c) {
                          int sum = 0;
                          for (int i = x; i < end; ++i) sum += in_row[i * bpp + c];
                          row[x * bpp + c] = static_cast<std::uint8_t>(sum / (end - x));
                        }
                      }
                    });
}

}  // namespace imageeditor
