/*
 * Computes the fog curve and lets the user edit it with the mouse. FogRatio gives the share for a
 * distance, and the column methods turn it into pixel rows. Hover decides what the cursor would
 * grab, Press starts a drag on it, Drag turns positions into text for an edit field, and Release
 * ends it. The calls must come in that order, since Press and Drag rely on the grab that Hover
 * left.
 */
#include "render/fog/fog_curve.h"

#include <algorithm>
#include <cmath>

#include "geometry/format_double.h"
#include "platform/numbers.h"

namespace render::fog {

namespace {
constexpr char kSection[] = "Fog";
// How near the top or bottom line of the plot the cursor grabs a linear
// fog's start or end.
constexpr int kGrabReach = 5;

double Limit01(double r) {
  // A linear fog with equal start and end gives 0/0 at that distance; clamp would pass the NaN on.
  if (std::isnan(r)) return 0.0;
  return std::clamp(r, 0.0, 1.0);
}
}  // namespace

double FogRatio(const FogCurveInput& in, double d) {
  switch (in.mode) {
    // Start 10 and end 50 give (50 - 20) / 40 = 0.75 at distance 20; before the start the ratio is
    // held at 1, past the end at 0.
    case kLinearFog: return Limit01((in.end - d) / (in.end - in.first));
    case kExpFog: return Limit01(1.0 / std::pow(2.7, d * in.first));
    case kExp2Fog: return Limit01(1.0 / std::pow(2.7, in.first * in.first * d));
    default: return 0.0;
  }
}

std::string FogNumberText(double value) {
  std::string text = platform::FormatC("%lf", value);
  // Trims "2.500000" to "2.5" and "3.000000" to "3". A text without a point, such as "inf", is
  // left whole.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

void FogCurve::Create() {
  layout.SetMaxDistance(lights::ReadMaxDistance(kSection, kDefaultFogMax));
  dragging = false;
  grab = kNone;
  point.reset();
}

void FogCurve::Destroy() const { lights::WriteMaxDistance(kSection, layout.max_distance); }

void FogCurve::Resize(int width, int height) {
  if (width > 0 && height > 0) {
    layout.Resize(width, height);
    return;
  }
  // Nothing to draw in; the scale stays as it was.
  const double max = layout.max_distance, scale = layout.distance_per_pixel;
  layout = lights::CurveLayout{};
  layout.max_distance = max;
  layout.distance_per_pixel = scale;
}

void FogCurve::SetMaxDistance(double value) { layout.SetMaxDistance(value); }

double FogCurve::DistanceAt(int x) const {
  return (x - layout.plot_rect.left) * layout.distance_per_pixel;
}

double FogCurve::RatioAt(int y) const {
  return static_cast<double>(layout.plot_rect.bottom - y) / layout.plot_height;
}

int FogCurve::ColumnTop(int i, const FogCurveInput& input) const {
  const double r = FogRatio(input, i * layout.distance_per_pixel);
  // Rows count downwards: with the bottom at 200 and a height of 100, a ratio of 0.25 gives row
  // 175.
  return static_cast<int>(layout.plot_rect.bottom - r * layout.plot_height);
}

FogCurve::Span FogCurve::FilledRows(int i, const FogCurveInput& input) const {
  const int above_bottom = layout.plot_rect.bottom - 1;
  // Even a ratio of 0 leaves one filled row, just above the bottom line.
  return {std::min(ColumnTop(i, input), above_bottom), above_bottom};
}

int FogCurve::Hover(int x, int y, int mode) {
  // Starts afresh on each call, so calling this during a drag would change or lose what is held.
  grab = kNone;
  if (!has_plot()) return grab;
  const ui::Rect& p = layout.plot_rect;
  if (mode == kLinearFog) {
    point = FogPoint{DistanceAt(x), Limit01(RatioAt(y))};
    // Only the height counts, not x. In a plot so low that both reaches overlap, the start line
    // wins.
    if (std::abs(y - p.top) <= kGrabReach)
      grab = kStartLine;
    else if (std::abs(y - p.bottom) <= kGrabReach)
      grab = kEndLine;
  } else if (mode == kExpFog || mode == kExp2Fog) {
    if (p.Contains(x, y)) grab = kPoint;
  }
  return grab;
}

std::optional<FogEditText> FogCurve::Press(int x, int y, int mode) {
  if (grab == kNone) return std::nullopt;
  dragging = true;
  return Drag(x, y, mode);
}

std::optional<FogEditText> FogCurve::Drag(int x, int y, int mode) {
  if (!dragging || !has_plot()) return std::nullopt;
  if (mode == kLinearFog && (grab == kStartLine || grab == kEndLine)) {
    const double d = std::max(DistanceAt(x), 0.0);
    const bool start = grab == kStartLine;
    point = FogPoint{d, start ? 1.0 : 0.0};
    return FogEditText{start ? 1470 : 1660, geometry::FormatDoubleString(d, geometry::kDecimalsTrim)};
  }
  if ((mode == kExpFog || mode == kExp2Fog) && grab == kPoint) {
    const double d = DistanceAt(x), r = RatioAt(y);
    // The logarithm and division below need a positive distance and ratio; a ratio above 1 would
    // give a negative density.
    if (!(d > 0) || !(r > 0) || r > 1) return std::nullopt;
    point = FogPoint{d, r};
    // Distance 10 and ratio 0.5 give ln 2 / 10, about 0.069; kExp2Fog takes the root, about 0.263,
    // as its curve squares the density.
    double density = std::log(1.0 / r) / d;
    if (mode == kExp2Fog) density = std::sqrt(density);
    return FogEditText{1470, geometry::FormatDoubleString(density, geometry::kDecimalsTrim)};
  }
  return std::nullopt;
}

void FogCurve::Release() {
  dragging = false;
  grab = kNone;
  point.reset();
}

}  // namespace render::fog
