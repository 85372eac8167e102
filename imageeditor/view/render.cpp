#include "imageeditor/view/render.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "imageeditor/dib_routines.h"
#include "imageeditor/processing/colour/display_palette.h"
#include "imageeditor/view/paint_bands.h"

namespace imageeditor {

namespace {

constexpr int kTileSide = 100;

bool OutputSize(int left, int top, int right, int bottom, int step, int* width, int* height) {
  if (step > 0) {
    *width = (right - left) * step;
    *height = (bottom - top) * step;
  } else {
    *width = (right - left) / -step;
    *height = (bottom - top) / -step;
  }
  return *width > 0 && *height > 0;
}

const std::uint8_t* SourceRow(const HDIB& dib, const DibLayout& l, std::uint32_t y) {
  return dib.data() + l.pixel_offset + (l.height - 1 - y) * l.stride;
}

// Sets the tile up as a copy of the source's header and colour table with
// the new size; reused tiles never allocate once they have grown to the
// largest tile.
void PrepareTile(const HDIB& source, const DibLayout& src, HDIB* tile, int width, int height) {
  const std::size_t table = 4 * static_cast<std::size_t>(src.colours);
  const std::size_t stride = DibStride(static_cast<std::uint32_t>(width), src.bits);
  // The block only grows: a larger block than the tile needs is still a
  // valid image, and shrinking and growing again would clear it each time.
  const std::size_t need = kDibHeaderSize + table + stride * static_cast<std::size_t>(height);
  if (tile->size() < need) tile->bytes().resize(need);
  std::memcpy(tile->data(), source.data(), kDibHeaderSize + table);
  std::uint8_t* h = tile->data();
  WriteLe32(h, kDibHeaderSize);
  WriteLe32(h + 4, static_cast<std::uint32_t>(width));
  WriteLe32(h + 8, static_cast<std::uint32_t>(height));
  WriteLe16(h + 12, 1);
  WriteLe16(h + 14, src.bits);
  WriteLe32(h + 16, 0);
  WriteLe32(h + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  WriteLe32(h + 32, src.colours);
}

int SourceIndex(int origin, int i, int step, int limit) {
  const int v = step > 0 ? origin + i / step : origin + i * -step;
  return std::clamp(v, 0, limit - 1);
}

template <typename RowFill>
void ScaleRows(HDIB* tile, int top, int height, int step, std::uint32_t source_height,
               RowFill fill) {
  const DibLayout out = LayoutOf(*tile);
  int previous = -1;
  for (int i = 0; i < height; ++i) {
    const int sy = SourceIndex(top, i, step, static_cast<int>(source_height));
    std::uint8_t* row = tile->data() + out.pixel_offset + (out.height - 1 - i) * out.stride;
    if (sy == previous)
      std::memcpy(row, row + out.stride, out.stride);  // the row above, one stride higher
    else
      fill(row, static_cast<std::uint32_t>(sy));
    previous = sy;
  }
}

}  // namespace

RenderScratch::RenderScratch() {
  main_tile.bytes().reserve(51000);
  floating_tile.bytes().reserve(51000);
  mask_tile.bytes().reserve(17200);
  columns.reserve(2 * kTileSide);
}

Status ScaleDIBRect24(const HDIB& source, HDIB* tile, int left, int top, int right, int bottom,
                      int step) {
  const DibLayout src = LayoutOf(source);
  int width = 0, height = 0;
  if (!tile || !src.valid || src.bits != 24 || step == 0 ||
      !OutputSize(left, top, right, bottom, step, &width, &height))
    return kBadArgument;
  PrepareTile(source, src, tile, width, height);
  const int w = static_cast<int>(src.width);
  ScaleRows(tile, top, height, step, src.height, [&](std::uint8_t* row, std::uint32_t sy) {
    const std::uint8_t* in = SourceRow(source, src, sy);
    if (step == 1 && left >= 0 && left + width <= w) {
      std::memcpy(row, in + 3 * left, 3 * static_cast<std::size_t>(width));
      return;
    }
    if (step > 0) {
      int j = 0;
      for (int sx = left; j < width; ++sx) {
        const std::uint8_t* p = in + 3 * std::clamp(sx, 0, w - 1);
        for (int k = 0; k < step && j < width; ++k, ++j, row += 3) {
          row[0] = p[0];
          row[1] = p[1];
          row[2] = p[2];
        }
      }
    } else {
      for (int j = 0; j < width; ++j, row += 3) {
        const std::uint8_t* p = in + 3 * SourceIndex(left, j, step, w);
        row[0] = p[0];
        row[1] = p[1];
        row[2] = p[2];
      }
    }
  });
  return kOk;
}

Status ScaleDIBRectIndexed(const HDIB& source, HDIB* tile, int left, int top, int right,
                           int bottom, int step) {
  const DibLayout src = LayoutOf(source);
  int width = 0, height = 0;
  if (!tile || !src.valid || src.bits > 8 || step == 0 ||
      !OutputSize(left, top, right, bottom, step, &width, &height))
    return kBadArgument;
  PrepareTile(source, src, tile, width, height);
  thread_local std::vector<std::uint32_t> columns;
  columns.resize(static_cast<std::size_t>(width));
  for (int j = 0; j < width; ++j)
    columns[static_cast<std::size_t>(j)] =
        static_cast<std::uint32_t>(SourceIndex(left, j, step, static_cast<int>(src.width)));
  const std::uint32_t bits = src.bits;
  ScaleRows(tile, top, height, step, src.height, [&](std::uint8_t* row, std::uint32_t sy) {
    const std::uint8_t* in = SourceRow(source, src, sy);
    if (bits == 8) {
      for (int j = 0; j < width; ++j) row[j] = in[columns[static_cast<std::size_t>(j)]];
      return;
    }
    std::memset(row, 0, DibStride(static_cast<std::uint32_t>(width), bits));
    for (int j = 0; j < width; ++j)
      SetRowIndex(row, static_cast<std::uint32_t>(j), bits,
                  RowIndex(in, columns[static_cast<std::size_t>(j)], bits));
  });
  return kOk;
}

Status ApplyMaskOverlay(HDIB& tile, const HDIB& mask_tile, int a, int b, int c, int d, bool grey) {
  const DibLayout t = LayoutOf(tile);
  const DibLayout m = LayoutOf(mask_tile);
  if (!t.valid || !m.valid || m.bits != 8 || t.width != m.width || t.height != m.height)
    return kBadArgument;
  // The weight of each mask value: 127 - d <= w <= 127.
  int weight[256];
  for (int v = 0; v < 256; ++v) weight[v] = d * (v / 2) / 127 - d + 127;
  for (std::uint32_t y = 0; y < t.height; ++y) {
    std::uint8_t* row = tile.data() + t.pixel_offset + y * t.stride;
    const std::uint8_t* mask = mask_tile.data() + m.pixel_offset + y * m.stride;
    if (t.bits == 24) {
      for (std::uint32_t x = 0; x < t.width; ++x) {
        const int w = weight[mask[x]];
        if (w == 127) continue;
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>((p[0] * w + c * (127 - w)) >> 7);
        p[1] = static_cast<std::uint8_t>((b * (127 - w) + p[1] * w) >> 7);
        p[2] = static_cast<std::uint8_t>((p[2] * w + a * (127 - w)) >> 7);
      }
      continue;
    }
    for (std::uint32_t x = 0; x < t.width; ++x) {
      const int v = mask[x];
      switch (t.bits) {
        case 1:
        case 4:
          if (v == 0) SetRowIndex(row, x, t.bits, t.bits == 1 ? 0u : static_cast<std::uint32_t>(a));
          break;
        default:
          if (grey)
            row[x] = static_cast<std::uint8_t>((c * (128 - weight[v]) + row[x] * weight[v]) / 128);
          else if (v == 0)
            row[x] = 0;
      }
    }
  }
  return kOk;
}

namespace {

std::uint32_t Argb(int red, int green, int blue) {
  return 0xFF000000u | static_cast<std::uint32_t>(red) << 16 |
         static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}

// The tile's pixel (x, y from the top) as red, green, blue.
void TilePixel(const HDIB& tile, const DibLayout& l, std::uint32_t x, std::uint32_t y, int* r,
               int* g, int* b) {
  const std::uint8_t* row = SourceRow(tile, l, y);
  if (l.bits == 24) {
    *b = row[3 * x], *g = row[3 * x + 1], *r = row[3 * x + 2];
    return;
  }
  const std::uint32_t index = std::min(RowIndex(row, x, l.bits), l.colours ? l.colours - 1 : 0);
  const std::uint8_t* e = tile.data() + l.table_offset + 4 * index;
  *b = e[0], *g = e[1], *r = e[2];
}

// The part of the tile placed at (x, y) that lies inside `clip` and the
// buffer, as tile coordinates [x0, x1) x [y0, y1).
bool TileWindow(const PixelBuffer& out, const DibRect& clip, int x, int y, const DibLayout& l,
                DibRect* window) {
  const DibRect placed{x, y, x + static_cast<int>(l.width), y + static_cast<int>(l.height)};
  const DibRect visible = IntersectRects(IntersectRects(placed, clip), out.ClientRect());
  if (RectWidth(visible) <= 0) return false;
  *window = OffsetRect(visible, -x, -y);
  return true;
}

void OutputTile(PixelBuffer& out, const DibRect& clip, int x, int y, const HDIB& tile) {
  const DibLayout l = LayoutOf(tile);
  DibRect w;
  if (!l.valid || !TileWindow(out, clip, x, y, l, &w)) return;
  std::uint32_t lut[256];
  if (l.bits <= 8) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      const std::uint8_t* e = tile.data() + l.table_offset + 4 * std::min(i, l.colours - 1);
      lut[i] = l.colours ? Argb(e[2], e[1], e[0]) : 0xFF000000u;
    }
  }
  for (int ty = w.top; ty < w.bottom; ++ty) {
    const std::uint8_t* row = SourceRow(tile, l, static_cast<std::uint32_t>(ty));
    std::uint32_t* o = out.At(x + w.left, y + ty);
    if (l.bits == 24) {
      const std::uint8_t* p = row + 3 * w.left;
      for (int tx = w.left; tx < w.right; ++tx, p += 3) *o++ = Argb(p[2], p[1], p[0]);
    } else if (l.bits == 8) {
      for (int tx = w.left; tx < w.right; ++tx) *o++ = lut[row[tx]];
    } else {
      for (int tx = w.left; tx < w.right; ++tx)
        *o++ = lut[RowIndex(row, static_cast<std::uint32_t>(tx), l.bits)];
    }
  }
}

int PositiveMod(int v, int m) { return ((v % m) + m) % m; }

// The weight of each mask value for the mask view's tint: 127 - strength
// <= w <= 127, 127 (no tint) for mask values 254 and 255.
struct TintTable {
  int weight[256];
  // The weight by half the mask value (the weight ignores the lowest bit),
  // as bytes for the 512-bit path's table look-up.
  std::uint8_t half_weight[128];
  int red = 0, strength = 127;
  TintTable(int red_value, int strength_value) : red(red_value), strength(strength_value) {
    for (int v = 0; v < 256; ++v) weight[v] = strength * (v / 2) / 127 - strength + 127;
    for (int h = 0; h < 128; ++h)
      half_weight[h] = static_cast<std::uint8_t>(std::clamp(weight[2 * h], 0, 127));
  }
};

void Prefetch(const std::uint8_t* bytes, std::size_t length) {
#if defined(__SSE2__)
  for (std::size_t b = 0; b < length; b += 64)
    _mm_prefetch(reinterpret_cast<const char*>(bytes + b), _MM_HINT_T0);
#else
  (void)bytes, (void)length;
#endif
}

inline std::uint32_t LoadBgr(const std::uint8_t* p) {
  return 0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// Tests draw with each level of the wider instructions of newer processors.
RenderInstructions& InstructionLimit() {
  static RenderInstructions limit = RenderInstructions::kWidest;
  return limit;
}
bool BaselineOnly() { return InstructionLimit() == RenderInstructions::kBaseline; }

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen 24-bit pixels at a time by byte shuffles, on processors that have
// them (all but the oldest x86-64 ones); returns how many were converted.
__attribute__((target("ssse3"))) int BgrRowToArgbShuffled(const std::uint8_t* in,
                                                          std::size_t readable, int count,
                                                          std::uint32_t* out) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int k = 0;
  for (; k + 16 <= count && 3 * static_cast<std::size_t>(k) + 48 <= readable; k += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(in + 3 * k);
    const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1),
                  c = _mm_loadu_si128(p + 2);
    __m128i* o = reinterpret_cast<__m128i*>(out + k);
    _mm_storeu_si128(o, _mm_or_si128(_mm_shuffle_epi8(a, order), alpha));
    _mm_storeu_si128(o + 1, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), order), alpha));
    _mm_storeu_si128(o + 2, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), order), alpha));
    _mm_storeu_si128(o + 3, _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(c, 4), order), alpha));
  }
  return k;
}

