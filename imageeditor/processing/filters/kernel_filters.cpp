#include "imageeditor/processing/filters/kernel_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imageeditor/processing/filters/row_bands.h"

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

// One term of the window: its coefficient, the kernel row it reads and
// where its samples start in that row's padded copy.
struct Tap {
  int coefficient;
  int row;
  int offset;
};

// How a sum becomes trunc(sum / divisor). The quotient is floor((|sum| +
// 0.5) / |divisor|) with the signs put back: the half keeps the exact value
// at least 0.5 / |divisor| away from an integer, further than the rounding
// of a float (|sum| up to 2^20) or a double (any 32-bit sum) reaches, so
// the multiply by the reciprocal gives the true quotient for every sum the
// kernel can make.
enum class Quotient { kFloat, kDouble, kExact };

struct Kernel {
  std::vector<Tap> taps;
  int divisor = 1;
  int bias = 0;
  bool negative_divisor = false;
  float reciprocal_float = 1;
  double reciprocal_double = 1;
};

template <Quotient Q, typename Acc>
[[gnu::always_inline]] inline std::uint8_t Finish(Acc sum, const Kernel& kernel) {
  long long quotient = 0;
  if constexpr (Q == Quotient::kExact) {
    quotient = static_cast<long long>(sum) / kernel.divisor;
  } else {
    const int n = static_cast<int>(sum);
    const int magnitude = n < 0 ? -n : n;
    int q = 0;
    if constexpr (Q == Quotient::kFloat)
      q = static_cast<int>((static_cast<float>(magnitude) + 0.5f) * kernel.reciprocal_float);
    else
      q = static_cast<int>((static_cast<double>(magnitude) + 0.5) * kernel.reciprocal_double);
    quotient = (n < 0) != kernel.negative_divisor ? -q : q;
  }
  const long long v = quotient + kernel.bias;
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Sums a block of samples at a time, so that the block's sums stay in the
// first-level cache while every tap adds to them, in loops the compiler
// turns into vector code.
constexpr std::size_t kBlock = 256;

template <typename Acc, Quotient Q>
[[gnu::always_inline]] inline void FilterSamples(const Kernel& kernel, const std::uint8_t* const* rows,
                                                 std::size_t count, std::uint8_t* values) {
  Acc sums[kBlock];
  const Tap* taps = kernel.taps.data();
  const std::size_t tap_count = kernel.taps.size();
  for (std::size_t base = 0; base < count; base += kBlock) {
    const std::size_t n = std::min(kBlock, count - base);
    {
      const Acc c = static_cast<Acc>(taps[0].coefficient);
      const std::uint8_t* s = rows[taps[0].row] + taps[0].offset + base;
      for (std::size_t j = 0; j < n; ++j) sums[j] = static_cast<Acc>(c * s[j]);
    }
    for (std::size_t t = 1; t < tap_count; ++t) {
      const Acc c = static_cast<Acc>(taps[t].coefficient);
      const std::uint8_t* s = rows[taps[t].row] + taps[t].offset + base;
      for (std::size_t j = 0; j < n; ++j) sums[j] = static_cast<Acc>(sums[j] + c * s[j]);
    }
    std::uint8_t* out = values + base;
    for (std::size_t j = 0; j < n; ++j) out[j] = Finish<Q>(sums[j], kernel);
  }
}

using RowFilter = void (*)(const Kernel&, const std::uint8_t* const*, std::size_t, std::uint8_t*);

template <typename Acc, Quotient Q>
__attribute__((target("avx2"))) void FilterSamplesWide(const Kernel& kernel, const std::uint8_t* const* rows,
                                                       std::size_t count, std::uint8_t* values) {
  FilterSamples<Acc, Q>(kernel, rows, count, values);
}

template <typename Acc, Quotient Q>
void FilterSamplesPlain(const Kernel& kernel, const std::uint8_t* const* rows, std::size_t count,
                        std::uint8_t* values) {
  FilterSamples<Acc, Q>(kernel, rows, count, values);
}

template <typename Acc, Quotient Q>
RowFilter PickFilter() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide ? &FilterSamplesWide<Acc, Q> : &FilterSamplesPlain<Acc, Q>;
}

