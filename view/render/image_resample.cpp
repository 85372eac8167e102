#include "view/render/image_resample.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {

int Rounded(double v) { return static_cast<int>(std::trunc(v + 0.5)); }

std::uint8_t Channel(double v) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
}

// The source index of destination index k along an axis (start + 0.5 +
// k x ratio, truncated), kept inside the part.
int Nearest(int start, int size, int k, double ratio) {
  const int i = static_cast<int>(std::trunc(0.5 + k * ratio));
  return start + std::clamp(i, 0, size - 1);
}

// The groups of a reducing axis (source size s >= destination size d):
// destination index k takes the source indices [start[k], start[k + 1]),
// the a with a x d / s truncated equal to k. Every group holds at least one.
std::vector<int> ReductionSpans(int s, int d) {
  std::vector<int> start(static_cast<std::size_t>(d) + 1);
  int k = 0;
  for (int a = 0; a < s && k < d; ++a) {
    const int to = static_cast<int>(static_cast<long long>(a) * d / s);
    while (k <= to) start[static_cast<std::size_t>(k++)] = a;
  }
  start[static_cast<std::size_t>(d)] = s;
  return start;
}

// A 24- or 32-bit part reduced along both axes: for each destination row
// its source rows are added into one row of column sums (a straight,
// vectorisable loop over the row's bytes), and then each destination pixel
// adds its span of columns. `Sum` holds a column's sum over a destination
// row's source rows. The averages and their rounding are the generic
// walk's.
template <class Sum>
void ReduceDirect(const SourcePixels& src, int x, int bottom, int width, int height, int dw,
                  int dh, RgbaBuffer* out) {
  const int channels = src.bits / 8;
  const std::vector<int> columns = ReductionSpans(width, dw), rows = ReductionSpans(height, dh);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * channels;
  std::vector<Sum> sum(row_bytes);
  for (int j = 0; j < dh; ++j) {
    Sum* const s = sum.data();
    for (int r = rows[static_cast<std::size_t>(j)]; r < rows[static_cast<std::size_t>(j) + 1];
         ++r) {
      const std::uint8_t* p = src.rows +
                              static_cast<std::size_t>(bottom + height - 1 - r) * src.stride +
                              static_cast<std::size_t>(x) * channels;
      if (r == rows[static_cast<std::size_t>(j)])
        for (std::size_t t = 0; t < row_bytes; ++t) s[t] = p[t];
      else
        for (std::size_t t = 0; t < row_bytes; ++t) s[t] = static_cast<Sum>(s[t] + p[t]);
    }
    const std::uint32_t row_count = static_cast<std::uint32_t>(
        rows[static_cast<std::size_t>(j) + 1] - rows[static_cast<std::size_t>(j)]);
    std::uint8_t* o = out->At(0, j);
    for (int i = 0; i < dw; ++i, o += 4) {
      const int c0 = columns[static_cast<std::size_t>(i)],
                c1 = columns[static_cast<std::size_t>(i) + 1];
      std::uint64_t b = 0, g = 0, r = 0, a = 0;
      for (int c = c0; c < c1; ++c) {
        const Sum* q = s + static_cast<std::size_t>(c) * channels;
        b += q[0], g += q[1], r += q[2];
        if (channels == 4) a += q[3];
      }
      const std::uint64_t count = static_cast<std::uint64_t>(c1 - c0) * row_count;
      o[0] = static_cast<std::uint8_t>((r + count / 2) / count);
      o[1] = static_cast<std::uint8_t>((g + count / 2) / count);
      o[2] = static_cast<std::uint8_t>((b + count / 2) / count);
      o[3] = channels == 4 ? static_cast<std::uint8_t>((a + count / 2) / count) : 255;
    }
  }
}

// The most source rows any destination row of a reduction takes.
int MostRowsPerGroup(int s, int d) { return (s + d - 1) / d; }

}  // namespace

bool SourcePixels::Read(int x, int y, std::uint8_t rgba[4]) const {
  if (rows == nullptr || x < 0 || y < 0 || x >= width || y >= height) return false;
  const std::uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
  rgba[3] = 255;
  int index = -1;
  switch (bits) {
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
    case 8: index = row[x]; break;
    case 24:
      rgba[0] = row[x * 3 + 2], rgba[1] = row[x * 3 + 1], rgba[2] = row[x * 3];
      return true;
    case 32:
      rgba[0] = row[x * 4 + 2], rgba[1] = row[x * 4 + 1], rgba[2] = row[x * 4];
      rgba[3] = row[x * 4 + 3];
      return true;
    default: return false;
  }
  const std::uint32_t c = palette && index < palette_size ? palette[index] : 0;
  rgba[0] = c & 0xFF, rgba[1] = (c >> 8) & 0xFF, rgba[2] = (c >> 16) & 0xFF;
  return true;
}