bool HasByteShuffles() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has && !BaselineOnly();
}

bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && !BaselineOnly();
}

// 512-bit vectors with byte permutes and per-lane masks.
bool HasWidestVectors() {
  static const bool has = __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has && InstructionLimit() == RenderInstructions::kWidest;
}

// Lanes 0-3 of `values` (16-bit), each repeated four times: the per-pixel
// factor for the four channels of four pixels.
__attribute__((target("avx2"))) inline __m256i FourEach(__m128i values) {
  const __m128i pairs = _mm_unpacklo_epi16(values, values);
  return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(pairs),
                                     _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
}

// Eight 16-bit-per-channel pixels (a: 0-3, b: 4-7) packed back to bytes in
// order, alpha set.
__attribute__((target("avx2"))) inline void StoreEight(std::uint32_t* at, __m256i a, __m256i b) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                      _mm256_or_si256(packed, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

// Four floating pixels over four pixels (bytes) through mask values in
// lanes 0-3: (m * floating + (255 - m) * pixel) / 255.
__attribute__((target("avx2"))) inline __m256i BlendFour(__m128i floating, __m128i pixels,
                                                         __m128i mask) {
  const __m256i m = FourEach(mask);
  // x <= 255 * 255, and x / 255 == (x + 1 + (x >> 8)) >> 8 for such x.
  const __m256i x = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_cvtepu8_epi16(floating), m),
      _mm256_mullo_epi16(_mm256_cvtepu8_epi16(pixels), _mm256_sub_epi16(_mm256_set1_epi16(255), m)));
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Eight pixels tinted in place: each 32-bit pixel split into its blue and
// red channels and its green and alpha channels, two 16-bit lanes each, so
// a pixel's multiplier and rest need no shuffling across lanes.
// `multiplier` and `rest_red` hold the eight pixels' values in 16-bit lanes.
__attribute__((target("avx2"))) inline void TintEight(std::uint32_t* at, __m128i multiplier,
                                                      __m128i rest_red) {
  const __m256i low = _mm256_set1_epi32(0x00FF00FF);
  const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i m32 = _mm256_cvtepu16_epi32(multiplier);
  const __m256i both = _mm256_or_si256(m32, _mm256_slli_epi32(m32, 16));
  // The red channel (upper half of blue-red) gets red * (127 - w).
  const __m256i add = _mm256_slli_epi32(_mm256_cvtepu16_epi32(rest_red), 16);
  const __m256i blue_red = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, low), both), add), 7);
  const __m256i green_alpha = _mm256_srli_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), low), both), 7);
  const __m256i out = _mm256_or_si256(_mm256_or_si256(blue_red, _mm256_slli_epi16(green_alpha, 8)),
                                      _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), out);
}

// The mask tint of TintRow, sixteen pixels a step; returns how many pixels
// it did.
__attribute__((target("avx2"))) int TintRowWide(std::uint32_t* px, const std::uint8_t* mask,
                                                int count, int red, int strength) {
  const __m128i kept = _mm_set1_epi8(static_cast<char>(0xFE));
  const __m256i d = _mm256_set1_epi16(static_cast<short>(strength));
  const __m256i base = _mm256_set1_epi16(static_cast<short>(127 - strength));
  const __m256i full = _mm256_set1_epi16(127);
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i by127 = _mm256_set1_epi16(8257);
  const __m256i red16 = _mm256_set1_epi16(static_cast<short>(red));
  int k = 0;
  for (; k + 16 <= count; k += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + k));
    const int keep = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(m, kept), kept));
    if (keep == 0xFFFF) continue;
    const __m256i h = _mm256_srli_epi16(_mm256_cvtepu8_epi16(m), 1);
    const __m256i w = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(h, d), by127), 4), base);
    // A weight of 127 multiplies by 128, which keeps the channel exactly
    // (its rest, 127 - w, is 0).
    const __m256i multiplier =
        _mm256_add_epi16(w, _mm256_and_si256(_mm256_cmpeq_epi16(w, full), one));
    const __m256i rest_red = _mm256_mullo_epi16(_mm256_sub_epi16(full, w), red16);
    if ((keep & 0xFF) != 0xFF)
      TintEight(px + k, _mm256_castsi256_si128(multiplier), _mm256_castsi256_si128(rest_red));
    if ((keep & 0xFF00) != 0xFF00)
      TintEight(px + k + 8, _mm256_extracti128_si256(multiplier, 1),
                _mm256_extracti128_si256(rest_red, 1));
  }
  return k;
}

// The floating blend of BlendRow, eight pixels a step; returns how many
// pixels it did.
__attribute__((target("avx2"))) int BlendRowWide(std::uint32_t* px, const std::uint32_t* floating,
                                                 const std::uint8_t* mask, int count) {
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    std::uint64_t m8;
    std::memcpy(&m8, mask + k, 8);
    if (m8 == 0) continue;
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(floating + k));
    if (m8 == ~std::uint64_t{0}) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + k),
                          _mm256_or_si256(f, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
      continue;
    }
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + k));
    const __m128i m16 =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(m8)), _mm_setzero_si128());
    StoreEight(px + k, BlendFour(_mm256_castsi256_si128(f), _mm256_castsi256_si128(p), m16),
               BlendFour(_mm256_extracti128_si256(f, 1), _mm256_extracti128_si256(p, 1),
                         _mm_srli_si128(m16, 8)));
  }
  return k;
}
#endif

// `count` 24-bit pixels from `in` to 0xFFRRGGBB; `readable` is how many
// bytes may be read from `in` (whole groups read 16 bytes for 12).
void BgrRowToArgb(const std::uint8_t* in, std::size_t readable, int count, std::uint32_t* out) {
  int k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasByteShuffles()) k = BgrRowToArgbShuffled(in, readable, count, out);
#endif
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; k + 4 <= count && 3 * static_cast<std::size_t>(k) + 16 <= readable; k += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * k));
    const __m128i p01 = _mm_unpacklo_epi32(a, _mm_srli_si128(a, 3));
    const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(a, 6), _mm_srli_si128(a, 9));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     _mm_or_si128(_mm_unpacklo_epi64(p01, p23), alpha));
  }
