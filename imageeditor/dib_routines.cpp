/*
 * Copies, pastes, fills, blends and recolours areas of packed images, and processes masks, which
 * are 8-bit images whose pixel bytes serve as weights from 0 to 255. Blocks are viewed through
 * DibAccess, whose layout check refuses bad ones before pixels are touched. Pasting, mask filling
 * and blending clip to the overlap and succeed without change when there is none, whereas copying
 * an area, filling a rectangle and recolouring under a mask refuse an area that leaves the image.
 * Colour and grey pixels can be blended; other palette images have indices replaced whole, since a
 * mix of two indices means nothing.
 */
#include "imageeditor/dib_routines.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imageeditor/colour_match.h"
#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {

namespace {

// The colour table is not examined: the pixel bytes themselves are the weights, whatever colours
// they would show.
bool IsMask(const DibLayout& layout) { return layout.valid && layout.bits == 8; }

// The overlap of an object of size w x h placed at (x, y) with an image of
// size iw x ih, in the object's own coordinates.
struct Overlap {
  int first_column, end_column, first_row, end_row;
  bool empty() const { return first_column >= end_column || first_row >= end_row; }
};
// An object 10 wide at x = -3 on an image 5 wide gives columns 3 to 8, the end excluded, which
// land on image columns 0 to 4. At x = 6 the end becomes -1, below the first column, and the
// overlap counts as empty.
Overlap OverlapOf(int x, int y, int w, int h, int iw, int ih) {
  Overlap o;
  o.first_column = std::max(0, -x);
  o.end_column = std::min(w, iw - x);
  o.first_row = std::max(0, -y);
  o.end_row = std::min(h, ih - y);
  return o;
}

// Red sits in the low byte, the order in which the colour arguments of ReplaceDIBColor are
// unpacked: pure red is 0x0000FF.
std::uint32_t ColourOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return r | g << 8 | b << 16;
}

}  // namespace

// `*out` is emptied before the source is read, so it must not be the source itself.
Status CopyDIBArea(const HDIB& source, HDIB* out, int x, int y, int width, int height) {
  if (!out) return kBadArgument;
  *out = HDIB();
  HDIB& src = const_cast<HDIB&>(source);
  DibAccess in(src);
  if (!in.valid() || width <= 0 || height <= 0) return kBadArgument;
  // The rectangle must lie inside the source: reading beyond it would read
  // outside the block.
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) + width > in.width() ||
      static_cast<std::uint32_t>(y) + height > in.height())
    return kBadArgument;
  if (in.bits() == 24 || in.bits() == 8) {
    // Whole bytes: the copy is written front to back once (the header and
    // table, then the rows bottom first with their padding), not zeroed
    // first and copied over.
    const std::size_t channels = in.bits() / 8;
    const std::size_t stride = DibStride(width, in.bits());
    const std::size_t used = channels * static_cast<std::size_t>(width);
    const std::size_t header = kDibHeaderSize + 4 * static_cast<std::size_t>(in.layout().colours);
    DibBytes block;
    try {
      // Reserving the full size up front means the inserts that follow need no further memory, so
      // this is the one place where the copy can run out.
      block.reserve(header + stride * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
    block.insert(block.end(), source.data(), source.data() + header);
    // The header came over with the source's sizes; width, height and pixel byte count must be
    // those of the rectangle, or LayoutOf would measure the new block wrongly.
    WriteLe32(block.data() + 4, width);
    WriteLe32(block.data() + 8, height);
    WriteLe32(block.data() + 20, static_cast<std::uint32_t>(stride * height));
    // `r` counts from the top of the rectangle and runs downwards because the bottom row is stored
    // first.
    for (int r = height - 1; r >= 0; --r) {
      const std::uint8_t* from = in.row(y + r) + channels * x;
      block.insert(block.end(), from, from + used);
      // At 24 bits and width 3, a row has 9 used bytes in a stride of 12, so 3 zero bytes follow.
      block.insert(block.end(), stride - used, 0);
    }
    *out = HDIB(std::move(block));
    return kOk;
  }
  // Images of 1 and 4 bits come this way. The rectangle can start in the middle of a byte, so the
  // pixels are moved index by index instead of as byte runs.
  HDIB result = AllocateDib(width, height, in.bits(), in.layout().colours);
  if (!result) return kOutOfMemory;
  std::memcpy(result.data(), source.data(), kDibHeaderSize + 4 * in.layout().colours);
  WriteLe32(result.data() + 4, width);
  WriteLe32(result.data() + 8, height);
  WriteLe32(result.data() + 20, static_cast<std::uint32_t>(DibStride(width, in.bits()) * height));
  DibAccess copy(result);
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* from = in.row(y + r);
    std::uint8_t* to = copy.row(r);
    if (in.bits() == 24) {
      std::memcpy(to, from + 3 * x, 3 * static_cast<std::size_t>(width));
    } else if (in.bits() == 8) {
      std::memcpy(to, from + x, width);
    } else {
      for (int c = 0; c < width; ++c) SetRowIndex(to, c, in.bits(), RowIndex(from, x + c, in.bits()));
    }
  }
  *out = std::move(result);
  return kOk;
}

