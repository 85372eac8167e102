/*
 * Reshapes packed bitmaps: rows and pixels are read from the source through DibView and written
 * through DibAccess into a local HDIB, which is moved into the result at the end. The image
 * engines empty the result before they read the source, so the two must be different objects, and
 * a failure or cancel leaves the result empty. ResampleDIB prepares 8- or 24-bit rows and hands
 * them to ResampleDIBCore, which shares output rows over threads. For large images the thumbnail
 * path chains ThumbnailSize, the box filter and the dithering; small ones go straight to depth
 * conversion.
 */
#include "imageeditor/processing/colour/resampling.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imageeditor/processing/colour/colour_rows.h"
#include "imageeditor/row_bands.h"

namespace imageeditor {

// A full copy supplies the header and colour table, so just the rows are rewritten. They are read
// from the source, not from the copy, whose upper rows are already overwritten once y passes the
// middle.
Status FlipDIB(EngineProgress* progress, const HDIB& source, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  HDIB copy;
  const Status status = CopyValidDib(source, &copy);
  if (Failed(status)) return status;
  const DibView view(source);
  DibAccess access(copy);
  const std::uint32_t h = view.height();
  for (std::uint32_t y = 0; y < h; ++y) {
    if (ProgressStep(progress, static_cast<int>(y * 100 / h))) return kCancelled;
    // Whole strides are copied, padding included. With h = 3, rows 0, 1, 2 take source rows 2, 1,
    // 0.
    std::memcpy(access.row(y), view.row(h - 1 - y), view.layout().stride);
  }
  *result = std::move(copy);
  return kOk;
}

// Writes the output from top to bottom: the top margin, each source row between its left and right
// margins, then the bottom margin. Together fill_row and the row copies reach each output pixel,
// so nothing depends on what AllocateDib leaves in the pixels.
Status ExpandDIBCanvas(EngineProgress* progress, const HDIB& source, HDIB* result, int top,
                       int bottom, int right, int left, int fill_1, int fill_2, int fill_3) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || top < 0 || bottom < 0 || right < 0 || left < 0) return kBadArgument;
  // Summed in 64 bits, because two margins near the int limit plus the width would wrap in 32 bits
  // and could slip under the side limit below.
  const std::uint64_t width = std::uint64_t{view.width()} + static_cast<std::uint64_t>(left) +
                              static_cast<std::uint64_t>(right);
  const std::uint64_t height = std::uint64_t{view.height()} + static_cast<std::uint64_t>(top) +
                               static_cast<std::uint64_t>(bottom);
  if (width > kMaxDibSide || height > kMaxDibSide) return kBadArgument;
  HDIB out = AllocateDib(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    view.bits(), view.colours());
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  // Header fields beyond the size (resolution, colours important) and the table.
  std::memcpy(out.data() + 24, source.data() + 24, 16);
  std::memcpy(access.table(), view.table(), 4 * static_cast<std::size_t>(view.colours()));
  const std::uint32_t bits = view.bits();
  // The index is cut to the bits one pixel holds, so a large value wraps instead of spilling into
  // its neighbours: fill_1 = 18 becomes index 2 at 4 bits.
  const std::uint32_t index = bits == 24 ? 0 : static_cast<std::uint32_t>(fill_1) & ((1u << bits) - 1);
  // The range is half open, so a margin of zero writes nothing and needs no case of its own.
  auto fill_row = [&](std::uint8_t* row, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t x = from; x < to; ++x) {
      if (bits == 24) {
        row[3 * x] = ClampByte(fill_3);
        row[3 * x + 1] = ClampByte(fill_2);
        row[3 * x + 2] = ClampByte(fill_1);
      } else {
        SetRowIndex(row, x, bits, index);
      }
    }
  };
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(top); ++y) fill_row(access.row(y), 0, w);
  if (ProgressStep(progress, 25)) return kCancelled;
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    std::uint8_t* row = access.row(y + static_cast<std::uint32_t>(top));
    const std::uint8_t* in = view.row(y);
    fill_row(row, 0, static_cast<std::uint32_t>(left));
    if (bits == 24) {
      // At 24 bits a pixel takes whole bytes, so the row moves as one block whatever the left
      // margin is.
      std::memcpy(row + 3 * static_cast<std::size_t>(left), in, 3 * static_cast<std::size_t>(view.width()));
    } else {
      // Re-packed at the left margin's bit offset.
      for (std::uint32_t x = 0; x < view.width(); ++x)
        SetRowIndex(row, x + static_cast<std::uint32_t>(left), bits, RowIndex(in, x, bits));
    }
    fill_row(row, static_cast<std::uint32_t>(left) + view.width(), w);
  }
  if (ProgressStep(progress, 75)) return kCancelled;
  for (std::uint32_t y = static_cast<std::uint32_t>(top) + view.height(); y < h; ++y)
    fill_row(access.row(y), 0, w);
  // The answer to this last step is ignored: the image is complete, so a cancel here no longer
  // matters.
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

