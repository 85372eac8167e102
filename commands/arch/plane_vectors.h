// Small plane-vector arithmetic for the door symbols: directions are
// degrees counter-clockwise, normalised into 0..360.
#pragma once

#include <cmath>

#include "command/input_request.h"
#include "geometry/angles.h"

namespace commands::arch::vec {

using command::Point2d;

inline constexpr double kDegree = 0.017453292519943295;

inline double Norm(double a) { return geometry::NormalizeAngleDeg(&a); }
inline Point2d Unit(double deg) { return {std::cos(deg * kDegree), std::sin(deg * kDegree)}; }
inline Point2d Add(Point2d a, Point2d b) { return {a.x + b.x, a.y + b.y}; }
inline Point2d Sub(Point2d a, Point2d b) { return {a.x - b.x, a.y - b.y}; }
inline Point2d Scale(Point2d a, double k) { return {a.x * k, a.y * k}; }
// a + k·u(deg)
inline Point2d Along(Point2d a, double deg, double k) { return Add(a, Scale(Unit(deg), k)); }

}  // namespace commands::arch::vec
