/*
 * Turns Windows bitmap blocks of several stored forms into one working form, with 1, 4 or 8 bits
 * and a colour table or 24 bits without one, and inverts, resizes, dithers or converts pictures
 * held in it. Blocks from outside pass through ReadRawHeader, which checks sizes and finds the
 * pixel data before RLEtoRGB or FixDIB touches a row. The later operations ask LayoutOf or
 * DibAccess whether a block is usable and count rows from the top, although memory holds the
 * bottom row first. Results are built in a local block and moved to the caller's only on success,
 * so a failing call hands out no half-made picture.
 */
#include "imageeditor/formats/dib_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "imageeditor/row_bands.h"

namespace imageeditor {

using platform::image::PixelLayout;
using platform::image::Raster;

namespace {

// The header fields of a block in any stored form.
struct RawHeader {
  std::uint32_t width = 0, height = 0;
  bool top_down = false;
  std::uint32_t bits = 0, compression = 0, colours = 0;
  std::size_t data_offset = 0;
  std::uint32_t masks[3] = {0, 0, 0};
};

// Fills h from a block whose 40-byte header may describe packed, top-down, 16-bit or 32-bit
// pixels. On success data_offset lies within the block, so callers may subtract it from the size
// without wrapping. Only the start of the pixel data is checked here; whether enough rows follow
// is left to FixDIB and ExpandRle.
Status ReadRawHeader(const HDIB& in, RawHeader* h) {
  if (in.size() < kDibHeaderSize || ReadLe32(in.data()) != kDibHeaderSize) return kBadArgument;
  const std::uint8_t* p = in.data();
  const auto width = static_cast<std::int32_t>(ReadLe32(p + 4));
  const auto height = static_cast<std::int32_t>(ReadLe32(p + 8));
  h->bits = ReadLe16(p + 14);
  h->compression = ReadLe32(p + 16);
  // INT32_MIN is refused because its negation, needed just below for top-down pictures, does not
  // fit in 32 bits.
  if (width <= 0 || height == 0 || height == INT32_MIN) return kReadError;
  h->width = static_cast<std::uint32_t>(width);
  h->top_down = height < 0;
  h->height = static_cast<std::uint32_t>(height < 0 ? -height : height);
  // The image is refused beyond the one limit before its rows are looked at.
  if (!DibWithinLimit(h->width, h->height, h->bits)) return kBadArgument;
  std::size_t offset = kDibHeaderSize;
  // Compression 3 stores three channel masks, red first, between the header and the pixels.
  // Without it the masks are the fixed ones, five bits a channel at 16 bits and eight at 32, and
  // take no room in the block.
  if (h->compression == 3) {
    if (h->bits != 16 && h->bits != 32) return kReadError;
    if (in.size() < offset + 12) return kReadError;
    for (int i = 0; i < 3; ++i) h->masks[i] = ReadLe32(p + offset + 4 * i);
    offset += 12;
  } else if (h->bits == 16) {
    h->masks[0] = 0x7C00;
    h->masks[1] = 0x03E0;
    h->masks[2] = 0x001F;
  } else if (h->bits == 32) {
    h->masks[0] = 0xFF0000;
    h->masks[1] = 0x00FF00;
    h->masks[2] = 0x0000FF;
  }
  const std::uint32_t used = ReadLe32(p + 32);
  if (h->bits <= 8) {
    if (h->bits != 1 && h->bits != 4 && h->bits != 8) return kReadError;
    h->colours = std::min<std::uint32_t>(ColourTableEntries(h->bits, used), 1u << h->bits);
    // A table longer than the depth can index is cut; its entries beyond
    // are still skipped over in the block.
    const std::uint32_t stored = std::min<std::uint32_t>(ColourTableEntries(h->bits, used), 256);
    // Skipping by the stored count keeps the pixels aligned with the data. If ColourTableEntries
    // gives 20 for a 4-bit picture, colours becomes 16 but the pixels still start at 40 + 4 * 20 =
    // 120.
    offset += 4 * static_cast<std::size_t>(std::max(stored, h->colours));
  } else {
    if (h->bits != 16 && h->bits != 24 && h->bits != 32) return kReadError;
    // Pictures deeper than 8 bits may still carry a table as a hint for displays; it is not used,
    // only stepped over to reach the pixels.
    if (used > 256) return kReadError;
    offset += 4 * static_cast<std::size_t>(used);
  }
  if (offset > in.size()) return kReadError;
  h->data_offset = offset;
  if (h->compression == 1 && h->bits != 8) return kReadError;
  if (h->compression == 2 && h->bits != 4) return kReadError;
  if (h->compression > 3) return kReadError;
  return kOk;
}

// The loop ends on the lowest set bit; the test for a zero mask is what stops it from running
// forever when no bit is set.
int ShiftOf(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Scales the masked bits to 0..255, rounding down. With mask 0x7C00 the field runs to 31, so 31
// gives 255 and 16 gives 16 * 255 / 31 = 131. A channel with an empty mask reads as 0.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const std::uint32_t m = mask >> ShiftOf(mask);
  const std::uint32_t v = (value & mask) >> ShiftOf(mask);
  return static_cast<std::uint8_t>(m == 0 ? 0 : v * 255 / m);
}

// A new block of the editor's form with the header's resolution and the
// given table.
HDIB NewLike(const HDIB& in, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
             std::uint32_t colours) {
  HDIB out = AllocateDib(width, height, bits, colours);
  // Bytes 24 to 31 hold the horizontal and vertical pixels per metre. The null test comes first
  // because callers rely on getting the empty block back to report kOutOfMemory.
  if (out && in.size() >= kDibHeaderSize) {
    std::memcpy(out.data() + 24, in.data() + 24, 8);  // resolution
  }
  return out;
}

// Expands the runs into `to`; without a target it only walks them, so that
// data that end early are refused before the picture is allocated.
Status ExpandRle(const std::uint8_t* data, std::size_t size, std::uint32_t bits, std::uint32_t width,
                 std::uint32_t height, DibAccess* to) {
  std::uint32_t x = 0, y = 0;  // y counts stored rows from the bottom
  std::size_t i = 0;
  auto put = [&](std::uint32_t value) {
    // Pixels to the right of the picture are dropped rather than refused, yet x still advances, so
    // the walk without a target and the real expansion agree on where every row stands.
    if (to && x < width && y < height) SetRowIndex(to->row(height - 1 - y), x, bits, value);
    ++x;
  };
  // Every code takes two bytes, so a single byte left at the end is ignored and the result is
  // decided by the rows reached so far.
  while (i + 1 < size) {
    const std::uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      // A delta or line end may carry y past the top row without harm; the data are refused only
      // when more pixels follow there.
      if (y >= height) return kReadError;
      if (!to) {
        x += count;
        continue;
      }
      for (std::uint32_t n = 0; n < count; ++n)
        put(bits == 8 ? value : (n % 2 == 0 ? value >> 4 : value & 0x0F));
      continue;
    }
    switch (value) {
      case 0: x = 0; ++y; break;           // end of line
      case 1: return kOk;                  // end of bitmap
      case 2:                              // delta
        // The two offset bytes must both be present; they move right and up, and the pixels passed
        // over are not written.
        if (i + 1 >= size) return kReadError;
        x += data[i];
        y += data[i + 1];
        i += 2;
        break;
      default: {                           // absolute run
        // A literal run is padded to an even number of bytes. Five 4-bit pixels take (5 + 1) / 2 =
        // 3 bytes and are stored in 4; the whole padded length must be present before any of it is
        // read.
        const std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (i + padded > size || y >= height) return kReadError;
        if (!to) {
          x += value;
          i += padded;
          break;
        }
        for (std::uint32_t n = 0; n < value; ++n)
          put(bits == 8 ? data[i + n] : (n % 2 == 0 ? data[i + n / 2] >> 4 : data[i + n / 2] & 0x0F));
        i += padded;
      }
    }
  }
  // Rows decoded without the end-of-bitmap mark are kept when the last row
  // was reached; otherwise the data ended early.
  return y >= height || (y + 1 == height && x > 0) ? kOk : kReadError;
}

}  // namespace

