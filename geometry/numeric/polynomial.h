// Polynomials with complex coefficients. CPolynomial solves itself in closed
// form on construction (linear, quadratic formula, Cardano, Ferrari); the
// positions of its roots are part of its contract, callers pair roots by index.
// CProductPolynomial is the product of linear factors (x + a_j), integrated and
// evaluated by the Newton-Cotes weights.
#pragma once

#include <cstdint>

#include "geometry/numeric/arrays.h"

namespace geometry::numeric {

class CPolynomialBase {
 public:
  virtual ~CPolynomialBase() = default;

  // Index k holds the coefficient of x^k.
  const CComplexArray& Coefficients() const { return coefficients_; }

 protected:
  explicit CPolynomialBase(std::int32_t count) : coefficients_(count, CComplex()) {}

  // Drops zero leading coefficients; throws "全ての係数が０" when nothing
  // non-zero is left above the constant term.
  void Trim();

  CComplexArray coefficients_;
};

class CPolynomial : public CPolynomialBase {
 public:
  // Coefficients from the highest power down.
  CPolynomial(CComplex a1, CComplex a0);
  CPolynomial(CComplex a2, CComplex a1, CComplex a0);
  CPolynomial(CComplex a3, CComplex a2, CComplex a1, CComplex a0);
  CPolynomial(CComplex a4, CComplex a3, CComplex a2, CComplex a1, CComplex a0);

  std::int32_t RootCount() const { return roots_.count(); }
  const CComplex& RootAt(std::uint8_t index) const { return roots_[index]; }

  // c1² − 4 c0 c2; throws "２次式ではない" unless there are exactly 3 coefficients.
  CComplex Discriminant() const;

 private:
  void Finish();
  void Solve();
  void SolveLinear();
  void SolveQuadratic();
  void SolveCubic();
  void SolveQuartic();
  const CComplex& C(std::int32_t k) const { return coefficients_[k]; }

  CComplexArray roots_;
};

class CProductPolynomial : public CPolynomialBase {
 public:
  // The product of (x + values[j]).
  explicit CProductPolynomial(const CComplexArray& values);

  // The times-fold antiderivative with zero integration constants.
  void Integrate(std::int32_t times);
  // Σ_{k ≥ 1} c_k x^k: the value without the constant term.
  CComplex EvaluateNonConstant(double x) const;
};

}  // namespace geometry::numeric