#else
  (void)readable;
#endif
  for (; k < count; ++k) out[k] = LoadBgr(in + 3 * k);
}

inline std::uint32_t TintPixel(std::uint32_t p, int w, int red) {
  const int b = static_cast<int>(p & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
            r = static_cast<int>(p >> 16 & 0xFF);
  return Argb((r * w + red * (127 - w)) >> 7, (g * w) >> 7, (b * w) >> 7);
}

// Tints `count` pixels by their mask values: channel * w + over * (127 - w),
// >> 7, where over is `red` in the red channel and 0 elsewhere. Pixels whose
// weight is 127 (mask values 254 and 255) keep their colour, and runs of
// them are not read at all.
void TintRow(std::uint32_t* px, const std::uint8_t* mask, int count, const TintTable& tint,
             int red, int strength) {
  int k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasWideVectors()) k = TintRowWide(px, mask, count, red, strength);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i kept = _mm_set1_epi8(static_cast<char>(0xFE));
  const __m128i d = _mm_set1_epi16(static_cast<short>(strength));
  const __m128i base = _mm_set1_epi16(static_cast<short>(127 - strength));
  const __m128i full = _mm_set1_epi16(127);
  const __m128i by127 = _mm_set1_epi16(8257);  // (x * 8257) >> 20 == x / 127 for x <= 127 * 127
  const __m128i over = _mm_set_epi16(0, static_cast<short>(red), 0, 0, 0,
                                     static_cast<short>(red), 0, 0);
  const __m128i one = _mm_set1_epi16(1);
  // Two pixels (8 channels): channel * multiplier + over * rest, each value
  // in its pixel's four lanes.
  auto two = [&](__m128i p16, __m128i multiplier, __m128i rest) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(p16, multiplier), _mm_mullo_epi16(over, rest)), 7);
  };
  // Four pixels by four multipliers and rests in lanes 0-3.
  auto four = [&](std::uint32_t* at, __m128i multiplier, __m128i rest) {
    const __m128i m2 = _mm_unpacklo_epi16(multiplier, multiplier);
    const __m128i r2 = _mm_unpacklo_epi16(rest, rest);
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i lo = two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi32(m2, m2),
                           _mm_unpacklo_epi32(r2, r2));
    const __m128i hi = two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi32(m2, m2),
                           _mm_unpackhi_epi32(r2, r2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
  };
  for (; k + 16 <= count; k += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + k));
    const int keep = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(m, kept), kept));
    if (keep == 0xFFFF) continue;
    for (int half = 0; half < 2; ++half) {
      const __m128i v = half ? _mm_unpackhi_epi8(m, zero) : _mm_unpacklo_epi8(m, zero);
      const __m128i h = _mm_srli_epi16(v, 1);
      const __m128i w = _mm_add_epi16(
          _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(h, d), by127), 4), base);
      // A weight of 127 multiplies by 128, which keeps the channel exactly
      // (its rest, 127 - w, is 0).
      const __m128i multiplier = _mm_add_epi16(w, _mm_and_si128(_mm_cmpeq_epi16(w, full), one));
      const __m128i rest = _mm_sub_epi16(full, w);
      const int bits = keep >> (8 * half);
      if ((bits & 0xF) != 0xF) four(px + k + 8 * half, multiplier, rest);
      if ((bits & 0xF0) != 0xF0)
        four(px + k + 8 * half + 4, _mm_srli_si128(multiplier, 8), _mm_srli_si128(rest, 8));
    }
  }
#else
  (void)strength;
#endif
  for (; k < count; ++k) {
    const int w = tint.weight[mask[k]];
    if (w != 127) px[k] = TintPixel(px[k], w, red);
  }
}

inline int Blend255(int m, int f, int b) { return (m * f + (255 - m) * b) / 255; }

// Composites `count` floating pixels over `px` through their mask values:
// (m * floating + (255 - m) * pixel) / 255 per channel; groups under mask 0
// are left alone, groups under 255 take the floating pixels.
void BlendRow(std::uint32_t* px, const std::uint32_t* floating, const std::uint8_t* mask,
              int count) {
  int k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasWideVectors()) k = BlendRowWide(px, floating, mask, count);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; k + 4 <= count; k += 4) {
    std::uint32_t m4;
    std::memcpy(&m4, mask + k, 4);
    if (m4 == 0) continue;
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(floating + k));
    if (m4 == 0xFFFFFFFFu) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px + k), _mm_or_si128(f, alpha));
      continue;
    }
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + k));
    __m128i m = _mm_cvtsi32_si128(static_cast<int>(m4));
    m = _mm_unpacklo_epi8(m, m);
    m = _mm_unpacklo_epi16(m, m);  // each mask value four times
    const __m128i m_lo = _mm_unpacklo_epi8(m, zero), m_hi = _mm_unpackhi_epi8(m, zero);
    auto blend = [&](__m128i fv, __m128i pv, __m128i mv) {
      // x <= 255 * 255, and x / 255 == (x + 1 + (x >> 8)) >> 8 for such x.
      const __m128i x = _mm_add_epi16(_mm_mullo_epi16(fv, mv),
                                      _mm_mullo_epi16(pv, _mm_sub_epi16(full, mv)));
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo =
        blend(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(p, zero), m_lo);
    const __m128i hi =
        blend(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(p, zero), m_hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + k),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), alpha));
  }
#endif
  for (; k < count; ++k) {
    const int m = mask[k];
    if (m == 0) continue;
    const std::uint32_t f = floating[k], p = px[k];
    px[k] = Argb(Blend255(m, static_cast<int>(f >> 16 & 0xFF), static_cast<int>(p >> 16 & 0xFF)),
                 Blend255(m, static_cast<int>(f >> 8 & 0xFF), static_cast<int>(p >> 8 & 0xFF)),
                 Blend255(m, static_cast<int>(f & 0xFF), static_cast<int>(p & 0xFF)));
  }
}

// One image pixel fully worked: converted, tinted by its mask value (when
// `mask`), blended with its floating pixel (when `floating_mask`).
inline std::uint32_t WorkPixel(const std::uint8_t* bgr, const std::uint8_t* mask,
                               const TintTable& tint, const std::uint8_t* floating_bgr,
                               const std::uint8_t* floating_mask) {
  std::uint32_t p = LoadBgr(bgr);
  if (mask) {
    const int w = tint.weight[*mask];
    if (w != 127) p = TintPixel(p, w, tint.red);
  }
  if (floating_mask && *floating_mask) {
    const int m = *floating_mask;
    const std::uint32_t f = LoadBgr(floating_bgr);
    p = Argb(Blend255(m, static_cast<int>(f >> 16 & 0xFF), static_cast<int>(p >> 16 & 0xFF)),
             Blend255(m, static_cast<int>(f >> 8 & 0xFF), static_cast<int>(p >> 8 & 0xFF)),
             Blend255(m, static_cast<int>(f & 0xFF), static_cast<int>(p & 0xFF)));
  }
  return p;
}

// Where one row's pixels come from for the fused path: sample k is image
// column sample_x[k]; the floating image's column is that less float_left.
// `*_end` bound what may be read (the end of the block).
struct WideConstants;

struct RowSources {
  const WideConstants* constants = nullptr;  // made once per drawing, for the wide paths
  const int* sample_x = nullptr;
  const std::uint8_t* image = nullptr;
  const std::uint8_t* image_end = nullptr;
  const std::uint8_t* mask = nullptr;  // null: no mask view
  const std::uint8_t* mask_end = nullptr;
  int mask_last = 0;  // the mask's last column (narrower masks repeat it)
  const std::uint8_t* floating = nullptr;
  const std::uint8_t* floating_end = nullptr;
  const std::uint8_t* selection = nullptr;
  const std::uint8_t* selection_end = nullptr;
  int float_left = 0;
  // The next row's bytes, fetched into the caches group by group while
  // this row is worked on; null when the next row is this one or none.
  const std::uint8_t* next_image = nullptr;
  const std::uint8_t* next_mask = nullptr;
  const std::uint8_t* next_floating = nullptr;
  const std::uint8_t* next_selection = nullptr;
};

#if defined(__x86_64__) && defined(__GNUC__)
struct WideConstants {
  __m256i low, alpha, d, base, full32, red16, by127, one, full16, bgr_order;
  // The byte-pair tint and blend of contiguous rows (TintBytes, BlendBytes).
  __m256i over, pairs_low, pairs_high, blend_bias, one16;
  __m128i strength8, base8, full8, by127_8, full16_8;
  __attribute__((target("avx2"))) explicit WideConstants(const TintTable& tint) {
    low = _mm256_set1_epi32(0x00FF00FF);
    alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    d = _mm256_set1_epi16(static_cast<short>(tint.strength));
    base = _mm256_set1_epi16(static_cast<short>(127 - tint.strength));
    full32 = _mm256_set1_epi32(127);
    red16 = _mm256_set1_epi16(static_cast<short>(tint.red));
    by127 = _mm256_set1_epi16(8257);  // (x * 8257) >> 20 == x / 127 for x <= 127 * 127
    one = _mm256_set1_epi32(1);
    full16 = _mm256_set1_epi16(255);
    bgr_order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2,
                                 -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    over = _mm256_set1_epi32(tint.red << 16);
    // Lane L holds pixels 4L to 4L + 3; the low unpack of a lane pairs the
    // channels of its first two pixels, the high unpack of its last two.
    // Each pixel's two weight bytes (bytes 2i, 2i + 1 of the weights) go
    // beside each of its four channels.
    alignas(32) std::uint8_t low_order[32], high_order[32];
    for (int lane = 0; lane < 2; ++lane)
      for (int j = 0; j < 16; ++j) {
        const int pixel = 4 * lane + j / 8;
        low_order[16 * lane + j] = static_cast<std::uint8_t>(2 * pixel + (j & 1));
        high_order[16 * lane + j] = static_cast<std::uint8_t>(2 * (pixel + 2) + (j & 1));
      }
    pairs_low = _mm256_load_si256(reinterpret_cast<const __m256i*>(low_order));
    pairs_high = _mm256_load_si256(reinterpret_cast<const __m256i*>(high_order));
    blend_bias = _mm256_set1_epi16(32640);  // 255 * 128
    one16 = _mm256_set1_epi16(1);
    strength8 = _mm_set1_epi16(static_cast<short>(tint.strength));
    base8 = _mm_set1_epi16(static_cast<short>(127 - tint.strength));
    full8 = _mm_set1_epi16(127);
    by127_8 = _mm_set1_epi16(8257);
    full16_8 = _mm_set1_epi16(255);
  }
};

