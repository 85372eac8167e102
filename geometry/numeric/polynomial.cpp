/*
 * Solves polynomials up to degree four in closed form and builds, integrates and evaluates
 * products of linear factors. Each CPolynomial constructor stores its coefficients lowest power
 * first and hands over to Finish, which trims, sizes the root array and picks a solver by the
 * remaining degree. The cubic and quartic solvers construct lower-degree CPolynomial objects and
 * read their roots by index, so a change of root order in one solver spreads to those above it.
 * CProductPolynomial shares only the coefficient storage and Trim, and never solves for roots.
 */
#include "geometry/numeric/polynomial.h"

#include <cmath>

#include "geometry/numeric/numeric_basics.h"

namespace geometry::numeric {

void CPolynomialBase::Trim() {
  std::uint8_t n = static_cast<std::uint8_t>(coefficients_.count());
  while (n > 1) {
    // Zero means within tolerance, so a tiny leading coefficient lowers the degree: (1e-11, 2, −4)
    // is solved as 2x − 4.
    if (!IsZero(coefficients_[n - 1])) {
      coefficients_.Resize(n, CComplex());
      return;
    }
    --n;
  }
  ThrowNumericError(msg::kAllCoefficientsZero);
}

CPolynomial::CPolynomial(CComplex a1, CComplex a0) : CPolynomialBase(2), roots_(1, CComplex()) {
  coefficients_[0] = a0;
  coefficients_[1] = a1;
  Finish();
}

CPolynomial::CPolynomial(CComplex a2, CComplex a1, CComplex a0)
    : CPolynomialBase(3), roots_(2, CComplex()) {
  coefficients_[0] = a0;
  coefficients_[1] = a1;
  coefficients_[2] = a2;
  Finish();
}

CPolynomial::CPolynomial(CComplex a3, CComplex a2, CComplex a1, CComplex a0)
    : CPolynomialBase(4), roots_(3, CComplex()) {
  coefficients_[0] = a0;
  coefficients_[1] = a1;
  coefficients_[2] = a2;
  coefficients_[3] = a3;
  Finish();
}

CPolynomial::CPolynomial(CComplex a4, CComplex a3, CComplex a2, CComplex a1, CComplex a0)
    : CPolynomialBase(5), roots_(4, CComplex()) {
  coefficients_[0] = a0;
  coefficients_[1] = a1;
  coefficients_[2] = a2;
  coefficients_[3] = a3;
  coefficients_[4] = a4;
  Finish();
}

void CPolynomial::Finish() {
  // Trimming must come first: the solvers divide by the leading coefficient, and the root count is
  // taken from what is left.
  Trim();
  roots_.Resize(0, CComplex());
  roots_.Resize(coefficients_.count() - 1, CComplex());
  Solve();
}

void CPolynomial::Solve() {
  // The count is the degree plus one.
  switch (coefficients_.count()) {
    case 2: SolveLinear(); break;
    case 3: SolveQuadratic(); break;
    case 4: SolveCubic(); break;
    case 5: SolveQuartic(); break;
    default: ThrowNumericError(msg::kUnsupportedDegree);
  }
}

CComplex CPolynomial::Discriminant() const {
  if (coefficients_.count() != 3) ThrowNumericError(msg::kNotQuadratic);
  return C(1).Pow(2) - ((CComplex(4) * C(0)) * C(2));
}

void CPolynomial::SolveLinear() { roots_[0] = (-C(0)) / C(1); }

void CPolynomial::SolveQuadratic() {
  // Without a constant term x factors out, and the zero root takes the last position: x² − 3x
  // gives 3, then 0. The cubic and quartic solvers keep the same convention.
  if (IsZero(C(0))) {
    const CPolynomial linear(C(2), C(1));
    roots_[0] = linear.RootAt(0);
    roots_[1] = CComplex();
    return;
  }
  const CComplex s = Discriminant().Root(2);
  // The root with +s comes first. For x² − 3x + 2, s = 1 gives 2, then 1.
  roots_[0] = ((-C(1) + s) / C(2)) / CComplex(2);
  roots_[1] = ((-C(1) - s) / C(2)) / CComplex(2);
}

void CPolynomial::SolveCubic() {
  if (IsZero(C(0))) {
    const CPolynomial quadratic(C(3), C(2), C(1));
    roots_[0] = quadratic.RootAt(0);
    roots_[1] = quadratic.RootAt(1);
    roots_[2] = CComplex();
    return;
  }
  // Dividing by the leading coefficient and substituting x = y − shift turns the cubic into y³ +
  // 3k y + 2h = 0. Its solutions are y = u − k/u with u³ = −h ± √(h² + k³).
  const CComplex A = C(2) / C(3);
  const CComplex B = C(1) / C(3);
  const CComplex Cn = C(0) / C(3);
  const CComplex shift = A / CComplex(3);
  const CComplex h = ((A * A) * A) / CComplex(27) - (B * A) / CComplex(6) + Cn / CComplex(2);
  const CComplex k = (A * A) / CComplex(-9) + B / CComplex(3);
  // 36 (h² + k³) in an expanded form.
  const CComplex S = ((A * A) / CComplex(3) - B) * ((CComplex(4) * Cn) * A - B * B) -
                     B * ((CComplex(2) * Cn) * A - (B * B) / CComplex(3)) +
                     (CComplex(9) * Cn) * Cn;
  // S is 36 times the radicand, so its root is divided by 6 to give √(h² + k³).
  const CComplex w = S.Root(2) / CComplex(6);
  // Taking −h − w when h equals w avoids a zero u³.
  const CComplex u3 = (h == w) ? -h - w : -h + w;
  const double sqrt3 = std::sqrt(3.0);
  // The two complex cube roots of unity turn u[0] into the other two cube roots; their order fixes
  // the positions of roots 1 and 2.
  const CComplex omega1(-0.5, sqrt3 * 0.5, 1);
  const CComplex omega2(-0.5, sqrt3 * (-0.5), 1);
  CComplex u[3];
  u[0] = u3.Root(3);
  u[1] = u[0] * omega1;
  u[2] = u[0] * omega2;
  for (int i = 0; i < 3 && i < roots_.count(); ++i) {
    // A vanishing u means a triple root, and k / u would throw for a zero divisor. For (x − 1)³, h
    // = k = 0 and shift = −1, so every root is 1.
    if (u[i] == CComplex()) {
      roots_[i] = u[i] - shift;
    } else {
      roots_[i] = (u[i] - k / u[i]) - shift;
    }
  }
}

void CPolynomial::SolveQuartic() {
  if (IsZero(C(0))) {
    const CPolynomial cubic(C(4), C(3), C(2), C(1));
    roots_[0] = cubic.RootAt(0);
    roots_[1] = cubic.RootAt(1);
    roots_[2] = cubic.RootAt(2);
    roots_[3] = CComplex();
    return;
  }
  const CComplex A = C(3) / C(4);
  const CComplex B = C(2) / C(4);
  const CComplex Cn = C(1) / C(4);
  const CComplex D = C(0) / C(4);
  const CComplex shift = A / CComplex(4);
  // Depressed quartic y⁴ + p y² + q y + r with x = y − shift.
  const CComplex p = ((CComplex(-3) * A) * A) / CComplex(8) + B;
  const CComplex q = (((CComplex(2) * A) * A) * A) / CComplex(16) -
                     ((CComplex(2) * B) * A) / CComplex(4) + Cn;
  const CComplex r = ((((CComplex(-3) * A) * A) * A) * A) / CComplex(256) +
                     ((B * A) * A) / CComplex(16) - (Cn * A) / CComplex(4) + D;
  // A root z of this cubic makes (p + 2z) y² − q y + (p + z)² − r a perfect square. The quartic
  // then becomes (y² + p + z)² = (t y − j)², which splits into the two quadratics below.
  const CPolynomial resolvent(CComplex(8), CComplex(20) * p,
                              CComplex(8) * ((CComplex(2) * p) * p - r),
                              (CComplex(4) * p) * (p * p - r) - q * q);
  for (std::uint8_t i = 0; i < 3; ++i) {
    const CComplex z = resolvent.RootAt(i);
    const CComplex s = p + CComplex(2) * z;
    // t is a divisor in j, so a z that makes s vanish can't be used and the next resolvent root is
    // tried.
    if (IsZero(s)) continue;
    const CComplex t = s.Root(2);
    const CComplex j = q / (CComplex(2) * t);
    const CPolynomial q1(CComplex(1), t, (p + z) - j);
    const CPolynomial q2(CComplex(1), -t, (p + z) + j);
    // Roots 0 and 1 come from one quadratic factor, 2 and 3 from the other.
    roots_[0] = q1.RootAt(0) - shift;
    roots_[1] = q1.RootAt(1) - shift;
    roots_[2] = q2.RootAt(0) - shift;
    roots_[3] = q2.RootAt(1) - shift;
    return;
  }
  // Biquadratic with a repeated structure such as (x − 1)⁴.
  const CPolynomial square(CComplex(1), CComplex(0), -resolvent.RootAt(0));
  // For (x − 1)⁴, p, q and r are all 0 and shift is −1, so both square roots are 0 and all four
  // results are 1.
  roots_[0] = square.RootAt(0) - shift;
  roots_[1] = square.RootAt(0) - shift;
  roots_[2] = square.RootAt(1) - shift;
  roots_[3] = square.RootAt(1) - shift;
}

namespace {

// Adds, in lexicographic order of the index choices, the products of `left`
// more values chosen with indices from `first` on, each product started from
// `product`.
void AccumulateSymmetricSum(const CComplexArray& values, std::int32_t first, std::int32_t left,
                            const CComplex& product, CComplex& sum) {
  if (left == 0) {
    sum = sum + product;
    return;
  }
  const std::int32_t m = values.count();
  // The upper bound leaves enough later values to complete the product. With three values and left
  // = 2 the products are v0·v1, v0·v2 and v1·v2.
  for (std::int32_t index = first; index <= m - left; ++index) {
    AccumulateSymmetricSum(values, index + 1, left - 1, product * values[index], sum);
  }
}

}  // namespace

CProductPolynomial::CProductPolynomial(const CComplexArray& values)
    : CPolynomialBase(values.count() + 1) {
  const std::int32_t m = values.count();
  for (std::int32_t i = 0; i <= m; ++i) {
    CComplex sum;
    if (i == 0) {
      sum = CComplex(1);
    } else {
      AccumulateSymmetricSum(values, 0, i, CComplex(1), sum);
    }
    // The coefficient of x^(m−i) is the sum of all products of i values. For {0, −2} the sums 1,
    // −2, 0 give x² − 2x.
    coefficients_[m - i] = sum;
  }
  // The leading coefficient is 1, so nothing is dropped here; an empty value list leaves just the
  // constant and throws.
  Trim();
}

void CProductPolynomial::Integrate(std::int32_t times) {
  const std::int32_t n = coefficients_.count();
  coefficients_.Resize(n + times, CComplex());
  // Runs from the top down because the shift is done in place; going upwards would overwrite
  // coefficients not yet read. The divisor is (k + 1) … (k + times) for old power k: with times =
  // 1, the x² coefficient moves to x³ and is divided by 3.
  for (std::int32_t d = n + times; d >= times + 1; --d) {
    coefficients_[d - 1] = coefficients_[d - 1 - times] / CComplex(Factorial(d - 1, d - times));
  }
  for (std::int32_t k = 0; k < times; ++k) coefficients_[k] = CComplex();
}

CComplex CProductPolynomial::EvaluateNonConstant(double x) const {
  CComplex sum;
  // Integrate leaves a zero constant term, so after it this sum is the full value of the
  // antiderivative.
  for (std::int32_t k = 1; k < coefficients_.count(); ++k) {
    sum = sum + coefficients_[k] * CComplex(std::pow(x, k));
  }
  return sum;
}

}  // namespace geometry::numeric
