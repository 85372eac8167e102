/*
 * Turns a paint tool's stored settings into a square of coverage bytes kept in the PaintState.
 * PrepareBrushTip is the entry: it seeds the generator, lets BrushParametersFor collect the
 * parameters and, unless forced, stops there when the stored tip already has them. Otherwise it
 * hands zeroed memory to BuildBrushTip, which draws the first tip from an opacity profile, smooths
 * it, copies it and punches random holes. The stored parameters are written last, so they describe
 * a finished tip.
 */
#include "imageeditor/paint/brush_tip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace imageeditor::paint {
namespace {

struct PaintbrushType {
  int opacity, hardness, density, tips, shape;  // shape -1: from the settings
};
// Indexed by the "Type" setting, which BrushParametersFor limits to 0-6, so adding or removing a
// row means changing that limit too. The rows with ten tips are those with a density below 255,
// whose copies differ in their holes.
constexpr PaintbrushType kPaintbrushTypes[] = {
    {128, 50, 255, 1, -1},  // 標準
    {128, 0, 255, 1, -1},   // ﾍﾟﾝ
    {128, 90, 100, 10, 1},  // 鉛筆
    {128, 100, 250, 10, 1}, // ﾏｰｶｰ
    {64, 100, 30, 10, 1},   // ｸﾚﾖﾝ
    {100, 90, 80, 10, 1},   // ﾁｮｰｸ
    {128, 90, 70, 10, 0},   // 木炭
};

int Limit(int value, int low, int high) { return std::clamp(value, low, high); }

// The tip's row spans of one Bresenham circle of radius `radius`.
void FillDisc(std::uint8_t* tip, int size, int radius, std::uint8_t value, bool even) {
  // An even size has no middle pixel, so the disc grows from two centres: size 10 uses 4 and 5,
  // and radius 4 then reaches from 0 to 9.
  const int half = size / 2;
  const int c_left = even ? half - 1 : half, c_right = half;
  const int c_top = c_left, c_bottom = c_right;
  auto span = [&](int row, int from, int to) {
    if (row < 0 || row >= size) return;
    from = std::max(from, 0);
    to = std::min(to, size - 1);
    if (from <= to) std::memset(tip + row * size + from, value, to - from + 1);
  };
  // d is the error of the diagonal neighbour, (x+1)^2 + (y-1)^2 - radius^2. Below zero that pixel
  // lies inside the circle and x must grow; above zero y must shrink; the second test in each
  // branch decides whether both move. Radius 5 starts at d = -8 and goes to x = 1, d = -5.
  int x = 0, y = radius, d = 2 * (1 - radius);
  for (;;) {
    span(c_top - y, c_left - x, c_right + x);
    span(c_bottom + y, c_left - x, c_right + x);
    if (y < 0) break;
    if (d < 0 && 2 * (d + y) - 1 < 0) {
      ++x;
      d += 2 * x + 1;
    } else if (d > 0 && 2 * (d - x) - 1 >= 0) {
      --y;
      d += 1 - 2 * y;
    } else {
      ++x;
      --y;
      d += 2 * x - 2 * y + 2;
    }
  }
}

// Weights 1 5 1 / 5 12 5 / 1 5 1 over 36, outside counting as 0.
void SmoothBrushTip(std::uint8_t* tip, int size) {
  static constexpr int kWeights[3][3] = {{1, 5, 1}, {5, 12, 5}, {1, 5, 1}};
  // Read from a copy, since the loop overwrites the tip and would otherwise feed smoothed
  // neighbours into later pixels.
  const std::vector<std::uint8_t> source(tip, tip + size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= size || sy >= size) continue;
          sum += kWeights[dy + 1][dx + 1] * source[sy * size + sx];
        }
      // The divisor stays 36 at the border too, which softens the edge: in a tip filled with 128 a
      // corner collects weight 23 and becomes 81, an edge pixel weight 29 and becomes 103.
      tip[y * size + x] = static_cast<std::uint8_t>(sum / 36);
    }
}

}  // namespace

bool BrushParametersFor(int tool_id, const platform::Profile& settings, BrushTipParameters* out) {
  const char* size_key = nullptr;
  const char* shape_key = nullptr;
  const char* opacity_key = nullptr;
  int hardness = 50;
  switch (tool_id) {
    case kToolPaintbrush: size_key = "Size", shape_key = "Shape"; break;
    case kToolRetouch:
      size_key = "RetouchSize", shape_key = "RetouchShape", opacity_key = "RetouchOpacity";
      break;
    case kToolEraser:
      size_key = "EraserSize", shape_key = "EraserShape", opacity_key = "EraserOpacity";
      break;
    case kToolAirbrush:
      size_key = "AirSize", shape_key = "AirShape", opacity_key = "AirOpacity", hardness = 10;
      break;
    case kToolClone:
      size_key = "CloneSize", shape_key = "CloneShape", opacity_key = "CloneOpacity";
      break;
    case kToolColourReplacer:
      size_key = "ReplacerSize", shape_key = "ReplacerShape", hardness = 100;
      break;
    default: return false;
  }
  BrushTipParameters p;
  p.size = Limit(settings.GetInt("Brushes", size_key, 10), 1, 200);
  p.shape = Limit(settings.GetInt("Brushes", shape_key, 1), 0, 5);
  p.opacity = opacity_key ? Limit(settings.GetInt("Brushes", opacity_key, 128), 1, 128) : 128;
  p.hardness = hardness;
  p.density = 255;
  p.tip_count = 1;
  if (tool_id == kToolPaintbrush) {
    p.kind = Limit(settings.GetInt("Brushes", "Type", 0), 0, 6);
    const PaintbrushType& type = kPaintbrushTypes[p.kind];
    p.opacity = type.opacity;
    p.hardness = type.hardness;
    p.density = type.density;
    p.tip_count = type.tips;
    // A preset shape replaces the one from the settings; -1 keeps it.
    if (type.shape >= 0) p.shape = type.shape;
  }
  *out = p;
  return true;
}

