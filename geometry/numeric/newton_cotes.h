// Closed Newton-Cotes rule of order n (n + 1 equally spaced nodes per panel),
// with weights derived by exact polynomial integration of the Lagrange basis.
#pragma once

#include <cstdint>

#include "geometry/numeric/arrays.h"

namespace geometry::numeric {

class CNewton_Cotes {
 public:
  // The order is taken as 8 bits; 0 throws "次数が０".
  explicit CNewton_Cotes(std::int32_t order);
  virtual ~CNewton_Cotes() = default;

  // Weights per unit step: h × Σ w_i f(x0 + i h) integrates one panel.
  const CDoubleArray& Weights() const { return weights_; }
  std::uint8_t Order() const { return order_; }

  // Composite sum over samples already multiplied by the step. The sample
  // count must be m × n + 1 (any count ≥ 1 for n = 1), otherwise it throws
  // "（CNewton_Cotes）分点数が合わない".
  double Integrate(CDoubleArray samples) const;

 private:
  CDoubleArray weights_;
  std::uint8_t order_;
};

}  // namespace geometry::numeric
