// Value types, free functions and Newton-Cotes rules of the numeric library.
#include <cmath>

#include "geometry/numeric/arrays.h"
#include "geometry/numeric/complex.h"
#include "geometry/numeric/matrix.h"
#include "geometry/numeric/newton_cotes.h"
#include "geometry/numeric/numeric_basics.h"
#include "geometry/numeric/tests/test_util.h"

namespace geometry::numeric {
namespace {

TEST(NumericBasics, ConstantsMatchTheirDefinitions) {
  EXPECT_EQ(kEps, std::pow(10.0, -10.0));
  EXPECT_EQ(kEps8, std::pow(10.0, -8.0));
  EXPECT_EQ(kTwoPi, 6.283185307179586);
}

TEST(NumericBasics, CompareWithTolerance) {
  struct Case { double value, tol; int expected; };
  // Both bounds count as zero, and NaN gives 0 because it fails both comparisons.
  const Case cases[] = {{1e-10, 1e-10, 0}, {-1e-10, 1e-10, 0}, {-2e-10, 1e-10, -1},
                        {2e-10, 1e-10, 1}, {0, 0, 0},         {NAN, 1e-10, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CompareWithTolerance(c.value, c.tol), c.expected) << c.value;
  }
}

TEST(NumericBasics, DegToRad) {
  EXPECT_EQ(DegToRad(180), 3.141592653589793 * 0.005555555555555556 * 180);
  EXPECT_NEAR(DegToRad(90), kHalfPi, 1e-15);
}

TEST(NumericBasics, Factorial) {
  struct Case { int start, end, expected; };
  // A start of 0 returns 1 before the end is checked, so ends 7 and −3 are accepted with it. {5,
  // 3} is 3 · 4 · 5, and 12! is the largest factorial that fits.
  const Case cases[] = {{4, 1, 24}, {0, 7, 1}, {5, 3, 60}, {1, 1, 1}, {12, 1, 479001600}, {0, -3, 1}};
  for (const Case& c : cases) EXPECT_EQ(Factorial(c.start, c.end), c.expected);
  EXPECT_NUMERIC_ERROR(Factorial(2, 3), msg::kFactorialStartBelowEnd);
  EXPECT_NUMERIC_ERROR(Factorial(3, 0), msg::kFactorialEndBelowOne);
  // 13! does not fit 32 bits: refused instead of wrapping.
  EXPECT_NUMERIC_ERROR(Factorial(13, 1), msg::kFactorialOverflow);
}

TEST(Complex, InvariantsOfCartesianAndPolarForms) {
  // A value below the comparison tolerance is still stored as given, not flushed to zero.
  const CComplex tiny(1e-11, 0, 1);
  EXPECT_EQ(tiny.mod, 1e-11);
  EXPECT_EQ(tiny.arg, 0);
  const CComplex z(3, 4, 1);
  EXPECT_EQ(z.mod, 5);
  EXPECT_EQ(z.arg, std::atan2(4.0, 3.0));
  // The polar argument keeps its sign through fmod.
  const CComplex polar(2, -7.0, 0);
  // fmod takes one full turn off −7 and leaves about −0.717, not the positive equivalent 5.566.
  EXPECT_EQ(polar.arg, std::fmod(-7.0, kTwoPi));
  EXPECT_NEAR(polar.re, 2 * std::cos(-7.0), 1e-15);
  EXPECT_NEAR(polar.im, 2 * std::sin(-7.0), 1e-15);
  const CComplex zero;
  EXPECT_EQ(zero.re, 0);
  EXPECT_EQ(zero.mod, 0);
}

TEST(Complex, Arithmetic) {
  const CComplex a(1, 2, 1), b(3, -1, 1);
  const CComplex sum = a + b, diff = a - b, prod = a * b, quot = a / b, neg = -a;
  EXPECT_EQ(sum.re, 4); EXPECT_EQ(sum.im, 1);
  EXPECT_EQ(diff.re, -2); EXPECT_EQ(diff.im, 3);
  // (1 + 2i)(3 − i) = 5 + 5i, and the quotient is (1 + 2i)(3 + i) / 10 = 0.1 + 0.7i.
  EXPECT_EQ(prod.re, 5); EXPECT_EQ(prod.im, 5);
  EXPECT_NEAR(quot.re, 0.1, 1e-15); EXPECT_NEAR(quot.im, 0.7, 1e-15);
  EXPECT_EQ(neg.re, -1); EXPECT_EQ(neg.im, -2);
  // The modulus must be kept in step with the Cartesian parts after arithmetic.
  EXPECT_NEAR(prod.mod, std::sqrt(50.0), 1e-14);
  CComplex c = a;
  c *= b;
  EXPECT_TRUE(c == prod);
}

TEST(Complex, DivisionByZeroWithinTolerance) {
  EXPECT_NUMERIC_ERROR(CComplex(1) / CComplex(1e-11, 1e-11, 1), msg::kDivisorZero);
  const CComplex q = CComplex(1) / CComplex(2e-10, 0, 1);
  // 2e-10 is just above the zero tolerance, so the division goes ahead. Doubles near 5e9 are about
  // 1e-6 apart, hence the wide margin.
  EXPECT_NEAR(q.re, 5e9, 1e-3);
}

TEST(Complex, PowRootAndEquality) {
  // −4 has argument π; halving it gives 2i rather than −2i. The root positions in CPolynomial
  // depend on this choice of branch.
  const CComplex root = CComplex(-4).Root(2);
  EXPECT_NEAR(root.re, 0, 1e-15);
  EXPECT_NEAR(root.im, 2, 1e-15);
  const CComplex square = CComplex(0, 2, 1).Pow(2);
  EXPECT_NEAR(square.re, -4, 1e-14);
  EXPECT_NEAR(square.im, 0, 1e-14);
  // Equality has a tolerance of 1e-10, so a difference of 5e-11 is ignored and one of 2e-10 is
  // not.
  EXPECT_TRUE(CComplex(3) == CComplex(3, 5e-11, 1));
  EXPECT_TRUE(CComplex(3) != CComplex(3, 2e-10, 1));
}

TEST(Arrays, ResizeFillAndBounds) {
  CDoubleArray values(3, 7.0);
  // Growing keeps the old elements and uses the fill value only for the new ones.
  values.Resize(5, 0.0);
  ASSERT_EQ(values.count(), 5);
  const double expected[] = {7, 7, 7, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], expected[i]);
  // When shrinking, the fill value plays no part.
  values.Resize(2, 9.0);
  EXPECT_EQ(values.count(), 2);
  values.Fill(1.5);
  EXPECT_EQ(values[1], 1.5);
  EXPECT_NUMERIC_ERROR(values[2], msg::kIndexOutOfRange);
  EXPECT_NUMERIC_ERROR(values[-1], msg::kIndexOutOfRange);
  // An array of size zero is valid, but then even index 0 is refused.
  values.Resize(0, 0.0);
  EXPECT_EQ(values.count(), 0);
  EXPECT_NUMERIC_ERROR(values[0], msg::kIndexOutOfRange);