// Each output pixel covers a rectangle of the source, and its value is the mean of the pixels
// below it, weighted by how much of each is covered. Coverage is counted in 1/256 of a source
// pixel along each axis. The two axes use the same scheme, the rows in the outer loop and the
// columns in the inner one.
Status ResampleDIBCore(EngineProgress* progress, const std::uint8_t* source_rows,
                       std::size_t source_stride, std::uint32_t source_width,
                       std::uint32_t source_height, int bits, std::uint8_t* result_rows,
                       std::size_t result_stride, std::uint32_t width, std::uint32_t height) {
  ProgressStep(progress, 0);
  if (!source_rows || !result_rows || (bits != 8 && bits != 24) || source_width == 0 ||
      source_height == 0 || width == 0 || height == 0)
    return kBadArgument;
  const int channels = bits / 8;
  const float scale_y = static_cast<float>(height) / static_cast<float>(source_height);
  const float scale_x = static_cast<float>(width) / static_cast<float>(source_width);
  // A step is the stretch of source under one output pixel, rounded to 1/256: 4 columns to 2 gives
  // 512, 2 columns to 3 gives 171. Enlarging an axis more than 512 times rounds its step to 0; the
  // divisor is then 0, the summing loop is skipped and the pixels are written as 0.
  const auto step_y = static_cast<std::uint32_t>(256.0f / scale_y + 0.5f);
  const auto step_x = static_cast<std::uint32_t>(256.0f / scale_x + 0.5f);
  const std::uint64_t divisor = std::uint64_t{step_x} * step_y;
  // The column starts and weights are the same for every output row, so they are worked out once
  // here and then only read by the threads.
  std::vector<std::uint32_t> start(width), weight(width);
  for (std::uint32_t i = 0; i < width; ++i) {
    const float u = static_cast<float>(i) / scale_x;
    start[i] = static_cast<std::uint32_t>(u);
    // The part of the first source column that lies right of the starting point, 0 to 256. For 2
    // columns to 3 and i = 1, u is about 0.667, so start is 0 and weight is 85.
    weight[i] = static_cast<std::uint32_t>(256.5f - (u - static_cast<float>(start[i])) * 256.0f);
  }
  const std::uint32_t last_row = source_height - 1, last_column = source_width - 1;
  // Each output row is its own: the rows are shared over threads.
  const auto rows = [&](std::uint32_t first_output_row, std::uint32_t last_output_row) {
    for (std::uint32_t j = first_output_row; j < last_output_row; ++j) {
      const float v = static_cast<float>(j) / scale_y;
      const auto first_row = static_cast<std::uint32_t>(v);
      const auto first_weight =
          static_cast<std::uint32_t>(256.5f - (v - static_cast<float>(first_row)) * 256.0f);
      std::uint8_t* out = result_rows + j * result_stride;
      for (std::uint32_t i = 0; i < width; ++i) {
        std::uint64_t sum[3] = {0, 0, 0};
        std::uint32_t f = step_y, d = first_weight, r = first_row;
        while (divisor != 0) {
          const std::uint32_t row_weight = std::min(d, f);
          // Rounding in the start and the step can carry r or c just past the edge; the last row
          // or column is then used again.
          const std::uint8_t* row = source_rows + std::min(r, last_row) * source_stride;
          std::uint32_t e = weight[i], g = step_x, c = start[i];
          std::uint64_t row_sum[3] = {0, 0, 0};
          // While the step needs more than the current column has left, the column is used up and
          // the next one starts with a full 256. In the 2 to 3 example, 85 parts come from column
          // 0 and the 86 still missing are taken from column 1 after the loop, which makes up the
          // step of 171.
          while (e < g) {
            const std::uint8_t* p = row + std::min(c, last_column) * channels;
            for (int k = 0; k < channels; ++k) row_sum[k] += std::uint64_t{e} * p[k];
            g -= e;
            e = 256;
            ++c;
          }
          const std::uint8_t* p = row + std::min(c, last_column) * channels;
          // The column weights add up to step_x and the row weights to step_y, so all weights add
          // up to the divisor and the quotient below is a true mean.
          for (int k = 0; k < channels; ++k) sum[k] += (row_sum[k] + std::uint64_t{g} * p[k]) * row_weight;
          // The row is used up before the step is covered, so go on with a full next row. When d
          // equals f the step is exactly covered and the loop ends without touching another row.
          if (d < f) {
            f -= d;
            d = 256;
            ++r;
          } else {
            break;
          }
        }
        for (int k = 0; k < channels; ++k)
          out[i * channels + k] =
              divisor == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint64_t>(sum[k] / divisor, 255));
      }
    }
  };
  // The source samples one output row reads.
  const std::size_t work_per_row =
      static_cast<std::size_t>(width) * channels * ((step_x >> 8) + 2) * ((step_y >> 8) + 2);
  // The estimate counts, per axis, the whole source pixels in a step plus two for the partly
  // covered ones at its ends.
  return RunRowBands(progress, height, work_per_row, rows) ? kCancelled : kOk;
}