// True only for an 8-bit table in which entry i is exactly the level i, so that an index can be
// used as a brightness. A shorter ramp 0, 1, 2 and so on qualifies, while a reversed ramp or one
// in steps of 17 does not.
bool IsDIBGreyScaled(const HDIB& dib) {
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits != 8 || layout.colours < 2) return false;
  const std::uint8_t* table = dib.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < layout.colours; ++i)
    if (table[4 * i] != i || table[4 * i + 1] != i || table[4 * i + 2] != i) return false;
  return true;
}

// Unpacks the runs at their own depth: the result still has 4- or 8-bit indices and the same
// table, not RGB pixels. The source is released only on success and is left whole on failure. in
// and *out must be different blocks, because in is reset after the result has been stored.
Status RLEtoRGB(HDIB& in, HDIB* out) {
  if (!out) return kBadArgument;
  RawHeader h;
  const Status status = ReadRawHeader(in, &h);
  if (Failed(status)) return status;
  if (h.compression != 1 && h.compression != 2) return kBadArgument;
  // Runs are counted from the bottom row upwards, so packed data with a negative height are
  // refused.
  if (h.top_down) return kReadError;
  const std::uint8_t* runs = in.data() + h.data_offset;
  const std::size_t runs_size = in.size() - h.data_offset;
  Status walked = ExpandRle(runs, runs_size, h.bits, h.width, h.height, nullptr);
  if (Failed(walked)) return walked;
  HDIB result = NewLike(in, h.width, h.height, h.bits, h.colours);
  if (!result) return kOutOfMemory;
  std::memcpy(result.data() + kDibHeaderSize, in.data() + kDibHeaderSize, 4 * h.colours);
  DibAccess to(result);
  const Status expanded = ExpandRle(runs, runs_size, h.bits, h.width, h.height, &to);
  if (Failed(expanded)) return expanded;
  *out = std::move(result);
  in.reset();
  return kOk;
}

