// Constants and small free functions shared by the whole numeric library.
// The library works in radians and plain doubles.
#pragma once

#include <cstdint>

namespace geometry::numeric {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = kPi + kPi;
inline constexpr double kHalfPi = kPi * 0.5;
// Tolerance of every comparison of complex numbers, coefficients and angles.
inline constexpr double kEps = 1e-10;
// Tolerance of line equations, semi-axes and the on-ellipse test.
inline constexpr double kEps8 = 1e-8;

// 1 when value > tol, -1 when value < -tol, otherwise 0 (±tol itself is 0).
int CompareWithTolerance(double value, double tol);

// True when value is zero within kEps.
inline bool IsZeroEps(double value) { return CompareWithTolerance(value, kEps) == 0; }

// degrees × π × (1/180), the two products in this order.
double DegToRad(double degrees);

// end × (end + 1) × … × start; 1 when start is 0. Factorial(k, 1) is k!.
// Throws when end < 1, when start < end, or when the product leaves 32 bits.
std::int32_t Factorial(std::int32_t start, std::int32_t end);

}  // namespace geometry::numeric
