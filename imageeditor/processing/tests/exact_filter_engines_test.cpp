// The convolution, the free rotation and the rank filters split their rows
// over threads and work in narrow vector lanes; they must give the very
// bytes of the one-row-at-a-time engines they replaced, kept below as the
// reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/rank_filters.h"
#include "imageeditor/processing/filters/rotation.h"

namespace imageeditor {
namespace {

// --- The engines as they were, one row at a time on one thread.

Status ReferenceConvolve(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                const Convolution& conv) {
  // The handle is emptied right after this check and assigned only just before the successful
  // return, so every later failure or cancel leaves the caller with an empty result, never a
  // half-filtered picture.
  if (!result) return kBadArgument;
  *result = HDIB();
  ProgressStep(progress, 0);
  const DibLayout in = LayoutOf(source);
  const int k = conv.size;
  // An even window has no centre pixel, and the coefficients must fill it exactly, since they are
  // read below as r * k + c. Only the height is held to the window size: a picture narrower than
  // the window passes, and the margin code below has to cope with it.
  if (!in.valid || (in.bits != 8 && in.bits != 24) || conv.divisor == 0 || k < 1 || k % 2 == 0 ||
      conv.coefficients.size() != static_cast<std::size_t>(k * k) ||
      in.height < static_cast<std::uint32_t>(k))
    return kBadArgument;
  HDIB out;
  // The result starts as a full copy, so the header, the colour table and the padding after each
  // row are already in place; the loops below write pixel bytes only.
  const Status copied = DuplicateGlobalBlock(source, &out);
  if (Failed(copied)) return copied;

  const int h = (k - 1) / 2;
  const int bpp = static_cast<int>(in.bits / 8);
  const int w = static_cast<int>(in.width), height = static_cast<int>(in.height);
  // Each buffered row carries h extra pixels at both ends, so the summing loop needs no edge test.
  // At 7 pixels, 24 bits and a 5 x 5 window, h is 2 and a line takes (7 + 4) * 3 = 33 bytes.
  const std::size_t line = static_cast<std::size_t>(w + 2 * h) * bpp;
  std::vector<std::uint8_t> lines(line * k);
  // One 64-bit sum for each output byte. A coefficient of 1 << 24 times a sample of 255 is
  // 4278190080, which a signed 32-bit sum could not hold even once.
  std::vector<long long> sums(static_cast<std::size_t>(w) * bpp);
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + in.pixel_offset;
  const bool grey_result = bpp == 3 && (flags & kChannelToGrey);

  for (int y = 0; y < height; ++y) {
    if (ProgressStep(progress, (y * 100 + 100) / height)) return kCancelled;
    for (int r = 0; r < k; ++r) {
      // Rows are stored bottom-up, so a window listed from above starts at y + h and walks down.
      // Clamping repeats the outermost row: with k = 3 and y = 0, the rows from above are 1, 0 and
      // -1, and the last is read as 0.
      const int sy = std::clamp(conv.rows_from_above ? y + h - r : y - h + r, 0, height - 1);
      const std::uint8_t* row = pixels + static_cast<std::size_t>(sy) * in.stride;
      std::uint8_t* buffer = lines.data() + r * line;
      std::memcpy(buffer + h * bpp, row, static_cast<std::size_t>(w) * bpp);
      for (int i = 0; i < h; ++i) {
        // With margin_blocks the margin is a copy of the outermost h pixels in their own order,
        // not mirrored: for w = 7 and h = 2 the left margin holds pixels 0, 1 and the right 5, 6.
        // Otherwise the edge pixel is repeated. The min and max keep the index inside rows
        // narrower than h.
        const int left = conv.margin_blocks ? std::min(i, w - 1) : 0;
        const int right = conv.margin_blocks ? std::max(w - h + i, 0) : w - 1;
        std::memcpy(buffer + i * bpp, row + left * bpp, bpp);
        std::memcpy(buffer + (h + w + i) * bpp, row + right * bpp, bpp);
      }
    }
    std::fill(sums.begin(), sums.end(), 0);
    for (int r = 0; r < k; ++r) {
      const std::uint8_t* buffer = lines.data() + r * line;
      for (int c = 0; c < k; ++c) {
        // The coefficient is widened before the multiplication, so the product itself is formed in
        // 64 bits and not just the sum.
        const long long coefficient = conv.coefficients[r * k + c];
        if (coefficient == 0) continue;
        // Shifting the start by c pixels lines up sample i with output byte i: the output pixel x
        // meets source pixel x + c - h, which may lie in either margin.
        const std::uint8_t* samples = buffer + c * bpp;
        for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += coefficient * samples[i];
      }
    }
    std::uint8_t* out_row = out_pixels + static_cast<std::size_t>(y) * in.stride;
    const std::uint8_t* src_row = pixels + static_cast<std::size_t>(y) * in.stride;
    auto value = [&](std::size_t i) {
      // The division truncates toward zero and comes before the bias, and both affect the bytes. A
      // sum of -7 with divisor 2 and bias 128 gives -3 + 128 = 125, where a flooring division
      // would give 124. Clamping comes last, so a bias can bring a negative quotient back into
      // range.
      return static_cast<int>(std::clamp<long long>(sums[i] / conv.divisor + conv.bias, 0, 255));
    };
    // One-byte pixels are filtered as they stand: the channel flags and the colour table play no
    // part.
    if (bpp == 1) {
      for (int x = 0; x < w; ++x) out_row[x] = static_cast<std::uint8_t>(value(x));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(x) * 3;
      const int blue = value(i), green = value(i + 1), red = value(i + 2);
      std::uint8_t* p = out_row + i;
      if (grey_result) {
        // The grey is made from the three filtered and already clamped values, and it wins over
        // the single channel flags. The weights add up to 100, so 255 in all three stays 255; red
        // 200, green 100, blue 50 give 12450 / 100 = 124.
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>((red * 30 + green * 59 + blue * 11) / 100);
      } else {
        // A channel that is not selected takes its byte from the unfiltered source row.
        p[0] = (flags & kChannelBlue) ? static_cast<std::uint8_t>(blue) : src_row[i];
        p[1] = (flags & kChannelGreen) ? static_cast<std::uint8_t>(green) : src_row[i + 1];
        p[2] = (flags & kChannelRed) ? static_cast<std::uint8_t>(red) : src_row[i + 2];
      }
    }
  }
  *result = std::move(out);
  return kOk;
}

Status ReferenceRotate(EngineProgress* progress, const HDIB& source, HDIB* result, double angle,
                 int direction, int first, int second, int third, bool blend_edges) {
  // The sign is dropped because the direction argument alone decides which way to turn; 370 and
  // -370 both become 10.
  angle = std::fabs(angle);
  while (angle >= 360) angle -= 360;
  // This test runs on the reduced angle and before the handle is emptied, so a turn below one
  // degree is refused with the caller's result untouched, unlike the refusals further down.
  if (angle < 1 || !result) return kBadArgument;
  *result = HDIB();
  if (direction != 0 && direction != 1) return kBadArgument;
  // The other direction becomes the complementary turn: 10 turns into 350. The one-degree limit
  // was tested before this, so 359.5 passes, becomes 0.5 here and goes through the free rotation.
  if (direction == 0) angle = 360 - angle;
  const DibLayout in = LayoutOf(source);
  if (!in.valid) return kBadArgument;
  // The fraction is cut off for this choice only: 90.7 counts as an exact quarter, while 89.5
  // gives 89 and takes the free rotation with its full angle.
  const int whole = static_cast<int>(angle);
  if (whole == 90) return RotateDIBRight90(progress, source, result);
  if (whole == 180) return RotateDIB180(progress, source, result);
  if (whole == 270) return RotateDIBLeft90(progress, source, result);
  // This check has to follow the exact turns, which are handed over whatever the depth. The free
  // rotation mixes neighbouring bytes, so it takes only pixels made of whole bytes.
  if (in.bits != 8 && in.bits != 24) return kBadArgument;

  // The rounded 3.14 is part of the result: 45 degrees become 0.785 radians, not 0.7854. A closer
  // value would move the sampling points and the size of the picture, and the bytes would no
  // longer agree.
  const double rad = angle * 0.005555555555555556 * 3.14;
  const double c = std::cos(rad), s = std::sin(rad);
  const int W = static_cast<int>(in.width), H = static_cast<int>(in.height);
  // The new size is the bounding box of the turned picture, cut down to whole pixels. At 45
  // degrees a 1001 x 61 picture gives 751.2 by 750.7, so 751 x 750.
  const auto new_w = static_cast<std::uint32_t>(std::fabs(s) * H + std::fabs(c) * W);
  const auto new_h = static_cast<std::uint32_t>(H * std::fabs(c) + W * std::fabs(s));
  if (new_w == 0 || new_h == 0) return kBadArgument;
  HDIB out = AllocateDib(new_w, new_h, in.bits, in.bits == 8 ? 256 : 0);
  if (!out) return kOutOfMemory;
  DibAccess to(out);
  if (in.bits == 8)
    for (std::uint32_t i = 0; i < 256; ++i) SetTableEntry(to.table(), i, i, i, i);

  // The mapping back to the source is split into a part for each column and a part for each row,
  // in units of 1/1024 pixel. Each product is truncated on its own before the parts are added;
  // truncating the sum instead would shift some sampling points by one unit.
  std::vector<long long> col_cos(new_w), col_sin(new_w), row_cos(new_h), row_sin(new_h);
  for (std::uint32_t j = 0; j < new_w; ++j) {
    // The cast makes the subtraction signed. In unsigned arithmetic the columns left of the centre
    // would wrap to huge values; with new_w = 751, column 0 must give -375.
    const long long dx = static_cast<long long>(j) - new_w / 2;
    col_cos[j] = static_cast<long long>(c * dx * 1024);
    col_sin[j] = static_cast<long long>(dx * s * 1024);
  }
  for (std::uint32_t i = 0; i < new_h; ++i) {
    const long long dy = static_cast<long long>(i) - new_h / 2;
    row_cos[i] = static_cast<long long>(c * dy * 1024);
    row_sin[i] = static_cast<long long>(dy * s * 1024);
  }
  const long long cx = static_cast<long long>(W / 2) * 1024, cy = static_cast<long long>(H / 2) * 1024;
  const int bytes = in.bits / 8;
  // Pixels are stored blue, green, red, so the fill goes in reversed. A fill of 200, 100, 50 is
  // written as 50, 100, 200 at 24 bits, and an 8-bit picture uses the last entry, 200.
  const std::uint8_t background[3] = {static_cast<std::uint8_t>(third),
                                      static_cast<std::uint8_t>(second),
                                      static_cast<std::uint8_t>(first)};
  const std::uint8_t* background_pixel = bytes == 3 ? background : background + 2;
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + to.layout().pixel_offset;
  const std::size_t out_stride = to.layout().stride;
  // Rounds down for negative values too: -1 gives -1, -1024 gives -1 and -1025 gives -2. Plain
  // division would turn -1 into 0, so a point just outside the left edge would count as column 0
  // with a negative fraction.
  auto floor_div = [](long long v) { return v >= 0 ? v / 1024 : -((-v + 1023) / 1024); };

  // Rows are worked bottom-up, as they are stored: y grows upwards.
  for (std::uint32_t i = 0; i < new_h; ++i) {
    if (ProgressStep(progress, static_cast<int>(static_cast<std::uint64_t>(i + 1) * 100 / new_h)))
      return kCancelled;
    std::uint8_t* row = out_pixels + i * out_stride;
    for (std::uint32_t j = 0; j < new_w; ++j) {
      // Each output pixel looks up its source point, rather than source pixels being sent forward,
      // so the turned picture has no holes.
      const long long sx = cx + col_cos[j] - row_sin[i];
      const long long sy = cy + col_sin[j] + row_cos[i];
      const long long x0 = floor_div(sx), y0 = floor_div(sy);
      std::uint8_t* dst = row + static_cast<std::size_t>(j) * bytes;
      // All four neighbours would lie outside here, so the blend could give only the background;
      // this shortcut writes the same bytes sooner. An x0 or y0 of -1 has to go on, because its
      // second neighbour is row or column 0 of the picture.
      if (bytes == 3 && (sx < -1024 || y0 < -1 || x0 >= W || y0 >= H)) {
        std::memcpy(dst, background_pixel, 3);
        continue;
      }
      // Because of the downward rounding both fractions lie in 0 to 1023, even for points left of
      // or below the picture.
      long long fx = sx - 1024 * x0, fy = sy - 1024 * y0;
      auto inside_x = [&](long long x) { return x >= 0 && x < W; };
      auto inside_y = [&](long long y) { return y >= 0 && y < H; };
      // Without blending, an outside neighbour loses its weight to the inside one. At x0 = -1 the
      // fraction becomes 1024, which takes column 0 whole; at x0 = W - 1 it becomes 0, which takes
      // the last column whole. The border then stays sharp instead of fading into the fill.
      if (!blend_edges) {
        if (!inside_x(x0)) fx = 1024;
        if (!inside_x(x0 + 1)) fx = 0;
        if (!inside_y(y0)) fy = 1024;
        if (!inside_y(y0 + 1)) fy = 0;
      }
      // Each neighbour is tested separately, so a cell across the border mixes real pixels with
      // the fill and nothing is read beyond the pixel rows.
      auto at = [&](long long x, long long y) -> const std::uint8_t* {
        if (!inside_x(x) || !inside_y(y)) return background_pixel;
        return pixels + static_cast<std::size_t>(y) * in.stride + static_cast<std::size_t>(x) * bytes;
      };
      const std::uint8_t* p00 = at(x0, y0);
      const std::uint8_t* p10 = at(x0 + 1, y0);
      const std::uint8_t* p01 = at(x0, y0 + 1);
      const std::uint8_t* p11 = at(x0 + 1, y0 + 1);
      for (int k = 0; k < bytes; ++k) {
        // Two mixes along x, then one along y, each rounded down. From 10 to 200 at fx = 512 the
        // step is 97280 / 1024 = 95, giving 105. Falling steps round down as well: 200 to 199 at
        // 512 gives 199, not 200. The value stays between its two ends, so the cast to a byte
        // loses nothing.
        const long long a = p00[k] + floor_div((p10[k] - p00[k]) * fx);
        const long long b = p01[k] + floor_div((p11[k] - p01[k]) * fx);
        dst[k] = static_cast<std::uint8_t>(a + floor_div((b - a) * fy));
      }
    }
  }
  *result = std::move(out);
  return kOk;
}

// The rank filters as they were: three padded line buffers refilled for
// every row, and the nine values of each byte through an exchange network.
inline void ReferenceOrder(std::uint8_t& a, std::uint8_t& b) {
  // The smaller value is kept aside because a and b are references: writing b first would
  // otherwise lose it when the two are swapped.
  const std::uint8_t low = std::min(a, b);
  b = std::max(a, b);
  a = low;
}

std::uint8_t ReferenceMedianOfNine(std::uint8_t p[9]) {
  // These three lines sort each group of three, so that p[0] <= p[1] <= p[2], and likewise for 3
  // to 5 and 6 to 8. The array is reordered in place, so callers must read what they need from it
  // beforehand.
  ReferenceOrder(p[1], p[2]); ReferenceOrder(p[4], p[5]); ReferenceOrder(p[7], p[8]);
  ReferenceOrder(p[0], p[1]); ReferenceOrder(p[3], p[4]); ReferenceOrder(p[6], p[7]);
  ReferenceOrder(p[1], p[2]); ReferenceOrder(p[4], p[5]); ReferenceOrder(p[7], p[8]);
  // This line and the next, with the first exchange after them, leave the largest of the three
  // minima in p[6], the smallest of the three maxima in p[2] and the median of the three middles
  // in p[4]. The median of all nine is the median of those three.
  ReferenceOrder(p[0], p[3]); ReferenceOrder(p[5], p[8]); ReferenceOrder(p[4], p[7]);
  ReferenceOrder(p[3], p[6]); ReferenceOrder(p[1], p[4]); ReferenceOrder(p[2], p[5]);
  // The order of the arguments matters from here on: the smaller value goes to the first one, so
  // (p[4], p[2]) leaves the smaller in p[4] although its index is higher. The three exchanges end
  // with the middle value in p[4].
  ReferenceOrder(p[4], p[7]); ReferenceOrder(p[4], p[2]); ReferenceOrder(p[6], p[4]);
  ReferenceOrder(p[4], p[2]);
  return p[4];
}

// The filter gets the nine values as an array it may reorder, and the output byte by reference.
// That byte already holds the source value, so a filter that assigns nothing leaves the pixel as
// it was.
template <typename Filter>
Status ReferenceNeighbourhood(EngineProgress* progress, const HDIB& source, HDIB* result, Filter filter) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout in = LayoutOf(source);
  if (!in.valid || (in.bits != 8 && in.bits != 24)) return kBadArgument;
  HDIB out;
  Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  // Only the height has a minimum. A picture one pixel wide works, since both margins then repeat
  // that pixel.
  if (in.height < 3) return kBadArgument;
  ProgressStep(progress, 0);
  const std::size_t bpp = in.bits / 8, w = in.width, h = in.height;
  const std::size_t line = (w + 2) * bpp;
  std::vector<std::uint8_t> buffers(3 * line);
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + in.pixel_offset;
  // Copies a source row into a buffer with its first and last pixel repeated once on either side,
  // so the window at x covers buffer pixels x to x + 2 without an edge test.
  auto fill = [&](std::uint8_t* buffer, std::size_t y) {
    const std::uint8_t* row = pixels + y * in.stride;
    std::memcpy(buffer + bpp, row, w * bpp);
    std::memcpy(buffer, row, bpp);
    std::memcpy(buffer + (w + 1) * bpp, row + (w - 1) * bpp, bpp);
  };
  for (std::size_t y = 0; y < h; ++y) {
    if (ProgressStep(progress, static_cast<int>((y + 1) * 100 / h))) return kCancelled;
    std::uint8_t* lines[3] = {buffers.data(), buffers.data() + line, buffers.data() + 2 * line};
    // The first and the last row stand in for their missing neighbours. All three lines are read
    // from the source and not from the output, so bytes already filtered never feed the next row.
    fill(lines[0], y == 0 ? 0 : y - 1);
    fill(lines[1], y);
    fill(lines[2], y + 1 == h ? y : y + 1);
    std::uint8_t* out_row = out_pixels + y * in.stride;
    for (std::size_t x = 0; x < w; ++x) {
      for (std::size_t k = 0; k < bpp; ++k) {
        std::uint8_t nine[9];
        int n = 0;
        // The values are gathered row by row, which puts the pixel itself at nine[4]; the dust
        // filter relies on that place.
        for (int r = 0; r < 3; ++r)
          for (std::size_t dx = 0; dx < 3; ++dx) nine[n++] = lines[r][(x + dx) * bpp + k];
        filter(nine, out_row[x * bpp + k]);
      }
    }
  }
  // The answer is not looked at here: all rows are done, so the picture is handed over in any
  // case.
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status ReferenceRankFilter(EngineProgress* progress, const HDIB& source, HDIB* result, int type) {
  return ReferenceNeighbourhood(progress, source, result, [type](std::uint8_t nine[9], std::uint8_t& out) {
    switch (type) {
      case kRankMinimum: out = *std::min_element(nine, nine + 9); break;
      case kRankMedian: out = ReferenceMedianOfNine(nine); break;
      case kRankMaximum: out = *std::max_element(nine, nine + 9); break;
      // An unknown type writes nothing, so the result is an exact copy of the source and still
      // counts as a success.
      default: break;
    }
  });
}

Status ReferenceDustAndScratch(EngineProgress* progress, const HDIB& source, HDIB* result) {
  return ReferenceNeighbourhood(progress, source, result, [](std::uint8_t nine[9], std::uint8_t& out) {
    // The centre has to be read before the median is taken, because the exchange network moves the
    // values about.
    const int centre = nine[4];
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += nine[i];
    // The mean covers the eight neighbours without the centre. A centre of 200 among neighbours of
    // 100 gives (1000 - 200) / 8 = 100, a distance of 100, so the median 100 replaces it. A
    // distance of exactly 48 leaves the byte alone.
    const int mean = (sum - centre) / 8;
    if (std::abs(mean - centre) > 48) out = ReferenceMedianOfNine(nine);
  });
}

// The unsharp mask as it was: the blur, then every byte on one thread.
Status ReferenceUnsharpMask(EngineProgress* progress, const HDIB& source, HDIB* result, int clipping,
                            int strength) {
  if (!result) return kBadArgument;
  *result = HDIB();
  static const int kBlurOfStrength[] = {30, 31, 10, 11};
  // The range check must come before the table lookup, which uses strength - 1 as its index.
  if (strength < 1 || strength > 4) return kBadArgument;
  HDIB blurred;
  // The blur comes from the engine itself and not from ReferenceConvolve, so this function is a
  // reference for the sharpening step alone.
  Status status = ApplyKernelFilter(progress, source, &blurred, static_cast<int>(LayoutOf(source).bits),
                                    kBlurOfStrength[strength - 1]);
  if (Failed(status)) return status;
  HDIB out;
  status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  const DibLayout layout = LayoutOf(out);
  const std::size_t row_bytes = static_cast<std::size_t>(layout.width) * layout.bits / 8;
  // The blurred picture is read with the offset and stride of the copy, which requires both blocks
  // to have the same layout.
  const std::uint8_t* blur = blurred.data() + layout.pixel_offset;
  std::uint8_t* pixels = out.data() + layout.pixel_offset;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    if (ProgressStep(progress, static_cast<int>(y * 100 / layout.height))) return kCancelled;
    std::uint8_t* row = pixels + y * layout.stride;
    const std::uint8_t* blur_row = blur + y * layout.stride;
    for (std::size_t i = 0; i < row_bytes; ++i) {
      const int d = row[i] - blur_row[i];
      // The difference from the blur is added once more: 120 over a blur of 100 becomes 140 with a
      // clipping of 7. The comparison is strict, so 255 changes nothing, while -1 lets every byte
      // through and gives the same picture as 0, since a difference of 0 adds nothing.
      if (std::abs(d) > clipping) row[i] = static_cast<std::uint8_t>(std::clamp(row[i] + d, 0, 255));
    }
  }
  *result = std::move(out);
  return kOk;
}

// --- Pictures.

// Random pixels (and, for a palette, a random table) of any depth.
HDIB RandomImage(std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint32_t seed) {
  const std::uint32_t colours = bits == 24 ? 0 : 1u << bits;
  HDIB dib = AllocateDib(w, h, bits, colours);
  DibAccess access(dib);
  // The standard fixes the sequence of this generator for a given seed, but not the output of its
  // distributions; taking the low byte of each draw directly keeps the pictures the same with
  // every library.
  std::mt19937 random(seed);
  for (std::uint32_t i = 0; i < colours; ++i) {
    // One draw a statement: the compiler chooses the order of a call's
    // arguments, and the picture must be the same from every compiler.
    const auto red = static_cast<std::uint8_t>(random());
    const auto green = static_cast<std::uint8_t>(random());
    const auto blue = static_cast<std::uint8_t>(random());
    SetTableEntry(access.table(), i, red, green, blue);
  }
  // Rounded up to whole bytes for the shallow depths: 3 pixels of 4 bits are 12 bits and take 2
  // bytes. The padding after them is not filled here.
  const std::size_t row_bytes = (static_cast<std::size_t>(w) * bits + 7) / 8;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::size_t i = 0; i < row_bytes; ++i) access.row(y)[i] = static_cast<std::uint8_t>(random());
  return dib;
}