// Brings any form ReadRawHeader accepts to bottom-up rows, widening 16 and 32 bits to 24 and
// keeping the lower depths and 24 bits as they are. Like RLEtoRGB it consumes in on success, and
// in and *out must be different blocks.
Status FixDIB(HDIB& in, HDIB* out) {
  if (!out) return kBadArgument;
  RawHeader h;
  Status status = ReadRawHeader(in, &h);
  if (Failed(status)) return status;
  if (h.compression == 1 || h.compression == 2) return RLEtoRGB(in, out);
  const std::size_t stride = DibStride(h.width, h.bits);
  // The rows must all be present before the new block is allocated; the copy loop below relies on
  // this and checks nothing itself.
  if (in.size() - h.data_offset < stride * h.height) return kReadError;
  const std::uint32_t bits = h.bits <= 8 ? h.bits : 24;
  HDIB result = NewLike(in, h.width, h.height, bits, h.bits <= 8 ? h.colours : 0);
  if (!result) return kOutOfMemory;
  if (h.bits <= 8) std::memcpy(result.data() + kDibHeaderSize, in.data() + kDibHeaderSize, 4 * h.colours);
  // The fourth byte of each table entry is reserved and may hold anything in a foreign file, so it
  // is cleared.
  for (std::uint32_t i = 0; i < h.colours; ++i) result.data()[kDibHeaderSize + 4 * i + 3] = 0;
  DibAccess to(result);
  const std::uint8_t* rows = in.data() + h.data_offset;
  for (std::uint32_t stored = 0; stored < h.height; ++stored) {
    const std::uint8_t* from = rows + stored * stride;
    // The first stored row is the top one in a top-down block and the bottom one otherwise. In a
    // bottom-up picture of 10 rows, stored row 0 goes to y = 9.
    const std::uint32_t y = h.top_down ? stored : h.height - 1 - stored;  // from the top
    std::uint8_t* row = to.row(y);
    if (h.bits == 16 || h.bits == 32) {
      for (std::uint32_t x = 0; x < h.width; ++x) {
        const std::uint32_t v = h.bits == 16 ? ReadLe16(from + 2 * x) : ReadLe32(from + 4 * x);
        // The masks are in red, green, blue order while the bytes of a 24-bit pixel run blue,
        // green, red, hence the reversed indices.
        row[3 * x] = Channel(v, h.masks[2]);
        row[3 * x + 1] = Channel(v, h.masks[1]);
        row[3 * x + 2] = Channel(v, h.masks[0]);
      }
    } else {
      // The depth is unchanged on this path, so source and result rows have the same stride and
      // the padding may be copied along.
      std::memcpy(row, from, to.layout().stride);
    }
  }
  *out = std::move(result);
  in.reset();
  return kOk;
}

