// Closed-form roots in their fixed order, and the product polynomial.
#include <vector>

#include "geometry/numeric/polynomial.h"
#include "geometry/numeric/tests/test_util.h"

namespace geometry::numeric {
namespace {

struct Root { double re, im; };

void ExpectRoots(const CPolynomial& p, const std::vector<Root>& expected, double tol,
                 const char* label) {
  ASSERT_EQ(p.RootCount(), static_cast<int>(expected.size())) << label;
  for (size_t i = 0; i < expected.size(); ++i) {
    const CComplex& r = p.RootAt(static_cast<std::uint8_t>(i));
    EXPECT_NEAR(r.re, expected[i].re, tol) << label << " root " << i;
    EXPECT_NEAR(r.im, expected[i].im, tol) << label << " root " << i;
  }
}

TEST(Polynomial, LinearAndQuadraticRootOrder) {
  // Coefficients run from the highest power down. For x² − 3x + 2 the roots are (3 ± 1) / 2 with
  // the plus sign first, so 2 precedes 1, and for x² + 1 the root +i precedes −i.
  ExpectRoots(CPolynomial(2, -3), {{1.5, 0}}, 1e-15, "2x - 3");
  ExpectRoots(CPolynomial(1, -3, 2), {{2, 0}, {1, 0}}, 1e-15, "x^2 - 3x + 2");
  ExpectRoots(CPolynomial(1, 0, 1), {{0, 1}, {0, -1}}, 1e-15, "x^2 + 1");
  ExpectRoots(CPolynomial(1, -3, 0), {{3, 0}, {0, 0}}, 0, "x^2 - 3x");
  // Trimmed to a linear polynomial with a single root.
  ExpectRoots(CPolynomial(0, 2, 4), {{-2, 0}}, 0, "2x + 4");
  // Trimming the leading zeros leaves the constant 5, which has no roots to give, so the
  // constructor throws even though one coefficient is not zero.
  EXPECT_NUMERIC_ERROR(CPolynomial(0, 0, 5), msg::kAllCoefficientsZero);
  EXPECT_NUMERIC_ERROR(CPolynomial(0, 0, 0, 0, 0), msg::kAllCoefficientsZero);
}

TEST(Polynomial, CubicRootOrder) {
  ExpectRoots(CPolynomial(1, -6, 11, -6), {{3, 0}, {2, 0}, {1, 0}}, 1e-12, "(x-1)(x-2)(x-3)");
  // The real root comes first, then the conjugate pair with the positive imaginary part ahead.
  ExpectRoots(CPolynomial(1, 0, 0, -1), {{1, 0}, {-0.5, 0.8660254037844386}, {-0.5, -0.8660254037844386}},
              1e-12, "x^3 - 1");
  ExpectRoots(CPolynomial(1, 0, 0, 0), {{0, 0}, {0, 0}, {0, 0}}, 0, "x^3");
  // Trimmed to a quadratic.
  ExpectRoots(CPolynomial(0, 1, -3, 2), {{2, 0}, {1, 0}}, 1e-15, "x^2 - 3x + 2 as a cubic");
}

TEST(Polynomial, QuarticRootOrder) {
  // The order 2, 1, 4, 3 is neither rising nor falling: each pair runs larger first, as the roots
  // of a quadratic do.
  ExpectRoots(CPolynomial(1, -10, 35, -50, 24), {{2, 0}, {1, 0}, {4, 0}, {3, 0}}, 1e-9,
              "(x-1)(x-2)(x-3)(x-4)");
  // (x − 1)⁴ takes the biquadratic fallback.
  ExpectRoots(CPolynomial(1, -4, 6, -4, 1), {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 1e-9, "(x-1)^4");
  // c0 = 0 falls back to the cubic and appends the root 0.
  ExpectRoots(CPolynomial(1, -6, 11, -6, 0), {{3, 0}, {2, 0}, {1, 0}, {0, 0}}, 1e-12, "x(x-1)(x-2)(x-3)");
}

TEST(Polynomial, RootsSatisfyTheirPolynomials) {
  struct Case { double c[5]; };
  const Case cases[] = {{{1, 2, 3, 4, 5}}, {{2, 0, -7, 1, 3}}, {{1, 0, 0, 0, -16}}, {{3, -1, 0, 2, -8}}};
  for (const Case& c : cases) {
    const CPolynomial p(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4]);
    for (int i = 0; i < p.RootCount(); ++i) {
      const CComplex x = p.RootAt(static_cast<std::uint8_t>(i));
      CComplex value;
      // Horner's scheme, which needs value to start at zero. For x⁴ − 16 at x = 2 it goes through
      // 1, 2, 4, 8 and ends at 0.
      for (int k = 0; k < 5; ++k) value = value * x + CComplex(c.c[k]);
      EXPECT_LT(value.mod, 1e-8) << "root " << i;
    }
  }
}

TEST(Polynomial, DiscriminantNeedsAQuadratic) {
  // b² − 4ac = 9 − 8 = 1. The degree after trimming decides, so 0, 2, 4 counts as linear and is
  // refused, as the cubic is.
  const CComplex d = CPolynomial(1, -3, 2).Discriminant();
  EXPECT_NEAR(d.re, 1, 1e-14);
  EXPECT_NUMERIC_ERROR(CPolynomial(0, 2, 4).Discriminant(), msg::kNotQuadratic);
  EXPECT_NUMERIC_ERROR(CPolynomial(1, 0, 0, 1).Discriminant(), msg::kNotQuadratic);
}

TEST(ProductPolynomial, BuildIntegrateEvaluate) {
  CComplexArray values(2, CComplex());
  values[0] = CComplex(-1);
  values[1] = CComplex(-2);
  CProductPolynomial p(values);
  // Each value v adds a factor (x + v), so −1 and −2 give (x − 1)(x − 2). Coefficients are stored
  // from the constant up, the reverse of CPolynomial.
  const double before[] = {2, -3, 1};
  ASSERT_EQ(p.Coefficients().count(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.Coefficients()[k].re, before[k]);
  p.Integrate(1);
  // Coefficient k moves to k + 1 and is divided by k + 1, giving 2, −3/2 and 1/3 after a new
  // constant of 0.
  const double after[] = {0, 2, -1.5, 1.0 / 3};
  ASSERT_EQ(p.Coefficients().count(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.Coefficients()[k].re, after[k], 1e-15);
  // ∫0..2 (x − 1)(x − 2) dx = 2/3.
  EXPECT_NEAR((p.EvaluateNonConstant(2) - p.EvaluateNonConstant(0)).re, 2.0 / 3, 1e-15);

  CComplexArray three(3, CComplex());
  for (int j = 0; j < 3; ++j) three[j] = CComplex(-(j + 1.0));
  const CProductPolynomial cubic(three);
  const double expected[] = {-6, 11, -6, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(cubic.Coefficients()[k].re, expected[k]);
}

}  // namespace
}  // namespace geometry::numeric