// Eight pixels' pairs of weight bytes (low 16 bytes) in both 128-bit lanes.
__attribute__((target("avx2"))) inline __m256i BothLanes(__m128i pairs) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(pairs), pairs, 1);
}

// The tint of TintPixel on eight pixels by their mask values (bytes 0-7 of
// `mask`): each channel and its tint colour side by side as a byte pair,
// times the pixel's weight and rest in one multiply-add (sums below 2^15).
// Pixels whose weight is 127 keep their colour.
__attribute__((target("avx2"))) inline __m256i TintBytes(__m256i p, __m128i mask,
                                                         const WideConstants& k) {
  const __m128i h = _mm_srli_epi16(_mm_cvtepu8_epi16(mask), 1);
  const __m128i w = _mm_add_epi16(
      _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(h, k.strength8), k.by127_8), 4), k.base8);
  const __m256i pairs = BothLanes(_mm_or_si128(w, _mm_slli_epi16(_mm_sub_epi16(k.full8, w), 8)));
  const __m256i low = _mm256_srli_epi16(
      _mm256_maddubs_epi16(_mm256_unpacklo_epi8(p, k.over), _mm256_shuffle_epi8(pairs, k.pairs_low)),
      7);
  const __m256i high = _mm256_srli_epi16(
      _mm256_maddubs_epi16(_mm256_unpackhi_epi8(p, k.over),
                           _mm256_shuffle_epi8(pairs, k.pairs_high)),
      7);
  const __m256i kept = _mm256_cvtepi16_epi32(_mm_cmpeq_epi16(w, k.full8));
  return _mm256_blendv_epi8(_mm256_or_si256(_mm256_packus_epi16(low, high), k.alpha), p, kept);
}

// (255 - m) * pixel + m * floating / 255 for byte pairs of pixel and
// floating channel: both are taken less 128 so that they fit the signed
// operand of the multiply-add, whose sums then stay within 16 bits;
// adding 255 * 128 gives back the sum of the unsigned values.
__attribute__((target("avx2"))) inline __m256i BlendPairs(__m256i values, __m256i weights,
                                                          const WideConstants& k) {
  const __m256i x = _mm256_add_epi16(_mm256_maddubs_epi16(weights, values), k.blend_bias);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, k.one16), _mm256_srli_epi16(x, 8)), 8);
}

// The blend of BlendRow on eight pixels by their mask values (bytes 0-7 of
// `mask`).
__attribute__((target("avx2"))) inline __m256i BlendBytes(__m256i p, __m256i f, __m128i mask,
                                                          const WideConstants& k) {
  const __m128i m = _mm_cvtepu8_epi16(mask);
  const __m256i pairs = BothLanes(_mm_or_si128(_mm_sub_epi16(k.full16_8, m), _mm_slli_epi16(m, 8)));
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i ps = _mm256_xor_si256(p, flip), fs = _mm256_xor_si256(f, flip);
  const __m256i low = BlendPairs(_mm256_unpacklo_epi8(ps, fs), _mm256_shuffle_epi8(pairs, k.pairs_low), k);
  const __m256i high =
      BlendPairs(_mm256_unpackhi_epi8(ps, fs), _mm256_shuffle_epi8(pairs, k.pairs_high), k);
  return _mm256_or_si256(_mm256_packus_epi16(low, high), k.alpha);
}

// Eight 24-bit pixels (32 bytes readable) to 0xFFRRGGBB: bytes 0-11 to the
// low half, 12-23 to the high half (two loads: a permute across the halves
// is slow on some processors), then spread within each half.
__attribute__((target("avx2"))) inline __m256i EightBgr(const std::uint8_t* in,
                                                        const WideConstants& k) {
  const __m256i v = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)), 1);
  return _mm256_or_si256(_mm256_shuffle_epi8(v, k.bgr_order), k.alpha);
}

// Eight 24-bit pixels at columns `x` (4 bytes readable from each).
__attribute__((target("avx2"))) inline __m256i GatherBgr(const std::uint8_t* row, __m256i x,
                                                         const WideConstants& k) {
  const __m256i at = _mm256_add_epi32(x, _mm256_add_epi32(x, x));
  const __m256i v = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), at, 1);
  return _mm256_or_si256(_mm256_and_si256(v, _mm256_set1_epi32(0x00FFFFFF)), k.alpha);
}

// The tint of TintPixel on eight pixels, each with its mask value in its own
// 32-bit lane. Each pixel is split into blue-red and green-alpha, two 16-bit
// lanes each, so a pixel's multiplier needs no shuffling across lanes.
__attribute__((target("avx2"))) inline __m256i TintLanes(__m256i p, __m256i m32,
                                                         const WideConstants& k) {
  const __m256i h = _mm256_srli_epi32(m32, 1);
  // The weight in the low 16 bits of each lane; the high halves are cleared.
  const __m256i w = _mm256_and_si256(
      _mm256_add_epi16(
          _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(h, k.d), k.by127), 4), k.base),
      _mm256_set1_epi32(0xFFFF));
  // A weight of 127 multiplies by 128, which keeps the channel exactly (its
  // rest, 127 - w, is 0).
  const __m256i multiplier = _mm256_add_epi32(w, _mm256_and_si256(_mm256_cmpeq_epi32(w, k.full32), k.one));
  const __m256i both = _mm256_or_si256(multiplier, _mm256_slli_epi32(multiplier, 16));
  const __m256i add =
      _mm256_slli_epi32(_mm256_mullo_epi16(_mm256_sub_epi32(k.full32, w), k.red16), 16);
  const __m256i blue_red = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, k.low), both), add), 7);
  const __m256i green_alpha = _mm256_srli_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), k.low), both), 7);
  return _mm256_or_si256(_mm256_or_si256(blue_red, _mm256_slli_epi16(green_alpha, 8)), k.alpha);
}

// x / 255 in each 16-bit lane: x <= 255 * 255, and x / 255 == (x + 1 +
// (x >> 8)) >> 8 for such x.
__attribute__((target("avx2"))) inline __m256i DivideBy255(__m256i x) {
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// The blend of BlendRow on eight pixels, mask values in 32-bit lanes, in the
// same blue-red / green-alpha split.
__attribute__((target("avx2"))) inline __m256i BlendLanes(__m256i p, __m256i f, __m256i m32,
                                                          const WideConstants& k) {
  const __m256i m = _mm256_or_si256(m32, _mm256_slli_epi32(m32, 16));
  const __m256i rest = _mm256_sub_epi16(k.full16, m);
  const __m256i blue_red = DivideBy255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(f, k.low), m),
                                                   _mm256_mullo_epi16(_mm256_and_si256(p, k.low), rest)));
  const __m256i green_alpha = DivideBy255(_mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(f, 8), k.low), m),
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), k.low), rest)));
  return _mm256_or_si256(_mm256_or_si256(blue_red, _mm256_slli_epi16(green_alpha, 8)), k.alpha);
}

// The shuffles that pick eight columns `step` apart in order out of
// loads in a row: a reduced view's samples, read in a few plain loads
// where a gather of eight is slow on some processors. Made again when the
// step changes.
struct EvenColumns {
  int step = 0;  // of the last group: 0 when its columns were not even
  int made_for = -1;
  __m128i mask_low, mask_high;  // mask bytes from bytes 0-15 and 16-31
  __m128i pair;                 // two 24-bit pixels from 16 bytes
};

// Whether the eight columns `x` (the lowest `first`) lie evenly 1 to 4
// apart: then e->step is their spacing, else 0.
__attribute__((target("avx2"))) inline bool EvenlySpaced(__m256i x, int first, EvenColumns* e) {
  e->step = 0;
  const int step = _mm256_extract_epi32(x, 1) - first;
  if (step < 1 || step > 4) return false;
  const __m256i even = _mm256_add_epi32(
      _mm256_set1_epi32(first),
      _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(even, x)) != -1) return false;
  if (e->made_for != step) {
    alignas(16) std::uint8_t low[16], high[16], pair[16];
    for (int i = 0; i < 16; ++i) {
      const int at = i < 8 ? i * step : 0x80;
      low[i] = static_cast<std::uint8_t>(at < 16 ? at : 0x80);
      high[i] = static_cast<std::uint8_t>(at >= 16 && at < 32 ? at - 16 : 0x80);
      const int channel = i % 4, pixel = i / 4;
      pair[i] = static_cast<std::uint8_t>(pixel < 2 && channel < 3 ? 3 * step * pixel + channel : 0x80);
    }
    e->mask_low = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
    e->mask_high = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    e->pair = _mm_load_si128(reinterpret_cast<const __m128i*>(pair));
    e->made_for = step;
  }
  e->step = step;
  return true;
}