// Chooses between inverting pixels and inverting the table. 24-bit pictures have no table, so
// their bytes change; other indexed pictures keep their pixels and only the colours are
// complemented. in must not be the block behind out, which is emptied before in is read.
Status InvertDIB(const HDIB& in, HDIB* out) {
  if (!out) return kBadArgument;
  *out = HDIB();
  const DibLayout layout = LayoutOf(in);
  if (!layout.valid) return kBadArgument;
  HDIB copy;
  Status status = DuplicateGlobalBlock(in, &copy);
  if (Failed(status)) return status;
  if (layout.bits == 24) {
    DibAccess access(copy);
    for (std::uint32_t y = 0; y < layout.height; ++y) {
      std::uint8_t* row = access.row(y);
      for (std::size_t i = 0; i < 3 * static_cast<std::size_t>(layout.width); ++i) row[i] = static_cast<std::uint8_t>(255 - row[i]);
    }
  } else if (IsDIBGreyScaled(in)) {
    // Grey images keep their ramp: the levels themselves are inverted.
    DibAccess access(copy);
    for (std::uint32_t y = 0; y < layout.height; ++y) {
      std::uint8_t* row = access.row(y);
      // With a full ramp level 10 becomes 245; with 16 entries level 3 becomes 12. The table stays
      // an ascending ramp, so IsDIBGreyScaled still holds for the result.
      for (std::uint32_t x = 0; x < layout.width; ++x) row[x] = static_cast<std::uint8_t>(layout.colours - 1 - row[x]);
    }
  } else {
    std::uint8_t* table = copy.data() + layout.table_offset;
    for (std::uint32_t i = 0; i < layout.colours; ++i)
      for (int c = 0; c < 3; ++c) table[4 * i + c] = static_cast<std::uint8_t>(255 - table[4 * i + c]);
  }
  *out = std::move(copy);
  return kOk;
}

namespace {

// Where each result column (or row) reads its two source pixels, with
// pixel centres aligned, and how much of the second it takes.
struct LinearTaps {
  // The positions are offsets into a row, already multiplied by the channel count, so BlendRow
  // only has to add the channel number.
  std::vector<std::uint32_t> first, second;
  std::vector<float> weight, rest;  // rest = 1 - weight, as the blend uses it
};

// Enlarging 2 pixels to 4 uses scale 0.5 and gives positions -0.25, 0.25, 0.75 and 1.25. Clamping
// makes the outer ones 0 and 1, so the edge pixels are repeated instead of reading outside the
// row, and the inner ones mix the two pixels with weights 0.25 and 0.75. source_size must be at
// least 1.
LinearTaps TapsFor(std::uint32_t source_size, std::uint32_t size, double scale, std::uint32_t stride) {
  LinearTaps taps;
  taps.first.resize(size);
  taps.second.resize(size);
  taps.weight.resize(size);
  taps.rest.resize(size);
  for (std::uint32_t i = 0; i < size; ++i) {
    double p = (i + 0.5) * scale - 0.5;
    p = std::clamp(p, 0.0, static_cast<double>(source_size - 1));
    const auto first = static_cast<std::uint32_t>(p);
    taps.first[i] = first * stride;
    taps.second[i] = std::min(first + 1, source_size - 1) * stride;
    taps.weight[i] = static_cast<float>(p - first);
    taps.rest[i] = 1 - taps.weight[i];
  }
  return taps;
}

// One result row blended from two source rows; the channel count is fixed
// at compile time so that the inner loop has no loop of its own.
template <int kChannels>
void BlendRow(const std::uint8_t* top, const std::uint8_t* bottom, const LinearTaps& columns, float wy,
              std::uint8_t* dst) {
  // Blends across both source rows first and then between them by wy. The added 0.5 turns the
  // final truncation into rounding to the nearest level.
  const float rest_y = 1 - wy;
  const std::size_t width = columns.first.size();
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t i0 = columns.first[x], i1 = columns.second[x];
    const float w = columns.weight[x], rest = columns.rest[x];
    for (int c = 0; c < kChannels; ++c) {
      const float a = top[i0 + c] * rest + top[i1 + c] * w;
      const float b = bottom[i0 + c] * rest + bottom[i1 + c] * w;
      dst[x * kChannels + c] = static_cast<std::uint8_t>(a * rest_y + b * wy + 0.5f);
    }
  }
}

}  // namespace