// `right` and `bottom` lie just outside the area: left 2 and right 5 copy columns 2, 3 and 4. A
// reversed or empty rectangle gives a size of 0 or less, which CopyDIBArea refuses.
Status CopyDIBRect(const HDIB& source, HDIB* out, int left, int top, int right, int bottom) {
  return CopyDIBArea(source, out, left, top, right - left, bottom - top);
}

// Only the depths must agree. Palettes are not compared, so indices are copied as they are and
// take their colours from the destination's table.
Status PasteDIBAt(HDIB& destination, const HDIB& source, int x, int y) {
  DibAccess to(destination);
  DibAccess from(const_cast<HDIB&>(source));
  if (!to.valid() || !from.valid() || to.bits() != from.bits()) return kBadArgument;
  const Overlap o = OverlapOf(x, y, from.width(), from.height(), to.width(), to.height());
  if (o.empty()) return kOk;
  const std::uint32_t bits = to.bits();
  for (int r = o.first_row; r < o.end_row; ++r) {
    const std::uint8_t* s = from.row(r);
    std::uint8_t* d = to.row(y + r);
    if (bits >= 8) {
      const std::size_t bytes = bits / 8;
      // The overlap is in source coordinates; adding x and y turns them into destination ones. For
      // x = -3 the first source column is 3, so the write starts at column 0 and not before the
      // row.
      std::memcpy(d + (x + o.first_column) * bytes, s + o.first_column * bytes,
                  (o.end_column - o.first_column) * bytes);
    } else {
      for (int c = o.first_column; c < o.end_column; ++c)
        SetRowIndex(d, x + c, bits, RowIndex(s, c, bits));
    }
  }
  return kOk;
}

// The product replaces `b`. A weight of 255 leaves the other mask's value alone and 0 clears it;
// 128 with 128 gives 16384 / 255, truncated to 64.
Status MultiplyMask(const HDIB& a, HDIB& b) {
  DibAccess ma(const_cast<HDIB&>(a));
  DibAccess mb(b);
  if (!IsMask(ma.layout()) || !IsMask(mb.layout()) || ma.width() != mb.width() ||
      ma.height() != mb.height())
    return kBadArgument;
  for (std::uint32_t y = 0; y < ma.height(); ++y) {
    const std::uint8_t* pa = ma.row(y);
    std::uint8_t* pb = mb.row(y);
    for (std::uint32_t x = 0; x < ma.width(); ++x) pb[x] = static_cast<std::uint8_t>(pa[x] * pb[x] / 255);
  }
  return kOk;
}

