/*
 * Keeps the two forms of a number in agreement by building each result through SetCartesian or
 * SetPolar. Sums, products, quotients and negation work on re and im; powers and roots work on mod
 * and arg, so they depend on which argument is stored. Writing one field directly leaves the other
 * form stale.
 */
#include "geometry/numeric/complex.h"

#include <cmath>

#include "geometry/numeric/numeric_basics.h"
#include "geometry/numeric/numeric_error.h"

namespace geometry::numeric {

CComplex::CComplex(double x, double y, int flag) {
  if (flag != 0) {
    SetCartesian(x, y);
  } else {
    SetPolar(x, y);
  }
}

void CComplex::SetCartesian(double real, double imag) {
  re = real;
  im = imag;
  mod = std::sqrt(re * re + im * im);
  arg = mod > kEps ? std::atan2(im, re) : 0.0;
}

void CComplex::SetPolar(double modulus, double argument) {
  mod = modulus;
  arg = std::fmod(argument, kTwoPi);
  re = mod * std::cos(arg);
  im = mod * std::sin(arg);
}

CComplex CComplex::Pow(double x) const { return CComplex(std::pow(mod, x), arg * x, 0); }

// Equal values can have different roots: −i with stored argument −π/2 has its square root at −π/4,
// while SetPolar(1, 3π/2) keeps 3π/2 and leads to 3π/4.
CComplex CComplex::Root(double n) const { return CComplex(std::pow(mod, 1.0 / n), arg / n, 0); }

CComplex& CComplex::operator+=(const CComplex& other) { return *this = *this + other; }
CComplex& CComplex::operator-=(const CComplex& other) { return *this = *this - other; }
CComplex& CComplex::operator*=(const CComplex& other) { return *this = *this * other; }
// The quotient is complete before the assignment, so a throw leaves the left side unchanged.
CComplex& CComplex::operator/=(const CComplex& other) { return *this = *this / other; }

CComplex operator+(const CComplex& a, const CComplex& b) { return CComplex(a.re + b.re, a.im + b.im, 1); }

CComplex operator-(const CComplex& a, const CComplex& b) { return CComplex(a.re - b.re, a.im - b.im, 1); }

CComplex operator*(const CComplex& a, const CComplex& b) {
  return CComplex(a.re * b.re - a.im * b.im, a.re * b.im + b.re * a.im, 1);
}

CComplex operator/(const CComplex& a, const CComplex& b) {
  if (IsZero(b)) ThrowNumericError(msg::kDivisorZero);
  // For (1 + 2i) / (3 + 4i), d = 25 and the result is 11/25 + 2/25 i.
  const double d = b.re * b.re + b.im * b.im;
  return CComplex((a.im * b.im + a.re * b.re) / d, (a.im * b.re - b.im * a.re) / d, 1);
}

CComplex operator-(const CComplex& a) { return CComplex(-a.re, -a.im, 1); }

bool operator==(const CComplex& a, const CComplex& b) {
  return IsZeroEps(a.re - b.re) && IsZeroEps(a.im - b.im);
}

bool IsZero(const CComplex& z) { return IsZeroEps(z.re) && IsZeroEps(z.im); }

}  // namespace geometry::numeric
