#include "imageeditor/processing/filters/rank_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <emmintrin.h>

#include "imageeditor/row_bands.h"

namespace imageeditor {
namespace {

// Each output row is worked in two passes over whole rows of bytes, sixteen
// at a time. First each column's three bytes (the rows above, at and below)
// are put in order: its lowest, middle and highest. The nine of a byte are
// then three such columns side by side, and
//   minimum = the lowest of the three lowest,
//   maximum = the highest of the three highest,
//   median  = the middle of (the highest lowest, the middle middle, the
//             lowest highest),
// which is exactly the fifth smallest of the nine: each column's order is
// made once and serves the three bytes it neighbours instead of sorting all
// nine for every byte.

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Middle(__m128i a, __m128i b, __m128i c) {
  return _mm_max_epu8(_mm_min_epu8(a, b), _mm_min_epu8(_mm_max_epu8(a, b), c));
}
inline std::uint8_t Middle(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// One row's columns put in order, padded by one pixel at either end with
// the edge pixel's own column (the picture's edge repeats itself).
struct OrderedColumns {
  std::vector<std::uint8_t> low, middle, high;
  std::vector<std::uint16_t> sum;  // the three bytes' sum, for dust removal

  explicit OrderedColumns(std::size_t padded_bytes) : low(padded_bytes), middle(padded_bytes), high(padded_bytes) {}

  void Fill(const std::uint8_t* above, const std::uint8_t* at, const std::uint8_t* below, std::size_t bytes,
            std::size_t bpp, bool with_sums) {
    std::uint8_t* lo = low.data() + bpp;
    std::uint8_t* mid = middle.data() + bpp;
    std::uint8_t* hi = high.data() + bpp;
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
      const __m128i a = Load(above + i), b = Load(at + i), c = Load(below + i);
      const __m128i ab_low = _mm_min_epu8(a, b), ab_high = _mm_max_epu8(a, b);
      Store(lo + i, _mm_min_epu8(ab_low, c));
      Store(mid + i, _mm_max_epu8(ab_low, _mm_min_epu8(ab_high, c)));
      Store(hi + i, _mm_max_epu8(ab_high, c));
    }
    for (; i < bytes; ++i) {
      const std::uint8_t a = above[i], b = at[i], c = below[i];
      lo[i] = std::min({a, b, c});
      mid[i] = Middle(a, b, c);
      hi[i] = std::max({a, b, c});
    }
    for (std::size_t k = 0; k < bpp; ++k) {
      low[k] = lo[k];
      middle[k] = mid[k];
      high[k] = hi[k];
      lo[bytes + k] = lo[bytes - bpp + k];
      mid[bytes + k] = mid[bytes - bpp + k];
      hi[bytes + k] = hi[bytes - bpp + k];
    }
    if (!with_sums) return;
    sum.resize(low.size());
    std::uint16_t* s = sum.data() + bpp;
    for (std::size_t j = 0; j < bytes; ++j) s[j] = static_cast<std::uint16_t>(above[j] + at[j] + below[j]);
    for (std::size_t k = 0; k < bpp; ++k) {
      sum[k] = s[k];
      s[bytes + k] = s[bytes - bpp + k];
    }
  }
};

// kCopy: a type of no rank, whose result is the picture unchanged.
enum class Pass { kMinimum, kMedian, kMaximum, kDust, kCopy };

// Writes one output row of `bytes` bytes from the ordered columns; byte i's
// left neighbour sits at i, itself at i + bpp and its right one at i + 2 bpp.
void RankRow(const OrderedColumns& columns, std::size_t bytes, std::size_t bpp, Pass pass, std::uint8_t* out) {
  const std::uint8_t* lo = columns.low.data();
  const std::uint8_t* mid = columns.middle.data();
  const std::uint8_t* hi = columns.high.data();
  const std::size_t c = bpp, r = 2 * bpp;
  std::size_t i = 0;
  switch (pass) {
    case Pass::kMinimum:
      for (; i + 16 <= bytes; i += 16)
        Store(out + i, _mm_min_epu8(_mm_min_epu8(Load(lo + i), Load(lo + i + c)), Load(lo + i + r)));
      for (; i < bytes; ++i) out[i] = std::min({lo[i], lo[i + c], lo[i + r]});
      return;
    case Pass::kMaximum:
      for (; i + 16 <= bytes; i += 16)
        Store(out + i, _mm_max_epu8(_mm_max_epu8(Load(hi + i), Load(hi + i + c)), Load(hi + i + r)));
      for (; i < bytes; ++i) out[i] = std::max({hi[i], hi[i + c], hi[i + r]});
      return;
    case Pass::kCopy:
      return;
    case Pass::kMedian:
    case Pass::kDust:
      for (; i + 16 <= bytes; i += 16) {
        const __m128i highest_low = _mm_max_epu8(_mm_max_epu8(Load(lo + i), Load(lo + i + c)), Load(lo + i + r));
        const __m128i lowest_high = _mm_min_epu8(_mm_min_epu8(Load(hi + i), Load(hi + i + c)), Load(hi + i + r));
        const __m128i middle = Middle(Load(mid + i), Load(mid + i + c), Load(mid + i + r));
        Store(out + i, Middle(highest_low, middle, lowest_high));
      }
      for (; i < bytes; ++i) {
        const std::uint8_t highest_low = std::max({lo[i], lo[i + c], lo[i + r]});
        const std::uint8_t lowest_high = std::min({hi[i], hi[i + c], hi[i + r]});
        out[i] = Middle(highest_low, Middle(mid[i], mid[i + c], mid[i + r]), lowest_high);
      }
      return;
  }
}

// A byte whose eight neighbours' mean (rounded down) lies more than 48 from
// it takes the median; any other keeps its own value.
void DustRow(const OrderedColumns& columns, const std::uint8_t* median, const std::uint8_t* centre,
             std::size_t bytes, std::size_t bpp, std::uint8_t* out) {
  const std::uint16_t* s = columns.sum.data();
  for (std::size_t i = 0; i < bytes; ++i) {
    const int own = centre[i];
    const int mean = (s[i] + s[i + bpp] + s[i + 2 * bpp] - own) >> 3;
    out[i] = std::abs(mean - own) > 48 ? median[i] : centre[i];
  }
}

Status Neighbourhood(EngineProgress* progress, const HDIB& source, HDIB* result, Pass pass) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout in = LayoutOf(source);
  if (!in.valid || (in.bits != 8 && in.bits != 24)) return kBadArgument;
  HDIB out;
  Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  if (in.height < 3) return kBadArgument;
  const std::size_t bpp = in.bits / 8, h = in.height;
  const std::size_t bytes = static_cast<std::size_t>(in.width) * bpp;
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + in.pixel_offset;
  const auto rows = [&](std::uint32_t first, std::uint32_t last) {
    if (pass == Pass::kCopy) return;
    OrderedColumns columns(bytes + 2 * bpp);
    std::vector<std::uint8_t> median(pass == Pass::kDust ? bytes : 0);
    for (std::size_t y = first; y < last; ++y) {
      const std::uint8_t* at = pixels + y * in.stride;
      const std::uint8_t* above = y == 0 ? at : at - in.stride;
      const std::uint8_t* below = y + 1 == h ? at : at + in.stride;
      columns.Fill(above, at, below, bytes, bpp, pass == Pass::kDust);
      std::uint8_t* out_row = out_pixels + y * in.stride;
      if (pass != Pass::kDust) {
        RankRow(columns, bytes, bpp, pass, out_row);
        continue;
      }
      RankRow(columns, bytes, bpp, Pass::kMedian, median.data());
      DustRow(columns, median.data(), at, bytes, bpp, out_row);
    }
  };
  const std::size_t work_per_row = pass == Pass::kCopy ? 0 : bytes * 9;
  if (RunRowBands(progress, static_cast<std::uint32_t>(h), work_per_row, rows)) return kCancelled;
  *result = std::move(out);
  return kOk;
}

}  // namespace

Status RankFilterDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int type) {
  switch (type) {
    case kRankMinimum: return Neighbourhood(progress, source, result, Pass::kMinimum);
    case kRankMedian: return Neighbourhood(progress, source, result, Pass::kMedian);
    case kRankMaximum: return Neighbourhood(progress, source, result, Pass::kMaximum);
    default: return Neighbourhood(progress, source, result, Pass::kCopy);
  }
}

Status DustAndScratchDIB(EngineProgress* progress, const HDIB& source, HDIB* result) {
  return Neighbourhood(progress, source, result, Pass::kDust);
}

}  // namespace imageeditor
