// Vector arithmetic on the 3D points that inputs and commands pass around.
// Found by argument-dependent lookup, so callers need no using-declarations.
#pragma once

#include <cmath>

#include "command/input_request.h"

namespace command {

inline Point3d Add(Point3d a, Point3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3d Sub(Point3d a, Point3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3d Scale(double k, Point3d a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Dot(Point3d a, Point3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3d Cross(Point3d a, Point3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Point3d a) { return std::sqrt(Dot(a, a)); }
inline double Distance(Point3d a, Point3d b) { return Length(Sub(a, b)); }
// The unit vector along `a`; a zero vector stays zero.
inline Point3d Unit(Point3d a) {
  const double l = Length(a);
  return l > 0 ? Scale(1.0 / l, a) : Point3d{};
}

}  // namespace command
