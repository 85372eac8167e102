#include "commands/draw/arc_directions.h"

#include <algorithm>
#include <cmath>

#include "geometry/angles.h"

namespace commands::draw {

namespace {

// The estimate is within 1e-5 radian (6e-4 degree) of the true angle; a
// direction counts as clear of a boundary angle only beyond this margin, so
// that the exact angle (within a few units in the last place) lies on the
// same side.
constexpr double kClearDeg = 0.01;

// atan(t) for 0 <= t <= 1 within 1e-5 radian (a minimax polynomial in t^2).
double AtanUnit(double t) {
  const double s = t * t;
  return t * (0.9998660 + s * (-0.3302995 + s * (0.1801410 + s * (-0.0851330 + s * 0.0208351))));
}

}  // namespace

ArcDirections::ArcDirections(double start, double end) : start_(start), end_(end) {
  geometry::NormalizeAngleDeg(&start_);
  geometry::NormalizeAngleDeg(&end_);
}

int ArcDirections::Quick(double dx, double dy) const {
  const double ax = std::abs(dx), ay = std::abs(dy);
  const double most = std::max(ax, ay);
  if (!(most > 0) || !std::isfinite(most)) return -1;
  double a = AtanUnit(std::min(ax, ay) / most);
  if (ay > ax) a = 1.5707963267948966 - a;
  if (dx < 0) a = 3.141592653589793 - a;
  double deg = a * geometry::kRadToDeg;  // 0 .. 180
  if (!(deg > kClearDeg)) return -1;     // near the zero direction
  if (dy < 0) deg = 360 - deg;
  if (!(360 - deg > kClearDeg)) return -1;
  if (std::abs(deg - start_) <= kClearDeg || std::abs(deg - end_) <= kClearDeg) return -1;
  if (start_ < end_) return start_ <= deg && deg <= end_ ? 1 : 0;
  return deg <= end_ || deg >= start_ ? 1 : 0;
}

}  // namespace commands::draw
