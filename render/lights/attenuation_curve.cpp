/*
 * Converts between the three attenuation coefficients and three points on the curve of their
 * factor, and between those points and pixels. Create places the points; SetCoefficients moves
 * them to match edited numbers, while Press, Drag and Release go the other way, from a dragged
 * point through FitCoefficients to new numbers. `drag_point` is shared state: HitTest sets it, and
 * the fit reads it to choose its fallback.
 */
#include "render/lights/attenuation_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/numbers.h"
#include "render/preview/channel_math.h"

namespace render::lights {

using preview::PixelFromDouble;

namespace {
// This is the reciprocal of the drawn factor, so callers test it for 0 before dividing.
double Sum(const Attenuation& a, double d) { return a.kc + a.kl * d + a.kq * d * d; }
}  // namespace

std::string CoefficientText(double value) { return platform::FormatC("%.8lf", value); }

void AttenuationCurve::Create(const Attenuation& a) {
  // Must come first, since P1 and P2 are placed at this distance. With kc = 1, kl = 0.1, kq = 0
  // and a maximum of 10 the sum is 2, and both get the value 0.5.
  layout.max_distance = ReadMaxDistance("AttenuationWnd", layout.max_distance);
  const double x = layout.max_distance;
  point[0] = {0, a.kc != 0 ? 1 / a.kc : 0};
  const double v = Sum(a, x);
  point[1] = point[2] = {x, v != 0 ? 1 / v : 0};
}

void AttenuationCurve::SetCoefficients(const Attenuation& a) {
  if (a.kc != 0) point[0].value = 1 / a.kc;
  for (int i = 1; i <= 2; ++i) {
    const double v = Sum(a, point[i].distance);
    if (v != 0) point[i].value = 1 / v;
  }
}

void AttenuationCurve::SetMaxDistance(double value) {
  layout.SetMaxDistance(value);
  point[2].distance = value;
}

std::optional<ui::Point> AttenuationCurve::HandlePixel(int index) const {
  if (layout.distance_per_pixel == 0) return std::nullopt;
  const CurvePoint& p = point[index];
  const ui::Rect& plot = layout.plot_rect;
  // A tiny kc or sum gives a value far above 1: the handle is held at the
  // window's edge instead of wrapping round an integer.
  const int x = PixelFromDouble(plot.left + p.distance / layout.distance_per_pixel);
  // A value of 0.5 on a plot 100 pixels high lies 50 pixels above the plot's bottom.
  const int y = PixelFromDouble(plot.bottom - layout.plot_height * p.value);
  const ui::Rect& c = layout.client_rect;
  return ui::Point{std::clamp(x, c.left, c.right - 1), std::clamp(y, c.top, c.bottom - 1)};
}

// The inverse of the vertical mapping in HandlePixel, without limits; Drag holds the result to
// 0..1 itself.
double AttenuationCurve::ValueAt(int y) const {
  return layout.plot_height != 0
             ? static_cast<double>(layout.plot_rect.bottom - y) / layout.plot_height
             : 0;
}

int AttenuationCurve::HitTest(int x, int y) {
  // The order matters where handles overlap: after Create P1 and P2 lie on the same spot, and P1
  // has to win because it can be dragged.
  for (int i = 0; i < 3; ++i) {
    const std::optional<ui::Point> p = HandlePixel(i);
    if (!p || std::abs(x - p->x) > 5 || std::abs(y - p->y) > 5) continue;
    drag_point = i;
    readout = CurvePoint{i == 0 ? 0 : layout.distance_per_pixel * (x - layout.plot_rect.left),
                         ValueAt(y)};
    return i;
  }
  return -1;
}

bool AttenuationCurve::Press(int x, int y) {
  const int hit = HitTest(x, y);
  if (hit != 0 && hit != 1) return false;
  dragging = true;
  return true;
}

std::optional<Attenuation> AttenuationCurve::Drag(int x, int y) {
  if (!dragging) return std::nullopt;
  const double value = std::clamp(ValueAt(y), 0.0, 1.0);
  // P0 moves only up and down, its distance staying 0, while P1 follows the mouse both ways.
  if (drag_point == 0) {
    point[0].value = value;
    readout = CurvePoint{0, value};
  } else {
    point[1] = {(x - layout.plot_rect.left) * layout.distance_per_pixel, value};
    readout = point[1];
  }
  return FitCoefficients();
}

void AttenuationCurve::Release() {
  readout.reset();
  dragging = false;
}

std::optional<Attenuation> AttenuationCurve::FitCoefficients() const {
  const double x1 = point[1].distance, y1 = point[1].value;
  const double x2 = point[2].distance, y2 = point[2].value;
  if (y1 == 0 || y2 == 0) return std::nullopt;
  Attenuation a;
  a.kc = point[0].value != 0 ? 1 / point[0].value : 0;
  // P0 fixes kc, which leaves kl x + kq x^2 = r at P1 and P2, two equations for kl and kq. With P0
  // at 1, P1 (5, 0.5) and P2 (10, 0.25), r1 = 1 and r2 = 3, so kl = 25 / 250 = 0.1 and kq = 50 /
  // 2500 = 0.02. `den` is 0 when P1 is at distance 0 or at P2's distance.
  const double r1 = 1 / y1 - a.kc, r2 = 1 / y2 - a.kc;
  const double den = x1 * x2 * x2 - x1 * x1 * x2;
  a.kl = den != 0 ? (r1 * x2 * x2 - r2 * x1 * x1) / den : 0;
  const double den2 = x1 * x1 * x2 * x2;
  a.kq = den2 != 0 ? (x2 * x2 * r1 - x1 * x2 * x2 * a.kl) / den2 : 0;
  // The straight line starts at P0 and runs through P1 while P1 is dragged, or through P2 while P0
  // is. P1 at (5, 0.5) with kc = 1 gives kl = (2 - 1) / 5 = 0.2.
  if (a.kc < 1e-7 || a.kl < 1e-7 || a.kq < 1e-7) {
    a.kq = 0;
    if (drag_point == 1 && x1 != 0)
      a.kl = (1 / y1 - a.kc) / x1;
    else if (drag_point == 0 && x2 != 0 && point[0].value > y2)
      a.kl = (1 / y2 - a.kc) / x2;
    else
      a.kl = 0;
    // P1 dragged higher than P0 would need a negative slope; the curve is kept flat instead.
    if (a.kl < 0) a.kl = 0;
  }
  return a;
}

std::optional<int> AttenuationCurve::ColumnTop(int m, const Attenuation& a) const {
  const double v = Sum(a, m * layout.distance_per_pixel);
  // NaN compares unequal to 0, so it needs its own test before the conversion to a pixel.
  if (v == 0 || std::isnan(v)) return std::nullopt;
  const int y = PixelFromDouble(layout.plot_rect.bottom - layout.plot_height / v);
  return std::clamp(y, layout.client_rect.top, layout.client_rect.bottom - 1);
}

}  // namespace render::lights