// Pixels drawn from [low, low + span] only: many equal neighbours (ties
// among the nine) and, about the dust threshold, bytes on both sides of it.
HDIB NarrowImage(std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint32_t seed, int low, int span) {
  // The first call supplies the colour table; its pixels are then overwritten from a second
  // generator. The row length is not rounded up, so this fits depths of whole bytes, and low +
  // span must not exceed 255.
  HDIB dib = RandomImage(w, h, bits, seed);
  DibAccess access(dib);
  std::mt19937 random(seed * 7 + 1);
  const std::size_t row_bytes = static_cast<std::size_t>(w) * bits / 8;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::size_t i = 0; i < row_bytes; ++i)
      access.row(y)[i] = static_cast<std::uint8_t>(low + static_cast<int>(random() % (span + 1)));
  return dib;
}

// A selection mask: 0 outside an ellipse, 255 inside, a soft ring between.
HDIB MaskImage(std::uint32_t w, std::uint32_t h) {
  HDIB dib = AllocateDib(w, h, 8, 256);
  DibAccess access(dib);
  for (std::uint32_t i = 0; i < 256; ++i) SetTableEntry(access.table(), i, i, i, i);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // The half steps measure from pixel centres, which keeps the mask symmetric. Dividing by w
      // and h stretches the circle to the picture, so r reaches 1 at the middle of each side.
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      const double r = std::sqrt(dx * dx + dy * dy) * 2;
      // The ramp is 0.2 wide: up to r = 0.9 the value is 255, from 1.1 on it is 0, and at r = 1 it
      // is 127.
      access.row(y)[x] = static_cast<std::uint8_t>(std::clamp((1.1 - r) * 1275, 0.0, 255.0));
    }
  return dib;
}