Status FillDIBThroughMask(HDIB& image, const HDIB& mask, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue, int x, int y, bool invert) {
  DibAccess img(image);
  DibAccess m(const_cast<HDIB&>(mask));
  if (!img.valid() || !IsMask(m.layout())) return kBadArgument;
  const Overlap o = OverlapOf(x, y, m.width(), m.height(), img.width(), img.height());
  if (o.empty()) return kOk;
  // On a grey image the index found for the fill colour is blended like a level, so partial
  // weights give intermediate greys. Other palette images get an all-or-nothing fill.
  const bool grey = img.bits() == 8 && IsDIBGreyScaled(image);
  std::uint8_t r = red, g = green, b = blue;
  const std::uint32_t index = img.bits() == 24 ? 0 : FindNearestPaletteIndex(image, r, g, b, false);
  for (int my = o.first_row; my < o.end_row; ++my) {
    const std::uint8_t* mrow = m.row(my);
    std::uint8_t* row = img.row(y + my);
    for (int mx = o.first_column; mx < o.end_column; ++mx) {
      const int value = mrow[mx];
      const int w = invert ? 255 - value : value;
      const int px = x + mx;
      if (img.bits() == 24) {
        std::uint8_t* p = row + 3 * px;
        // A weight of 128 putting 200 over 100 gives (25600 + 12700) / 255, truncated to 150. The
        // original colour arguments are used here, not the copies lent to the palette search.
        p[0] = static_cast<std::uint8_t>((w * blue + (255 - w) * p[0]) / 255);
        p[1] = static_cast<std::uint8_t>((w * green + (255 - w) * p[1]) / 255);
        p[2] = static_cast<std::uint8_t>((w * red + (255 - w) * p[2]) / 255);
      } else if (grey) {
        // The inverted fill below takes only pixels whose mask value is exactly 0, and the plain
        // one takes the rest. Each pixel thus belongs to one of the two, and a value of 128 is
        // painted only without `invert`.
        row[px] = static_cast<std::uint8_t>((w * static_cast<int>(index) + (255 - w) * row[px]) / 255);
      } else if (invert ? value == 0 : value != 0) {
        SetRowIndex(row, px, img.bits(), index);
      }
    }
  }
  return kOk;
}

namespace {

// Pixels blended as one run: the run's weights are checked for all full or
// all none before any arithmetic.
constexpr int kBlendRun = 64;

// (w s + (255 - w) b) / 255 of every byte, truncated, w the byte's weight:
// x / 255 is (x + 1 + (x >> 8)) >> 8 for every sum the blend can reach, a
// form the compiler turns into vector code.
void BlendBytes(std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* source,
                const std::uint8_t* weights, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint16_t w = weights[i];
    // At most 255 * 255: the sums fit in 16 bits, and so do the lanes.
    const auto x = static_cast<std::uint16_t>(w * source[i] + (255 - w) * base[i]);
    // For w = 128, s = 200 and b = 100, x is 38300 and x >> 8 is 149, so 38450 >> 8 gives 150, the
    // same as the division. The largest x, 65025, makes the inner sum 65280, which still fits in
    // 16 bits and yields 255.
    out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x + 1 + (x >> 8)) >> 8);
  }
}

// The weight of every byte of `count` pixels of kChannels bytes.
template <int kChannels>
void SpreadWeights(const std::uint8_t* mask, int count, bool invert, std::uint8_t* weights) {
  const std::uint8_t flip = invert ? 0xFF : 0;  // 255 - m is m ^ 255
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < kChannels; ++c) weights[i * kChannels + c] = mask[i] ^ flip;
}

enum class RunWeights { kMixed, kFull, kNone };

// The OR of the bytes is 0 only when every one is 0, and the AND is 255 only when every one is
// 255, so two accumulators settle the run without a branch per pixel. Values such as 0x0F and 0xF0
// together give an OR of 255 but an AND of 0, hence mixed.
RunWeights WeightsOf(const std::uint8_t* mask, int count, bool invert) {
  unsigned any = 0, all = 0xFF;
  for (int i = 0; i < count; ++i) {
    any |= mask[i];
    all &= mask[i];
  }
  if (any == 0) return invert ? RunWeights::kFull : RunWeights::kNone;
  if (all == 0xFF) return invert ? RunWeights::kNone : RunWeights::kFull;
  return RunWeights::kMixed;
}