// A 1-bit source is refused. For 8 bits the indices themselves are averaged and the source's
// colour table is not consulted, so a picture whose table is not a grey ramp changes its look.
Status ResampleDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                   std::uint32_t width, std::uint32_t height) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || (view.bits() != 4 && view.bits() != 8 && view.bits() != 24) || width == 0 ||
      height == 0 || width > kMaxDibSide || height > kMaxDibSide)
    return kBadArgument;
  // A 4-bit image is widened to grey levels first: each pixel its entry's
  // blue byte.
  HDIB widened;
  const HDIB* work = &source;
  if (view.bits() == 4) {
    widened = AllocateLike(view, 8, 256);
    if (!widened) return kOutOfMemory;
    DibAccess access(widened);
    for (std::uint32_t y = 0; y < view.height(); ++y)
      for (std::uint32_t x = 0; x < view.width(); ++x) {
        const std::uint32_t index = RowIndex(view.row(y), x, 4);
        // An index beyond the colour table has no entry to read and becomes 0. The widened image's
        // own table is left alone, since just its pixel bytes are used afterwards.
        access.row(y)[x] = index < view.colours() ? view.table()[4 * index] : 0;
      }
    work = &widened;
  }
  const DibView in(*work);
  const std::uint32_t bits = view.bits() == 24 ? 24 : 8;
  HDIB out = AllocateDib(width, height, bits, bits == 24 ? 0 : 256);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  if (bits == 8) FillGreyRamp(access.table());
  // Both images are stored bottom row first, so the row with the highest number has the lowest
  // address. Starting there lets the core walk forward by positive strides.
  const Status status = ResampleDIBCore(
      progress, in.row(in.height() - 1), in.layout().stride, in.width(), in.height(),
      static_cast<int>(bits), access.row(height - 1), access.layout().stride, width, height);
  if (Failed(status)) return status;
  *result = std::move(out);
  return kOk;
}