struct Size {
  std::uint32_t w, h;
};

// Widths 1 to 7 at heights below, at and above the 5 x 5 window, and one
// odd wide picture tall enough for its rows to be shared among threads.
std::vector<Size> Sizes() {
  std::vector<Size> sizes;
  for (std::uint32_t w = 1; w <= 7; ++w)
    for (std::uint32_t h : {1u, 3u, 5u, 8u}) sizes.push_back({w, h});
  // At 24 bits a row has 3003 bytes, so even this large picture has a padding byte in each row.
  sizes.push_back({1001, 61});
  return sizes;
}

std::string Describe(const Size& size, std::uint32_t bits) {
  return std::to_string(size.w) + "x" + std::to_string(size.h) + "x" + std::to_string(bits);
}

// The ASSERT macros return from the enclosing function, so this one must be void, and they leave
// only this helper. Callers therefore check HasFatalFailure to stop their loops; a plain byte
// difference is not fatal and the loops go on.
void ExpectSameResult(Status ours, const HDIB& our_image, Status theirs, const HDIB& their_image,
                      const std::string& what) {
  ASSERT_EQ(ours, theirs) << what;
  ASSERT_EQ(static_cast<bool>(our_image), static_cast<bool>(their_image)) << what;
  if (!our_image) return;
  ASSERT_EQ(our_image.size(), their_image.size()) << what;
  // The sizes were asserted equal first, because this form of mismatch takes no end for the second
  // range. The whole block is compared, so the header, the colour table and the padding count as
  // well as the pixels.
  const auto mismatch = std::mismatch(our_image.data(), our_image.data() + our_image.size(), their_image.data());
  EXPECT_EQ(mismatch.first, our_image.data() + our_image.size())
      << what << ": first differing byte at " << (mismatch.first - our_image.data()) << " of "
      << our_image.size();
}

