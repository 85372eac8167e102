/*
 * Arithmetic for the tracer's vectors and byte colours, with zero divisors, out-of-range products
 * and values that are not numbers handled before they can spread or be converted.
 */
#include "render/engine/rt_values.h"

#include <cmath>

namespace render::engine {

void CRtVector::Divide(double d) {
  if (d == 0.0) throw RenderError(kDivisorZero);
  x /= d, y /= d, z /= d;
}

CRtVector CRtVector::Quotient(const CRtVector& o) const {
  return {o.x == 0 ? 0 : x / o.x, o.y == 0 ? 0 : y / o.y, o.z == 0 ? 0 : z / o.z};
}

void CRtVector::ChangeBasis(const CRtVector& first, const CRtVector& second,
                            const CRtVector& third) {
  const CRtVector v = *this;
  Set(v.Dot(first), v.Dot(second), v.Dot(third));
}

namespace {
std::uint8_t ScaledChannel(std::uint8_t channel, double factor) {
  const double product = channel * factor;
  // Written as a negated test so that a product that is not a number also gives 0 and never
  // reaches the cast. A channel of 255 times 0.999 is 254.745 and becomes 254.
  if (!(product > 0)) return 0;
  return product >= 255 ? 255 : static_cast<std::uint8_t>(product);
}
}  // namespace

void CRtColor::Scale(double factor) {
  R = ScaledChannel(R, factor);
  G = ScaledChannel(G, factor);
  B = ScaledChannel(B, factor);
}

void CRtColor::SetPacked(std::uint32_t packed) {
  // Bits 24–31 are ignored: 0x00FF8040 gives R 0x40, G 0x80, B 0xFF.
  R = packed & 0xFF;
  G = (packed >> 8) & 0xFF;
  B = (packed >> 16) & 0xFF;
}

void CRtColor::ToBlock(ColorBlock* block) const {
  block->R = R;
  block->G = G;
  block->B = B;
}

void CRtColor::FromBlock(const ColorBlock& block) {
  R = block.R;
  G = block.G;
  B = block.B;
}

double ClampUnit(double value) {
  // A value that is not a number fails both tests and becomes 0.
  if (value >= 1) return 1;
  return value > 0 ? value : 0;
}

}  // namespace render::engine