namespace {

// Block sizes along one axis from the percentage accumulator.
std::vector<std::uint32_t> BoxBlocks(std::uint32_t old_size, std::uint32_t new_size) {
  // The average block size in hundredths: 10 pixels to 4 gives p = 250, so base is 2 and f is 50.
  const std::uint32_t p = old_size * 100 / new_size;
  const std::uint32_t base = p / 100, f = p % 100;
  std::vector<std::uint32_t> blocks(new_size);
  std::uint32_t a = 0, used = 0;
  for (std::uint32_t i = 0; i < new_size; ++i) {
    a += f;
    // A block gets one pixel more when the saved-up hundredths exceed 100; exactly 100 is not
    // enough. For 10 to 4 the accumulator reads 50, 100, 150, 100, which gives blocks of 2, 2, 3,
    // 2.
    std::uint32_t size = base + (a > 100 ? 1 : 0);
    if (a > 100) a -= 100;
    // Caps the block at what remains, so the sizes never add up to more than old_size and the
    // caller cannot read beyond the source.
    size = std::min(size, old_size - std::min(used, old_size));
    blocks[i] = size;
    used += size;
  }
  return blocks;
}

}  // namespace

// Adds up one block of rows at a time and writes one output row from it, both from the bottom
// upwards. Enlarging is refused on either axis.
Status ShrinkDIBBoxFilter(const HDIB& source, HDIB* result, std::uint32_t width,
                          std::uint32_t height) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || width == 0 || height == 0 || width > view.width() || height > view.height())
    return kBadArgument;
  HDIB out = AllocateDib(width, height, 24, 0);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  const std::vector<std::uint32_t> columns = BoxBlocks(view.width(), width);
  const std::vector<std::uint32_t> rows = BoxBlocks(view.height(), height);
  std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(view.width()));
  std::vector<std::uint32_t> sums(3 * static_cast<std::size_t>(width));
  std::uint32_t source_row = 0;  // storage order, bottom row first
  for (std::uint32_t j = 0; j < height; ++j) {
    std::fill(sums.begin(), sums.end(), 0);
    for (std::uint32_t k = 0; k < rows[j]; ++k, ++source_row) {
      ReadRowBgr(view, view.height() - 1 - source_row, bgr.data());
      std::uint32_t x = 0;
      for (std::uint32_t i = 0; i < width; ++i)
        for (std::uint32_t n = 0; n < columns[i]; ++n, ++x)
          for (int c = 0; c < 3; ++c) sums[3 * i + c] += bgr[3 * x + c];
    }
    std::uint8_t* row = access.row(height - 1 - j);
    for (std::uint32_t i = 0; i < width; ++i) {
      // A block can be empty in principle, hence the test for zero; otherwise the mean is rounded
      // down.
      const std::uint32_t area = columns[i] * rows[j];
      for (int c = 0; c < 3; ++c)
        row[3 * i + c] = area == 0 ? 0 : static_cast<std::uint8_t>(sums[3 * i + c] / area);
    }
  }
  *result = std::move(out);
  return kOk;
}

// Keeps the source's size and picks one palette entry per pixel through the inverse table, passing
// the error on to later pixels.
Status DitherThumbnailTo8Bits(const HDIB& source, HDIB* result, const ColourTable& palette,
                              const InverseTable& inverse) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || view.bits() != 24) return kBadArgument;
  HDIB out = AllocateDib(view.width(), view.height(), 8, 256);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  std::memcpy(access.table(), palette.data(), palette.size());
  const std::uint32_t w = view.width();
  ErrorDiffusionRows errors(w);
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    errors.NextRow();
    const std::uint8_t* in = view.row(y);
    std::uint8_t* row = access.row(y);
    int carry[3] = {0, 0, 0};
    for (std::uint32_t x = 0; x < w; ++x) {
      // Pixel bytes, target and palette entries all run blue, green, red, while ColourKey is given
      // red first. The error is measured from the clamped target, so what the clamp cuts off is
      // not passed on.
      int target[3];
      for (int c = 0; c < 3; ++c)
        target[c] = ClampByte(in[3 * x + c] + ((errors.Received(x, c) + carry[c]) >> 1));
      const std::uint8_t index = inverse[ColourKey(target[2], target[1], target[0])];
      row[x] = index;
      for (int c = 0; c < 3; ++c) errors.Spread(x, c, target[c] - palette[4 * index + c], carry[c]);
    }
  }
  *result = std::move(out);
  return kOk;
}