// The eight mask bytes from `from` at the spacing of EvenlySpaced, in
// 32-bit lanes; 32 bytes readable.
__attribute__((target("avx2"))) inline __m256i EvenBytes(const std::uint8_t* from,
                                                         const EvenColumns& e) {
  return _mm256_cvtepu8_epi32(_mm_or_si128(
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), e.mask_low),
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16)), e.mask_high)));
}

// Two 24-bit pixels from `from` at the spacing of EvenlySpaced, in the low
// two 32-bit lanes; 16 bytes readable.
__attribute__((target("avx2"))) inline __m128i TwoBgr(const std::uint8_t* from,
                                                      const EvenColumns& e) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), e.pair);
}

// Eight 24-bit pixels from `from` at the spacing of EvenlySpaced, as
// 0xFFRRGGBB; 18 steps and 16 bytes readable.
__attribute__((target("avx2"))) inline __m256i EvenBgr(const std::uint8_t* from,
                                                       const EvenColumns& e,
                                                       const WideConstants& k) {
  const std::size_t two = 6 * static_cast<std::size_t>(e.step);
  const __m128i low = _mm_unpacklo_epi64(TwoBgr(from, e), TwoBgr(from + two, e));
  const __m128i high = _mm_unpacklo_epi64(TwoBgr(from + 2 * two, e), TwoBgr(from + 3 * two, e));
  return _mm256_or_si256(_mm256_set_m128i(high, low), k.alpha);
}

// Samples [k0, k1) of a row into px[k0, k1): converted, tinted and blended
// eight at a time in registers, so each output pixel is written once.
// Contiguous rows load their bytes in order; others gather them. Groups that
// might read past a block's end are left to the single-pixel loop.
template <bool kContiguous, bool kTint, bool kBlend>
__attribute__((target("avx2"))) void WideSpan(const RowSources& s, const TintTable& tint, int k0,
                                              int k1, std::uint32_t* px) {
  // A copy in registers: the stores to px might otherwise alias it.
  const WideConstants c = *s.constants;
  const int* sx = s.sample_x;
  const __m256i mask_last = _mm256_set1_epi32(s.mask_last);
  const __m256i float_left = _mm256_set1_epi32(s.float_left);
  // Whether the group at k reads only inside the blocks; the columns grow
  // with k, so once the last groups pass, all before them do.
  auto inside = [&s, sx](int k) {
    const int first = sx[k], last = sx[k + 7];
    const int fl_last = last - s.float_left;
    if (kContiguous ? s.image + 3 * first + 32 > s.image_end : s.image + 3 * last + 4 > s.image_end)
      return false;
    if (kTint && (kContiguous ? s.mask + first + 8
                              : s.mask + std::min(last, s.mask_last) + 4) > s.mask_end)
      return false;
    if (kBlend && (kContiguous ? s.floating + 3 * (first - s.float_left) + 32
                               : s.floating + 3 * fl_last + 4) > s.floating_end)
      return false;
    return !kBlend || s.selection + fl_last + (kContiguous ? 1 : 4) <= s.selection_end;
  };
  int groups_end = k0 + (k1 - k0) / 8 * 8;
  while (groups_end > k0 && !inside(groups_end - 8)) groups_end -= 8;
  EvenColumns even;
  int k = k0;
  for (; k < groups_end; k += 8) {
    const int first = sx[k];
    if (s.next_image != nullptr) {
      _mm_prefetch(reinterpret_cast<const char*>(s.next_image + 3 * first), _MM_HINT_T0);
      if (!kContiguous)
        _mm_prefetch(reinterpret_cast<const char*>(s.next_image + 3 * sx[k + 7]), _MM_HINT_T0);
    }
    if (kTint && s.next_mask != nullptr)
      _mm_prefetch(reinterpret_cast<const char*>(s.next_mask + std::min(first, s.mask_last)),
                   _MM_HINT_T0);
    if (kBlend && s.next_floating != nullptr) {
      _mm_prefetch(reinterpret_cast<const char*>(s.next_floating + 3 * (first - s.float_left)),
                   _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(s.next_selection + (first - s.float_left)),
                   _MM_HINT_T0);
    }
    __m256i x;
    if (!kContiguous) {
      x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sx + k));
      EvenlySpaced(x, first, &even);
    }
    if (kBlend && kContiguous) {
      // Wholly covered by the floating image: the pixels beneath are not
      // needed.
      std::uint64_t m8;
      std::memcpy(&m8, s.selection + (first - s.float_left), 8);
      if (m8 == ~std::uint64_t{0}) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + k),
                            EightBgr(s.floating + 3 * (first - s.float_left), c));
        continue;
      }
    }
    __m256i p;
    if (kContiguous)
      p = EightBgr(s.image + 3 * first, c);
    else if (even.step != 0 && s.image + 3 * first + 18 * even.step + 16 <= s.image_end)
      p = EvenBgr(s.image + 3 * first, even, c);
    else
      p = GatherBgr(s.image, x, c);
    if (kTint && kContiguous) {
      std::uint64_t m8;
      std::memcpy(&m8, s.mask + first, 8);
      if ((m8 & 0xFEFEFEFEFEFEFEFEull) != 0xFEFEFEFEFEFEFEFEull)
        p = TintBytes(p, _mm_cvtsi64_si128(static_cast<long long>(m8)), c);
    } else if (kTint) {
      __m256i m32;
      if (even.step != 0 && sx[k + 7] <= s.mask_last && s.mask + first + 32 <= s.mask_end)
        m32 = EvenBytes(s.mask + first, even);
      else
        m32 = _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(s.mask),
                                                      _mm256_min_epi32(x, mask_last), 1),
                               _mm256_set1_epi32(0xFF));
      if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_set1_epi32(254), m32)) != 0)
        p = TintLanes(p, m32, c);
    }
    if (kBlend && kContiguous) {
      const int f0 = first - s.float_left;
      std::uint64_t m8;
      std::memcpy(&m8, s.selection + f0, 8);
      if (m8 != 0)
        p = BlendBytes(p, EightBgr(s.floating + 3 * f0, c),
                       _mm_cvtsi64_si128(static_cast<long long>(m8)), c);
    } else if (kBlend) {
      const __m256i fx = _mm256_sub_epi32(x, float_left);
      const __m256i m32 = _mm256_and_si256(
          _mm256_i32gather_epi32(reinterpret_cast<const int*>(s.selection), fx, 1),
          _mm256_set1_epi32(0xFF));
      p = BlendLanes(p, GatherBgr(s.floating, fx, c), m32, c);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + k), p);
  }
  for (; k < k1; ++k) {
    const int x = sx[k];
    px[k] = WorkPixel(s.image + 3 * x, kTint ? s.mask + std::min(x, s.mask_last) : nullptr, tint,
                      kBlend ? s.floating + 3 * (x - s.float_left) : nullptr,
                      kBlend ? s.selection + (x - s.float_left) : nullptr);
  }
}

template <bool kContiguous>
void WideSpanFor(bool tint_on, bool blend_on, const RowSources& s, const TintTable& tint,
                 int k0, int k1, std::uint32_t* px) {
  if (k0 >= k1) return;
  if (tint_on)
    (blend_on ? WideSpan<kContiguous, true, true> : WideSpan<kContiguous, true, false>)(
        s, tint, k0, k1, px);
  else
    (blend_on ? WideSpan<kContiguous, false, true> : WideSpan<kContiguous, false, false>)(
        s, tint, k0, k1, px);
}

// The compiler's 512-bit permute headers start their unused pass-through
// vectors from themselves, which it then reports as maybe uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define ORV_WIDEST __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

// Byte orders of the 512-bit path, made once.
struct WidestOrders {
  alignas(64) std::uint8_t bgr[64];        // 16 BGR pixels (48 bytes) to 16 four-byte pixels
  alignas(64) std::uint8_t spread[64];     // byte j from pixel j / 4's byte
  // Each pixel's weight and rest (bytes 0-15 of the first and second table)
  // beside its four channels as unpacked from the low and high halves of
  // each 128-bit lane (pixels 4L, 4L+1 and 4L+2, 4L+3 of lane L).
  alignas(64) std::uint8_t weight_low[64];
  alignas(64) std::uint8_t weight_high[64];
  WidestOrders() {
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j < 4; ++j) {
        bgr[4 * i + j] = static_cast<std::uint8_t>(j < 3 ? 3 * i + j : 0);
        spread[4 * i + j] = static_cast<std::uint8_t>(i);
      }
    for (int lane = 0; lane < 4; ++lane)
      for (int j = 0; j < 16; ++j) {
        const int pixel = 4 * lane + j / 8, table = (j & 1) ? 64 : 0;
        weight_low[16 * lane + j] = static_cast<std::uint8_t>(table + pixel);
        weight_high[16 * lane + j] = static_cast<std::uint8_t>(table + pixel + 2);
      }
  }
};

const WidestOrders& Orders() {
  static const WidestOrders orders;
  return orders;
}

// Sixteen 24-bit pixels (3 * count bytes read) to 0xFFRRGGBB.
ORV_WIDEST inline __m512i SixteenBgr(const std::uint8_t* in, __mmask64 bytes, __m512i order,
                                     __m512i alpha) {
  return _mm512_or_si512(_mm512_permutexvar_epi8(order, _mm512_maskz_loadu_epi8(bytes, in)),
                         alpha);
}

