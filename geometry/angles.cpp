#include "geometry/angles.h"

#include <cmath>

namespace geometry {

double CalcAngleRad(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  double a = std::atan2(dy, dx);
  if (a < 0) a += kTwoPi;
  return a;
}

double CalcAngleDeg(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  double a = std::atan2(dy, dx) * kRadToDeg;
  return NormalizeAngleDeg(&a);
}

double NormalizeAngleDeg(double* angle) {
  double a = *angle;
  if (!std::isfinite(a)) {
    a = 0;
  } else if (a < 0) {
    // fmod is exact; the sum may round up to 360 for a tiny negative
    // remainder, which is what stepping by 360 gives as well.
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    else a = 0.0;  // a multiple of 360: fmod gave -0
  } else if (a > 360) {
    a = std::fmod(a, 360.0);
    if (a == 0) a = 360.0;
  }
  *angle = a;
  return a;
}

int IsAngleOnArc(double start, double end, double angle) {
  NormalizeAngleDeg(&start);
  NormalizeAngleDeg(&end);
  NormalizeAngleDeg(&angle);
  if (start < end) return start <= angle && angle <= end ? 1 : 0;
  return angle <= end || angle >= start ? 1 : 0;
}

namespace {
// 1 when a and b differ by less than `tolerance` modulo `period`.
int EqualModulo(double a, double b, double period, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return 0;
  const double d = std::fmod(std::fabs(a - b), period);
  return d < tolerance || period - d < tolerance ? 1 : 0;
}
}  // namespace

int AnglesEqual(double a, double b) { return EqualModulo(a, b, 360.0, 1e-6); }

int IsParallelByAngle(double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4) {
  return EqualModulo(CalcAngleDeg(x2 - x1, y2 - y1), CalcAngleDeg(x4 - x3, y4 - y3), 180.0,
                     1e-6);
}

void CosSinOfTurn(double angle, double* cos, double* sin) {
  // A whole number of quarter turns is exact: the cosine of the double
  // nearest pi/2 is 6e-17, which set a line 1e20 from the centre turned by
  // 90 degrees 6000 off where it belongs.
  if (std::isfinite(angle) && std::fmod(angle, 90.0) == 0) {
    static constexpr double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    const double quarters = std::fmod(angle / 90.0, 4.0);
    const int q = static_cast<int>(quarters < 0 ? quarters + 4 : quarters) % 4;
    *cos = kCos[q];
    *sin = kSin[q];
    return;
  }
  *cos = std::cos(angle * kDegToRad);
  *sin = std::sin(angle * kDegToRad);
}

}  // namespace geometry
