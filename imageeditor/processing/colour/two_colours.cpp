/*
 * Reduces an image to one bit per pixel by comparing each value with the midpoint between the
 * darkest and lightest colour-table entries. A 24-bit source first becomes an 8-bit image of the
 * chosen channel, so the main loop sees indexed pixels only. Table entries are turned into values
 * once, optionally through the tone curve, and pixels then look them up. Three rolling rows hold
 * these values plus the error passed on from pixels already decided, so rows must be handled in
 * order. The result is handed over at the very end and stays empty on failure or cancellation.
 */
#include "imageeditor/processing/colour/two_colours.h"

#include <algorithm>
#include <vector>

#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

// Indexed by a level of 0..255. The values never decrease, so weighting keeps the order of levels,
// and they stay within 1..254.
const std::uint8_t* TwoColourToneCurve() {
  static const std::uint8_t kCurve[256] = {
      1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,
      1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,   1,
      1,   1,   1,   1,   1,   1,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,
      11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,
      27,  28,  29,  30,  31,  32,  32,  33,  34,  35,  35,  36,  37,  39,  39,  40,
      41,  42,  43,  44,  45,  46,  47,  47,  48,  49,  50,  51,  52,  53,  54,  55,
      56,  57,  58,  58,  59,  60,  62,  62,  63,  64,  65,  66,  67,  68,  69,  70,
      71,  72,  73,  74,  75,  76,  77,  78,  80,  81,  82,  83,  85,  86,  87,  88,
      89,  90,  91,  93,  94,  95,  96,  97,  99,  100, 101, 102, 103, 105, 106, 107,
      108, 110, 112, 114, 115, 116, 118, 120, 122, 124, 126, 128, 130, 132, 134, 136,
      138, 140, 143, 145, 147, 149, 152, 154, 156, 159, 161, 164, 166, 169, 171, 174,
      176, 178, 179, 181, 183, 185, 186, 188, 189, 190, 192, 194, 196, 198, 200, 202,
      204, 206, 208, 210, 212, 214, 217, 219, 221, 224, 227, 230, 232, 235, 237, 239,
      242, 245, 248, 251, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254,
      254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254,
      254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254};
  return kCurve;
}

// The result is emptied before the source is read, so the two must be different objects.
Status ExtractChannelToGrey(const HDIB& source, HDIB* result, int channel) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || view.bits() != 24) return kBadArgument;
  HDIB out = AllocateLike(view, 8, 256);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  FillGreyRamp(access.table());
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    const std::uint8_t* in = view.row(y);
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < view.width(); ++x) {
      const int b = in[3 * x], g = in[3 * x + 1], r = in[3 * x + 2];
      switch (channel) {
        // The weights add up to 100, so white stays 255 without a clamp. Red 200, green 100, blue
        // 50 gives (550 + 5900 + 6000) / 100 = 124.
        case kChannelGrey: row[x] = static_cast<std::uint8_t>((11 * b + 59 * g + 30 * r) / 100); break;
        case kChannelRed: row[x] = static_cast<std::uint8_t>(r); break;
        case kChannelGreen: row[x] = static_cast<std::uint8_t>(g); break;
        case kChannelBlue: row[x] = static_cast<std::uint8_t>(b); break;
        default: break;
      }
    }
  }
  *result = std::move(out);
  return kOk;
}

namespace {

// One neighbour's share: column offset, row offset, numerator; the share is
// floor(numerator x e / denominator).
struct Share {
  int dx, dy, weight;
};

}  // namespace

