/*
 * Derives the weights of one panel in the constructor, then applies them to every panel of a
 * sample array.
 */
#include "geometry/numeric/newton_cotes.h"

#include <cmath>

#include "geometry/numeric/numeric_basics.h"
#include "geometry/numeric/polynomial.h"

namespace geometry::numeric {

CNewton_Cotes::CNewton_Cotes(std::int32_t order) : order_(static_cast<std::uint8_t>(order)) {
  const std::int32_t n = order_;
  // Checked after narrowing to 8 bits, so 256 arrives here as 0.
  if (n == 0) ThrowNumericError(msg::kOrderZero);
  weights_.Resize(n + 1, 0.0);
  for (std::int32_t i = 0; i <= n; ++i) {
    // w becomes 1 / Π(i − j) over j ≠ i. For n = 2, i = 1 it is −1; x(x − 2) integrates to −4/3
    // over 0..2, giving weight 4/3.
    double w = std::pow(-1.0, static_cast<double>(n - i));
    w = w / Factorial(i, 1);
    w = w / Factorial(n - i, 1);
    CComplexArray values(n, CComplex());
    std::int32_t slot = 0;
    for (std::int32_t j = 0; j <= n; ++j) {
      if (j != i) values[slot++] = CComplex(-static_cast<double>(j));
    }
    CProductPolynomial basis(values);
    basis.Integrate(1);
    const CComplex v = basis.EvaluateNonConstant(n) - basis.EvaluateNonConstant(0);
    weights_[i] = v.re * w;
  }
}

double CNewton_Cotes::Integrate(CDoubleArray samples) const {
  const std::int32_t n = order_;
  const std::int32_t count = samples.count();
  // Any count % 1 is 0, hence the exemption for order 1.
  if (count < n || (n != 1 && count % n != 1)) ThrowNumericError(msg::kNewtonCotesSampleCount);
  const std::int32_t panels = (count - 1) / n;
  double result = 0;
  for (std::int32_t i = 0; i <= n; ++i) {
    double sum = 0;
    // Neighbouring panels share a node, so an inner boundary sample is counted with both the last
    // and the first weight.
    for (std::int32_t j = 0; j < panels; ++j) sum += samples[i + j * n];
    result = sum * weights_[i] + result;
  }
  return result;
}

}  // namespace geometry::numeric