// `count` pixels of `channels` bytes: out = base and source blended by the
// mask. `out` may be `base` itself, never `source`.
void BlendPixels(std::uint8_t* out, const std::uint8_t* base, const std::uint8_t* source,
                 const std::uint8_t* mask, int count, int channels, bool invert) {
  // Room for one run at the widest pixel, 64 * 3 = 192 bytes. `channels` must therefore be 1 or 3.
  std::uint8_t weights[kBlendRun * 3], blended[kBlendRun * 3];
  for (int first = 0; first < count; first += kBlendRun) {
    // The last run is shorter: 150 pixels go as 64, 64 and 22.
    const int n = std::min(kBlendRun, count - first);
    const std::size_t at = static_cast<std::size_t>(first) * channels;
    const int bytes = n * channels;
    switch (WeightsOf(mask + first, n, invert)) {
      case RunWeights::kFull:
        std::memcpy(out + at, source + at, bytes);
        break;
      case RunWeights::kNone:
        // When blending in place, the bytes already hold the base and nothing has to move.
        if (out != base) std::memcpy(out + at, base + at, bytes);
        break;
      case RunWeights::kMixed:
        if (channels == 3)
          SpreadWeights<3>(mask + first, n, invert, weights);
        else
          SpreadWeights<1>(mask + first, n, invert, weights);
        // The result goes to a local buffer that overlaps none of the inputs and is then copied
        // out, so `out` being `base` does no harm.
        BlendBytes(blended, base + at, source + at, weights, bytes);
        std::memcpy(out + at, blended, bytes);
        break;
    }
  }
}

// Where a blend puts the source and the mask on the destination.
struct BlendPlacement {
  // The point on the destination where the mask's top left corner lands; it may be negative.
  int x, y;
  bool together;  // the mask has the source's size; else the source the destination's
  bool grey;
  bool invert;
  Overlap overlap;
};

// When source, mask and destination all have one size, both placements would fit, and the first is
// taken: the source then moves along with the mask. The overlap is measured with the mask's size
// either way. `*p` is complete only when the result is kOk.
Status PlaceBlend(DibAccess& d, DibAccess& s, DibAccess& m, int x, int y, bool invert,
                  const HDIB& destination, BlendPlacement* p) {
  if (!d.valid() || !s.valid() || !IsMask(m.layout()) || s.bits() != d.bits()) return kBadArgument;
  // (a) source and mask placed together at (x, y); (b) the source covers the
  // destination and the mask picks from it in place.
  if (m.width() == s.width() && m.height() == s.height())
    p->together = true;
  else if (s.width() == d.width() && s.height() == d.height())
    p->together = false;
  else
    return kBadArgument;
  p->x = x;
  p->y = y;
  p->invert = invert;
  p->overlap = OverlapOf(x, y, m.width(), m.height(), d.width(), d.height());
  p->grey = d.bits() == 8 && IsDIBGreyScaled(destination);
  return kOk;
}

