#include "geometry/numeric/numeric_basics.h"

#include "geometry/numeric/numeric_error.h"

namespace geometry::numeric {

void ThrowNumericError(const char* message) { throw NumericError(message); }

int CompareWithTolerance(double value, double tol) {
  if (value > tol) return 1;
  if (value < -tol) return -1;
  return 0;
}

double DegToRad(double degrees) { return degrees * 3.141592653589793 * 0.005555555555555556; }

std::int32_t Factorial(std::int32_t start, std::int32_t end) {
  if (start == 0) return 1;
  if (end < 1) ThrowNumericError(msg::kFactorialEndBelowOne);
  if (start < end) ThrowNumericError(msg::kFactorialStartBelowEnd);
  std::int32_t product = 1;
  for (std::int32_t k = end; k <= start; ++k) {
    // The weights of high Newton-Cotes orders would overflow; refuse them
    // instead of computing with a wrapped value.
    if (__builtin_mul_overflow(product, k, &product)) ThrowNumericError(msg::kFactorialOverflow);
  }
  return product;
}

}  // namespace geometry::numeric