// Keeps the depth and the table. 24-bit and grey pictures are interpolated between neighbouring
// pixels, others take the nearest pixel. in must not be the block behind out, since out is emptied
// before the source is opened.
Status ResizeDIB(const HDIB& in, HDIB* out, std::uint32_t width, std::uint32_t height) {
  if (!out) return kBadArgument;
  *out = HDIB();
  // DibAccess takes a block it could write to; the source is only read through it.
  HDIB& source = const_cast<HDIB&>(in);
  DibAccess from(source);
  if (!from.valid() || width == 0 || height == 0 || width > kMaxDibSide || height > kMaxDibSide)
    return kBadArgument;
  const std::uint32_t bits = from.bits();
  HDIB result;
  if (const Status allocated = AllocateDib(&result, width, height, bits, from.layout().colours);
      Failed(allocated))
    return allocated;
  // The copy brings the resolution and the table along but also the old dimensions, so width,
  // height and image size have to be written again after it.
  std::memcpy(result.data(), in.data(), kDibHeaderSize + 4 * from.layout().colours);
  WriteLe32(result.data() + 4, width);
  WriteLe32(result.data() + 8, height);
  WriteLe32(result.data() + 20, static_cast<std::uint32_t>(DibStride(width, bits) * height));
  DibAccess to(result);
  // Averaging indices makes sense only where an index is itself a level; in any other table the
  // entry between two colours may be an unrelated one.
  const bool linear = bits == 24 || IsDIBGreyScaled(in);
  const double sx = static_cast<double>(from.width()) / width;
  const double sy = static_cast<double>(from.height()) / height;
  // Each result row is its own: the rows are shared over threads, which a
  // photo enlarged to tens of megapixels needs to keep pace with a save.
  std::function<void(std::uint32_t, std::uint32_t)> rows;
  std::size_t work_per_row = width;
  std::vector<std::uint32_t> nearest_columns;
  LinearTaps columns;
  if (!linear) {
    nearest_columns.resize(width);
    for (std::uint32_t x = 0; x < width; ++x)
      nearest_columns[x] = std::min<std::uint32_t>(static_cast<std::uint32_t>((x + 0.5) * sx), from.width() - 1);
    // Each result row depends only on the source and on column positions worked out beforehand, so
    // bands can run at once without writing to the same row. The positions sample pixel centres:
    // going from 4 columns to 2 reads columns 1 and 3.
    rows = [&](std::uint32_t first, std::uint32_t last) {
      for (std::uint32_t y = first; y < last; ++y) {
        const auto fy = std::min<std::uint32_t>(static_cast<std::uint32_t>((y + 0.5) * sy), from.height() - 1);
        const std::uint8_t* src = from.row(fy);
        std::uint8_t* dst = to.row(y);
        for (std::uint32_t x = 0; x < width; ++x) SetRowIndex(dst, x, bits, RowIndex(src, nearest_columns[x], bits));
      }
    };
  } else {
    const int channels = bits == 24 ? 3 : 1;
    work_per_row = static_cast<std::size_t>(width) * channels;
    columns = TapsFor(from.width(), width, sx, static_cast<std::uint32_t>(channels));
    rows = [&, channels](std::uint32_t first, std::uint32_t last) {
      for (std::uint32_t y = first; y < last; ++y) {
        double p = (y + 0.5) * sy - 0.5;
        p = std::clamp(p, 0.0, static_cast<double>(from.height() - 1));
        const auto y0 = static_cast<std::uint32_t>(p);
        const std::uint32_t y1 = std::min(y0 + 1, from.height() - 1);
        const auto wy = static_cast<float>(p - y0);
        if (channels == 3)
          BlendRow<3>(from.row(y0), from.row(y1), columns, wy, to.row(y));
        else
          BlendRow<1>(from.row(y0), from.row(y1), columns, wy, to.row(y));
      }
    };
  }
  // The row function refers to the local variables by reference, so all bands must have finished
  // before result is moved out below.
  RunRowBands(nullptr, height, work_per_row, rows);
  *out = std::move(result);
  return kOk;
}