Convolution BuiltIn(int code) {
  KernelRecord kernel;
  int size = 0;
  EXPECT_TRUE(BuiltInKernel(code, &kernel, &size));
  Convolution conv;
  conv.size = size;
  conv.divisor = kernel.divisor;
  conv.bias = kernel.bias;
  // The record keeps five coefficients to a row whatever the window size, while Convolution wants
  // them packed. A 3 x 3 window takes the entries 0 to 2, 5 to 7 and 10 to 12.
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) conv.coefficients.push_back(kernel.coefficients[r * 5 + c]);
  return conv;
}

// A custom window of the record's 16-bit range: large and mixed-sign
// coefficients (the widest sums, beyond a float's exact reach), odd and
// negative divisors, every bias.
Convolution Custom(int size, int divisor, int bias, std::uint32_t seed, int largest) {
  Convolution conv;
  conv.size = size;
  conv.divisor = divisor;
  conv.bias = bias;
  conv.rows_from_above = true;
  conv.margin_blocks = true;
  std::mt19937 random(seed);
  // The modulus gives 0 to 2 * largest, which the subtraction centres on zero: with largest = 3
  // the coefficients run from -3 to 3.
  for (int i = 0; i < size * size; ++i)
    conv.coefficients.push_back(static_cast<int>(random() % (2 * largest + 1)) - largest);
  return conv;
}