// x / 255 in each 16-bit lane for x <= 255 * 255: (x * 0x8081) >> 23.
ORV_WIDEST inline __m512i DivideBy255Widest(__m512i x) {
  return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<short>(0x8081))),
                           7);
}

// The contiguous WideSpan sixteen pixels a step in 512-bit vectors, with the
// same results. The tint looks each pixel's weight up by its mask value and
// multiplies channel and tint colour by weight and rest in one step (byte
// pairs, sums below 2^15); pixels whose weight is 127 keep their colour.
// Loads are masked to the span's own bytes, so nothing past them is read,
// and the last group's store to its own pixels.
template <bool kTint, bool kBlend>
ORV_WIDEST void WidestSpan(const RowSources& s, const TintTable& tint, int k0, int k1,
                           std::uint32_t* px) {
  const WidestOrders& o = Orders();
  const __m512i bgr = _mm512_load_si512(o.bgr);
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i low = _mm512_set1_epi32(0x00FF00FF);
  const __m512i over = _mm512_set1_epi32(tint.red << 16);
  const __m512i weights0 = _mm512_loadu_si512(tint.half_weight);
  const __m512i weights1 = _mm512_loadu_si512(tint.half_weight + 64);
  const __m512i weight_low = _mm512_load_si512(o.weight_low);
  const __m512i weight_high = _mm512_load_si512(o.weight_high);
  const __m512i spread = _mm512_load_si512(o.spread);
  const __m512i full16 = _mm512_set1_epi16(255);
  const __m128i seven_bits = _mm_set1_epi8(0x7F);
  const __m128i full_weight = _mm_set1_epi8(127);
  const __m128i all = _mm_set1_epi8(-1);
  const int column0 = s.sample_x[k0] - k0;  // sample k is image column column0 + k
  for (int k = k0; k < k1; k += 16) {
    const int n = std::min(16, k1 - k);
    const __mmask16 lanes = static_cast<__mmask16>((1u << n) - 1);
    const __mmask64 bytes = (std::uint64_t{1} << (3 * n)) - 1;
    const int x = column0 + k;
    const int fx = x - s.float_left;
    __m128i selection = _mm_setzero_si128();
    if (kBlend) {
      selection = _mm_maskz_loadu_epi8(lanes, s.selection + fx);
      if (_mm_cmpeq_epi8_mask(selection, all) == lanes) {
        // Wholly covered by the floating image: the pixels beneath are not
        // needed.
        const __m512i f = SixteenBgr(s.floating + 3 * fx, bytes, bgr, alpha);
        if (n == 16)
          _mm512_storeu_si512(px + k, f);
        else
          _mm512_mask_storeu_epi32(px + k, lanes, f);
        continue;
      }
    }
    __m512i p = SixteenBgr(s.image + 3 * x, bytes, bgr, alpha);
    if (kTint) {
      const __m128i m = _mm_maskz_loadu_epi8(lanes, s.mask + x);
      const __m128i w = _mm512_castsi512_si128(_mm512_permutex2var_epi8(
          weights0, _mm512_zextsi128_si512(_mm_and_si128(_mm_srli_epi16(m, 1), seven_bits)),
          weights1));
      const __mmask16 keep = _mm_cmpeq_epi8_mask(w, full_weight);
      if ((keep & lanes) != lanes) {
        const __m512i wv = _mm512_zextsi128_si512(w);
        const __m512i rv = _mm512_zextsi128_si512(_mm_sub_epi8(full_weight, w));
        const __m512i lo = _mm512_srli_epi16(
            _mm512_maddubs_epi16(_mm512_unpacklo_epi8(p, over),
                                 _mm512_permutex2var_epi8(wv, weight_low, rv)),
            7);
        const __m512i hi = _mm512_srli_epi16(
            _mm512_maddubs_epi16(_mm512_unpackhi_epi8(p, over),
                                 _mm512_permutex2var_epi8(wv, weight_high, rv)),
            7);
        p = _mm512_mask_mov_epi32(_mm512_or_si512(_mm512_packus_epi16(lo, hi), alpha), keep, p);
      }
    }
    if (kBlend && _mm_test_epi8_mask(selection, selection)) {
      const __m512i f = SixteenBgr(s.floating + 3 * fx, bytes, bgr, alpha);
      const __m512i m = _mm512_maskz_permutexvar_epi8(0x5555555555555555ull, spread,
                                                      _mm512_zextsi128_si512(selection));
      const __m512i rest = _mm512_sub_epi16(full16, m);
      const __m512i blue_red = DivideBy255Widest(
          _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(f, low), m),
                           _mm512_mullo_epi16(_mm512_and_si512(p, low), rest)));
      const __m512i green_alpha = DivideBy255Widest(
          _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(f, 8), m),
                           _mm512_mullo_epi16(_mm512_srli_epi16(p, 8), rest)));
      p = _mm512_ternarylogic_epi32(blue_red, _mm512_slli_epi16(green_alpha, 8), alpha, 0xFE);
    }
    if (n == 16)
      _mm512_storeu_si512(px + k, p);
    else
      _mm512_mask_storeu_epi32(px + k, lanes, p);
  }
}

void WidestSpanFor(bool tint_on, bool blend_on, const RowSources& s, const TintTable& tint,
                   int k0, int k1, std::uint32_t* px) {
  if (k0 >= k1) return;
  if (tint_on)
    (blend_on ? WidestSpan<true, true> : WidestSpan<true, false>)(s, tint, k0, k1, px);
  else
    (blend_on ? WidestSpan<false, true> : WidestSpan<false, false>)(s, tint, k0, k1, px);
}
#pragma GCC diagnostic pop
#endif

// Per-row work space of the direct path, reused between calls.
struct DirectRows {
  std::vector<int> xs;          // image column of each output column (clamped)
  std::vector<int> sample_x;    // distinct image columns, left to right
  std::vector<int> runs;        // output columns each sample covers
};

// The pixels of one row being worked on: each thread painting rows has its
// own.
struct RowScratch {
  std::vector<std::uint32_t> samples, floating;
  std::vector<std::uint8_t> mask, selection_mask;
  void Fit(int count) {
    const std::size_t n = static_cast<std::size_t>(count);
    samples.resize(n);
    mask.resize(n);
    floating.resize(n);
    selection_mask.resize(n);
  }
};

// Below this many pixels a paint stays on the calling thread: waking the
// helpers would cost more than they save.
constexpr int kBandedPixels = 1 << 18;
// Rows per band at the least: each band's first row starts its reads anew.
constexpr int kLeastBandRows = 16;

