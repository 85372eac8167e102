#include "imageeditor/processing/filters/kernel_filters.h"

#include <algorithm>
#include <cstring>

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
  std::vector<std::uint8_t> lines(line * k);
  std::vector<long long> sums(static_cast<std::size_t>(w) * bpp);
  const std::uint8_t* pixels = source.data() + in.pixel_offset;
  std::uint8_t* out_pixels = out.data() + in.pixel_offset;
  const bool grey_result = bpp == 3 && (flags & kChannelToGrey);

  for (int y = 0; y < height; ++y) {
    if (ProgressStep(progress, (y * 100 + 100) / height)) return kCancelled;
    for (int r = 0; r < k; ++r) {
      const int sy = std::clamp(conv.rows_from_above ? y + h - r : y - h + r, 0, height - 1);
      const std::uint8_t* row = pixels + static_cast<std::size_t>(sy) * in.stride;
      std::uint8_t* buffer = lines.data() + r * line;
      std::memcpy(buffer + h * bpp, row, static_cast<std::size_t>(w) * bpp);
      for (int i = 0; i < h; ++i) {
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
        const long long coefficient = conv.coefficients[r * k + c];
        if (coefficient == 0) continue;
        const std::uint8_t* samples = buffer + c * bpp;
        for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += coefficient * samples[i];
      }
    }
    std::uint8_t* out_row = out_pixels + static_cast<std::size_t>(y) * in.stride;
    const std::uint8_t* src_row = pixels + static_cast<std::size_t>(y) * in.stride;
    auto value = [&](std::size_t i) {
      return static_cast<int>(std::clamp<long long>(sums[i] / conv.divisor + conv.bias, 0, 255));
    };
    if (bpp == 1) {
      for (int x = 0; x < w; ++x) out_row[x] = static_cast<std::uint8_t>(value(x));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(x) * 3;
      const int blue = value(i), green = value(i + 1), red = value(i + 2);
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