// Reduces a picture to a fixed palette by a repeating 4 by 4 threshold pattern: palette 0 gives 1
// bit, 1 gives 4 bits and 2 gives 8 bits. Each pixel depends only on its own colour and position,
// so no error is carried to its neighbours. in must not be the block behind out.
Status OrderedDither2(const HDIB& in, HDIB* out, int palette) {
  if (!out) return kBadArgument;
  *out = HDIB();
  if (!LayoutOf(in).valid || palette < 0 || palette > 2) return kBadArgument;
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const std::uint32_t bits = palette == 0 ? 1 : palette == 1 ? 4 : 8;
  const std::uint32_t width = ReadLe32(in.data() + 4), height = ReadLe32(in.data() + 8);
  HDIB result;
  Status status = CreateDIB(&result, width, height, bits, false, 0, 0, 0);
  if (Failed(status)) return status;
  std::memcpy(result.data() + 24, in.data() + 24, 8);
  DibAccess to(result);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = to.row(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, in);
      const int threshold = kBayer[y % 4][x % 4];
      // The colour value holds red in its lowest byte, the opposite of the byte order of the
      // pixels in the block.
      int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
      std::uint32_t index;
      if (palette == 0) {
        const int level = GreyLevel(r, g, b);
        index = level * 16 / 256 > threshold ? 1 : 0;
      } else if (palette == 2) {
        // Each channel becomes one of six steps, and the threshold decides which way a value
        // between two steps goes: 128 gives (640 + 111) / 255 = 2 at threshold 7 and (640 + 127) /
        // 255 = 3 at threshold 8.
        auto step = [&](int v) { return std::min(5, (v * 5 + threshold * 255 / 16) / 255); };
        // Indices run from 0 to 5 * 36 + 5 * 6 + 5 = 215 with green as the slowest digit; the
        // table CreateDIB fills for 8 bits has to be in the same order.
        index = step(g) * 36 + step(r) * 6 + step(b);
      } else {
        // Each channel to 0, 128 or 255 with the threshold, then the
        // nearest of the 16 colours.
        auto level = [&](int v) -> std::uint8_t {
          // The threshold adds 0 to 60, too little to move 0, 128 or 255 to another level, so pure
          // colours stay flat. A value of 150 becomes 128 at threshold 0 and 255 at threshold 15.
          const int t = threshold * 8;
          return v + t / 2 >= 192 ? 255 : v + t / 2 >= 64 ? 128 : 0;
        };
        std::uint8_t lr = level(r), lg = level(g), lb = level(b);
        index = FindNearestPaletteIndex(result, lr, lg, lb, false);
      }
      SetRowIndex(row, x, bits, index);
    }
  }
  *out = std::move(result);
  return kOk;
}

// The header stores pixels per metre and an inch is 0.0254 m, so 96 dpi is stored as 3780. A zero
// or negative value means unknown and leaves the field as it was.
void SetDibDpi(HDIB& dib, double x_dpi, double y_dpi) {
  if (x_dpi > 0) WriteLe32(dib.data() + 24, static_cast<std::uint32_t>(std::lround(x_dpi / 0.0254)));
  if (y_dpi > 0) WriteLe32(dib.data() + 28, static_cast<std::uint32_t>(std::lround(y_dpi / 0.0254)));
}