// One destination row inside the overlap, mask row `my`: `out` becomes
// `base` with the source blended in; `out` may be `base` itself.
void BlendMaskedRow(const BlendPlacement& p, DibAccess& d, DibAccess& s, DibAccess& m, int my,
                    std::uint8_t* out, const std::uint8_t* base) {
  const Overlap& o = p.overlap;
  const std::uint8_t* mrow = m.row(my);
  // With the mask at y = 20, mask row 3 reads source row 3 when the two are placed together, but
  // source row 23 when the source covers the destination. The columns follow the same rule in
  // `source_first`.
  const std::uint8_t* srow = s.row(p.together ? my : p.y + my);
  const std::uint32_t bits = d.bits();
  const int first = p.x + o.first_column, end = p.x + o.end_column;
  const int source_first = p.together ? o.first_column : first;
  if (bits == 24 || p.grey) {
    const int channels = bits == 24 ? 3 : 1;
    // BlendPixels writes the overlap alone, so a separate output row needs the pixels to the left
    // and right of it from the base. The right part runs to the stride and brings the padding
    // along.
    if (out != base) {
      std::memcpy(out, base, static_cast<std::size_t>(first) * channels);
      std::memcpy(out + static_cast<std::size_t>(end) * channels,
                  base + static_cast<std::size_t>(end) * channels,
                  d.layout().stride - static_cast<std::size_t>(end) * channels);
    }
    BlendPixels(out + static_cast<std::size_t>(first) * channels,
                base + static_cast<std::size_t>(first) * channels,
                srow + static_cast<std::size_t>(source_first) * channels, mrow + o.first_column,
                end - first, channels, p.invert);
    return;
  }
  // Pixels with weight 0 are skipped below, and at 1 or 4 bits a byte holds several pixels, so the
  // whole base row has to be in place first.
  if (out != base) std::memcpy(out, base, d.layout().stride);
  for (int mx = o.first_column; mx < o.end_column; ++mx) {
    // An index is taken over whole at any weight above 0. With `invert`, that means wherever the
    // mask is not 255.
    const int w = p.invert ? 255 - mrow[mx] : mrow[mx];
    const int dx = p.x + mx;
    if (w != 0) SetRowIndex(out, dx, bits, RowIndex(srow, p.together ? mx : dx, bits));
  }
}

// The three pictures of a blend and where it goes.
struct Blend {
  // The views keep pointers to the three pictures, which must outlive this object. `p` may be read
  // only once `status` is known to be a success.
  Blend(HDIB& destination, const HDIB& source, const HDIB& mask, int x, int y, bool invert)
      : d(destination), s(const_cast<HDIB&>(source)), m(const_cast<HDIB&>(mask)) {
    status = PlaceBlend(d, s, m, x, y, invert, destination, &p);
  }
  DibAccess d, s, m;
  BlendPlacement p;
  Status status = kBadArgument;
};

}  // namespace

Status BlendDIBWithMask(HDIB& destination, const HDIB& source, const HDIB& mask, int x, int y,
                        bool invert) {
  Blend b(destination, source, mask, x, y, invert);
  if (Failed(b.status)) return b.status;
  const BlendPlacement& p = b.p;
  if (p.overlap.empty()) return kOk;
  for (int my = p.overlap.first_row; my < p.overlap.end_row; ++my) {
    std::uint8_t* row = b.d.row(y + my);
    // The row is both output and base, so pixels the mask leaves out are not written at all.
    BlendMaskedRow(p, b.d, b.s, b.m, my, row, row);
  }
  return kOk;
}