// The width is limited first, then the height, and each step scales the other side with it: 400 x
// 300 gives 80 x 60, and 100 x 400 goes through 80 x 320 to 20 x 80. A very flat image such as
// 1000 x 5 would reach height 0 and is kept at 1.
void ThumbnailSize(std::uint32_t width, std::uint32_t height, std::uint32_t* thumb_width,
                   std::uint32_t* thumb_height) {
  std::uint32_t w = width, h = height;
  if (w > 80) {
    h = static_cast<std::uint32_t>(std::uint64_t{h} * 80 / w);
    w = 80;
  }
  if (h > 80) {
    w = static_cast<std::uint32_t>(std::uint64_t{w} * 80 / h);
    h = 80;
  }
  *thumb_width = std::max(w, 1u);
  *thumb_height = std::max(h, 1u);
}

Status MakeThumbnailDIB(const HDIB& source, HDIB* result, const ColourTable& palette,
                        const InverseTable& inverse) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid()) return kBadArgument;
  // An image that already fits keeps its size, and the inverse table is not used on this path.
  // Other depths are raised to 24 bits before the reduction to the palette.
  if (view.width() <= 80 && view.height() <= 80) {
    if (view.bits() == 24)
      return ConvertDIBColorDepth(nullptr, source, result, 8, 0, &palette, kErrorDiffusion, true, "");
    HDIB raised;
    const Status status = IncreaseDIBColorDepth(nullptr, source, &raised, 24);
    if (Failed(status)) return status;
    return ConvertDIBColorDepth(nullptr, raised, result, 8, 0, &palette, kErrorDiffusion, true, "");
  }
  std::uint32_t w = 0, h = 0;
  ThumbnailSize(view.width(), view.height(), &w, &h);
  HDIB shrunk;
  const Status status = ShrinkDIBBoxFilter(source, &shrunk, w, h);
  if (Failed(status)) return status;
  return DitherThumbnailTo8Bits(shrunk, result, palette, inverse);
}

Status MakeMacPaintPage(const HDIB& source, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || view.bits() != 1 || view.width() > kMacPaintWidth ||
      view.height() > kMacPaintHeight)
    return kBadArgument;
  HDIB page = AllocateDib(kMacPaintWidth, kMacPaintHeight, 1, 2);
  if (!page) return kOutOfMemory;
  DibAccess access(page);
  std::memcpy(page.data() + 24, source.data() + 24, 8);
  std::memcpy(access.table(), view.table(), 8);
  const std::size_t pixel_offset = access.layout().pixel_offset;
  // Sets every pixel to index 1, whose colour comes from the source's own table. Copying pixel by
  // pixel then leaves the rest of each row at 1, where copying whole rows would bring in the
  // source's padding bits.
  std::fill(page.bytes().begin() + static_cast<std::ptrdiff_t>(pixel_offset), page.bytes().end(), 0xFF);
  for (std::uint32_t y = 0; y < view.height(); ++y)
    for (std::uint32_t x = 0; x < view.width(); ++x)
      SetRowIndex(access.row(y), x, 1, RowIndex(view.row(y), x, 1));
  *result = std::move(page);
  return kOk;
}

// The palette is cleared before the source is checked, so it is empty after a bad source.
Status CreatePaletteFromDIB(const HDIB& source, std::vector<RgbColour>* palette) {
  if (!palette) return kBadArgument;
  palette->clear();
  const DibView view(source);
  if (!view.valid()) return kBadArgument;
  if (view.bits() == 24) {
    // Red changes fastest, then green, then blue, which has just four levels: entry 74 is (64, 32,
    // 64) and entry 255 is (224, 224, 192).
    for (std::uint32_t i = 0; i < 256; ++i)
      palette->push_back({static_cast<std::uint8_t>(i % 8 * 32), static_cast<std::uint8_t>(i / 8 % 8 * 32),
                          static_cast<std::uint8_t>(i / 64 * 64)});
    return kOk;
  }
  for (std::uint32_t i = 0; i < view.colours(); ++i) {
    // Table entries are stored blue, green, red, so the order is turned round here.
    const std::uint8_t* e = view.table() + 4 * i;
    palette->push_back({e[2], e[1], e[0]});
  }
  return kOk;
}

}  // namespace imageeditor
