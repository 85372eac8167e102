/*
 * Mirrors images and turns them by quarter, half or free angles. The exact moves go through Remap,
 * which asks a small function where each result pixel comes from and copies its value unchanged.
 * RotateDIB first brings the angle to a clockwise one and passes whole quarter and half turns to
 * those exact moves. For other angles it walks the result image, maps each pixel back into the
 * source in fixed point (1024 = one pixel) and blends the four neighbours there, sharing the rows
 * out through RunRowBands.
 */
#include "imageeditor/processing/filters/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imageeditor/processing/colour/colour_rows.h"
#include "imageeditor/row_bands.h"

namespace imageeditor {
namespace {

// A new image with the source's header and colour table at the given size.
HDIB SameKind(const HDIB& source, const DibLayout& in, std::uint32_t width, std::uint32_t height) {
  // An empty image comes back when the allocation fails; Remap reports it as out of memory.
  HDIB out = AllocateDib(width, height, in.bits, in.colours);
  if (!out) return out;
  std::memcpy(out.data() + in.table_offset, source.data() + in.table_offset, 4 * in.colours);
  return out;
}

// Copies the raw value, so both rows must have the same depth, and an index keeps its meaning only
// because SameKind carries the colour table over.
void CopyPixel(const std::uint8_t* from, std::uint32_t fx, std::uint8_t* to, std::uint32_t tx,
               std::uint32_t bits) {
  if (bits == 24) {
    std::memcpy(to + 3 * tx, from + 3 * fx, 3);
  } else if (bits == 8) {
    to[tx] = from[fx];
  } else {
    SetRowIndex(to, tx, bits, RowIndex(from, fx, bits));
  }
}

// Result pixel (x, y) (from the top) taken from source pixel `pick`(x, y).
template <typename Pick>
Status Remap(EngineProgress* progress, const HDIB& source, HDIB* result, bool swap_sides,
             Pick pick) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout in = LayoutOf(source);
  if (!in.valid) return kBadArgument;
  // For a quarter turn the result is as wide as the source is high: 3 x 2 becomes 2 x 3.
  const std::uint32_t w = swap_sides ? in.height : in.width;
  const std::uint32_t h = swap_sides ? in.width : in.height;
  HDIB out = SameKind(source, in, w, h);
  if (!out) return kOutOfMemory;
  const DibView from(source);
  DibAccess to(out);
  // Widened to 64 bits because y * 100 would overflow 32 bits in very tall images.
  const auto progress_at_row = [&](std::uint32_t y) {
    return ProgressStep(progress, static_cast<int>(static_cast<std::uint64_t>(y + 1) * 100 / h));
  };
  if (!swap_sides) {
    // A mirror or half turn reads each source row whole: a row at a time.
    for (std::uint32_t y = 0; y < h; ++y) {
      if (progress_at_row(y)) return kCancelled;
      std::uint8_t* row = to.row(y);
      for (std::uint32_t x = 0; x < w; ++x) {
        std::uint32_t sx = 0, sy = 0;
        pick(x, y, &sx, &sy);
        CopyPixel(from.row(sy), sx, row, x, in.bits);
      }
    }
  } else {
    // A quarter turn takes each result row from a source column. A band of
    // result rows filled column by column reads each source row in runs of
    // the band's width, which keeps both sides in the cache.
    constexpr std::uint32_t kBand = 32;
    std::uint8_t* rows[kBand];
    for (std::uint32_t top = 0; top < h; top += kBand) {
      const std::uint32_t bottom = std::min(h, top + kBand);
      for (std::uint32_t y = top; y < bottom; ++y) {
        // Progress for a whole band is reported before the band is filled; a cancel here drops the
        // unfinished image and leaves the result empty.
        if (progress_at_row(y)) return kCancelled;
        rows[y - top] = to.row(y);
      }
      for (std::uint32_t x = 0; x < w; ++x) {
        for (std::uint32_t y = top; y < bottom; ++y) {
          std::uint32_t sx = 0, sy = 0;
          pick(x, y, &sx, &sy);
          CopyPixel(from.row(sy), sx, rows[y - top], x, in.bits);
        }
      }
    }
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace

Status MirrorDIB(EngineProgress* progress, const HDIB& source, HDIB* result) {
  // Read before Remap has checked the source; that does no harm, as Remap refuses an invalid
  // source before it calls the function that uses the width.
  const std::uint32_t w = LayoutOf(source).width;
  return Remap(progress, source, result, false, [w](std::uint32_t x, std::uint32_t y,
                                                    std::uint32_t* sx, std::uint32_t* sy) {
    *sx = w - 1 - x;
    *sy = y;
  });
}

Status RotateDIB180(EngineProgress* progress, const HDIB& source, HDIB* result) {
  const DibLayout in = LayoutOf(source);
  return Remap(progress, source, result, false,
               [in](std::uint32_t x, std::uint32_t y, std::uint32_t* sx, std::uint32_t* sy) {
                 *sx = in.width - 1 - x;
                 *sy = in.height - 1 - y;
               });
}

Status RotateDIBRight90(EngineProgress* progress, const HDIB& source, HDIB* result) {
  const DibLayout in = LayoutOf(source);
  // Result (x, y) is source (y, H - 1 - x) counted from the top.
  return Remap(progress, source, result, true,
               [in](std::uint32_t x, std::uint32_t y, std::uint32_t* sx, std::uint32_t* sy) {
                 *sx = y;
                 *sy = in.height - 1 - x;
               });
}

Status RotateDIBLeft90(EngineProgress* progress, const HDIB& source, HDIB* result) {
  const DibLayout in = LayoutOf(source);
  // Result (x, y) is source (W - 1 - y, x), so the source's top right corner lands at the top
  // left.
  return Remap(progress, source, result, true,
               [in](std::uint32_t x, std::uint32_t y, std::uint32_t* sx, std::uint32_t* sy) {
                 *sx = in.width - 1 - y;
                 *sy = x;
               });
}

namespace {

// The clockwise angle below 360 that RotateDIB turns by, or a negative one
// for an angle or direction it refuses.
double ClockwiseAngle(double angle, int direction) {
  // The sign is dropped, so -90 turns the same way as 90; only the direction argument chooses the
  // side.
  angle = std::fabs(angle);
  while (angle >= 360) angle -= 360;
  if (angle < 1 || (direction != 0 && direction != 1)) return -1;
  // Direction 0 turns anticlockwise: 90 becomes 270. An angle of 359.5 becomes 0.5, so a result
  // below 1 is still a valid turn.
  return direction == 0 ? 360 - angle : angle;
}

}  // namespace

bool RotationKeepsSize(double angle, int direction, std::uint32_t width, std::uint32_t height) {
  const double clockwise = ClockwiseAngle(angle, direction);
  if (clockwise < 0) return true;  // refused: nothing changes
  // Cuts the fraction off exactly as RotateDIB does, so 90.7 counts as a quarter turn in both; the
  // two must stay in step.
  const int whole = static_cast<int>(clockwise);
  return whole == 180 || ((whole == 90 || whole == 270) && width == height);
}

Status RotateDIB(EngineProgress* progress, const HDIB& source, HDIB* result, double angle,
                 int direction, int first, int second, int third, bool blend_edges) {
  angle = std::fabs(angle);
  while (angle >= 360) angle -= 360;
  // Tested before the result is emptied: an angle below 1 leaves the caller's image as it was,
  // whereas a bad direction, found further down, leaves it empty.
  if (angle < 1 || !result) return kBadArgument;
  *result = HDIB();
  angle = ClockwiseAngle(angle, direction);
  if (angle < 0) return kBadArgument;
  const DibLayout in = LayoutOf(source);
  if (!in.valid) return kBadArgument;
  const int whole = static_cast<int>(angle);
  if (whole == 90) return RotateDIBRight90(progress, source, result);
  if (whole == 180) return RotateDIB180(progress, source, result);
  if (whole == 270) return RotateDIBLeft90(progress, source, result);
  // Only the blend below is limited to these depths; the exact turns above have already returned.
  if (in.bits != 8 && in.bits != 24) return kBadArgument;

  const double rad = angle * 0.005555555555555556 * 3.14;
  const double c = std::cos(rad), s = std::sin(rad);
  const int W = static_cast<int>(in.width), H = static_cast<int>(in.height);
  // The box around the turned image, fractions cut off: 100 x 100 at 45 degrees gives 70.7 + 70.7,
  // so 141 each way.
  const auto new_w = static_cast<std::uint32_t>(std::fabs(s) * H + std::fabs(c) * W);
  const auto new_h = static_cast<std::uint32_t>(H * std::fabs(c) + W * std::fabs(s));
  if (new_w == 0 || new_h == 0) return kBadArgument;
  HDIB out = AllocateDib(new_w, new_h, in.bits, in.bits == 8 ? 256 : 0);
  if (!out) return kOutOfMemory;
  DibAccess to(out);
  // The result gets a grey ramp, not the source's table, because a blend of two indices has a
  // meaning only when the index is itself the brightness.
  if (in.bits == 8)
    for (std::uint32_t i = 0; i < 256; ++i) SetTableEntry(to.table(), i, i, i, i);

  // The way back to the source is sx = cx + c * dx - s * dy and sy = cy + s * dx + c * dy. Each
  // product depends on the column or the row alone, so it is worked out once here and the pixel
  // loop only adds.
  std::vector<long long> col_cos(new_w), col_sin(new_w), row_cos(new_h), row_sin(new_h);
  for (std::uint32_t j = 0; j < new_w; ++j) {
    // Offsets count from the middle, and the cast keeps them signed: a width of 141 gives -70 to
    // 70. The middle result pixel therefore falls exactly on source pixel (W / 2, H / 2).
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
  // 24-bit pixels are stored blue, green, red, so `first` is the red value and `third` the blue.
  const std::uint8_t background[3] = {static_cast<std::uint8_t>(third),
                                      static_cast<std::uint8_t>(second),
                                      static_cast<std::uint8_t>(first)};
  // An 8-bit image uses `first` alone, as its index.
  const std::uint8_t* background_pixel = bytes == 3 ? background : background + 2;
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + to.layout().pixel_offset;
  const std::size_t out_stride = to.layout().stride;
  // Floor division by 1024 is the arithmetic shift by 10.
  auto floor_div = [](long long v) { return v >> 10; };

  // A result pixel whose four neighbours may lie outside the source: the
  // background and the edge rules apply.
  const auto edge_pixel = [&](long long sx, long long sy, std::uint8_t* dst) {
    const long long x0 = floor_div(sx), y0 = floor_div(sy);
    // Too far out to touch the source, so the background is copied directly. An 8-bit pixel
    // reaches the same value through the blend, as all four of its neighbours then read as
    // background.
    if (bytes == 3 && (sx < -1024 || y0 < -1 || x0 >= W || y0 >= H)) {
      std::memcpy(dst, background_pixel, 3);
      return;
    }
    // The fraction counts up from the floor, also left of the image: sx = -256 gives x0 = -1 and
    // fx = 768, three quarters of column 0 and one quarter of what lies outside.
    long long fx = sx - 1024 * x0, fy = sy - 1024 * y0;
    auto inside_x = [&](long long x) { return x >= 0 && x < W; };
    auto inside_y = [&](long long y) { return y >= 0 && y < H; };
    // Without edge blending the whole weight goes to the neighbour inside, which keeps the border
    // hard: at x0 = -1 the weight 1024 takes column 0 alone, and at x0 = W - 1 the weight 0 takes
    // the last column alone.
    if (!blend_edges) {
      if (!inside_x(x0)) fx = 1024;
      if (!inside_x(x0 + 1)) fx = 0;
      if (!inside_y(y0)) fy = 1024;
      if (!inside_y(y0 + 1)) fy = 0;
    }
    // Outside positions give the background pixel, so no address beyond the source is formed; with
    // edge blending this is what mixes the border into the background.
    auto at = [&](long long x, long long y) -> const std::uint8_t* {
      if (!inside_x(x) || !inside_y(y)) return background_pixel;
      return pixels + static_cast<std::size_t>(y) * in.stride + static_cast<std::size_t>(x) * bytes;
    };
    const std::uint8_t* p00 = at(x0, y0);
    const std::uint8_t* p10 = at(x0 + 1, y0);
    const std::uint8_t* p01 = at(x0, y0 + 1);
    const std::uint8_t* p11 = at(x0 + 1, y0 + 1);
    for (int k = 0; k < bytes; ++k) {
      const long long a = p00[k] + floor_div((p10[k] - p00[k]) * fx);
      const long long b = p01[k] + floor_div((p11[k] - p01[k]) * fx);
      dst[k] = static_cast<std::uint8_t>(a + floor_div((b - a) * fy));
    }
  };

  const std::size_t source_stride = in.stride;
  // Here `first` and `last` are row numbers; `first` hides the colour argument of the same name.
  // Bands share only data that they read.
  const auto rows = [&](std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t i = first; i < last; ++i) {
      std::uint8_t* row = out_pixels + i * out_stride;
      // With y growing upwards, these signs make the turn clockwise: at 45 degrees a result pixel
      // to the right of the centre comes from the source's upper right.
      const long long row_x = cx - row_sin[i], row_y = cy + row_cos[i];
      for (std::uint32_t j = 0; j < new_w; ++j) {
        const long long sx = row_x + col_cos[j];
        const long long sy = row_y + col_sin[j];
        const long long x0 = sx >> 10, y0 = sy >> 10;
        std::uint8_t* dst = row + static_cast<std::size_t>(j) * bytes;
        // Inside the source all four neighbours exist and every rule of
        // the edges reduces to the plain blend, done here in 32 bits (each
        // product is at most 255 x 1024).
        if (static_cast<unsigned long long>(x0) >= static_cast<unsigned long long>(W - 1) ||
            static_cast<unsigned long long>(y0) >= static_cast<unsigned long long>(H - 1)) {
          edge_pixel(sx, sy, dst);
          continue;
        }
        const int fx = static_cast<int>(sx & 1023), fy = static_cast<int>(sy & 1023);
        const std::uint8_t* p0 = pixels + static_cast<std::size_t>(y0) * source_stride +
                                 static_cast<std::size_t>(x0) * bytes;
        const std::uint8_t* p1 = p0 + source_stride;
        if (bytes == 3) {
          for (int k = 0; k < 3; ++k) {
            // Blends along the lower row, then the upper, then between them. From 200 to 100 at fx
            // = 512 the shift gives -50, so 150; weights below 1024 keep the values within 0 to
            // 255.
            const int a = p0[k] + (((p0[k + 3] - p0[k]) * fx) >> 10);
            const int b = p1[k] + (((p1[k + 3] - p1[k]) * fx) >> 10);
            dst[k] = static_cast<std::uint8_t>(a + (((b - a) * fy) >> 10));
          }
        } else {
          const int a = p0[0] + (((p0[1] - p0[0]) * fx) >> 10);
          const int b = p1[0] + (((p1[1] - p1[0]) * fx) >> 10);
          dst[0] = static_cast<std::uint8_t>(a + (((b - a) * fy) >> 10));
        }
      }
    }
  };
  // Rows are stored bottom-up (y grows upwards); each band writes only its
  // own rows.
  if (RunRowBands(progress, new_h, new_w, rows)) return kCancelled;
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