  CComplexArray complexes(2, CComplex(1, 1, 1));
  EXPECT_EQ(complexes[1].im, 1);
  CPointArray points(1, CVector2D(1, 2));
  EXPECT_NUMERIC_ERROR(points[1], msg::kIndexOutOfRange);
}

TEST(Vector2D, UnitAndOperators) {
  const CVector2D u = CVector2D(3, 4).Unit();
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  EXPECT_DOUBLE_EQ(u.y, 0.8);
  EXPECT_NUMERIC_ERROR(CVector2D(0, 0).Unit(), msg::kZeroLength);
  const CVector2D d = CVector2D(5, 1) - CVector2D(2, 3);
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.y, -2);
  const CVector2D scaled = d * 2;
  EXPECT_EQ(scaled.x, 6);
}

TEST(Matrix, AssignAddScaleAndDet3) {
  CDoubleMatrix identity(3, 3, 0.0);
  for (int i = 0; i < 3; ++i) identity.At(i, i) = 1;
  const CComplex det = identity.Det3();
  EXPECT_EQ(det.re, 1);
  EXPECT_EQ(det.im, 0);

  CDoubleMatrix m(3, 3, 0.0);
  const double values[3][3] = {{2, -3, 1}, {2, 0, -1}, {1, 4, 5}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.At(i, j) = values[i][j];
  // The non-zero products are 3 + 8 + 30 + 8 = 49. The asymmetric values would expose a swapped
  // index or a wrong sign, which the identity matrix can't.
  EXPECT_EQ(m.Det3().re, 49);

  // Assign copies only the overlap; the rest stays.
  CDoubleMatrix small(2, 2, 5.0);
  CDoubleMatrix big(3, 3, 1.0);
  big.Assign(small);
  EXPECT_EQ(big.At(1, 1), 5);
  EXPECT_EQ(big.At(2, 2), 1);
  EXPECT_EQ(big.At(0, 2), 1);
  big.Add(small);
  EXPECT_EQ(big.At(0, 0), 10);
  // Row 2 lies outside the 2 × 2 operand, so Add leaves it at 1.
  EXPECT_EQ(big.At(2, 0), 1);
  big.Scale(0.5);
  EXPECT_EQ(big.At(0, 0), 5);
  EXPECT_EQ(big.At(2, 0), 0.5);
  EXPECT_NUMERIC_ERROR(big.Row(3), msg::kIndexOutOfRange);
  // Row 0 exists, so this is refused by the column check of the row array, whereas the line above
  // fails on the row index.
  EXPECT_NUMERIC_ERROR(big.At(0, 3), msg::kIndexOutOfRange);

  CComplexMatrix pair(2, 3, CComplex());
  EXPECT_EQ(pair.Row(1).count(), 3);
  EXPECT_NUMERIC_ERROR(pair.Row(2), msg::kIndexOutOfRange);
}

TEST(LineEquation, RefusesVanishingXYCoefficients) {
  // 5e-9 is within 1e-8 and counts as zero. 2e-8 below is accepted and must come back unscaled.
  EXPECT_NUMERIC_ERROR(CLineEquation(0, 5e-9, 1), msg::kLineCoefficientsZero);
  const CLineEquation line(0, 2e-8, 1);
  EXPECT_EQ(line.B(), 2e-8);
  EXPECT_EQ(line.C(), 1);
}

TEST(NewtonCotes, WeightsOfLowOrders) {
  // Weights are per unit step, so those of order n add up to n, as in 1/3 + 4/3 + 1/3 = 2.
  const std::vector<std::vector<double>> expected = {
      {1.0 / 2, 1.0 / 2},
      {1.0 / 3, 4.0 / 3, 1.0 / 3},
      {3.0 / 8, 9.0 / 8, 9.0 / 8, 3.0 / 8},
      {14.0 / 45, 64.0 / 45, 24.0 / 45, 64.0 / 45, 14.0 / 45}};
  for (int order = 1; order <= 4; ++order) {
    const CNewton_Cotes rule(order);
    const auto& want = expected[order - 1];
    ASSERT_EQ(rule.Weights().count(), static_cast<int>(want.size()));
    for (int i = 0; i <= order; ++i) {
      EXPECT_NEAR(rule.Weights()[i], want[i], 1e-13) << "order " << order << " weight " << i;
    }
  }
}

TEST(NewtonCotes, CompositeIntegration) {
  auto array = [](std::vector<double> values) {
    CDoubleArray a(static_cast<int>(values.size()), 0.0);
    for (int i = 0; i < a.count(); ++i) a[i] = values[i];
    return a;
  };
  // (1 + 4 · 4 + 1) / 3 = 6.
  EXPECT_NEAR(CNewton_Cotes(2).Integrate(array({1, 4, 1})), 6, 1e-13);
  // A single sample makes zero panels, so the result is 0 and not an error.
  EXPECT_EQ(CNewton_Cotes(1).Integrate(array({5})), 0);
  // The middle sample belongs to both trapezoids: 0.5 + 2 + 1.5 = 4.
  EXPECT_NEAR(CNewton_Cotes(1).Integrate(array({1, 2, 3})), 4, 1e-13);
  // Two panels of order 3: the fourth sample closes the first and opens the second.
  const double w0 = 3.0 / 8, w1 = 9.0 / 8;
  EXPECT_NEAR(CNewton_Cotes(3).Integrate(array({0, 0, 0, 1, 0, 0, 0})), w0 + w0, 1e-13);
  // An inner node of a panel is counted once, with its own weight.
  EXPECT_NEAR(CNewton_Cotes(3).Integrate(array({0, 1, 0, 0, 0, 0, 0})), w1, 1e-13);
  // ∫0..3 x³ dx = 20.25, exact for order 3 (step 1, samples already times h).
  EXPECT_NEAR(CNewton_Cotes(3).Integrate(array({0, 1, 8, 27})), 20.25, 1e-12);

  // Order 3 accepts 4, 7, 10 … samples. Six and three both leave remainder 0 instead of 1.
  EXPECT_NUMERIC_ERROR(CNewton_Cotes(3).Integrate(array({1, 1, 1, 1, 1, 1})),
                       msg::kNewtonCotesSampleCount);
  EXPECT_NUMERIC_ERROR(CNewton_Cotes(3).Integrate(array({1, 1, 1})), msg::kNewtonCotesSampleCount);
  EXPECT_NUMERIC_ERROR(CNewton_Cotes(0), msg::kOrderZero);
  // 256 becomes 0 when narrowed to 8 bits.
  EXPECT_NUMERIC_ERROR(CNewton_Cotes(256), msg::kOrderZero);
  // High orders would need factorials beyond 32 bits.
  EXPECT_NUMERIC_ERROR(CNewton_Cotes(20), msg::kFactorialOverflow);
}

}  // namespace
}  // namespace geometry::numeric