// `*out` is replaced only after the last read, so it may be `base` itself, and it keeps its old
// picture on failure.
Status BlendDIBWithMaskInto(const HDIB& base, const HDIB& source, const HDIB& mask, int x, int y,
                            bool invert, HDIB* out) {
  if (!out) return kBadArgument;
  Blend b(const_cast<HDIB&>(base), source, mask, x, y, invert);
  if (Failed(b.status)) return b.status;
  const BlendPlacement& p = b.p;
  DibAccess& d = b.d;
  const DibLayout& l = d.layout();
  // The block may be longer than its rows; bytes from here on are carried over unchanged, so the
  // result has the size of `base`.
  const std::size_t pixels_end = l.pixel_offset + l.stride * l.height;
  // The new block is written front to back, each byte once: the header and
  // table, the rows bottom first (blended in a row's scratch where the mask
  // reaches), and whatever follows the rows.
  DibBytes block;
  std::vector<std::uint8_t> scratch;
  try {
    block.reserve(base.size());
    scratch.resize(l.stride);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  block.insert(block.end(), base.data(), base.data() + l.pixel_offset);
  const Overlap& o = p.overlap;
  for (std::uint32_t k = 0; k < l.height; ++k) {
    // `k` follows storage order and `row` picture order: with 10 rows, k = 0 is row 9, the bottom
    // one.
    const int row = static_cast<int>(l.height - 1 - k);
    const std::uint8_t* base_row = d.row(static_cast<std::uint32_t>(row));
    const int my = row - y;
    // The mask row can be negative or past the mask's end where the mask does not reach. The empty
    // test is needed as well, because the rows may overlap while the columns do not.
    if (!o.empty() && my >= o.first_row && my < o.end_row) {
      BlendMaskedRow(p, d, b.s, b.m, my, scratch.data(), base_row);
      block.insert(block.end(), scratch.begin(), scratch.end());
    } else {
      block.insert(block.end(), base_row, base_row + l.stride);
    }
  }
  block.insert(block.end(), base.data() + pixels_end, base.data() + base.size());
  *out = HDIB(std::move(block));
  return kOk;
}

// With `source`, a copy is painted and handed over at the end, so `*in_out` is untouched on
// failure and need not hold an image beforehand. Without it, `*in_out` is painted directly. The
// right and bottom edges are excluded.
Status FillDIBRect(const HDIB* source, HDIB* in_out, const DibRect& rect, std::uint8_t red,
                   std::uint8_t green, std::uint8_t blue) {
  if (!in_out || rect.right <= rect.left || rect.bottom <= rect.top) return kBadArgument;
  HDIB work;
  if (source) {
    if (!LayoutOf(*source).valid) return kBadArgument;
    const Status status = DuplicateGlobalBlock(*source, &work);
    if (Failed(status)) return status;
  } else {
    if (!LayoutOf(*in_out).valid) return kBadArgument;
  }
  HDIB& target = source ? work : *in_out;
  DibAccess img(target);
  if (rect.left < 0 || rect.top < 0 || static_cast<std::uint32_t>(rect.right) > img.width() ||
      static_cast<std::uint32_t>(rect.bottom) > img.height())
    return kBadArgument;
  // Copies, because the search takes references. At 24 bits there is no index to find and the
  // colour is written directly.
  std::uint8_t r = red, g = green, b = blue;
  const std::uint32_t index = img.bits() == 24 ? 0 : FindNearestPaletteIndex(target, r, g, b, false);
  for (int y = rect.top; y < rect.bottom; ++y) {
    std::uint8_t* row = img.row(y);
    if (img.bits() == 24) {
      for (int x = rect.left; x < rect.right; ++x) {
        row[3 * x] = blue;
        row[3 * x + 1] = green;
        row[3 * x + 2] = red;
      }
    } else if (img.bits() == 8) {
      std::memset(row + rect.left, static_cast<int>(index), rect.right - rect.left);
    } else {
      for (int x = rect.left; x < rect.right; ++x) SetRowIndex(row, x, img.bits(), index);
    }
  }
  if (source) *in_out = std::move(work);
  return kOk;
}

// Recolours pixels within the tolerance of the old colour, either across the whole image or where
// the mask allows. The source and `in_out` pair works as in FillDIBRect: with a source, the result
// replaces `*in_out` only on success.
Status ReplaceDIBColor(const HDIB* source, HDIB* in_out, const HDIB* mask, int x, int y,
                       std::uint32_t old_colour, std::uint32_t new_colour, int tolerance,
                       int mode) {
  if (!in_out) return kBadArgument;
  HDIB work;
  if (source) {
    if (!LayoutOf(*source).valid) return kBadArgument;
    const Status status = DuplicateGlobalBlock(*source, &work);
    if (Failed(status)) return status;
  } else if (!LayoutOf(*in_out).valid) {
    return kBadArgument;
  }
  HDIB& target = source ? work : *in_out;
  DibAccess img(target);
  DibAccess* m = nullptr;
  // The view must be bound to some block, so without a mask it is given the target; `m` then stays
  // null and the view is not used.
  DibAccess mask_access(const_cast<HDIB&>(mask ? *mask : target));
  int area_width = img.width(), area_height = img.height();
  if (mask) {
    if (!IsMask(mask_access.layout())) return kBadArgument;
    m = &mask_access;
    area_width = m->width();
    area_height = m->height();
    // The area must lie inside the image.
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x + area_width) > img.width() ||
        static_cast<std::uint32_t>(y + area_height) > img.height())
      return kBadArgument;
  } else {
    // Without a mask the area is the whole image, so the position passed in is ignored.
    x = y = 0;
  }
  auto r = static_cast<std::uint8_t>(new_colour), g = static_cast<std::uint8_t>(new_colour >> 8),
       b = static_cast<std::uint8_t>(new_colour >> 16);
  const std::uint32_t new_index = img.bits() == 24 ? 0 : FindNearestPaletteIndex(target, r, g, b, false);
  std::uint32_t old_index = 0;
  if (img.bits() == 1) {
    auto or_ = static_cast<std::uint8_t>(old_colour), og = static_cast<std::uint8_t>(old_colour >> 8),
         ob = static_cast<std::uint8_t>(old_colour >> 16);
    // At 1 bit the tolerance and mode play no part: the old colour is mapped to its nearest entry,
    // and pixels with that index change.
    old_index = FindNearestPaletteIndex(target, or_, og, ob, false);
  }
  const std::uint8_t* table = img.table();
  const std::uint32_t entries = img.layout().colours;
  for (int ay = 0; ay < area_height; ++ay) {
    const std::uint8_t* mrow = m ? m->row(ay) : nullptr;
    std::uint8_t* row = img.row(y + ay);
    for (int ax = 0; ax < area_width; ++ax) {
      // The mask acts as a switch at half weight: 127 leaves the pixel alone, 128 lets it change
      // fully.
      if (mrow && mrow[ax] < 128) continue;
      const int px = x + ax;
      if (img.bits() == 24) {
        std::uint8_t* p = row + 3 * px;
        if (!IsColorOutsideTolerance(ColourOf(p[2], p[1], p[0]), old_colour, tolerance, mode)) {
          p[0] = static_cast<std::uint8_t>(new_colour >> 16);
          p[1] = static_cast<std::uint8_t>(new_colour >> 8);
          p[2] = static_cast<std::uint8_t>(new_colour);
        }
      } else if (img.bits() == 1) {
        if (RowIndex(row, px, 1) == old_index) SetRowIndex(row, px, 1, new_index);
      } else {
        const std::uint32_t index = RowIndex(row, px, img.bits());
        // The index is tested first because the palette may be shorter than the depth allows, and
        // the comparison looks the entry up in the table.
        if (index < entries &&
            !IsPaletteEntryOutsideTolerance(static_cast<int>(index), old_colour, tolerance, table, mode))
          SetRowIndex(row, px, img.bits(), new_index);
      }
    }
  }
  if (source) *in_out = std::move(work);
  return kOk;
}

