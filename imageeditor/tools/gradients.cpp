#include "imageeditor/tools/gradients.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imageeditor {
namespace {

// One pixel's three bytes as stored: blue, green, red.
struct Bgr {
  std::uint8_t b, g, r;
};

// The linear gradient's blend: u of 256 away from the first colour, kept to
// the low 8 bits as the colour bytes are written.
inline std::uint8_t TowardsSecond(int first, int second, std::int64_t u) {
  return static_cast<std::uint8_t>(first - ((u * (first - second)) >> 8));
}

// A new 24-bit picture; rows of `Bgr` start at `Row(r)`, r counted from the
// bottom as stored.
class GradientImage {
 public:
  GradientImage(std::uint32_t width, std::uint32_t height)
      : dib_(AllocateDib(width, height, 24, 0)) {
    if (dib_) stride_ = DibStride(width, 24);
  }
  bool ok() const { return static_cast<bool>(dib_); }
  Bgr* Row(std::size_t r) {
    return reinterpret_cast<Bgr*>(dib_.data() + kDibHeaderSize + r * stride_);
  }
  HDIB Take() { return std::move(dib_); }

 private:
  HDIB dib_;
  std::size_t stride_ = 0;
};

Status CheckArguments(std::uint32_t width, std::uint32_t height, HDIB* out) {
  if (!out || width == 0 || height == 0 || width > kMaxDibSide || height > kMaxDibSide)
    return kBadArgument;
  return kOk;
}

// The colours of weights 0-256 for `blend(first, second, weight)`.
template <typename Blend>
std::array<Bgr, 257> WeightTable(RgbColour first, RgbColour second, Blend blend) {
  std::array<Bgr, 257> table{};
  for (int u = 0; u <= 256; ++u)
    table[u] = {blend(first.blue, second.blue, u), blend(first.green, second.green, u),
                blend(first.red, second.red, u)};
  return table;
}

// Writes `colour` to the up to four pixels mirrored about the origin that
// lie inside the picture.
struct Mirror {
  GradientImage* image;
  int width, height, ox, oy;
  void Put(int i, int j, Bgr colour) {
    for (int side = 0; side < (i == 0 ? 1 : 2); ++side) {
      const int row = side == 0 ? oy + i : oy - i;
      if (row < 0 || row >= height) continue;
      Bgr* line = image->Row(row);
      if (ox + j < width) line[ox + j] = colour;
      if (j != 0 && ox - j >= 0) line[ox - j] = colour;
    }
  }
};

std::int64_t ISqrt(std::int64_t n) {
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

}  // namespace

int GradientOriginPixel(int per_cent, std::uint32_t side) {
  if (side == 0) return 0;
  per_cent = std::clamp(per_cent, 0, 100);
  const auto pixel = static_cast<std::int64_t>(per_cent) * side / 100;
  return static_cast<int>(std::min<std::int64_t>(pixel, side - 1));
}

void MatchGradientColours(const HDIB* image, RgbColour* first, RgbColour* second) {
  if (!image) return;
  const DibLayout layout = LayoutOf(*image);
  if (!layout.valid || layout.bits == 24) return;
  for (RgbColour* c : {first, second})
    FindNearestPaletteIndex(*image, c->red, c->green, c->blue, true);
}

Status LinearGradient(std::uint32_t width, std::uint32_t height, HDIB* out, RgbColour first,
                      RgbColour second, int direction) {
  if (const Status s = CheckArguments(width, height, out); Failed(s)) return s;
  direction = std::clamp(direction, 0, 359);
  // g: the direction counter-clockwise from the positive x axis, 1-360.
  int g = 450 - direction;
  if (g > 360) g = 90 - direction;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int T = h + (h & 1), V = w + (w & 1);  // even sides for the offsets
  // The factor 1/45 as a single-precision value, every product in single
  // precision and truncated: the band slopes come out exactly as stored
  // fills have always had them (direction 90 is a pure left-right run).
  const float k = 0.022222223f;
  const float half_t = static_cast<float>(T / 2), half_v = static_cast<float>(V / 2);
  bool rows_main = false;  // with G the rows are the main axis
  int offset = 0;
  bool exchanged = false;
  if (g <= 45) {
    offset = static_cast<int>(half_t * (1.0f - static_cast<float>(g) * k));
  } else if (g <= 90) {
    rows_main = true;
    offset = static_cast<int>(static_cast<float>(g - 45) * k * half_v);
  } else if (g <= 135) {
    rows_main = true;
    offset = static_cast<int>(half_v * (static_cast<float>(g - 90) * k + 1.0f));
  } else if (g <= 180) {
    exchanged = true;
    offset = static_cast<int>(static_cast<float>(T) - static_cast<float>(g - 135) * k * half_t);
  } else if (g <= 225) {
    exchanged = true;
    offset = static_cast<int>(half_t * (1.0f - static_cast<float>(g - 180) * k));
  } else if (g <= 270) {
    rows_main = exchanged = true;
    offset = static_cast<int>(half_v * static_cast<float>(g - 225) * k);
  } else if (g <= 315) {
    rows_main = exchanged = true;
    offset = static_cast<int>(half_v * (static_cast<float>(g - 270) * k + 1.0f));
  } else {
    offset = static_cast<int>(static_cast<float>(T) - static_cast<float>(g - 315) * k * half_t);
  }
  if (exchanged) std::swap(first, second);

  // The weight of the secondary axis and the normaliser. With the main
  // side M and the other side O (rows: M = T, O = V).
  const int main_side = rows_main ? T : V, other_side = rows_main ? V : T;
  const int full = rows_main ? V : T;  // the offset's whole range
  float l = 0, n = 0;
  if (offset == 0 || offset == full) {
    // The two diagonals (an offset of the whole side mirrors the first).
    l = 1;
    n = static_cast<float>(T + V - 2);
  } else if (offset * 2 == full) {
    l = 0;
    n = static_cast<float>(main_side - 1);
  } else {
    l = static_cast<float>(offset * 2 < full ? full - 2 * offset : 2 * offset - full) /
        static_cast<float>(main_side);
    n = static_cast<float>(main_side) + static_cast<float>(other_side) * l - 1.0f;
  }
  const std::int64_t divisor = std::max<std::int64_t>(1, static_cast<std::int64_t>(n));
  const std::int64_t weight = static_cast<std::int64_t>(l * 256.0f);

  GradientImage image(width, height);
  if (!image.ok()) return kOutOfMemory;
  // A weight past 256 would wrap the colour bytes round to a bright or dark
  // speck in the far corner: it is held at the second colour.
  const auto table = WeightTable(first, second, TowardsSecond);
  auto colour_of = [&](std::int64_t u) { return table[std::clamp<std::int64_t>(u, 0, 256)]; };

  // The whole-side offset is the diagonal with its own position rule,
  // taken at the even side (an odd side equal to the offset is no diagonal
  // and would run the weights past the second colour). P is linear along a
  // row: its value at the row's first visited column and its step per
  // column; u = P / N is carried as quotient and remainder so that no
  // pixel divides.
  for (int r = 0; r < h; ++r) {
    std::int64_t p0 = 0, step = 0;
    bool backwards = false;  // columns visited from the right
    if (rows_main) {
      if (offset <= w / 2) {
        p0 = 256LL * r;
        step = weight;
      } else if (offset == full) {
        p0 = 256LL * (w + r - (w - 1));
        step = 256;
        backwards = true;
      } else {
        p0 = 256LL * r + weight * 1;
        step = weight;
        backwards = true;
      }
    } else {
      if (offset <= h / 2) {
        p0 = weight * r;
        step = 256;
      } else if (offset == full) {
        p0 = 256LL * (h - r);
        step = 256;
      } else {
        p0 = weight * (h - r);
        step = 256;
      }
    }
    const std::int64_t step_q = step / divisor, step_r = step % divisor;
    std::int64_t u = p0 / divisor, rem = p0 % divisor;
    Bgr* row = image.Row(r);
    for (int i = 0; i < w; ++i) {
      row[backwards ? w - 1 - i : i] = colour_of(u);
      u += step_q;
      rem += step_r;
      if (rem >= divisor) {
        rem -= divisor;
        ++u;
      }
    }
  }
  *out = image.Take();
  return kOk;
}

Status RectangularGradient(std::uint32_t width, std::uint32_t height, int origin_x, int origin_y,
                           HDIB* out, RgbColour first, RgbColour second) {
  if (const Status s = CheckArguments(width, height, out); Failed(s)) return s;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int ox = std::clamp(origin_x, 0, w - 1), oy = std::clamp(origin_y, 0, h - 1);
  const bool left_half = ox < w / 2;
  const std::int64_t W = left_half ? w - ox : ox;
  const std::int64_t H = std::max(oy, h - oy);  // at least 1: oy < h
  const int rows = std::max(oy, h - oy - 1), columns = std::max(ox, w - ox - 1);

  GradientImage image(width, height);
  if (!image.ok()) return kOutOfMemory;
  const auto table = WeightTable(second, first, [](int s, int f, int u) {
    return static_cast<std::uint8_t>(s + ((u * (f - s)) >> 8));
  });
  Mirror mirror{&image, w, h, ox, oy};

  if (W == 0) {
    // One column with the origin in it: the rows alone give the weight
    // (the aspect factor would divide by the empty width).
    for (int i = 0; i <= rows; ++i) mirror.Put(i, 0, table[(H - i) * 256 / H]);
    *out = image.Take();
    return kOk;
  }
  // The aspect factor; the larger side's weight decides each pixel.
  const std::int64_t m = left_half ? W * 256 / H : H * 256 / ox;
  std::vector<std::int64_t> column_test(columns + 1);
  std::vector<std::uint16_t> column_weight(columns + 1);
  for (int j = 0; j <= columns; ++j) {
    column_test[j] = left_half ? (W - j) * 256 : (W - j) * m;
    column_weight[j] = static_cast<std::uint16_t>((W - j) * 256 / W);
  }
  for (int i = 0; i <= rows; ++i) {
    const std::int64_t row_test = left_half ? (H - i) * m : (H - i) * 256;
    const auto row_weight = static_cast<std::uint16_t>((H - i) * 256 / H);
    for (int j = 0; j <= columns; ++j) {
      // Left half: the rows' weight while (H - i) m < (W - j) 256; right
      // half: the columns' weight while (W - j) m < (H - i) 256.
      const bool use_row = left_half ? row_test < column_test[j] : !(column_test[j] < row_test);
      mirror.Put(i, j, table[use_row ? row_weight : column_weight[j]]);
    }
  }
  *out = image.Take();
  return kOk;
}

Status CircularGradient(std::uint32_t width, std::uint32_t height, int origin_x, int origin_y,
                        HDIB* out, RgbColour first, RgbColour second) {
  if (const Status s = CheckArguments(width, height, out); Failed(s)) return s;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int ox = std::clamp(origin_x, 0, w - 1), oy = std::clamp(origin_y, 0, h - 1);
  const std::int64_t X = std::max(ox, w - ox - 1), Y = std::max(oy, h - oy - 1);
  const std::int64_t D = ISqrt(X * X + Y * Y);  // to the farthest corner

  GradientImage image(width, height);
  if (!image.ok()) return kOutOfMemory;
  const auto table = WeightTable(first, second, [](int f, int s, int v) {
    return static_cast<std::uint8_t>(f + ((v * (s - f)) >> 8));
  });
  Mirror mirror{&image, w, h, ox, oy};
  for (std::int64_t i = 0; i <= Y; ++i)
    for (std::int64_t j = 0; j <= X; ++j) {
      // A 1 x 1 area has no distance to divide by: it takes the first colour.
      const std::int64_t v = D == 0 ? 0 : ISqrt(i * i + j * j) * 256 / D;
      mirror.Put(static_cast<int>(i), static_cast<int>(j), table[v]);
    }
  *out = image.Take();
  return kOk;
}

Status RadialGradient(std::uint32_t width, std::uint32_t height, int origin_x, int origin_y,
                      HDIB* out, RgbColour first, RgbColour second) {
  if (const Status s = CheckArguments(width, height, out); Failed(s)) return s;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int ox = std::clamp(origin_x, 0, w - 1), oy = std::clamp(origin_y, 0, h - 1);
  GradientImage image(width, height);
  if (!image.ok()) return kOutOfMemory;

  // Quarter steps per channel (truncated towards zero), blue green red.
  const int base[3] = {second.blue, second.green, second.red};
  const int q[3] = {(first.blue - second.blue) / 4, (first.green - second.green) / 4,
                    (first.red - second.red) / 4};
  // The value of a pixel: `lead` whole quarter steps and `part` of one.
  auto put = [&](Bgr& pixel, double lead, double part) {
    std::uint8_t c[3];
    for (int k = 0; k < 3; ++k)
      c[k] = static_cast<std::uint8_t>(
          static_cast<int>(base[k] + lead * q[k] + part * q[k]));
    pixel = {c[0], c[1], c[2]};
  };
  const int reach = std::max(ox, w - ox - 1);
  for (int y = 0; y < h; ++y) {
    Bgr* row = image.Row(y);
    const double dy = std::abs(oy - y);
    // The origin's column counts as vertical.
    if (y < oy)
      put(row[ox], 0, 0);  // exactly the second colour straight below
    else
      put(row[ox], 4, 0);
    // The sweep depends on the distance from the origin's column only:
    // each value is made once and written to both sides.
    for (int dx = 1; dx <= reach; ++dx) {
      Bgr pixel;
      const double s = y == oy ? 0.0 : dy / dx;
      if (y < oy) {
        if (s > 1)
          put(pixel, 0, 1 - (1 - 1 / s));
        else
          put(pixel, 1, 1 - s);
      } else {
        if (s <= 1)
          put(pixel, 2, s);
        else
          put(pixel, 3, 1 - 1 / s);
      }
      if (ox + dx < w) row[ox + dx] = pixel;
      if (ox - dx >= 0) row[ox - dx] = pixel;
    }
  }
  *out = image.Take();
  return kOk;
}

}  // namespace imageeditor