// The true-colour path of a 24-bit image: each image pixel in view is read
// once per row, tinted by the mask channel and blended with the floating
// image, then written to the buffer (repeated when enlarging) without staging
// tiles. Pixels under mask values 254 and 255 and outside the floating
// selection are copied straight.
void DirectTile24(const DrawRequest& q, const DibRect& t, const DibRect& tile, int step,
                  const TintTable& tint, bool mask_view, bool floating,
                  PixelBuffer& out) {
  const DibRect visible = IntersectRects(IntersectRects(tile, q.paint), out.ClientRect());
  if (visible.left >= visible.right) return;
  const HDIB& image = *q.image;
  const DibLayout il = LayoutOf(image);
  const DibLayout ml = mask_view ? LayoutOf(*q.mask) : DibLayout{};
  const DibLayout fl = floating ? LayoutOf(*q.floating_image) : DibLayout{};
  const DibLayout sl = floating ? LayoutOf(*q.selection_mask) : DibLayout{};
  const int n = step > 0 ? step : -step;
  auto image_at = [&](int origin, int i) { return step > 0 ? origin + i / n : origin + i * n; };
  const int columns = visible.right - visible.left;
  const int width = static_cast<int>(il.width);
  // A local name for it: the bands on helper threads read this thread's
  // columns, and a lambda would reach the helper's own thread_local.
  thread_local DirectRows this_thread_rows;
  DirectRows& w = this_thread_rows;
  w.xs.resize(static_cast<std::size_t>(columns));
  for (int j = 0; j < columns; ++j)
    w.xs[static_cast<std::size_t>(j)] =
        std::clamp(image_at(t.left, visible.left - tile.left + j), 0, width - 1);
  // Enlarged columns repeat an image column: each is computed once.
  w.sample_x.clear();
  w.runs.clear();
  for (const int x : w.xs) {
    if (!w.sample_x.empty() && w.sample_x.back() == x) {
      ++w.runs.back();
    } else {
      w.sample_x.push_back(x);
      w.runs.push_back(1);
    }
  }
  const int count = static_cast<int>(w.sample_x.size());
  const bool repeated = count != columns;
  const int first_x = w.sample_x.front(), last_x = w.sample_x.back();
  const bool contiguous = last_x - first_x == count - 1;
  // The samples under the floating selection: the columns are in order, so
  // they form one run [f0, f1).
  const DibRect& sel = q.selection;
  const bool blend = floating && fl.valid && sl.valid && fl.bits == 24 && sl.bits == 8;
  int f0 = 0, f1 = 0;
  if (blend) {
    const int right = std::min({sel.right, sel.left + static_cast<int>(fl.width),
                                sel.left + static_cast<int>(sl.width)});
    while (f0 < count && w.sample_x[static_cast<std::size_t>(f0)] < sel.left) ++f0;
    f1 = f0;
    while (f1 < count && w.sample_x[static_cast<std::size_t>(f1)] < right) ++f1;
  }
  const bool mask_direct = contiguous && ml.valid && last_x < static_cast<int>(ml.width);
#if defined(__x86_64__) && defined(__GNUC__)
  // Converted, tinted and blended in one pass per group of pixels.
  const bool wide = HasWideVectors();
  const bool widest = HasWidestVectors();
  std::optional<WideConstants> constants;
  if (wide) constants.emplace(tint);
#endif
  // Rows [row_first, row_last) of the visible area; each row is written by
  // the one call that covers it.
  auto paint_rows = [&](int row_first, int row_last) {
    thread_local RowScratch r;
    r.Fit(count);
    int previous_y = -1;
    for (int cy = row_first; cy < row_last; ++cy) {
      const int y = std::clamp(image_at(t.top, cy - tile.top), 0, static_cast<int>(il.height) - 1);
      std::uint32_t* o = out.At(visible.left, cy);
      if (y == previous_y) {
        // An enlarged image row: the same pixels as the row above.
        std::memcpy(o, out.At(visible.left, cy - 1), 4 * static_cast<std::size_t>(columns));
        continue;
      }
      previous_y = y;
      std::uint32_t* px = repeated ? r.samples.data() : o;
      const std::uint8_t* row = SourceRow(image, il, static_cast<std::uint32_t>(y));
      const std::uint8_t* mrow =
          mask_view && ml.height > 0
              ? SourceRow(*q.mask, ml, std::min(static_cast<std::uint32_t>(y), ml.height - 1))
              : nullptr;
      // The next row's pixels and mask values are fetched a piece at a time
      // while this row is worked on: the image is far larger than the caches.
      const std::uint8_t* next_row = nullptr;
      const std::uint8_t* next_mrow = nullptr;
      const std::uint8_t* next_frow = nullptr;
      const std::uint8_t* next_srow = nullptr;
      if (cy + 1 < row_last) {
        const int next_y =
            std::clamp(image_at(t.top, cy + 1 - tile.top), 0, static_cast<int>(il.height) - 1);
        if (next_y != y) {
          next_row = SourceRow(image, il, static_cast<std::uint32_t>(next_y));
          if (mrow)
            next_mrow = SourceRow(*q.mask, ml,
                                  std::min(static_cast<std::uint32_t>(next_y), ml.height - 1));
          const int next_fy = next_y - sel.top;
          if (f1 > f0 && next_fy >= 0 && static_cast<std::uint32_t>(next_fy) < fl.height &&
              static_cast<std::uint32_t>(next_fy) < sl.height) {
            next_frow = SourceRow(*q.floating_image, fl, static_cast<std::uint32_t>(next_fy));
            next_srow = SourceRow(*q.selection_mask, sl, static_cast<std::uint32_t>(next_fy));
          }
        }
      }
      const int fy = y - sel.top;
      const bool floating_row = f1 > f0 && fy >= 0 && static_cast<std::uint32_t>(fy) < fl.height &&
                                static_cast<std::uint32_t>(fy) < sl.height;
      const std::uint8_t* frow =
          floating_row ? SourceRow(*q.floating_image, fl, static_cast<std::uint32_t>(fy)) : nullptr;
      const std::uint8_t* srow =
          floating_row ? SourceRow(*q.selection_mask, sl, static_cast<std::uint32_t>(fy)) : nullptr;
  #if defined(__x86_64__) && defined(__GNUC__)
      const bool fused = wide && (!mrow || !contiguous || mask_direct);
      // The 256-bit groups fetch the next row's bytes as they go, a line or
      // two per group: a burst of fetches for a whole piece fills the
      // processor's queue of misses and stalls it.
      const bool fetched_by_groups = fused && (!contiguous || !widest);
  #else
      const bool fetched_by_groups = false;
  #endif
      // Pieces of a few hundred pixels: the next row is fetched piece by piece,
      // and the separate passes (without the wider instructions) stay in the
      // first-level cache. Groups that fetch for themselves take the row whole.
      const int piece = fetched_by_groups ? count : 256;
      for (int c0 = 0; c0 < count; c0 += piece) {
        const int c1 = std::min(count, c0 + piece);
        const int x0 = w.sample_x[static_cast<std::size_t>(c0)];
        const int x1 = w.sample_x[static_cast<std::size_t>(c1 - 1)] + 1;
        if (!fetched_by_groups) {
          if (next_row) Prefetch(next_row + 3 * x0, 3 * static_cast<std::size_t>(x1 - x0));
          if (next_mrow && x0 < static_cast<int>(ml.width))
            Prefetch(next_mrow + x0,
                     static_cast<std::size_t>(std::min(x1, static_cast<int>(ml.width)) - x0));
          if (next_frow && std::max(c0, f0) < std::min(c1, f1)) {
            const int fx0 = w.sample_x[static_cast<std::size_t>(std::max(c0, f0))] - sel.left;
            const int fx1 =
                w.sample_x[static_cast<std::size_t>(std::min(c1, f1) - 1)] - sel.left + 1;
            Prefetch(next_frow + 3 * fx0, 3 * static_cast<std::size_t>(fx1 - fx0));
            Prefetch(next_srow + fx0, static_cast<std::size_t>(fx1 - fx0));
          }
        }
  #if defined(__x86_64__) && defined(__GNUC__)
        if (fused) {
          RowSources s;
          if (fetched_by_groups) {
            s.next_image = next_row;
            s.next_mask = next_mrow;
            s.next_floating = next_frow;
            s.next_selection = next_srow;
          }
          s.constants = &*constants;
          s.sample_x = w.sample_x.data();
          s.image = row;
          s.image_end = image.data() + image.size();
          if (mrow) {
            s.mask = mrow;
            s.mask_end = q.mask->data() + q.mask->size();
            s.mask_last = static_cast<int>(ml.width) - 1;
          }
          if (floating_row) {
            s.floating = frow;
            s.floating_end = q.floating_image->data() + q.floating_image->size();
            s.selection = srow;
            s.selection_end = q.selection_mask->data() + q.selection_mask->size();
            s.float_left = sel.left;
          }
          const int b0 = floating_row ? std::clamp(f0, c0, c1) : c1;
          const int b1 = floating_row ? std::clamp(f1, b0, c1) : c1;
          auto span = !contiguous ? WideSpanFor<false>
                      : widest    ? WidestSpanFor
                                  : WideSpanFor<true>;
          span(mrow != nullptr, false, s, tint, c0, b0, px);
          span(mrow != nullptr, true, s, tint, b0, b1, px);
          span(mrow != nullptr, false, s, tint, b1, c1, px);
          continue;
        }
  #endif
        if (contiguous) {
          BgrRowToArgb(row + 3 * x0, 3 * static_cast<std::size_t>(width - x0), c1 - c0, px + c0);
        } else {
          for (int k = c0; k < c1; ++k)
            px[k] = LoadBgr(row + 3 * w.sample_x[static_cast<std::size_t>(k)]);
        }
        if (mrow) {
          const std::uint8_t* mv = mrow + x0;
          if (!mask_direct) {
            for (int k = c0; k < c1; ++k)
              r.mask[static_cast<std::size_t>(k - c0)] = mrow[std::min(
                  w.sample_x[static_cast<std::size_t>(k)], static_cast<int>(ml.width) - 1)];
            mv = r.mask.data();
          }
          TintRow(px + c0, mv, c1 - c0, tint, tint.red, tint.strength);
        }
        const int b0 = std::max(c0, f0), b1 = std::min(c1, f1);
        if (floating_row && b0 < b1) {
          const int fx0 = w.sample_x[static_cast<std::size_t>(b0)] - sel.left;
          const int span = b1 - b0;
          const std::uint8_t* sv = srow + fx0;
          if (contiguous) {
            BgrRowToArgb(frow + 3 * fx0,
                         3 * static_cast<std::size_t>(static_cast<int>(fl.width) - fx0), span,
                         r.floating.data());
          } else {
            for (int k = 0; k < span; ++k) {
              const int fx = w.sample_x[static_cast<std::size_t>(b0 + k)] - sel.left;
              r.floating[static_cast<std::size_t>(k)] = LoadBgr(frow + 3 * fx);
              r.selection_mask[static_cast<std::size_t>(k)] = srow[fx];
            }
            sv = r.selection_mask.data();
          }
          BlendRow(px + b0, r.floating.data(), sv, span);
        }
      }
      if (repeated) {
        for (int k = 0; k < count; ++k) {
          const std::uint32_t v = px[k];
          for (int left = w.runs[static_cast<std::size_t>(k)]; left > 0; --left) *o++ = v;
        }
      }
    }
  };
  const int rows = visible.bottom - visible.top;
  const int bands = std::min(rows / kLeastBandRows, 4 * PaintBandThreads());
  if (static_cast<long>(rows) * columns < kBandedPixels || bands <= 1) {
    paint_rows(visible.top, visible.bottom);
    return;
  }
  RunPaintBands(bands, [&](int b) {
    paint_rows(visible.top + static_cast<int>(static_cast<long>(rows) * b / bands),
               visible.top + static_cast<int>(static_cast<long>(rows) * (b + 1) / bands));
  });
}

}  // namespace

void DrawWithInstructions(RenderInstructions limit) { InstructionLimit() = limit; }

