// The points of the polyline that stands for an ellipse or an elliptic arc,
// generated in one place for the polyline builders and for the box of the
// curve: the box must be exactly the box of the polyline, so both take the
// very same points, and the box is made without building any records.
//
// `add(x, y)` receives the points in the polyline's order. The fineness `n`
// is a number of divisions of the full ellipse, as EllipseDivisions gives
// it: callers look the setting up once.
#pragma once

#include <algorithm>
#include <cmath>

#include "document/curve_approximation.h"
#include "geometry/primitive_record.h"

namespace document {

// The divisions of a full ellipse for a fineness asked for: 0 or less means
// the setting "General"/"nDiv3DCircle"; cut at kMaxEllipseDivisions.
inline int EllipseDivisions(int divisions) {
  return std::min(divisions > 0 ? divisions : CircleDivisionsSetting(), kMaxEllipseDivisions);
}

namespace ellipse_points_detail {

inline constexpr double kPi = 3.14159265358979323846;

struct CosSin {
  double c, s;
};
// The cosine and sine of each division angle 2 pi i / n of a full ellipse,
// i from 0 to n - 1: the same for every ellipse of that fineness, so they
// are taken once and kept (for the last fineness asked for on the thread)
// instead of twice per point of every ellipse.
const CosSin* DivisionCosSines(int n);

// Points about the origin turned by the ellipse's `rotate` degrees and moved
// to its centre; the turn's cosine and sine are taken once per ellipse.
class Placer {
 public:
  explicit Placer(const geometry::PrimitiveRecord* e)
      : x_(geometry::Get(e, geometry::fields::ellipse::x)),
        y_(geometry::Get(e, geometry::fields::ellipse::y)) {
    const double r = geometry::Get(e, geometry::fields::ellipse::rotate) * kPi / 180.0;
    c_ = std::cos(r);
    s_ = std::sin(r);
  }
  template <class Add>
  void operator()(Add& add, double local_x, double local_y) const {
    add(x_ + local_x * c_ - local_y * s_, y_ + local_x * s_ + local_y * c_);
  }

 private:
  double x_, y_, c_, s_;
};

}  // namespace ellipse_points_detail

// A closed ellipse: n + 1 points for n divisions, the last one the first.
template <class Add>
void ForEachEllipsePoint(const geometry::PrimitiveRecord* ellipse, int n, Add&& add) {
  namespace fe = geometry::fields::ellipse;
  const double xr = geometry::Get(ellipse, fe::xr), yr = geometry::Get(ellipse, fe::yr);
  const ellipse_points_detail::Placer place(ellipse);
  double first_x = 0, first_y = 0;
  auto keep_first = [&](double x, double y) {
    first_x = x, first_y = y;
    add(x, y);
  };
  place(keep_first, xr, 0);
  const ellipse_points_detail::CosSin* unit = ellipse_points_detail::DivisionCosSines(n);
  for (int i = 1; i < n; ++i) place(add, xr * unit[i].c, yr * unit[i].s);
  add(first_x, first_y);
}

// An elliptic arc from its start to its end angle (end to start when the
// record is reversed). False, and no point, when the angles are no finite
// numbers.
template <class Add>
bool ForEachEllipticArcPoint(const geometry::PrimitiveRecord* arc, int n, Add&& add) {
  namespace fe = geometry::fields::ellipse;
  using ellipse_points_detail::kPi;
  const double xr = geometry::Get(arc, fe::xr), yr = geometry::Get(arc, fe::yr);
  const double s = geometry::Get(arc, fe::sdeg) * kPi / 180.0;
  const double e = geometry::Get(arc, fe::edeg) * kPi / 180.0;
  if (!std::isfinite(s) || !std::isfinite(e)) return false;
  const double step = 2 * kPi / n;
  const double full = 2 * kPi;
  const ellipse_points_detail::Placer place(arc);
  auto at = [&](double a) { place(add, xr * std::cos(a), yr * std::sin(a)); };
  // After the first loop the angle lies just past the wrap; one landing
  // exactly on it (0 or 2 pi) is wrapped too, or the points near the wrap
  // would be skipped and a chord drawn across the curve.
  auto wrap_up = [&](double a) { return a >= full ? a - full : (a < 0 ? a + full : a); };
  auto wrap_down = [&](double a) { return a <= 0 ? a + full : (a > full ? a - full : a); };
  // Each loop is bounded by the divisions, whatever angles a file holds.
  const int guard = n + 2;
  if (!(arc->flag() & geometry::kFlagReversed)) {
    at(s);
    double a = s + step;
    int k = 0;
    if (e > s) {
      for (; a < e && k < guard; a += step, ++k) at(a);
    } else {
      for (; a < full && k < guard; a += step, ++k) at(a);
      for (a = wrap_up(a); a < e && k < 2 * guard; a += step, ++k) at(a);
    }
    at(e);
  } else {
    at(e);
    double a = e - step;
    int k = 0;
    if (e > s) {
      for (; a > s && k < guard; a -= step, ++k) at(a);
    } else {
      for (; a > 0 && k < guard; a -= step, ++k) at(a);
      for (a = wrap_down(a); a > s && k < 2 * guard; a -= step, ++k) at(a);
    }
    at(s);
  }
  return true;
}

}  // namespace document
