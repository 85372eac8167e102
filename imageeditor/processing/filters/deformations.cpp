#include "imageeditor/processing/filters/deformations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace imageeditor {

namespace {

// Centre increment of the pinch rates, by edge rate: a rate rising linearly
// from k at the edges to k + T[k] at the centre keeps the harmonic mean of
// the rates near 100, so the whole source maps onto the whole result.
constexpr int kPinchCentre[201] = {
    0,    680,  560,  480,  440,  415,  402,  390,  378,  365,  355,  348,  338,  328,  318,
    308,  298,  290,  280,  270,  260,  250,  242,  236,  230,  226,  222,  217,  213,  209,
    205,  198,  194,  190,  186,  182,  178,  174,  170,  166,  162,  158,  154,  150,  146,
    142,  139,  136,  133,  129,  126,  123,  120,  117,  114,  110,  107,  104,  101,  98,
    95,   92,   90,   87,   84,   81,   79,   76,   73,   71,   68,   65,   63,   60,   58,
    55,   54,   51,   48,   46,   43,   41,   38,   37,   34,   32,   30,   27,   25,   23,
    21,   19,   17,   14,   12,   10,   8,    6,    4,    2,    0,    -2,   -4,   -6,   -8,
    -10,  -12,  -14,  -16,  -17,  -19,  -21,  -23,  -25,  -27,  -29,  -31,  -32,  -34,  -36,
    -38,  -40,  -42,  -43,  -45,  -47,  -48,  -50,  -52,  -53,  -55,  -56,  -58,  -60,  -62,
    -64,  -65,  -66,  -68,  -70,  -71,  -73,  -75,  -76,  -78,  -80,  -81,  -82,  -84,  -86,
    -87,  -89,  -90,  -92,  -94,  -95,  -97,  -98,  -100, -101, -102, -104, -106, -107, -108,
    -110, -111, -113, -115, -116, -117, -119, -120, -122, -123, -125, -127, -129, -130, -132,
    -133, -134, -135, -136, -138, -139, -141, -142, -143, -145, -146, -147, -149, -150, -152,
    -153, -154, -156, -157, -158, -160};

// A stretch of one source column (or row) worth `units` of an output pixel.
struct UnitPiece {
  int index;
  int units;
};

// Area resampling along one direction: source cells are worth a number of
// units each, an output pixel gathers a fixed number of units, taking from
// the current cell what it still has or what the pixel still needs. A cell
// entered while gathering gets the worth given for that output pixel.
struct UnitWalk {
  int index = 0;
  int left = 0;  // units still in the current cell

  UnitWalk(int first_index, int first_units) : index(first_index), left(std::max(first_units, 1)) {}

  void Gather(int need, int worth, std::vector<UnitPiece>* pieces) {
    pieces->clear();
    worth = std::max(worth, 1);
    while (need > 0) {
      const int take = std::min(left, need);
      pieces->push_back({index, take});
      left -= take;
      need -= take;
      if (left == 0) {
        ++index;
        left = worth;
      }
    }
  }
};

// What every engine but the skew shares: the source's layout checked for
// the supported depths, the result block with the source's colour table,
// and the background bytes.
struct DeformFrame {
  DibLayout in;
  int W = 0, H = 0, bpp = 0;
  std::uint8_t background[3] = {};
  const std::uint8_t* fill = background;
  const std::uint8_t* src = nullptr;