Status ReduceDIBToTwoColors(EngineProgress* progress, const HDIB& source, HDIB* result,
                            int diffusion, int channel, bool weighted) {
  ProgressStep(progress, 0);
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout source_layout = LayoutOf(source);
  if (!source_layout.valid || source_layout.bits == 1) return kBadArgument;
  if (diffusion < kPlainThreshold || diffusion > kStucki) return kBadArgument;
  HDIB grey;
  const HDIB* work = &source;
  if (source_layout.bits == 24) {
    const Status status = ExtractChannelToGrey(source, &grey, channel);
    if (Failed(status)) return status;
    work = &grey;
  }
  const DibView view(*work);

  // The value of each colour-table entry, and the black and white points.
  std::uint8_t entry[256] = {};
  const std::uint8_t* curve = TwoColourToneCurve();
  int lo = 255, hi = 0;
  // Both points come from the whole table, whether or not a pixel uses an entry. Values 40, 90 and
  // 200 give lo 40, hi 200 and mid 120. If all values are equal, none exceeds mid and the picture
  // comes out black.
  for (std::uint32_t i = 0; i < view.colours(); ++i) {
    const std::uint8_t* e = view.table() + 4 * i;
    int v;
    switch (channel) {
      case kChannelRed: v = e[2]; break;
      case kChannelGreen: v = e[1]; break;
      case kChannelBlue: v = e[0]; break;
      default: v = GreyLevel(e[2], e[1], e[0]); break;
    }
    if (weighted) v = curve[v];
    entry[i] = static_cast<std::uint8_t>(v);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  const int mid = (lo + hi) / 2;

  HDIB out = AllocateLike(view, 1, 2);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  // Entry 0 is left as allocated and serves as black. Pixel bits are likewise only switched on, so
  // both rely on AllocateLike returning cleared memory.
  SetTableEntry(access.table(), 1, 255, 255, 255);

  std::vector<Share> shares;
  int denominator = 1;
  bool stucki = false;
  switch (diffusion) {
    case kFloydSteinberg:
      shares = {{1, 0, 7}, {0, 1, 5}, {1, 1, 1}, {-1, 1, 3}};
      denominator = 16;
      break;
    case kBurkes:
      shares = {{1, 0, 8}, {2, 0, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-1, 1, 4}, {-2, 1, 2}};
      denominator = 32;
      break;
    case kStucki:
      stucki = true;
      break;
    default: break;
  }

  const std::uint32_t w = view.width(), h = view.height();
  // During row y, rows[0] is y, rows[1] is y + 1 and rows[2] is y + 2. The first two image rows
  // start one slot late because the loop rotates before it works.
  std::vector<int> rows[3];
  for (auto& r : rows) r.assign(w, 0);
  auto fill = [&](std::vector<int>& values, std::uint32_t y) {
    const std::uint8_t* in = view.row(y);
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t index = RowIndex(in, x, view.bits());
      // An index beyond the table counts as the black point.
      values[x] = index < view.colours() ? entry[index] : lo;
    }
  };
  fill(rows[1], 0);
  if (h > 1) fill(rows[2], 1);
  auto spread = [&](int x, int dy, std::uint32_t y, int dx, int share) {
    const int nx = x + dx;
    if (nx < 0 || nx >= static_cast<int>(w) || y + dy >= h) return;
    int& v = rows[dy][static_cast<std::size_t>(nx)];
    // Clamping after each share keeps every value within lo..hi; error beyond that is dropped.
    v = std::clamp(v + share, lo, hi);
  };
  for (std::uint32_t y = 0; y < h; ++y) {
    std::swap(rows[0], rows[1]);
    std::swap(rows[1], rows[2]);
    // Must come before row y is worked, since Stucki already adds error two rows down and a later
    // fill would erase it.
    if (y + 2 < h) fill(rows[2], y + 2);
    const std::uint32_t r = h - 1 - y;
    if (ProgressStep(progress, static_cast<int>((h - r) * 100 / h))) return kCancelled;
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < w; ++x) {
      const int v = rows[0][x];
      int e;
      // A value equal to mid goes black. The leftmost pixel is the top bit: x = 10 sets 0x20 in
      // byte 1.
      if (v > mid) {
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        e = v - hi;
      } else {
        e = v - lo;
      }
      if (e == 0 || diffusion == kPlainThreshold) continue;
      const int ix = static_cast<int>(x);
      if (stucki) {
        // Division rounds towards zero, so some error is lost: e = 50 gives 9, 4, 2 and 1, and the
        // twelve shares pass on 44. Here the weight field carries the finished share, not a
        // numerator.
        const int p = 8 * e / 42, q = 4 * e / 42, rr = 2 * e / 42, s = e / 42;
        const Share kStuckiShares[] = {{1, 0, p},  {2, 0, q},  {0, 1, p},  {1, 1, q},
                                       {2, 1, rr}, {-1, 1, q}, {-2, 1, rr}, {0, 2, q},
                                       {1, 2, rr}, {2, 2, s},  {-1, 2, rr}, {-2, 2, s}};
        for (const Share& share : kStuckiShares) spread(ix, share.dy, y, share.dx, share.weight);
      } else {
        // The shift rounds down, also for negative errors: in Floyd-Steinberg e = -10 gives -5,
        // -4, -1 and -2, while e = 10 gives 4, 3, 0 and 1.
        for (const Share& share : shares)
          spread(ix, share.dy, y, share.dx, (share.weight * e) >> (denominator == 16 ? 4 : 5));
      }
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor

