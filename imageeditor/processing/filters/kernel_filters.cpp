#include "imageeditor/processing/filters/kernel_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include <immintrin.h>

#include "imageeditor/row_bands.h"

namespace imageeditor {

KernelRecord ReadKernelRecord(const std::uint8_t* bytes) {
  KernelRecord record;
  record.name.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), 25));
  record.divisor = static_cast<std::int16_t>(ReadLe16(bytes + 25));
  record.bias = bytes[27];
  for (int i = 0; i < 25; ++i)
    record.coefficients[i] = static_cast<std::int16_t>(ReadLe16(bytes + 28 + 2 * i));
  return record;
}

void WriteKernelRecord(const KernelRecord& record, std::uint8_t* bytes) {
  std::memset(bytes, 0, KernelRecord::kSize);
  std::memcpy(bytes, record.name.data(), std::min<std::size_t>(record.name.size(), 24));
  WriteLe16(bytes + 25, static_cast<std::uint16_t>(record.divisor));
  bytes[27] = record.bias;
  for (int i = 0; i < 25; ++i)
    WriteLe16(bytes + 28 + 2 * i, static_cast<std::uint16_t>(record.coefficients[i]));
}

namespace {

// How a sum becomes trunc(sum / divisor), clamped with the bias as before.
// kOne: a divisor of 1 or -1. kMulHigh: 16-bit sums, the quotient of |sum|
// as its product with a 16-bit multiplier, high half shifted, a pair
// checked at set-up against the true quotient of every |sum| the kernel can
// make. kFloat / kDouble: floor((|sum| + 0.5) / |divisor|) by the
// reciprocal, signs put back; the half keeps the exact value at least
// 0.5 / |divisor| away from an integer, further than the rounding of a
// float (|sum| up to 2^20) or a double (any 32-bit sum) reaches. kExact:
// the plain division, for sums past 32 bits.
enum class Quotient { kOne, kMulHigh, kFloat, kDouble, kExact };

// The quotient's constants. The filters copy them into a local first: the
// bytes they store could alias a member, which would keep the compiler
// reloading it for every sample instead of vectorising.
struct Divide {
  int divisor = 1;
  int bias = 0;
  bool negative_divisor = false;
  std::uint32_t multiplier = 0;  // kMulHigh
  int shift = 0;
  float reciprocal_float = 1;
  double reciprocal_double = 1;
};

struct Kernel {
  std::vector<int> coefficients;  // one a tap
  Divide divide;
};

// Holding the quotient to -256 .. 256 clamps to the same byte with a bias
// of 0 to 255 (the only biases these paths take) and adds without
// overflow.
[[gnu::always_inline]] inline std::uint8_t ClampWithBias(int q, const Divide& kernel) {
  q = q > 256 ? 256 : q < -256 ? -256 : q;
  const int v = q + kernel.bias;
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

template <Quotient Q, typename Acc>
[[gnu::always_inline]] inline std::uint8_t Finish(Acc sum, const Divide& kernel) {
  if constexpr (Q == Quotient::kExact) {
    const long long v = static_cast<long long>(sum) / kernel.divisor + kernel.bias;
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  } else if constexpr (Q == Quotient::kOne) {
    const int n = static_cast<int>(sum);
    return ClampWithBias(kernel.negative_divisor ? -n : n, kernel);
  } else {
    const int n = static_cast<int>(sum);
    const int magnitude = n < 0 ? -n : n;
    int q = 0;
    if constexpr (Q == Quotient::kMulHigh) {
      const auto high = static_cast<std::uint16_t>((static_cast<std::uint32_t>(magnitude) * kernel.multiplier) >> 16);
      q = high >> kernel.shift;
    } else if constexpr (Q == Quotient::kFloat) {
      q = static_cast<int>((static_cast<float>(magnitude) + 0.5f) * kernel.reciprocal_float);
    } else {
      q = static_cast<int>((static_cast<double>(magnitude) + 0.5) * kernel.reciprocal_double);
    }
    q = q > 256 ? 256 : q;
    return ClampWithBias((n < 0) != kernel.negative_divisor ? -q : q, kernel);
  }
}

// A multiplier and shift giving floor(n / divisor) for every n in 0 ..
// bound (bound < 2^15): checked here for each n, so only a pair that is
// exact over the whole range is used.
bool FindMulHigh(long long divisor, long long bound, std::uint32_t* multiplier, int* shift) {
  for (int s = 0; s < 16; ++s) {
    const std::uint64_t m = ((std::uint64_t{1} << (16 + s)) + divisor - 1) / divisor;
    if (m > 0xffff) return false;
    bool exact = true;
    for (long long n = 0; n <= bound && exact; ++n)
      exact = static_cast<long long>(((static_cast<std::uint64_t>(n) * m) >> 16) >> s) == n / divisor;
    if (exact) {
      *multiplier = static_cast<std::uint32_t>(m);
      *shift = s;
      return true;
    }
  }
  return false;
}

// Sums a block of samples at a time, so that the block's sums stay in the
// first-level cache while every tap adds to them, in loops the compiler
// turns into vector code.
constexpr std::size_t kBlock = 256;

template <typename Acc, Quotient Q>
[[gnu::always_inline]] inline void FilterSamples(const Kernel& kernel, const std::uint8_t* const* taps,
                                                 std::size_t begin, std::size_t count, std::uint8_t* out) {
  Acc sums[kBlock];
  const Divide divide = kernel.divide;
  const int* coefficients = kernel.coefficients.data();
  const std::size_t tap_count = kernel.coefficients.size();
  for (std::size_t base = begin; base < count; base += kBlock) {
    const std::size_t n = std::min(kBlock, count - base);
    {
      const Acc c = static_cast<Acc>(coefficients[0]);
      const std::uint8_t* s = taps[0] + base;
      for (std::size_t j = 0; j < n; ++j) sums[j] = static_cast<Acc>(c * s[j]);
    }
    for (std::size_t t = 1; t < tap_count; ++t) {
      const Acc c = static_cast<Acc>(coefficients[t]);
      const std::uint8_t* s = taps[t] + base;
      for (std::size_t j = 0; j < n; ++j) sums[j] = static_cast<Acc>(sums[j] + c * s[j]);
    }
    std::uint8_t* o = out + base;
    for (std::size_t j = 0; j < n; ++j) o[j] = Finish<Q>(sums[j], divide);
  }
}

// The 16-bit sums of 64 samples held in four registers while every tap
// adds to them: no sum goes through memory between taps.
__attribute__((target("avx2"))) inline void SumSixtyFour(const int* coefficients, std::size_t tap_count,
                                                        const std::uint8_t* const* taps, std::size_t at,
                                                        std::int16_t* sums) {
  __m256i a0 = _mm256_setzero_si256(), a1 = a0, a2 = a0, a3 = a0;
  for (std::size_t t = 0; t < tap_count; ++t) {
    const __m256i c = _mm256_set1_epi16(static_cast<std::int16_t>(coefficients[t]));
    const std::uint8_t* p = taps[t] + at;
    const __m256i s0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const __m256i s1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
    const __m256i s2 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)));
    const __m256i s3 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)));
    a0 = _mm256_add_epi16(a0, _mm256_mullo_epi16(s0, c));
    a1 = _mm256_add_epi16(a1, _mm256_mullo_epi16(s1, c));
    a2 = _mm256_add_epi16(a2, _mm256_mullo_epi16(s2, c));
    a3 = _mm256_add_epi16(a3, _mm256_mullo_epi16(s3, c));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), a0);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 16), a1);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 32), a2);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 48), a3);
}

using RowFilter = void (*)(const Kernel&, const std::uint8_t* const*, std::size_t, std::uint8_t*);

// Finish for 32 16-bit sums at once, the same steps as Finish in 16-bit
// lanes: the quotient (|sum| times the multiplier, high half, shifted, the
// sign put back), held to -256 .. 256, the bias added, and the pack to
// bytes saturating to 0 .. 255 as the clamp does.
template <Quotient Q>
__attribute__((target("avx2"))) inline void FinishThirtyTwo(const std::int16_t* sums, const Divide& divide,
                                                           std::uint8_t* out) {
  const __m256i low = _mm256_set1_epi16(-256), high = _mm256_set1_epi16(256);
  const __m256i bias = _mm256_set1_epi16(static_cast<std::int16_t>(divide.bias));
  __m256i v[2];
  for (int half = 0; half < 2; ++half) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 16 * half));
    __m256i q;
    if constexpr (Q == Quotient::kOne) {
      q = s;
    } else {
      const __m256i magnitude = _mm256_abs_epi16(s);
      q = _mm256_mulhi_epu16(magnitude, _mm256_set1_epi16(static_cast<std::int16_t>(divide.multiplier)));
      q = _mm256_srl_epi16(q, _mm_cvtsi32_si128(divide.shift));
      // |sum| < 2^15, so the quotient is a non-negative 16-bit value;
      // sign_epi16 gives it the sum's sign (a zero sum has quotient 0).
      q = _mm256_sign_epi16(q, s);
    }
    if (divide.negative_divisor) q = _mm256_sub_epi16(_mm256_setzero_si256(), q);
    q = _mm256_min_epi16(_mm256_max_epi16(q, low), high);
    v[half] = _mm256_add_epi16(q, bias);
  }
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(v[0], v[1]), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
}

template <typename Acc, Quotient Q>
__attribute__((target("avx2"))) void FilterSamplesWide(const Kernel& kernel, const std::uint8_t* const* taps,
                                                       std::size_t count, std::uint8_t* out) {
  if constexpr (std::is_same_v<Acc, std::int16_t>) {
    std::int16_t sums[kBlock];
    const Divide divide = kernel.divide;
    const int* coefficients = kernel.coefficients.data();
    const std::size_t tap_count = kernel.coefficients.size();
    std::size_t base = 0;
    for (; base + kBlock <= count; base += kBlock) {
      for (std::size_t j = 0; j < kBlock; j += 64) SumSixtyFour(coefficients, tap_count, taps, base + j, sums + j);
      std::uint8_t* o = out + base;
      if constexpr (Q == Quotient::kOne || Q == Quotient::kMulHigh) {
        for (std::size_t j = 0; j < kBlock; j += 32) FinishThirtyTwo<Q>(sums + j, divide, o + j);
      } else {
        for (std::size_t j = 0; j < kBlock; ++j) o[j] = Finish<Q>(sums[j], divide);
      }
    }
    // The ragged end of the row, by the plain loops.
    FilterSamples<Acc, Q>(kernel, taps, base, count, out);
  } else {
    FilterSamples<Acc, Q>(kernel, taps, 0, count, out);
  }
}

template <typename Acc, Quotient Q>
void FilterSamplesPlain(const Kernel& kernel, const std::uint8_t* const* taps, std::size_t count,
                        std::uint8_t* out) {
  FilterSamples<Acc, Q>(kernel, taps, 0, count, out);
}

template <typename Acc, Quotient Q>
RowFilter PickFilter() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide ? &FilterSamplesWide<Acc, Q> : &FilterSamplesPlain<Acc, Q>;
}

// The narrowest sums that hold every value the kernel can make from bytes
// and the cheapest exact quotient for them (a bias outside a byte, never in
// a record, takes the plain division).
RowFilter ChooseFilter(long long bound, Divide* kernel) {
  if (kernel->bias < 0 || kernel->bias > 255) return PickFilter<long long, Quotient::kExact>();
  const long long magnitude = std::abs(static_cast<long long>(kernel->divisor));
  if (bound <= 32767) {
    if (magnitude == 1) return PickFilter<std::int16_t, Quotient::kOne>();
    if (FindMulHigh(magnitude, bound, &kernel->multiplier, &kernel->shift))
      return PickFilter<std::int16_t, Quotient::kMulHigh>();
    return PickFilter<std::int16_t, Quotient::kFloat>();
  }
  if (bound <= (1 << 20)) return PickFilter<std::int32_t, Quotient::kFloat>();
  if (bound <= 0x7fffffffLL) return PickFilter<std::int32_t, Quotient::kDouble>();
  return PickFilter<long long, Quotient::kExact>();
}

// Bytes [from, to) of source row `row` as the window sees it: h pixels of
// margin on each side (the edge pixel repeated, or with `blocks` the row's
// first and last h pixels in their order) around the row's samples.
void PaddedBytes(const std::uint8_t* row, int w, int h, int bpp, bool blocks, int from, int to,
                 std::uint8_t* buffer) {
  for (int q = from; q < to; ++q) {
    const int pixel = q / bpp, channel = q % bpp;
    int x = 0;
    if (pixel < h)
      x = blocks ? std::min(pixel, w - 1) : 0;
    else if (pixel >= h + w)
      x = blocks ? std::max(w - h + (pixel - h - w), 0) : w - 1;
    else
      x = pixel - h;
    buffer[q - from] = row[x * bpp + channel];
  }
}

}  // namespace

Status Convolve(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                const Convolution& conv) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ProgressStep(progress, 0);
  const DibLayout in = LayoutOf(source);
  const int k = conv.size;
  if (!in.valid || (in.bits != 8 && in.bits != 24) || conv.divisor == 0 || k < 1 || k % 2 == 0 ||
      conv.coefficients.size() != static_cast<std::size_t>(k * k) ||
      in.height < static_cast<std::uint32_t>(k))
    return kBadArgument;
  // The filter writes every sample of every row, and each band copies its
  // rows' padding itself: the source's pixels are not first copied whole on
  // one thread, which on a photo takes longer than a small kernel's work.
  HDIB out;
  try {
    DibBytes block;
    block.assign(source.size(), 0);
    out = HDIB(std::move(block));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  const std::size_t pixels_end = in.pixel_offset + static_cast<std::size_t>(in.stride) * in.height;
  std::memcpy(out.data(), source.data(), in.pixel_offset);
  if (source.size() > pixels_end)
    std::memcpy(out.data() + pixels_end, source.data() + pixels_end, source.size() - pixels_end);

  const int h = (k - 1) / 2;
  const int bpp = static_cast<int>(in.bits / 8);
  const int w = static_cast<int>(in.width), height = static_cast<int>(in.height);
  const std::size_t line = static_cast<std::size_t>(w + 2 * h) * bpp;
  const std::size_t samples = static_cast<std::size_t>(w) * bpp;
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + in.pixel_offset;
  const bool grey_result = bpp == 3 && (flags & kChannelToGrey);
  const bool all_channels = (flags & 7) == 7;

  Kernel kernel;
  Divide& divide = kernel.divide;
  divide.divisor = conv.divisor;
  divide.bias = conv.bias;
  divide.negative_divisor = conv.divisor < 0;
  const long long magnitude = std::abs(static_cast<long long>(conv.divisor));
  divide.reciprocal_float = 1.0f / static_cast<float>(magnitude);
  divide.reciprocal_double = 1.0 / static_cast<double>(magnitude);
  struct Place {
    int row, column;
  };
  std::vector<Place> places;
  long long bound = 0;
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) {
      const int coefficient = conv.coefficients[r * k + c];
      if (coefficient == 0) continue;
      kernel.coefficients.push_back(coefficient);
      places.push_back({r, c});
      bound += std::abs(static_cast<long long>(coefficient)) * 255;
    }
  if (places.empty()) {
    kernel.coefficients.push_back(0);
    places.push_back({0, 0});
  }
  const RowFilter filter = ChooseFilter(bound, &divide);
  const std::size_t tap_count = places.size();
  const int margin = h * bpp;
  // Wide rows read the source in place between margins of h pixels made
  // apart; narrow ones are made whole, margins and all.
  const bool in_place = w > 4 * h;
  const int edge = 3 * margin;  // padded bytes a margin's outputs read

  const auto rows = [&](std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint8_t> padded(in_place ? 2 * edge * k : line * k);
    std::vector<std::uint8_t> values(samples);
    std::vector<const std::uint8_t*> taps(tap_count);
    std::vector<const std::uint8_t*> source_rows(k), starts(k);
    const auto run = [&](const std::uint8_t* const* row_starts, std::size_t count, std::uint8_t* out) {
      for (std::size_t t = 0; t < tap_count; ++t)
        taps[t] = row_starts[places[t].row] + places[t].column * bpp;
      filter(kernel, taps.data(), count, out);
    };
    for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
      for (int r = 0; r < k; ++r) {
        const int sy = std::clamp(conv.rows_from_above ? y + h - r : y - h + r, 0, height - 1);
        source_rows[r] = pixels + static_cast<std::size_t>(sy) * in.stride;
      }
      std::uint8_t* out_row = out_pixels + static_cast<std::size_t>(y) * in.stride;
      std::memcpy(out_row + samples, pixels + static_cast<std::size_t>(y) * in.stride + samples, in.stride - samples);
      const bool direct = bpp == 1 || (all_channels && !grey_result);
      std::uint8_t* target = direct ? out_row : values.data();
      if (in_place) {
        for (int r = 0; r < k; ++r) {
          std::uint8_t* left = padded.data() + static_cast<std::size_t>(r) * 2 * edge;
          PaddedBytes(source_rows[r], w, h, bpp, conv.margin_blocks, 0, edge, left);
          PaddedBytes(source_rows[r], w, h, bpp, conv.margin_blocks, static_cast<int>(line) - edge,
                      static_cast<int>(line), left + edge);
        }
        for (int r = 0; r < k; ++r) starts[r] = padded.data() + static_cast<std::size_t>(r) * 2 * edge;
        run(starts.data(), margin, target);
        // Output sample i reads padded byte i + c * bpp, which is source
        // byte i + (c - h) * bpp.
        for (int r = 0; r < k; ++r) starts[r] = source_rows[r];
        run(starts.data(), samples - 2 * margin, target + margin);
        for (int r = 0; r < k; ++r) starts[r] = padded.data() + static_cast<std::size_t>(r) * 2 * edge + edge;
        run(starts.data(), margin, target + samples - margin);
      } else {
        for (int r = 0; r < k; ++r) {
          std::uint8_t* buffer = padded.data() + static_cast<std::size_t>(r) * line;
          PaddedBytes(source_rows[r], w, h, bpp, conv.margin_blocks, 0, static_cast<int>(line), buffer);
          starts[r] = buffer;
        }
        run(starts.data(), samples, target);
      }
      if (direct) continue;
      const std::uint8_t* src_row = pixels + static_cast<std::size_t>(y) * in.stride;
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(x) * 3;
        const int blue = values[i], green = values[i + 1], red = values[i + 2];
        std::uint8_t* p = out_row + i;
        if (grey_result) {
          p[0] = p[1] = p[2] = static_cast<std::uint8_t>((red * 30 + green * 59 + blue * 11) / 100);
        } else {
          p[0] = (flags & kChannelBlue) ? static_cast<std::uint8_t>(blue) : src_row[i];
          p[1] = (flags & kChannelGreen) ? static_cast<std::uint8_t>(green) : src_row[i + 1];
          p[2] = (flags & kChannelRed) ? static_cast<std::uint8_t>(red) : src_row[i + 2];
        }
      }
    }
  };
  if (RunRowBands(progress, static_cast<std::uint32_t>(height), samples * tap_count, rows))
    return kCancelled;
  *result = std::move(out);
  return kOk;
}

