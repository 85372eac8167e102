// Complex number that keeps its Cartesian and polar forms side by side.
#pragma once

namespace geometry::numeric {

class CComplex {
 public:
  double re = 0, im = 0;
  double arg = 0;  // radians
  double mod = 0;

  CComplex() = default;
  // A real number (value, 0).
  CComplex(double real) { SetCartesian(real, 0); }  // NOLINT: implicit on purpose
  // flag non-zero: Cartesian parts (x, y); flag 0: modulus x, argument y.
  CComplex(double x, double y, int flag);

  // Stores re and im; mod = |z|; arg = atan2(im, re) when mod > 1e-10, else 0.
  void SetCartesian(double real, double imag);
  // Stores the modulus unchanged and the argument reduced by fmod(·, 2π)
  // (sign kept), then the Cartesian parts from them.
  void SetPolar(double modulus, double argument);

  // mod^x with argument arg × x.
  CComplex Pow(double x) const;
  // The principal n-th root taken from the stored argument.
  CComplex Root(double n) const;

  CComplex& operator+=(const CComplex& other);
  CComplex& operator-=(const CComplex& other);
  CComplex& operator*=(const CComplex& other);
  CComplex& operator/=(const CComplex& other);
};

CComplex operator+(const CComplex& a, const CComplex& b);
CComplex operator-(const CComplex& a, const CComplex& b);
CComplex operator*(const CComplex& a, const CComplex& b);
// Throws "除数が０" when both parts of b are zero within 1e-10.
CComplex operator/(const CComplex& a, const CComplex& b);
CComplex operator-(const CComplex& a);
// Real and imaginary parts each equal within 1e-10.
bool operator==(const CComplex& a, const CComplex& b);
inline bool operator!=(const CComplex& a, const CComplex& b) { return !(a == b); }

// Both parts zero within 1e-10.
bool IsZero(const CComplex& z);

}  // namespace geometry::numeric