void BuildBrushTip(int shape, int size, int opacity, int hardness, int hole_threshold,
                   std::uint8_t* tips, int tip_count, PaintRandom& random) {
  if (size < 1 || tip_count < 1 || !tips) return;
  const int r = size / 2;
  // Opacity by distance from the centre: constant up to h + 1, then falling by step. Size 10,
  // hardness 50 and opacity 128 give r = 5, h = 2, f = 3, step = 42 and the profile 128 128 128
  // 128 86 44. At most f - 1 steps are taken, so the value never drops below zero.
  const int h = r * hardness / 100;
  const int f = r - h;
  const int step = f > 1 ? opacity / f : 0;
  std::vector<int> profile(r + 1);
  int v = opacity;
  for (int i = 0; i <= r; ++i) {
    if (i > h + 1) v -= step;
    profile[i] = v;
  }
  auto p = [&](int i) { return static_cast<std::uint8_t>(std::clamp(profile[i], 0, 255)); };
  std::uint8_t* tip = tips;
  const bool even = size % 2 == 0;

  if (size <= 2) {
    std::memset(tip, opacity, size * size);
  } else if (size == 3 && shape >= 2 && shape <= 5) {
    // At size 3, r / 2 - 1 is -1 and the general line loop below would draw nothing, so these
    // lines are set directly.
    const auto o = static_cast<std::uint8_t>(opacity);
    for (int i = 0; i < 3; ++i) {
      switch (shape) {
        case 2: tip[i * 3 + i] = o; break;
        case 3: tip[i * 3 + (2 - i)] = o; break;
        case 4: tip[1 * 3 + i] = o; break;
        case 5: tip[i * 3 + 1] = o; break;
      }
    }
  } else {
    switch (shape) {
      case 0:
        for (int y = 0; y < size; ++y)
          for (int x = 0; x < size; ++x) {
            if (!even) {
              tip[y * size + x] = p(std::max(std::abs(x - r), std::abs(y - r)));
            } else {
              // Distances count from the nearer of the two middle pixels and start at 0, so the 1
              // added below makes the outermost pixel use profile[r], as in odd sizes.
              const int dx = x >= r ? x - r : r - 1 - x;
              const int dy = y >= r ? y - r : r - 1 - y;
              tip[y * size + x] = p(1 + std::max(dx, dy));
            }
          }
        break;
      case 1:
        // Largest disc first: each smaller one overwrites the inside with its own profile value,
        // leaving a ring of the larger.
        if (!even)
          for (int radius = r; radius >= 0; --radius) FillDisc(tip, size, radius, p(radius), false);
        else
          for (int radius = r - 1; radius >= 1; --radius)
            FillDisc(tip, size, radius, p(radius + 1), true);
        break;
      default:
        // Lines i pixels to either side of the axis take profile entry 2 * i, so the fade runs
        // twice as fast as in a disc. Size 20 has i from 0 to 4, a horizontal bar over rows 6 to
        // 14.
        for (int i = 0; i <= r / 2 - 1; ++i) {
          const std::uint8_t value = p(2 * i);
          for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
              bool on = false;
              switch (shape) {
                case 2: on = std::abs(x - y) == i; break;
                case 3: on = std::abs(x + y - (size - 1)) == i; break;
                case 4: on = y == r - i || y == r + i; break;
                case 5: on = x == r - i || x == r + i; break;
              }
              if (on) tip[y * size + x] = value;
            }
        }
        break;
    }
    if (size > 4) SmoothBrushTip(tip, size);
  }

  const std::size_t bytes = static_cast<std::size_t>(size) * size;
  for (int n = 1; n < tip_count; ++n) std::memcpy(tips + n * bytes, tips, bytes);
  // Holes come after the copying so that each copy draws its own. Density 100 arrives as threshold
  // 155, and a draw of 154 clears the byte while 155 keeps it.
  if (hole_threshold > 0)
    for (std::size_t i = 0; i < bytes * tip_count; ++i)
      if (random.Next() % 256 < hole_threshold) tips[i] = 0;
}

Status PrepareBrushTip(int tool_id, bool force, const platform::Profile& settings,
                       PaintState& state) {
  // Seeded ahead of the early returns, so a call that keeps the stored tip still restarts the
  // random sequence.
  state.random.Seed(state.seed_clock ? state.seed_clock() : 1);
  BrushTipParameters next;
  if (!BrushParametersFor(tool_id, settings, &next)) return kOk;
  if (next.density == 255) next.tip_count = 1;
  if (!force && next == state.tip && !state.tip_image.empty()) return kOk;
  // The old buffer is released before the new one is requested, so the two never need memory at
  // once.
  state.tip_image.clear();
  state.tip_image.shrink_to_fit();
  state.tip = BrushTipParameters{};
  const std::size_t bytes = static_cast<std::size_t>(next.tip_count) * next.size * next.size;
  try {
    // The zeros matter: discs and lines write only the pixels they cover.
    state.tip_image.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  BuildBrushTip(next.shape, next.size, next.opacity, next.hardness, 255 - next.density,
                state.tip_image.data(), next.tip_count, state.random);
  state.tip = next;
  return kOk;
}

}  // namespace imageeditor::paint