  DeformFrame(const HDIB& source, int first, int second, int third) : in(LayoutOf(source)) {
    W = static_cast<int>(in.width);
    H = static_cast<int>(in.height);
    bpp = static_cast<int>(in.bits / 8);
    background[0] = static_cast<std::uint8_t>(third);
    background[1] = static_cast<std::uint8_t>(second);
    background[2] = static_cast<std::uint8_t>(first);
    fill = bpp == 3 ? background : background + 2;
    if (in.valid) src = source.data() + in.pixel_offset;
  }
  bool supported() const { return in.valid && (in.bits == 8 || in.bits == 24) && W > 0 && H > 0; }
  const std::uint8_t* at(int x, int y) const {
    return src + static_cast<std::size_t>(y) * in.stride + static_cast<std::size_t>(x) * bpp;
  }
  const std::uint8_t* clamped(int x, int y) const {
    return at(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
  }
  // A source position outside the image gives the background.
  const std::uint8_t* or_background(int x, int y) const {
    return x < 0 || y < 0 || x >= W || y >= H ? fill : at(x, y);
  }
  HDIB Allocate(const HDIB& source, int width, int height) const {
    HDIB out = AllocateDib(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                           in.bits, in.colours);
    if (out) std::memcpy(out.data() + in.table_offset, source.data() + in.table_offset, 4 * in.colours);
    return out;
  }
};

// Output pixel of a two-direction walk: each horizontal piece times each
// vertical piece, 100 x 100 units in all.
template <typename Fetch>
void Gather2D(const std::vector<UnitPiece>& across, const std::vector<UnitPiece>& up, int bpp,
              Fetch fetch, std::uint8_t* to) {
  long long sum[3] = {0, 0, 0};
  for (const UnitPiece& v : up)
    for (const UnitPiece& h : across) {
      const std::uint8_t* p = fetch(h.index, v.index);
      const long long units = static_cast<long long>(h.units) * v.units;
      for (int b = 0; b < bpp; ++b) sum[b] += units * p[b];
    }
  for (int b = 0; b < bpp; ++b) to[b] = static_cast<std::uint8_t>(sum[b] / 10000);
}

// Units left in the first source cell when `offset` of `span` output cells
// fall before it and each source cell is worth `worth` units.
int FirstCellUnits(long long offset, int span, int worth) {
  const long long part = ((offset % span) + span) % span;
  const int units = static_cast<int>((100 - part * 100 / span) * worth / 100);
  return units < 1 ? worth : std::min(units, worth);
}

}  // namespace

Status SkewDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int horizontal,
               int vertical, int first, int second, int third) {
  if (!result) return kBadArgument;
  *result = HDIB();
  horizontal = std::clamp(horizontal, -45, 45);
  vertical = std::clamp(vertical, -45, 45);
  const DeformFrame f(source, first, second, third);
  if ((horizontal == 0 && vertical == 0) || !f.supported() || f.W <= 4 || f.H <= 4) return kBadArgument;
  ProgressStep(progress, 0);
  const bool across = horizontal != 0;
  const int angle = across ? horizontal : vertical;
  const int W = f.W, H = f.H, bpp = f.bpp;
  const float radians = static_cast<float>(std::abs(angle)) * 3.1415927f * 0.0055555557f;
  const int shift = std::max(static_cast<int>(std::tan(radians) * static_cast<float>(across ? H : W)), 1);
  const int out_w = across ? W + shift : W, out_h = across ? H : H + shift;
  HDIB out = f.Allocate(source, out_w, out_h);
  if (!out) return kOutOfMemory;
  const DibLayout ol = LayoutOf(out);
  std::uint8_t* pixels = out.data() + ol.pixel_offset;
  // Storage rows count from the bottom.
  auto copy = [&](int ox, int oy, int sx, int sy, bool inside) {
    std::uint8_t* to = pixels + static_cast<std::size_t>(oy) * ol.stride + ox * bpp;
    std::memcpy(to, inside ? f.clamped(sx, sy) : f.fill, bpp);
  };
  if (across) {
    const float s = static_cast<float>(H) / static_cast<float>(shift);
    for (int i = 0; i < out_h; ++i) {
      if (ProgressStep(progress, i * 100 / out_h)) return kCancelled;
      int left, right;
      if (angle > 0) {
        const int o = static_cast<int>(-(static_cast<float>(W) * s));
        left = static_cast<int>(static_cast<float>(i) / s);
        right = static_cast<int>(static_cast<float>(i - o) / s);
      } else {
        const int o = static_cast<int>(static_cast<float>(W + shift) * s);
        left = static_cast<int>(static_cast<float>(i - H) / -s);
        right = static_cast<int>(static_cast<float>(i - o) / -s);
      }
      for (int j = 0; j < out_w; ++j) copy(j, i, j - left, i, j >= left && j <= right);
    }
  } else {
    const float s = static_cast<float>(shift) / static_cast<float>(W);
    for (int i = 0; i < out_w; ++i) {
      if (ProgressStep(progress, i * 100 / out_w)) return kCancelled;
      int lower, upper;
      if (angle > 0) {
        lower = static_cast<int>(static_cast<float>(i) * s);
        upper = static_cast<int>(static_cast<float>(i) * s + static_cast<float>(H));
      } else {
        lower = shift + static_cast<int>(-static_cast<float>(i) * s);
        upper = static_cast<int>(-static_cast<float>(i) * s + static_cast<float>(H + shift));
      }
      for (int j = 0; j < out_h; ++j) copy(i, j, i, j - lower, j >= lower && j <= upper);
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status PinchDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int horizontal,
                int vertical) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ProgressStep(progress, 0);
  const DeformFrame f(source, 0, 0, 0);
  if (!f.supported()) return kBadArgument;
  const int kx = std::clamp(horizontal, 1, 200), ky = std::clamp(vertical, 1, 200);
  // The rate of output cell j of n: from k at the edges to k + T[k] at the
  // centre. A one-pixel side has no slope to divide by; it keeps rate k.
  auto rate = [](int k, int n, int j) {
    const int half = n / 2;
    if (half == 0) return k;
    const float slope = static_cast<float>(kPinchCentre[k]) / static_cast<float>(half);
    const int rise = static_cast<int>(static_cast<float>(j) * slope);
    const int r = j < half ? k + rise : 2 * (k + kPinchCentre[k]) - (k + rise);
    return std::max(r, 1);
  };
  HDIB out = f.Allocate(source, f.W, f.H);
  if (!out) return kOutOfMemory;
  const DibLayout ol = LayoutOf(out);
  // The horizontal walk is the same for every row.
  std::vector<std::vector<UnitPiece>> columns(static_cast<std::size_t>(f.W));
  UnitWalk across(0, kx);
  for (int j = 0; j < f.W; ++j) across.Gather(100, rate(kx, f.W, j), &columns[static_cast<std::size_t>(j)]);
  UnitWalk up(0, ky);
  std::vector<UnitPiece> rows;
  auto fetch = [&](int x, int y) { return f.clamped(x, y); };
  for (int i = 0; i < f.H; ++i) {
    if (ProgressStep(progress, i * 100 / f.H)) return kCancelled;
    up.Gather(100, rate(ky, f.H, i), &rows);
    std::uint8_t* to = out.data() + ol.pixel_offset + static_cast<std::size_t>(i) * ol.stride;
    for (int j = 0; j < f.W; ++j, to += f.bpp) Gather2D(columns[static_cast<std::size_t>(j)], rows, f.bpp, fetch, to);
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

namespace {

// One output line of a perspective: cells `from`..`to` (within 0..n-1) are
// filled by a walk along the source line, each source cell worth `worth` of
// the 100,000 units of an output cell; the others are background.
template <typename Fetch, typename Put>
void PerspectiveLine(const DeformFrame& f, int n, int from, int to, int worth, Fetch fetch, Put put) {
  UnitWalk walk(0, worth);
  std::vector<UnitPiece> pieces;
  for (int j = 0; j < n; ++j) {
    std::uint8_t* target = put(j);
    if (j < from || j > to) {
      std::memcpy(target, f.fill, f.bpp);
      continue;
    }
    walk.Gather(100000, worth, &pieces);
    long long sum[3] = {0, 0, 0};
    for (const UnitPiece& p : pieces) {
      const std::uint8_t* value = fetch(p.index);
      for (int b = 0; b < f.bpp; ++b) sum[b] += static_cast<long long>(p.units) * value[b];
    }
    for (int b = 0; b < f.bpp; ++b) target[b] = static_cast<std::uint8_t>(sum[b] / 100000);
  }
}

// Clears the result place and checks the perspective's arguments.
bool PerspectiveAccepts(const DeformFrame& f, HDIB* result, int side, int percent) {
  if (!result) return false;
  *result = HDIB();
  return f.supported() && percent >= 3 && percent <= 100 && (side == 0 || side == 1);
}

}  // namespace

Status PerspectiveHorzDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int side,
                          int percent, int first, int second, int third) {
  const DeformFrame f(source, first, second, third);
  if (!PerspectiveAccepts(f, result, side, percent)) return kBadArgument;
  ProgressStep(progress, 0);
  const int n = std::max((100 - percent) * f.H / 100, 1);
  const int g = (f.H - n) / 2;
  const float slope = static_cast<float>(g) / static_cast<float>(f.W);
  HDIB out = f.Allocate(source, f.W, f.H);
  if (!out) return kOutOfMemory;
  const DibLayout ol = LayoutOf(out);
  std::uint8_t* pixels = out.data() + ol.pixel_offset;
  for (int i = 0; i < f.W; ++i) {
    if (ProgressStep(progress, i * 100 / f.W)) return kCancelled;
    const float x = static_cast<float>(i);
    const int lower = side == 0 ? g + static_cast<int>(x * -slope) : static_cast<int>(x * slope);
    const int upper = side == 0 ? f.H - g + static_cast<int>(x * slope) : f.H + static_cast<int>(x * -slope);
    const int worth = static_cast<int>(static_cast<long long>(upper - lower) * 100000 / f.H);
    PerspectiveLine(
        f, f.H, lower, upper, worth, [&](int y) { return f.clamped(i, y); },
        [&](int j) { return pixels + static_cast<std::size_t>(j) * ol.stride + static_cast<std::size_t>(i) * f.bpp; });
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status PerspectiveVertDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int side,
                          int percent, int first, int second, int third) {
  const DeformFrame f(source, first, second, third);
  if (!PerspectiveAccepts(f, result, side, percent)) return kBadArgument;
  ProgressStep(progress, 0);
  const int n = std::max((100 - percent) * f.W / 100, 1);
  // A picture too narrow to lose a column on each side still slants by one.
  const int half = std::max((f.W - n) / 2, 1);
  const float s = static_cast<float>(f.H) / static_cast<float>(half);
  const int m = static_cast<int>(static_cast<float>(half) * s);
  const int o = static_cast<int>(-static_cast<float>(f.W - half) * s);
  const int top = static_cast<int>(static_cast<float>(f.W) * s);
  HDIB out = f.Allocate(source, f.W, f.H);
  if (!out) return kOutOfMemory;
  const DibLayout ol = LayoutOf(out);
  for (int i = 0; i < f.H; ++i) {
    if (ProgressStep(progress, i * 100 / f.H)) return kCancelled;
    const float y = static_cast<float>(i);
    int left, right;
    if (side == 0) {
      left = static_cast<int>(y / s);
      right = static_cast<int>((y - static_cast<float>(top)) / -s);
    } else {
      left = static_cast<int>((y - static_cast<float>(m)) / -s);
      right = static_cast<int>((y - static_cast<float>(o)) / s);
    }
    const int worth = std::max(static_cast<int>(static_cast<long long>(right - left) * 100000 / f.W), 1);
    std::uint8_t* row = out.data() + ol.pixel_offset + static_cast<std::size_t>(i) * ol.stride;
    PerspectiveLine(
        f, f.W, left, right, worth, [&](int x) { return f.clamped(x, i); },
        [&](int j) { return row + static_cast<std::size_t>(j) * f.bpp; });
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status SpherizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int first,
                   int second, int third) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ProgressStep(progress, 0);
  const DeformFrame f(source, first, second, third);
  // A one-pixel side leaves no disc to draw.
  if (!f.supported() || f.W < 2 || f.H < 2) return kBadArgument;
  const int r = std::min(f.W, f.H) / 2, size = 2 * r;
  const long long radius_squared = static_cast<long long>(r) * r;
  // Squares in 64 bits: a side above 46,340 pixels would overflow them.
  std::vector<int> chord(static_cast<std::size_t>(size));
  std::vector<long long> square(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    square[static_cast<std::size_t>(i)] = static_cast<long long>(r - i) * (r - i);
    const double rest = static_cast<double>(radius_squared - square[static_cast<std::size_t>(i)]);
    const int half_chord = static_cast<int>(std::sqrt(rest));
    chord[static_cast<std::size_t>(i)] = std::max(2 * half_chord, 1);
  }
  HDIB out = f.Allocate(source, size, size);
  if (!out) return kOutOfMemory;
  const DibLayout ol = LayoutOf(out);
  std::vector<UnitPiece> across, up;
  auto fetch = [&](int x, int y) { return f.clamped(x, y); };
  for (int i = 0; i < size; ++i) {
    if (ProgressStep(progress, i * 100 / size)) return kCancelled;
    const int A = chord[static_cast<std::size_t>(i)];
    const int B = std::max(A * 100 / f.W, 1);
    std::uint8_t* to = out.data() + ol.pixel_offset + static_cast<std::size_t>(i) * ol.stride;
    for (int j = 0; j < size; ++j, to += f.bpp) {
      if (radius_squared < square[static_cast<std::size_t>(i)] + square[static_cast<std::size_t>(j)]) {
        std::memcpy(to, f.fill, f.bpp);
        continue;
      }
      // The row's chord spreads over the whole source width, the column's
      // chord over the whole source height.
      const long long D = std::max(0LL, static_cast<long long>(j - (size - A) / 2) * f.W);
      UnitWalk h(static_cast<int>(D / A), FirstCellUnits(D, A, B));
      h.Gather(100, B, &across);
      const int F = chord[static_cast<std::size_t>(j)];
      const int G = std::max(F * 100 / f.H, 1);
      const long long E = std::max(0LL, static_cast<long long>(f.H) * (i + (F - size) / 2));
      UnitWalk v(static_cast<int>(E / F), FirstCellUnits(E, F, G));
      v.Gather(100, G, &up);
      Gather2D(across, up, f.bpp, fetch, to);
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status PentagonDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int first,
                   int second, int third) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ProgressStep(progress, 0);
  const DeformFrame f(source, first, second, third);
  if (!f.supported() || f.W <= 4 || f.H <= 4) return kBadArgument;
  const int W = f.W, H = f.H;
  // The pentagon's half width: as wide as the picture unless it is too low.
  const int d = H * 343 / 330 > W ? W / 2 : static_cast<int>(H * 0.5257311211268731);
  const int R = static_cast<int>(d * 1.0514622422537463);
  const int h = R + static_cast<int>(R * 0.809017);
  const int side = static_cast<int>(R * 1.1755705);
  const int t = d - side / 2, u = d + side / 2;
  const int cnt = static_cast<int>(side * 0.9510565);
  const int w = std::min(u + static_cast<int>(side * 0.309017), W);
  const int hc = std::min(h, H);
  // Edge lines; a degenerate (tiny) pentagon keeps its divisors non-zero.
  const float L = static_cast<float>(cnt) / static_cast<float>(-std::max(t, 1));
  const float M = static_cast<float>(hc - cnt) / static_cast<float>(std::max(d, 1));
  const float I = static_cast<float>(cnt - hc) / static_cast<float>(std::max(w - d, 1));
  const float J = static_cast<float>(cnt) / static_cast<float>(std::max(w - u, 1));
  const int c3 = hc - static_cast<int>(static_cast<float>(d) * I);
  const int c4 = cnt - static_cast<int>(static_cast<float>(w) * J);
  auto cut = [](float v) { return static_cast<int>(v); };
  HDIB out = f.Allocate(source, 2 * d, h);
  if (!out) return kOutOfMemory;
  const DibLayout ol = LayoutOf(out);
  const int S = std::max(h * 100 / H, 1);
  std::vector<UnitPiece> across, up;
  auto fetch = [&](int x, int y) { return f.or_background(x, y); };
  for (int i = 0; i < h; ++i) {
    if (ProgressStep(progress, i * 100 / h)) return kCancelled;
    const float y = static_cast<float>(i);
    const int left = i <= cnt ? cut((y - cnt) / L) : cut((y - cnt) / M);
    const int right = i <= cnt ? cut((y - c4) / J) : cut((y - c3) / I);
    const int Q = std::max(right - left, 1);
    const int V = std::max(Q * 100 / W, 1);
    const long long rows_before = static_cast<long long>(i) * H;
    UnitWalk v(static_cast<int>(rows_before / h), FirstCellUnits(rows_before, h, S));
    v.Gather(100, S, &up);
    std::uint8_t* to = out.data() + ol.pixel_offset + static_cast<std::size_t>(i) * ol.stride;
    for (int j = 0; j < 2 * d; ++j, to += f.bpp) {
      const float x = static_cast<float>(j);
      const bool outside = (j < cut((y - cnt) / L) && i < cut(L * x + cnt)) ||
                           (j < cut((y - cnt) / M) && i > cut(M * x + cnt)) ||
                           (j > cut((y - c3) / I) && i > cut(I * x + c3)) ||
                           (j > cut((y - c4) / J) && i < cut(J * x + c4)) || i == h - 1;
      if (outside) {
        std::memcpy(to, f.fill, f.bpp);
        continue;
      }
      // The row's span spreads over the whole source width.
      const long long columns_before = static_cast<long long>(j - left) * W;
      const int first_column = static_cast<int>(columns_before >= 0 ? columns_before / Q : -1);
      UnitWalk hw(first_column, FirstCellUnits(columns_before, Q, V));
      hw.Gather(100, V, &across);
      Gather2D(across, up, f.bpp, fetch, to);
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