TEST(ExactFilterEngineTest, ConvolutionGivesTheSameBytesAsBefore) {
  struct Window {
    std::string name;
    Convolution conv;
  };
  std::vector<Window> windows;
  for (int code : {1, 10, 11, 20, 21, 30, 31, 40, 50, 51, 61, 62, 63})
    windows.push_back({"code " + std::to_string(code), BuiltIn(code)});
  struct CustomCase {
    int size, divisor, bias, largest;
  };
  // The fields are size, divisor, bias and largest coefficient. A 7 x 7 window at 32767 can reach
  // 49 * 32767 * 255 = 409423665, which fits 32 bits but lies far beyond 16777216, up to which a
  // float holds every integer.
  const CustomCase customs[] = {
      {1, 3, 0, 3},       {3, 7, 128, 40},      {3, -5, 255, 127},   {5, 97, 17, 300},
      {7, 255, 0, 32767}, {7, -32768, 90, 32767}, {5, 1, 0, 32767},    {3, 32767, 255, 1000},
      {7, 3, 64, 5000},   {5, -1, 128, 2},
  };
  std::uint32_t seed = 1;
  for (const CustomCase& c : customs)
    windows.push_back({"custom " + std::to_string(c.size) + "/" + std::to_string(c.divisor) + "/" +
                           std::to_string(c.bias),
                       Custom(c.size, c.divisor, c.bias, seed++, c.largest)});
  // Coefficients beyond the record's range: sums past 32 bits.
  Convolution huge = Custom(3, 1 << 20, 0, 99, 1 << 24);
  windows.push_back({"beyond 32 bits", huge});

  // The reference refuses 1 and 4 bits, as well as pictures lower than the window. Those rounds
  // check that the engine returns the same status and leaves its result empty too.
  for (std::uint32_t bits : {1u, 4u, 8u, 24u}) {
    for (const Size& size : Sizes()) {
      const HDIB image = RandomImage(size.w, size.h, bits, size.w * 131 + size.h * 7 + bits);
      for (const Window& window : windows) {
        // The channel choices of the colour filters: each alone, all, grey
        // (the wide picture only the three kinds of row: whole, some
        // channels, grey).
        std::vector<int> flag_sets{8};
        if (bits == 24) flag_sets = size.w < 8 ? std::vector<int>{7, 1, 2, 4, 5, 8, 15} : std::vector<int>{7, 5, 8};
        for (int flags : flag_sets) {
          HDIB ours, theirs;
          const Status our_status = Convolve(nullptr, image, &ours, flags, window.conv);
          const Status their_status = ReferenceConvolve(nullptr, image, &theirs, flags, window.conv);
          ExpectSameResult(our_status, ours, their_status, theirs,
                           Describe(size, bits) + " " + window.name + " flags " + std::to_string(flags));
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(ExactFilterEngineTest, ConvolutionKeepsTheBytesPastEachRow) {
  // Rows copied in from a file keep whatever the file had in the padding
  // up to each row's four-byte end; the result holds the same bytes there.
  for (std::uint32_t bits : {8u, 24u}) {
    for (std::uint32_t w : {1u, 2u, 3u, 5u, 7u, 1001u}) {
      HDIB image = RandomImage(w, 9, bits, w * 17 + bits);
      DibAccess access(image);
      const std::size_t row_bytes = static_cast<std::size_t>(w) * bits / 8;
      std::mt19937 random(w);
      // Setting the lowest bit makes every padding byte non-zero, so an engine that cleared the
      // padding would be noticed. Each width in the list leaves at least one such byte at both
      // depths.
      for (std::uint32_t y = 0; y < 9; ++y)
        for (std::size_t i = row_bytes; i < access.layout().stride; ++i) access.row(y)[i] = static_cast<std::uint8_t>(random() | 1);
      for (int code : {1, 10, 20}) {
        for (int flags : bits == 24 ? std::vector<int>{7, 5, 8} : std::vector<int>{8}) {
          HDIB ours, theirs;
          const Convolution conv = BuiltIn(code);
          // The images are passed by reference, so the helper sees them filled whichever argument
          // is evaluated first. Taken by value, they could be copied while still empty.
          ExpectSameResult(Convolve(nullptr, image, &ours, flags, conv), ours,
                           ReferenceConvolve(nullptr, image, &theirs, flags, conv), theirs,
                           Describe({w, 9}, bits) + " code " + std::to_string(code) + " flags " + std::to_string(flags));
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(ExactFilterEngineTest, ConvolutionOfASelectionMaskGivesTheSameBytes) {
  // A mask's smooth ramps give sums the random pictures rarely make: long
  // runs that sit exactly on multiples of the divisor.
  for (const Size& size : Sizes()) {
    const HDIB mask = MaskImage(size.w, size.h);
    for (int code : {10, 11, 20, 21, 30, 31, 1, 50}) {
      HDIB ours, theirs;
      const Convolution conv = BuiltIn(code);
      ExpectSameResult(Convolve(nullptr, mask, &ours, 8, conv), ours,
                       ReferenceConvolve(nullptr, mask, &theirs, 8, conv), theirs,
                       "mask " + Describe(size, 8) + " code " + std::to_string(code));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ExactFilterEngineTest, RotationGivesTheSameBytesAsBefore) {
  struct Turn {
    double angle;
    int direction;
  };
  // The three free angles both ways, angles past a full turn and near an
  // exact quarter, and the exact turns every depth takes.
  const Turn turns[] = {{10, 1}, {10, 0}, {45, 1}, {45, 0}, {100, 1}, {100, 0}, {370, 1},
                        {89.5, 1}, {359.5, 0}, {90, 1}, {180, 0}, {270, 1}};
  struct Fill {
    int first, second, third;
  };
  // The second fill has three different values, so swapped colour channels would show; with black
  // alone they would not.
  const Fill fills[] = {{0, 0, 0}, {200, 100, 50}};
  // At 1 and 4 bits the free angles must be refused alike, while the exact turns go through.
  for (std::uint32_t bits : {1u, 4u, 8u, 24u}) {
    for (const Size& size : Sizes()) {
      const HDIB image = RandomImage(size.w, size.h, bits, size.w * 17 + size.h + bits * 1000);
      // A selection rotates with the picture: its mask turns with a black
      // fill and blended edges, the picture inside a selection without.
      const HDIB mask = MaskImage(size.w, size.h);
      for (const Turn& turn : turns) {
        for (const Fill& fill : fills) {
          for (bool edges : {true, false}) {
            HDIB ours, theirs;
            const std::string what = Describe(size, bits) + " angle " + std::to_string(turn.angle) +
                                     " direction " + std::to_string(turn.direction) + " fill " +
                                     std::to_string(fill.first) + (edges ? " blended" : " unblended");
            ExpectSameResult(
                RotateDIB(nullptr, image, &ours, turn.angle, turn.direction, fill.first, fill.second, fill.third, edges),
                ours,
                ReferenceRotate(nullptr, image, &theirs, turn.angle, turn.direction, fill.first, fill.second,
                                fill.third, edges),
                theirs, what);
            if (HasFatalFailure()) return;
          }
        }
        // The mask has 8 bits whatever the depth of the picture, so comparing it in one of the
        // four rounds is enough.
        if (bits != 8) continue;
        HDIB ours, theirs;
        ExpectSameResult(RotateDIB(nullptr, mask, &ours, turn.angle, turn.direction, 0, 0, 0, true), ours,
                         ReferenceRotate(nullptr, mask, &theirs, turn.angle, turn.direction, 0, 0, 0, true),
                         theirs, "mask " + Describe(size, 8) + " angle " + std::to_string(turn.angle));
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(ExactFilterEngineTest, RankFiltersGiveTheSameBytesAsBefore) {
  struct Picture {
    std::string name;
    HDIB image;
  };
  // Sizes past the vector lanes' widths too, so that every lane and the
  // tail after the last whole vector meet both edges.
  std::vector<Size> sizes = Sizes();
  for (Size extra : {Size{15, 4}, Size{16, 3}, Size{17, 5}, Size{33, 9}, Size{64, 6}, Size{333, 200}})
    sizes.push_back(extra);
  for (std::uint32_t bits : {1u, 4u, 8u, 24u}) {
    for (const Size& size : sizes) {
      const std::uint32_t seed = size.w * 29 + size.h * 3 + bits;
      std::vector<Picture> pictures;
      pictures.push_back({"random", RandomImage(size.w, size.h, bits, seed)});
      if (bits >= 8) {
        pictures.push_back({"ties", NarrowImage(size.w, size.h, bits, seed, 7, 3)});
        // Values from 80 to 200 can differ by up to 120, which puts distances on both sides of the
        // limit of 48.
        pictures.push_back({"near the dust threshold", NarrowImage(size.w, size.h, bits, seed, 80, 120)});
      }
      if (bits == 8) pictures.push_back({"mask", MaskImage(size.w, size.h)});
      for (const Picture& picture : pictures) {
        // The three ranks (minimum, median, maximum) and types that leave
        // the copy as it is.
        for (int type : {0, 1, 2, 3, -1}) {
          HDIB ours, theirs;
          ExpectSameResult(RankFilterDIB(nullptr, picture.image, &ours, type), ours,
                           ReferenceRankFilter(nullptr, picture.image, &theirs, type), theirs,
                           Describe(size, bits) + " " + picture.name + " rank " + std::to_string(type));
          if (HasFatalFailure()) return;
        }
        HDIB ours, theirs;
        ExpectSameResult(DustAndScratchDIB(nullptr, picture.image, &ours), ours,
                         ReferenceDustAndScratch(nullptr, picture.image, &theirs), theirs,
                         Describe(size, bits) + " " + picture.name + " dust and scratches");
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(ExactFilterEngineTest, UnsharpMaskGivesTheSameBytesAsBefore) {
  std::vector<Size> sizes = Sizes();
  for (Size extra : {Size{17, 5}, Size{33, 9}}) sizes.push_back(extra);
  for (std::uint32_t bits : {1u, 4u, 8u, 24u}) {
    for (const Size& size : sizes) {
      const std::uint32_t seed = size.w * 41 + size.h * 5 + bits;
      std::vector<HDIB> pictures{RandomImage(size.w, size.h, bits, seed)};
      if (bits >= 8) pictures.push_back(NarrowImage(size.w, size.h, bits, seed, 90, 60));
      if (bits == 8) pictures.push_back(MaskImage(size.w, size.h));
      for (std::size_t p = 0; p < pictures.size(); ++p) {
        // Every strength, clippings from none to past every difference,
        // and the strengths outside the range.
        for (int strength : {0, 1, 2, 3, 4, 5}) {
          for (int clipping : {-1, 0, 7, 48, 255}) {
            HDIB ours, theirs;
            ExpectSameResult(UnsharpMaskDIB(nullptr, pictures[p], &ours, clipping, strength), ours,
                             ReferenceUnsharpMask(nullptr, pictures[p], &theirs, clipping, strength), theirs,
                             Describe(size, bits) + " picture " + std::to_string(p) + " strength " +
                                 std::to_string(strength) + " clipping " + std::to_string(clipping));
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

// Progress still comes from the job's own thread in steps up to 100, and
// a cancel part-way stops the bands and leaves no result.
TEST(ExactFilterEngineTest, SharedRowsKeepProgressAndCancel) {
  const HDIB image = RandomImage(1001, 61, 24, 5);
  const Convolution blur = BuiltIn(10);
  {
    testing::RecordingProgress progress;
    HDIB out;
    ASSERT_EQ(Convolve(&progress, image, &out, 7, blur), kOk);
    // How many bands end between two looks of the watching thread depends
    // on the scheduler (a loaded machine may finish them all at once), so
    // only the start, the order and the end are fixed.
    ASSERT_GE(progress.percents.size(), 2u);
    EXPECT_EQ(progress.percents.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    EXPECT_EQ(progress.percents.back(), 100);
  }
  {
    testing::RecordingProgress progress;
    HDIB out;
    ASSERT_EQ(RotateDIB(&progress, image, &out, 45, 1, 0, 0, 0, true), kOk);
    ASSERT_GE(progress.percents.size(), 2u);
    EXPECT_EQ(progress.percents.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    EXPECT_EQ(progress.percents.back(), 100);
  }
  // The -1 stands for the dust filter in this loop and is not passed on as a rank. The braces turn
  // the enumerator into an int, because the list needs a single element type.
  for (int rank : {int{kRankMedian}, -1}) {
    testing::RecordingProgress progress;
    HDIB out;
    ASSERT_EQ(rank < 0 ? DustAndScratchDIB(&progress, image, &out) : RankFilterDIB(&progress, image, &out, rank), kOk);
    ASSERT_GE(progress.percents.size(), 2u);
    EXPECT_EQ(progress.percents.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    EXPECT_EQ(progress.percents.back(), 100);
  }
  for (int cancel_at : {1, 2}) {
    testing::RecordingProgress progress;
    progress.cancel_at = cancel_at;
    // The handle starts out holding a picture, so finding it empty afterwards shows that the
    // engine cleared it; a handle that was empty from the start would prove nothing.
    HDIB out = image;
    EXPECT_EQ(Convolve(&progress, image, &out, 7, blur), kCancelled) << cancel_at;
    EXPECT_FALSE(out);
    testing::RecordingProgress turning;
    turning.cancel_at = cancel_at;
    out = image;
    EXPECT_EQ(RotateDIB(&turning, image, &out, 10, 1, 0, 0, 0, true), kCancelled) << cancel_at;
    EXPECT_FALSE(out);
    testing::RecordingProgress ranking;
    ranking.cancel_at = cancel_at;
    out = image;
    EXPECT_EQ(RankFilterDIB(&ranking, image, &out, kRankMedian), kCancelled) << cancel_at;
    EXPECT_FALSE(out);
    testing::RecordingProgress dusting;
    dusting.cancel_at = cancel_at;
    out = image;
    EXPECT_EQ(DustAndScratchDIB(&dusting, image, &out), kCancelled) << cancel_at;
    EXPECT_FALSE(out);
  }
}

}  // namespace
}  // namespace imageeditor