// Picks the smallest fitting depth for indexed and grey rasters and 24 bits for colour.
// Transparency goes to a separate 8-bit mask, and only if the caller passes alpha; without that it
// is dropped. *alpha ends up empty when the raster has no alpha channel.
Status RasterToDib(const Raster& raster, HDIB* image, HDIB* alpha) {
  if (!image) return kBadArgument;
  *image = HDIB();
  if (alpha) *alpha = HDIB();
  if (raster.width == 0 || raster.height == 0) return kReadError;
  if (raster.width > kMaxDibSide || raster.height > kMaxDibSide) return kBadArgument;
  std::uint32_t bits = 24, colours = 0;
  std::vector<std::array<std::uint8_t, 3>> table;
  const PixelLayout layout = raster.layout;
  if (layout == PixelLayout::kIndexed) {
    table = raster.palette;
    const int b = raster.source_bits;
    // Both the declared depth and the real palette size must fit: a raster declared as 1 bit but
    // holding three colours gets 4 bits.
    bits = b == 1 && table.size() <= 2 ? 1 : b <= 4 && table.size() <= 16 ? 4 : 8;
    if (table.size() > 256) return kReadError;
  } else if (layout == PixelLayout::kGrey || layout == PixelLayout::kGreyAlpha) {
    const int b = layout == PixelLayout::kGrey ? raster.source_bits : 8;
    const int levels = b < 8 ? 1 << b : 256;
    for (int i = 0; i < levels; ++i) {
      // Spreads the levels evenly over 0..255; 2-bit grey gives 0, 85, 170 and 255. Samples are
      // used below as indices into this table, so they must arrive unscaled.
      const auto v = static_cast<std::uint8_t>(levels == 256 ? i : i * 255 / (levels - 1));
      table.push_back({v, v, v});
    }
    bits = b == 1 ? 1 : b < 8 ? 4 : 8;
  }
  colours = bits <= 8 ? static_cast<std::uint32_t>(std::max<std::size_t>(table.size(), 1)) : 0;
  HDIB dib;
  if (const Status allocated = AllocateDib(&dib, raster.width, raster.height, bits, colours);
      Failed(allocated))
    return allocated;
  SetDibDpi(dib, raster.x_dpi, raster.y_dpi);
  DibAccess to(dib);
  for (std::size_t i = 0; i < table.size(); ++i) {
    to.table()[4 * i] = table[i][2];
    to.table()[4 * i + 1] = table[i][1];
    to.table()[4 * i + 2] = table[i][0];
  }
  const int channels = platform::image::ChannelsOf(layout);
  const bool has_alpha = layout == PixelLayout::kRgba || layout == PixelLayout::kGreyAlpha;
  HDIB mask;
  if (has_alpha && alpha) {
    const Status status = CreateDIB(&mask, raster.width, raster.height, 8, true, 0, 0, 0);
    if (Failed(status)) return status;
  }
  // The mask may be empty here; its rows are asked for only after the test of mask inside the
  // loop.
  DibAccess mask_access(mask);
  for (std::uint32_t y = 0; y < raster.height; ++y) {
    const std::uint8_t* from = raster.row(y);
    std::uint8_t* row = to.row(y);
    if (bits == 24) {
      for (std::uint32_t x = 0; x < raster.width; ++x) {
        row[3 * x] = from[channels * x + 2];
        row[3 * x + 1] = from[channels * x + 1];
        row[3 * x + 2] = from[channels * x];
      }
    } else {
      for (std::uint32_t x = 0; x < raster.width; ++x) {
        std::uint32_t v = from[channels * x];
        if (v >= colours) v = 0;  // an index the table does not hold
        SetRowIndex(row, x, bits, v);
      }
    }
    if (mask) {
      std::uint8_t* m = mask_access.row(y);
      // Alpha is the last channel in both layouts that have one, the second of two or the fourth
      // of four.
      for (std::uint32_t x = 0; x < raster.width; ++x) m[x] = from[channels * x + channels - 1];
    }
  }
  *image = std::move(dib);
  if (alpha) *alpha = std::move(mask);
  return kOk;
}