bool RgbaBuffer::Allocate(int w, int h, std::uint8_t fill) {
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 28)) return false;
  width = w, height = h;
  pixels.assign(static_cast<std::size_t>(w) * h * 4, fill);
  return true;
}

ImageMapping MapImage(int sx1, int sy1, int sx2, int sy2, int pic_w, int pic_h, int clip_left,
                      int clip_top, int clip_right, int clip_bottom) {
  ImageMapping m;
  if (pic_w <= 0 || pic_h <= 0) return m;
  const double kx = static_cast<double>(sx2 - sx1) / pic_w;
  const double ky = static_cast<double>(sy1 - sy2) / pic_h;
  if (!(kx > 0) || !(ky > 0)) {
    m.result = ImageMapping::kOutline;
    return m;
  }
  m.left = std::max(sx1, clip_left), m.right = std::min(sx2, clip_right);
  m.bottom = std::min(sy1, clip_bottom), m.top = std::max(sy2, clip_top);
  if (m.right <= m.left || m.bottom <= m.top) return m;
  m.src_x = Rounded((m.left - sx1) / kx);
  m.src_width = Rounded((m.right - m.left) / kx);
  m.src_bottom = Rounded((sy1 - m.bottom) / ky);
  m.src_height = Rounded((m.bottom - m.top) / ky);
  if (m.src_x < 0 || m.src_bottom < 0) return m;
  m.src_width = std::min(m.src_width, pic_w - m.src_x);
  m.src_height = std::min(m.src_height, pic_h - m.src_bottom);
  if (m.src_width <= 0 || m.src_height <= 0) return m;
  m.result = ImageMapping::kDraw;
  return m;
}

bool ResampleImage(const SourcePixels& src, int x, int bottom, int width, int height, int dw,
                   int dh, bool fast, RgbaBuffer* out) {
  if (width <= 0 || height <= 0 || x < 0 || bottom < 0 || x + width > src.width ||
      bottom + height > src.height || !out->Allocate(dw, dh))
    return false;
  const double rx = static_cast<double>(width) / dw, ry = static_cast<double>(height) / dh;
  // The part's row of a destination row from the top.
  auto source_row = [&](int from_top) { return bottom + height - 1 - from_top; };
  std::uint8_t p[4];
  if (fast) {
    for (int j = 0; j < dh; ++j) {
      const int from_top = Nearest(0, height, j, ry);
      for (int i = 0; i < dw; ++i) {
        if (!src.Read(Nearest(x, width, i, rx), source_row(from_top), p)) return false;
        std::copy(p, p + 4, out->At(i, j));
      }
    }
    return true;
  }
  if ((src.bits == 24 || src.bits == 32) && width >= dw && height >= dh && src.rows != nullptr) {
    // Small sums fit 16 bits (twice as many lanes per vector step).
    const int most = MostRowsPerGroup(height, dh);
    if (most <= 65535 / 255) {
      ReduceDirect<std::uint16_t>(src, x, bottom, width, height, dw, dh, out);
      return true;
    }
    if (most <= 16843009) {  // 255 x most below 2^32
      ReduceDirect<std::uint32_t>(src, x, bottom, width, height, dw, dh, out);
      return true;
    }
  }
  // Along a reducing axis a line-drawing walk gives every source index one
  // destination index (i x d / s, rising with i); along an enlarging axis
  // every destination index takes its one source index. Rows are summed one
  // destination row at a time, so only a row of sums is kept.
  const bool reduce_x = width >= dw, reduce_y = height >= dh;
  const int nx = reduce_x ? width : dw;
  std::vector<int> column_to(nx), column_from(nx);
  for (int a = 0; a < nx; ++a) {
    column_from[a] = reduce_x ? x + a : Nearest(x, width, a, rx);
    column_to[a] = reduce_x ? static_cast<int>(static_cast<long long>(a) * dw / width) : a;
  }
  std::vector<std::uint64_t> sum(static_cast<std::size_t>(dw) * 4);
  std::vector<std::uint64_t> count(dw);
  int next_row = 0;  // the next source row from the top (reducing)
  for (int j = 0; j < dh; ++j) {
    std::fill(sum.begin(), sum.end(), 0);
    std::fill(count.begin(), count.end(), 0);
    auto add_row = [&](int from_top) {
      for (int a = 0; a < nx; ++a) {
        if (!src.Read(column_from[a], source_row(from_top), p)) return false;
        const std::size_t di = static_cast<std::size_t>(column_to[a]);
        for (int c = 0; c < 4; ++c) sum[di * 4 + c] += p[c];
        ++count[di];
      }
      return true;
    };
    if (reduce_y) {
      for (; next_row < height &&
             static_cast<int>(static_cast<long long>(next_row) * dh / height) == j;
           ++next_row)
        if (!add_row(next_row)) return false;
    } else if (!add_row(Nearest(0, height, j, ry))) {
      return false;
    }
    for (int i = 0; i < dw; ++i) {
      if (count[i] == 0) continue;  // stays white
      for (int c = 0; c < 4; ++c)
        out->At(i, j)[c] = static_cast<std::uint8_t>((sum[i * 4 + c] + count[i] / 2) / count[i]);
    }
  }
  return true;
}