// The right and bottom edges are excluded, so a single set pixel at (3, 5) gives {3, 5, 4, 6}. A
// mask without a set pixel succeeds with an all-zero rectangle, which callers have to tell from a
// real area.
Status GetMaskBoundingRect(const HDIB& mask, DibRect* rect) {
  DibAccess m(const_cast<HDIB&>(mask));
  if (!rect || !IsMask(m.layout())) return kBadArgument;
  const int w = m.width(), h = m.height();
  auto row_set = [&](int y) {
    const std::uint8_t* row = m.row(y);
    return std::any_of(row, row + w, [](std::uint8_t v) { return v != 0; });
  };
  int top = 0;
  while (top < h && !row_set(top)) ++top;
  if (top == h) {
    *rect = {0, 0, 0, 0};
    return kOk;
  }
  // From here on at least one row is known to hold a set pixel, so this search and the two for
  // columns need no bounds test: each stops at that pixel at the latest.
  int bottom = h;
  while (!row_set(bottom - 1)) --bottom;
  auto column_set = [&](int x) {
    // Rows outside top and bottom are known to be empty and are left out of the column scan.
    for (int y = top; y < bottom; ++y)
      if (m.row(y)[x] != 0) return true;
    return false;
  };
  int left = 0;
  while (!column_set(left)) ++left;
  int right = w;
  while (!column_set(right - 1)) --right;
  *rect = {left, top, right, bottom};
  return kOk;
}