// The narrowest sums that hold every value the kernel can make from bytes.
RowFilter ChooseFilter(long long bound) {
  if (bound <= 32767) return PickFilter<std::int16_t, Quotient::kFloat>();
  if (bound <= (1 << 20)) return PickFilter<std::int32_t, Quotient::kFloat>();
  if (bound <= 0x7fffffffLL) return PickFilter<std::int32_t, Quotient::kDouble>();
  return PickFilter<long long, Quotient::kExact>();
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
  HDIB out;
  const Status copied = DuplicateGlobalBlock(source, &out);
  if (Failed(copied)) return copied;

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
  kernel.divisor = conv.divisor;
  kernel.bias = conv.bias;
  kernel.negative_divisor = conv.divisor < 0;
  const long long magnitude = std::abs(static_cast<long long>(conv.divisor));
  kernel.reciprocal_float = 1.0f / static_cast<float>(magnitude);
  kernel.reciprocal_double = 1.0 / static_cast<double>(magnitude);
  long long bound = 0;
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) {
      const int coefficient = conv.coefficients[r * k + c];
      if (coefficient == 0) continue;
      kernel.taps.push_back({coefficient, r, c * bpp});
      bound += std::abs(static_cast<long long>(coefficient)) * 255;
    }
  if (kernel.taps.empty()) kernel.taps.push_back({0, 0, 0});
  const RowFilter filter = ChooseFilter(bound);

  const auto rows = [&](std::uint32_t first, std::uint32_t last) {
    // Padded copies of the source rows the window covers, each in the slot
    // of its row number modulo k: the next output row reuses all but one.
    std::vector<std::uint8_t> slots(line * k);
    std::vector<int> slot_row(k, -1);
    std::vector<std::uint8_t> values(samples);
    std::vector<const std::uint8_t*> window(k);
    for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
      for (int r = 0; r < k; ++r) {
        const int sy = std::clamp(conv.rows_from_above ? y + h - r : y - h + r, 0, height - 1);
        std::uint8_t* buffer = slots.data() + static_cast<std::size_t>(sy % k) * line;
        if (slot_row[sy % k] != sy) {
          slot_row[sy % k] = sy;
          const std::uint8_t* row = pixels + static_cast<std::size_t>(sy) * in.stride;
          std::memcpy(buffer + h * bpp, row, samples);
          for (int i = 0; i < h; ++i) {
            const int left = conv.margin_blocks ? std::min(i, w - 1) : 0;
            const int right = conv.margin_blocks ? std::max(w - h + i, 0) : w - 1;
            std::memcpy(buffer + i * bpp, row + left * bpp, bpp);
            std::memcpy(buffer + (h + w + i) * bpp, row + right * bpp, bpp);
          }
        }
        window[r] = buffer;
      }
      filter(kernel, window.data(), samples, values.data());
      std::uint8_t* out_row = out_pixels + static_cast<std::size_t>(y) * in.stride;
      const std::uint8_t* src_row = pixels + static_cast<std::size_t>(y) * in.stride;
      if (bpp == 1 || (all_channels && !grey_result)) {
        std::memcpy(out_row, values.data(), samples);
        continue;
      }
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
  if (RunRowBands(progress, static_cast<std::uint32_t>(height), samples * kernel.taps.size(), rows))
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
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    if (ProgressStep(progress, static_cast<int>(y * 100 / layout.height))) return kCancelled;
    std::uint8_t* row = pixels + y * layout.stride;
    const std::uint8_t* blur_row = blur + y * layout.stride;
    for (std::size_t i = 0; i < row_bytes; ++i) {
      const int d = row[i] - blur_row[i];
      if (std::abs(d) > clipping) row[i] = static_cast<std::uint8_t>(std::clamp(row[i] + d, 0, 255));
    }
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