bool BuiltInKernel(int code, KernelRecord* kernel, int* size) {
  struct Entry {
    int code, size, divisor, bias;
    std::array<std::int16_t, 25> rows;
  };
  static const Entry kTable[] = {
      {1, 3, 1, 128, {-1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {10, 5, 44, 0, {1, 1, 2, 1, 1, 1, 2, 2, 2, 1, 2, 2, 8, 2, 2, 1, 2, 2, 2, 1, 1, 1, 2, 1, 1}},
      {11, 5, 25, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {20, 3, 6, 0, {0, -1, 0, -1, 10, -1, 0, -1, 0}},
      {21, 5, 32, 0, {-1, -1, -1, -1, -1, -1, -2, -2, -2, -1, -1, -2, 64, -2, -1,
                      -1, -2, -2, -2, -1, -1, -1, -1, -1, -1}},
      {30, 3, 97, 0, {6, 12, 6, 12, 25, 12, 6, 12, 6}},
      {31, 3, 9, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {40, 3, 1, 255, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
      // Divisor -1: five times the centre less the four side neighbours.
      {50, 3, -1, 0, {0, 1, 0, 1, -5, 1, 0, 1, 0}},
      {51, 3, 1, 0, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
      {61, 3, 1, 0, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
      {62, 3, 1, 0, {-1, -1, -1, 0, 0, 0, 1, 1, 1}},
      {63, 3, 1, 0, {-1, 0, 1, -1, 0, 1, -1, 0, 1}},
  };
  for (const Entry& e : kTable) {
    if (e.code != code) continue;
    *kernel = KernelRecord{};
    kernel->divisor = static_cast<std::int16_t>(e.divisor);
    kernel->bias = static_cast<std::uint8_t>(e.bias);
    // The table lists size × size values; the record keeps rows of five.
    for (int r = 0; r < e.size; ++r)
      for (int c = 0; c < e.size; ++c) kernel->coefficients[r * 5 + c] = e.rows[r * e.size + c];
    *size = e.size;
    return true;
  }
  return false;
}

Status ApplyKernelFilter(EngineProgress* progress, const HDIB& source, HDIB* result, int bits,
                         int code) {
  if (!result) return kBadArgument;
  *result = HDIB();
  KernelRecord kernel;
  int size = 0;
  if (!BuiltInKernel(code, &kernel, &size)) return kBadArgument;
  // The caller's depth picks the routine; the image must match it.
  const std::uint32_t depth = LayoutOf(source).bits;
  if ((bits == 24) != (depth == 24)) return kBadArgument;
  Convolution conv;
  conv.size = size;
  conv.divisor = kernel.divisor;
  conv.bias = kernel.bias;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) conv.coefficients.push_back(kernel.coefficients[r * 5 + c]);
  return Convolve(progress, source, result, bits == 24 ? 7 : 8, conv);
}

Status UnsharpMaskDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int clipping,
                      int strength) {
  if (!result) return kBadArgument;
  *result = HDIB();
  static const int kBlurOfStrength[] = {30, 31, 10, 11};
  if (strength < 1 || strength > 4) return kBadArgument;
  HDIB blurred;
  Status status = ApplyKernelFilter(progress, source, &blurred, static_cast<int>(LayoutOf(source).bits),
                                    kBlurOfStrength[strength - 1]);
  if (Failed(status)) return status;
  HDIB out;
  status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  const DibLayout layout = LayoutOf(out);
  const std::size_t row_bytes = static_cast<std::size_t>(layout.width) * layout.bits / 8;
  const std::uint8_t* blur = blurred.data() + layout.pixel_offset;
  std::uint8_t* pixels = out.data() + layout.pixel_offset;
  const auto rows = [&](std::uint32_t first, std::uint32_t last) {
    for (std::size_t y = first; y < last; ++y) {
      std::uint8_t* row = pixels + y * layout.stride;
      const std::uint8_t* blur_row = blur + y * layout.stride;
      // Without a branch, so that the bytes go through in vector lanes.
      for (std::size_t i = 0; i < row_bytes; ++i) {
        const int own = row[i];
        const int d = own - blur_row[i];
        const int sharpened = std::clamp(own + d, 0, 255);
        row[i] = static_cast<std::uint8_t>(d > clipping || -d > clipping ? sharpened : own);
      }
    }
  };
  if (RunRowBands(progress, layout.height, row_bytes, rows)) return kCancelled;
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
