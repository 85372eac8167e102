/*
 * Turns the three angles of an orientation into rotation matrices, multiplies them with the extra
 * turn and reads three angles back from the product. The result describes the combined rotation
 * but need not resemble the angles given: beta is read within ±90° before it is brought into 0 to
 * 360.
 */
#include "geometry/orientation_angles.h"

#include <cmath>

#include "geometry/angles.h"

namespace geometry {
namespace {

// out must be a different matrix from x and y, since it is written while they are still being
// read.
void Multiply(const Matrix3& x, const Matrix3& y, Matrix3& out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = x[i][0] * y[0][j] + x[i][1] * y[1][j] + x[i][2] * y[2][j];
}

double Normalized(double angle) {
  NormalizeAngleDeg(&angle);
  return angle >= 360.0 ? 0.0 : angle;
}

}  // namespace

OrientationAngles TurnOrientation(const Matrix3& turn, const OrientationAngles& before) {
  const double a = before.alpha * kDegToRad, b = before.beta * kDegToRad,
               g = before.gamma * kDegToRad;
  const Matrix3 rx = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const Matrix3 ry = {{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
  const Matrix3 rz = {{std::cos(g), -std::sin(g), 0}, {std::sin(g), std::cos(g), 0}, {0, 0, 1}};
  Matrix3 t1, t2, m;
  Multiply(ry, rx, t1);
  Multiply(rz, t1, t2);
  Multiply(turn, t2, m);
  const double m31 = m[2][0];
  // Rounding can push m31 slightly past ±1, and the square root of a negative number would give
  // NaN.
  const double radicand = 1 - m31 * m31;
  const double c = radicand > 0 ? std::sqrt(radicand) : 0.0;
  OrientationAngles r;
  r.beta = std::atan2(-m31, c);
  if (c != 0) {
    r.alpha = std::atan2(m[2][1] / c, m[2][2] / c);
    r.gamma = std::atan2(m[1][0] / c, m[0][0] / c);
  } else {
    // Turned a quarter about y: only the difference of the other two shows.
    r.alpha = 0;
    // With alpha at 0 the middle column of the product is (−sin gamma, cos gamma, 0).
    r.gamma = std::atan2(-m[0][1], m[1][1]);
  }
  r.alpha = Normalized(r.alpha * kRadToDeg);
  r.beta = Normalized(r.beta * kRadToDeg);
  r.gamma = Normalized(r.gamma * kRadToDeg);
  return r;
}

}  // namespace geometry