void DitherTo8(PixelBuffer& out, const DibRect& clip, int x, int y, int content_x, int content_y,
               const HDIB& tile, const DisplayPalette& display) {
  const DibLayout l = LayoutOf(tile);
  DibRect w;
  if (!l.valid || display.palette().size() < 216 || !TileWindow(out, clip, x, y, l, &w)) return;
  const auto& m = display.thresholds();
  for (int ty = w.top; ty < w.bottom; ++ty) {
    const int row_phase = PositiveMod(content_y + ty, 16);
    std::uint32_t* o = out.At(x + w.left, y + ty);
    for (int tx = w.left; tx < w.right; ++tx) {
      const int t = m[static_cast<std::size_t>(PositiveMod(content_x + tx, 16))]
                     [static_cast<std::size_t>(row_phase)];
      int r, g, b;
      TilePixel(tile, l, static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), &r, &g,
                &b);
      auto level = [&](int v) {
        const auto c = static_cast<std::uint8_t>(v);
        return display.level(c) + (display.rest(c) > t ? 1 : 0);
      };
      const RgbColour& c =
          display.palette()[static_cast<std::size_t>(level(r) + 6 * level(g) + 36 * level(b))];
      *o++ = Argb(c.red, c.green, c.blue);
    }
  }
}

void DitherTo4(PixelBuffer& out, const DibRect& clip, int x, int y, int content_x, int content_y,
               const HDIB& tile, const DisplayPalette& display) {
  const DibLayout l = LayoutOf(tile);
  DibRect w;
  if (!l.valid || l.bits < 8 || !TileWindow(out, clip, x, y, l, &w)) return;
  const auto& m = display.thresholds();
  const RgbColour* sixteen = StandardSixteenColours();
  for (int ty = w.top; ty < w.bottom; ++ty) {
    const int row_phase = PositiveMod(content_y + ty, 16);
    std::uint32_t* o = out.At(x + w.left, y + ty);
    for (int tx = w.left; tx < w.right; ++tx) {
      const int t = m[static_cast<std::size_t>(PositiveMod(content_x + tx, 16))]
                     [static_cast<std::size_t>(row_phase)];
      int r, g, b;
      TilePixel(tile, l, static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), &r, &g,
                &b);
      const RgbColour& c = sixteen[OrderedSixteenIndex(t, r, g, b)];
      *o++ = Argb(c.red, c.green, c.blue);
    }
  }
}

namespace {

void FillRect(PixelBuffer& out, const DibRect& rect, const DibRect& clip,
              const std::array<std::uint32_t, 64>* pattern, ViewPoint origin) {
  const DibRect r = IntersectRects(IntersectRects(rect, clip), out.ClientRect());
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* o = out.At(r.left, y);
    const int width = r.right - r.left;
    // The pattern repeats every 8 pixels: the first 8 are looked up, the
    // rest copied from 8 pixels before.
    for (int i = 0; i < std::min(width, 8); ++i)
      o[i] = pattern ? (*pattern)[static_cast<std::size_t>(((y - origin.y) & 7) * 8 +
                                                            ((r.left + i - origin.x) & 7))]
                     : 0xFF000000u;
    for (int i = 8; i < width; ++i) o[i] = o[i - 8];
  }
}

}  // namespace

void DrawImage(DrawRequest& q, const ViewGeometry& g, PixelBuffer& out, RenderScratch& s) {
  if (q.paint.left >= q.paint.right || q.paint.top >= q.paint.bottom) return;
  q.drawn = {};
  const DibLayout image = q.image ? LayoutOf(*q.image) : DibLayout{};
  if (image.valid) {
    bool mask_view = q.mask_view && q.mask && LayoutOf(*q.mask).valid;
    int red = 0, green = 0, blue = 0, strength = 127;
    if (mask_view && q.mask_view_type != 0) red = 255, strength = 63;
    if (mask_view && image.bits < 24) {
      std::uint8_t r = static_cast<std::uint8_t>(red), gg = 0, b = 0;
      red = static_cast<int>(FindNearestPaletteIndex(*q.image, r, gg, b, false));
    }
    bool floating = q.floating && q.floating_image && q.selection_mask &&
                    LayoutOf(*q.floating_image).valid;
    const bool floating_same_depth = floating && LayoutOf(*q.floating_image).bits == image.bits;
    const int display_depth = q.display ? q.display->depth() : 24;
    const TintTable tint(red, strength);
    const int step = g.step;
    if (image.bits == 24 && display_depth > 8 && (!floating || floating_same_depth)) {
      // Nothing is staged, so the whole area is drawn as one tile: whole
      // rows read the image in order.
      DibRect area = q.paint;
      const DibRect t = g.TileToClientRect(&area, q.without_scroll, !q.no_clipping);
      if (t.left < t.right && t.top < t.bottom) {
        DirectTile24(q, t, area, step, tint, mask_view, floating_same_depth, out);
        q.drawn = area;
      }
    } else {
      for (int top = q.paint.top; top < q.paint.bottom; top += kTileSide) {
        for (int left = q.paint.left; left < q.paint.right; left += kTileSide) {
          DibRect tile{left, top, std::min(left + kTileSide, q.paint.right),
                       std::min(top + kTileSide, q.paint.bottom)};
          const DibRect t = g.TileToClientRect(&tile, q.without_scroll, !q.no_clipping);
          if (t.left >= t.right || t.top >= t.bottom) continue;
          const Status scaled =
              image.bits == 24
                  ? ScaleDIBRect24(*q.image, &s.main_tile, t.left, t.top, t.right, t.bottom, step)
                  : ScaleDIBRectIndexed(*q.image, &s.main_tile, t.left, t.top, t.right, t.bottom,
                                        step);
          if (Failed(scaled)) continue;
          if (mask_view &&
              !Failed(ScaleDIBRectIndexed(*q.mask, &s.mask_tile, t.left, t.top, t.right, t.bottom,
                                          step)))
            ApplyMaskOverlay(s.main_tile, s.mask_tile, red, green, blue, strength, q.grey);
          if (floating_same_depth) {
            const DibRect f = IntersectRects(t, q.selection);
            if (f.left < f.right) {
              // The floating pixels sampled on the tile's own grid: when
              // reducing, the first column and row are the first sampled image
              // pixels inside the selection, so the floating image shows at
              // its place whichever tile its edge falls into.
              DibRect area = f;
              int ox, oy;
              if (step > 0) {
                ox = step * (f.left - t.left);
                oy = step * (f.top - t.top);
              } else {
                const int n = -step;
                ox = (f.left - t.left + n - 1) / n;
                oy = (f.top - t.top + n - 1) / n;
                area.left = t.left + ox * n;
                area.top = t.top + oy * n;
                area.right = area.left + (f.right - area.left + n - 1) / n * n;
                area.bottom = area.top + (f.bottom - area.top + n - 1) / n * n;
              }
              const DibRect gr = OffsetRect(area, -q.selection.left, -q.selection.top);
              const bool fl24 = LayoutOf(*q.floating_image).bits == 24;
              const Status a =
                  fl24 ? ScaleDIBRect24(*q.floating_image, &s.floating_tile, gr.left, gr.top,
                                        gr.right, gr.bottom, step)
                       : ScaleDIBRectIndexed(*q.floating_image, &s.floating_tile, gr.left, gr.top,
                                             gr.right, gr.bottom, step);
              const Status b = ScaleDIBRectIndexed(*q.selection_mask, &s.mask_tile, gr.left,
                                                   gr.top, gr.right, gr.bottom, step);
              if (!Failed(a) && !Failed(b))
                BlendDIBWithMask(s.main_tile, s.floating_tile, s.mask_tile, ox, oy, false);
            }
          }
          q.drawn = UnionRects(q.drawn, tile);
          const int cx = step > 0 ? t.left * step : t.left / -step;
          const int cy = step > 0 ? t.top * step : t.top / -step;
          if (display_depth == 8 && image.bits == 24)
            DitherTo8(out, q.paint, tile.left, tile.top, cx, cy, s.main_tile, *q.display);
          else if (display_depth == 4 && image.bits >= 8)
            DitherTo4(out, q.paint, tile.left, tile.top, cx, cy, s.main_tile, *q.display);
          else
            OutputTile(out, q.paint, tile.left, tile.top, s.main_tile);
        }
      }
    }
  }
  if (q.fill_with_brush || q.fill_black) {
    if (q.fill_with_brush && q.drawn == q.paint) return;
    ViewPoint origin;
    if (q.fill_with_brush) {
      const ViewPoint scroll = g.ScrollOrigin();
      origin = {7 - scroll.x % 8, 7 - scroll.y % 8};
    }
    const std::array<std::uint32_t, 64>* pattern = q.fill_with_brush ? &q.background : nullptr;
    FillRect(out, {q.drawn.right, 0, q.paint.right, q.paint.bottom}, q.paint, pattern, origin);
    FillRect(out, {0, q.drawn.bottom, q.drawn.right, q.paint.bottom}, q.paint, pattern, origin);
  }
}

void DrawPixelGrid(PixelBuffer& out, const DibRect& drawn, int step, const DibRect& clip) {
  if (step <= 9 || drawn.left >= drawn.right) return;
  const DibRect area = IntersectRects(clip, out.ClientRect());
  for (int x = drawn.left; x <= drawn.right; x += step) {
    if (x < area.left || x >= area.right) continue;
    for (int y = std::max(drawn.top, area.top); y < std::min(drawn.bottom, area.bottom); ++y)
      *out.At(x, y) ^= 0x00FFFFFFu;
  }
  for (int y = drawn.top; y <= drawn.bottom; y += step) {
    if (y < area.top || y >= area.bottom) continue;
    for (int x = std::max(drawn.left, area.left); x < std::min(drawn.right, area.right); ++x)
      *out.At(x, y) ^= 0x00FFFFFFu;
  }
}

}  // namespace imageeditor