// Prepares for reading dib row by row without a second full copy. Only pointers to dib and the
// mask are kept, so both must outlive this object and stay unchanged, and Row may be called only
// after this has returned kOk.
Status DibRasterRows::Make(const HDIB& dib, const HDIB* alpha, bool grey) {
  header_ = Raster();
  dib_ = &dib;
  mask_ = nullptr;
  const DibLayout from = LayoutOf(dib);
  if (!from.valid) return kBadArgument;
  layout_ = from;
  const std::uint32_t bits = from.bits;
  const bool grey_image = bits == 8 && grey && IsDIBGreyScaled(dib);
  if (alpha && *alpha && (bits == 24 || grey_image)) {
    const DibLayout m = LayoutOf(*alpha);
    // A mask of another size or depth is ignored without an error, and the picture is then
    // described as having no alpha.
    if (m.valid && m.bits == 8 && m.width == from.width && m.height == from.height) {
      mask_ = alpha;
      mask_layout_ = m;
    }
  }
  PixelLayout layout = PixelLayout::kIndexed;
  if (bits == 24) layout = mask_ ? PixelLayout::kRgba : PixelLayout::kRgb;
  else if (grey_image) layout = mask_ ? PixelLayout::kGreyAlpha : PixelLayout::kGrey;
  header_.width = from.width;
  header_.height = from.height;
  header_.layout = layout;
  header_.source_bits = bits == 24 ? 8 : static_cast<int>(bits);
  header_.x_dpi = ReadLe32(dib.data() + 24) * 0.0254;
  header_.y_dpi = ReadLe32(dib.data() + 28) * 0.0254;
  if (layout == PixelLayout::kIndexed) {
    // Every index a pixel holds gets an entry, so no pixel points past the
    // table.
    const std::uint32_t entries = std::max<std::uint32_t>(from.colours, 1);
    const std::uint8_t* table = dib.data() + from.table_offset;
    for (std::uint32_t i = 0; i < entries && i < 256; ++i)
      header_.palette.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i]});
    // All pixels are scanned for the highest index used. If the table has 16 entries and some
    // pixel holds 20, black entries are added until there are 21.
    std::uint32_t highest = 0;
    for (std::uint32_t y = 0; y < from.height; ++y) {
      const std::uint8_t* row = dib.data() + from.pixel_offset + (from.height - 1 - y) * from.stride;
      for (std::uint32_t x = 0; x < from.width; ++x) highest = std::max(highest, RowIndex(row, x, bits));
    }
    while (header_.palette.size() <= highest) header_.palette.push_back({0, 0, 0});
  }
  try {
    line_.assign(header_.row_bytes(), 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kOk;
}

// Returns row y, counted from the top, in the channel order of the header. The result points into
// line_, which the next call overwrites, so it must be used or copied first. y must be below the
// height; it is not checked.
const std::uint8_t* DibRasterRows::Row(std::uint32_t y) {
  const std::uint8_t* row = dib_->data() + layout_.pixel_offset + (layout_.height - 1 - y) * layout_.stride;
  const std::uint8_t* m =
      mask_ ? mask_->data() + mask_layout_.pixel_offset + (mask_layout_.height - 1 - y) * mask_layout_.stride : nullptr;
  std::uint8_t* to = line_.data();
  const std::uint32_t bits = layout_.bits;
  if (header_.layout == PixelLayout::kIndexed) {
    for (std::uint32_t x = 0; x < layout_.width; ++x) to[x] = static_cast<std::uint8_t>(RowIndex(row, x, bits));
    return to;
  }
  const int channels = platform::image::ChannelsOf(header_.layout);
  for (std::uint32_t x = 0; x < layout_.width; ++x) {
    if (bits == 24) {
      to[channels * x] = row[3 * x + 2];
      to[channels * x + 1] = row[3 * x + 1];
      to[channels * x + 2] = row[3 * x];
    } else {
      // Only grey pictures with the plain ramp get here, so the index is already the grey level.
      to[channels * x] = row[x];
    }
    // Make sets a mask only together with a layout that has an alpha channel, so the last channel
    // is never a colour being overwritten.
    if (m) to[channels * x + channels - 1] = m[x];
  }
  return to;
}

// Collects the rows DibRasterRows delivers into a raster that owns its pixels. The header supplies
// size, layout and resolution, and AllocateRaster must succeed before the first row is copied.
Status DibToRaster(const HDIB& dib, const HDIB* alpha, bool grey, Raster* raster) {
  if (!raster) return kBadArgument;
  *raster = Raster();
  DibRasterRows rows;
  const Status status = rows.Make(dib, alpha, grey);
  if (Failed(status)) return status;
  using platform::image::CodecResult;
  Raster result = rows.header();
  const CodecResult allocated = platform::image::AllocateRaster(&result, result.width, result.height, result.layout);
  if (allocated == CodecResult::kOutOfMemory) return kOutOfMemory;
  if (allocated != CodecResult::kOk) return kBadArgument;
  for (std::uint32_t y = 0; y < result.height; ++y)
    std::memcpy(result.row(y), rows.Row(y), result.row_bytes());
  *raster = std::move(result);
  return kOk;
}

// Takes a bitmap that starts directly with its 40-byte header, with no file header in front.
// kWrongKind means the bytes do not look like one; later failures mean a damaged or refused
// picture.
Status DibFromPackedBytes(std::string_view bytes, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kDibHeaderSize || ReadLe32(p) != kDibHeaderSize || ReadLe16(p + 12) != 1) return kWrongKind;
  HDIB copy;
  try {
    // The bytes are only borrowed, while RLEtoRGB and FixDIB consume an HDIB of their own.
    copy = HDIB(std::vector<std::uint8_t>(p, p + bytes.size()));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  const std::uint32_t compression = ReadLe32(p + 16);
  if (compression == 1 || compression == 2) {
    HDIB expanded;
    // Packed data are expanded first so that FixDIB then sees plain rows and also clears the
    // reserved table bytes.
    const Status status = RLEtoRGB(copy, &expanded);
    if (Failed(status)) return status;
    copy = std::move(expanded);
  }
  return FixDIB(copy, result);
}

// Returns the index of the darker entry, 0 or 1, or -1 when the picture is not a two-colour one or
// both entries are equally bright, so callers must test for -1 before using it as an index.
int DarkerOfTwoColours(const HDIB& dib) {
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits != 1 || layout.colours < 2) return -1;
  const std::uint8_t* t = dib.data() + layout.table_offset;
  const int first = GreyLevel(t[2], t[1], t[0]), second = GreyLevel(t[6], t[5], t[4]);
  return first < second ? 0 : second < first ? 1 : -1;
}

}  // namespace imageeditor