// Each output pixel is the weighted mean of a 4 x 4 block. Sides are divided and truncated, so a
// width of 10 gives 2 and the last two columns are not read; a side below 4 is refused. `*out` is
// emptied first and so must not be the mask.
Status ReduceMaskByFour(const HDIB& mask, HDIB* out) {
  if (!out) return kBadArgument;
  *out = HDIB();
  DibAccess m(const_cast<HDIB&>(mask));
  if (!IsMask(m.layout())) return kBadArgument;
  const std::uint32_t w = m.width() / 4, h = m.height() / 4;
  if (w == 0 || h == 0) return kBadArgument;
  HDIB result;
  const Status status = CreateDIB(&result, w, h, 8, true, 0, 0, 0);
  if (Failed(status)) return status;
  // Each row of weights adds up to 12 and the whole to 48, the divisor below, so a block of 255
  // stays 255. One corner pixel of 255 alone gives 1020 / 48, truncated to 21; an edge pixel of
  // weight 2 gives 10.
  static constexpr int kWeights[4][4] = {{4, 2, 2, 4}, {2, 4, 4, 2}, {2, 4, 4, 2}, {4, 2, 2, 4}};
  DibAccess r(result);
  for (std::uint32_t y = 0; y < h; ++y) {
    std::uint8_t* to = r.row(y);
    for (std::uint32_t x = 0; x < w; ++x) {
      int sum = 0;
      for (int j = 0; j < 4; ++j) {
        const std::uint8_t* from = m.row(4 * y + j) + 4 * x;
        for (int i = 0; i < 4; ++i) sum += kWeights[j][i] * from[i];
      }
      to[x] = static_cast<std::uint8_t>(sum / 48);
    }
  }
  *out = std::move(result);
  return kOk;
}

// Applies a 3 x 3 mean repeatedly, once per two units of `amount` and at least once: 0 to 3 give
// one pass, 5 gives two.
Status SmoothMask(HDIB* mask, int amount) {
  if (!mask) return kBadArgument;
  const DibLayout layout = LayoutOf(*mask);
  if (!IsMask(layout)) return kBadArgument;
  const int passes = std::max(amount / 2, 1);
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  // Each pass reads one buffer and writes the other; the edge rows and
  // columns are repeated for the missing neighbours.
  HDIB other = *mask;
  // The second buffer starts as a full copy, so it has the header and table too and can take the
  // mask's place as it is.
  HDIB* from = mask;
  HDIB* to = &other;
  for (int pass = 0; pass < passes; ++pass) {
    // Rows are taken in storage order, bottom first, which is harmless because the mean treats the
    // rows above and below alike.
    const std::uint8_t* in = from->data() + layout.pixel_offset;
    std::uint8_t* out = to->data() + layout.pixel_offset;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* rows[3] = {in + std::max(y - 1, 0) * layout.stride, in + y * layout.stride,
                                     in + std::min(y + 1, h - 1) * layout.stride};
      std::uint8_t* row = out + y * layout.stride;
      for (int x = 0; x < w; ++x) {
        const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
        int sum = 0;
        // A lone 255 away from the edges becomes 255 / 9, truncated to 28, in all nine pixels
        // around it. In a corner the repeated edges count it four times, so the corner itself
        // becomes 113.
        for (const std::uint8_t* line : rows) sum += line[l] + line[x] + line[r];
        row[x] = static_cast<std::uint8_t>(sum / 9);
      }
    }
    std::swap(from, to);
  }
  // After the swap `from` is the buffer written last: the second one after an odd number of
  // passes, the mask itself after an even number, when nothing needs moving.
  if (from != mask) *mask = std::move(*from);
  return kOk;
}

}  // namespace imageeditor