std::array<std::uint32_t, 2> OneBitEnlargeTable(const std::uint32_t* palette, int palette_size) {
  auto luminance = [&](int i) {
    const std::uint32_t c = palette != nullptr && i < palette_size ? palette[i] : 0;
    return 0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF);
  };
  if (luminance(1) >= luminance(0)) return {0x000000u, 0xFFFFFFu};
  return {0xFFFFFFu, 0x000000u};
}

std::array<std::uint32_t, 256> ReductionGreyTable() {
  std::array<std::uint32_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t g = static_cast<std::uint32_t>(255 - i);
    table[i] = g | (g << 8) | (g << 16);
  }
  return table;
}

bool ReduceOneBit(const SourcePixels& src, int x, int bottom, int width, int height, int dw,
                  int dh, bool fast, std::vector<std::uint8_t>* out) {
  if (src.bits != 1 || width <= 0 || height <= 0 || dw <= 0 || dh <= 0 || x < 0 || bottom < 0 ||
      x + width > src.width || bottom + height > src.height)
    return false;
  out->assign(static_cast<std::size_t>(dw) * dh, 0);
  auto bit = [&](int column, int from_top) {
    const std::uint8_t* row =
        src.rows + static_cast<std::size_t>(bottom + height - 1 - from_top) * src.stride;
    return (row[column >> 3] >> (7 - (column & 7))) & 1;
  };
  const double rx = static_cast<double>(width) / dw, ry = static_cast<double>(height) / dh;
  if (fast) {
    for (int j = 0; j < dh; ++j)
      for (int i = 0; i < dw; ++i)
        (*out)[static_cast<std::size_t>(j) * dw + i] =
            bit(Nearest(x, width, i, rx), Nearest(0, height, j, ry)) ? 0 : 255;
    return true;
  }
  std::vector<int> clear(static_cast<std::size_t>(dw) * dh, 0), all(clear.size(), 0);
  for (int b = 0; b < height; ++b) {
    const int dj = static_cast<int>(static_cast<long long>(b) * dh / height);
    for (int a = 0; a < width; ++a) {
      const std::size_t at =
          static_cast<std::size_t>(dj) * dw + static_cast<int>(static_cast<long long>(a) * dw / width);
      ++all[at];
      if (!bit(x + a, b)) ++clear[at];
    }
  }
  for (std::size_t at = 0; at < all.size(); ++at)
    if (all[at] > 0) (*out)[at] = static_cast<std::uint8_t>(clear[at] * 255 / all[at]);
  return true;
}

void BlendImageBuffers(RgbaBuffer* target, const RgbaBuffer& source, double t, bool use_alpha,
                       bool source_has_alpha, bool use_key, std::uint32_t key) {
  if (target->width != source.width || target->height != source.height) return;
  t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
  const std::uint8_t kr = key & 0xFF, kg = (key >> 8) & 0xFF, kb = (key >> 16) & 0xFF;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const std::uint8_t* p = source.At(x, y);
      std::uint8_t* b = target->At(x, y);
      double m = 1 - t;
      if (use_alpha && source_has_alpha) {
        if (p[3] == 0) continue;
        m = (1 - t) * p[3] / 255.0;
      } else if (use_key && p[0] == kr && p[1] == kg && p[2] == kb) {
        continue;
      }
      for (int c = 0; c < 3; ++c) b[c] = Channel((1 - m) * b[c] + m * p[c]);
    }
}

}  // namespace view
