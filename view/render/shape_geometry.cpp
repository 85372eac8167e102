/*
 * Clips segments and turned ellipses against the view's window. For a curve, the ellipse's
 * crossings with the four edge lines become cuts along the sweep, and the midpoint of each piece
 * between cuts decides whether that piece is kept. Angles are in radians, except in the polyline
 * arc helper, which works in degrees and changes its arguments in place.
 */
#include "view/render/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"

namespace view {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -1 becomes
// about 5.283.
double Wrap(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}
}  // namespace

bool ClipWindow::SegmentSpan(double x1, double y1, double x2, double y2, double* t0,
                             double* t1) const {
  double a = 0, b = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    // A negative p means the segment enters across this edge, a positive one that it leaves. From
    // x1 = 0 to x2 = 10 with xmin = 2, r = -2 / -10 = 0.2, so a rises to 0.2.
    if (p[i] < 0) a = std::max(a, r);
    else b = std::min(b, r);
  }
  if (!(a <= b)) return false;
  *t0 = a;
  *t1 = b;
  return true;
}

void EllipseShape::PointAt(double t, double* x, double* y) const {
  const double c = std::cos(rotation), s = std::sin(rotation);
  const double u = xr * std::cos(t), v = yr * std::sin(t);
  *x = cx + u * c - v * s;
  *y = cy + v * c + u * s;
}

bool EllipseShape::Encloses(double x, double y) const {
  const double c = std::cos(rotation), s = std::sin(rotation);
  const double dx = x - cx, dy = y - cy;
  const double u = (dx * c + dy * s) / xr, v = (-dx * s + dy * c) / yr;
  return u * u + v * v <= 1.0;
}

int EllipseShape::Crossings(bool vertical, double value, double out[2]) const {
  const double c = std::cos(rotation), s = std::sin(rotation);
  // A cos t + B sin t = D.
  const double A = vertical ? xr * c : xr * s;
  const double B = vertical ? -yr * s : yr * c;
  const double D = value - (vertical ? cx : cy);
  const double R = std::hypot(A, B);
  // A line that only touches the ellipse counts as no crossing; this also keeps D / R within
  // acos's domain.
  if (!(R > 0) || std::fabs(D) >= R) return 0;
  const double phi = std::atan2(B, A), w = std::acos(D / R);
  out[0] = Wrap(phi + w);
  out[1] = Wrap(phi - w);
  return 2;
}

std::vector<Interval> VisibleParameterSpans(const EllipseShape& e, double start, double sweep,
                                            const ClipWindow& clip, double unit) {
  std::vector<double> cuts{0.0, sweep};
  double t[2];
  const double edges[4] = {clip.xmin, clip.xmax, clip.ymin, clip.ymax};
  for (int k = 0; k < 4; ++k) {
    const int n = e.Crossings(k < 2, edges[k], t);
    for (int i = 0; i < n; ++i) {
      const double offset = Wrap(t[i] - start);
      if (offset > 0 && offset < sweep) cuts.push_back(offset);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<Interval> spans;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    if (b <= a) continue;
    double x, y;
    // No edge line is crossed between neighbouring cuts, so the midpoint speaks for the whole
    // piece.
    e.PointAt(start + (a + b) / 2, &x, &y);
    if (!clip.Contains(x, y)) continue;
    // A cut may lie on an edge's line outside the window itself, so touching pieces are joined
    // again.
    if (!spans.empty() && spans.back().second >= a * unit) spans.back().second = b * unit;
    else spans.push_back({a * unit, b * unit});
  }
  return spans;
}

void TurnArcToView(const ViewTransform& t, double* x, double* y, double* start, double* end) {
  if (!t.DrafterRotates()) return;
  t.RotateToView(*x, *y, x, y);
  if (*start == 0 && *end == 360) return;
  *start -= t.m_DraftAngle;
  *end -= t.m_DraftAngle;
  geometry::NormalizeAngleDeg(start);
  geometry::NormalizeAngleDeg(end);
}

}  // namespace view
