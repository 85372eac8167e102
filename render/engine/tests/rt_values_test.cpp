/*
 * Checks the vector, colour and surface arithmetic at its edges: zero and tiny values, NaN and
 * factors out of range. ErrorOf turns a RenderError into its text, so a test can compare the
 * message and then inspect the object left behind.
 */
#include "render/engine/rt_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace render::engine {
namespace {

// An empty result means nothing was thrown; exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RenderError& e) {
    return e.what();
  }
  return "";
}

TEST(RtVectorTest, NormaliseThrowsOnlyForZeroVectors) {
  CRtVector tiny(1e-7, 0, 0);
  EXPECT_EQ(ErrorOf([&] { tiny.Normalize(); }), "オブジェクトは０ベクトル");
  EXPECT_EQ(tiny, CRtVector(1e-7, 0, 0));

  // The limit lies between 1e-7, which is refused and left unchanged, and 2e-6.
  CRtVector small(2e-6, 0, 0);
  EXPECT_EQ(ErrorOf([&] { small.Normalize(); }), "");
  EXPECT_EQ(small, CRtVector(1, 0, 0));

  // Comparisons with NaN are false, so a plain "length < limit" test would let this through.
  CRtVector nan(std::nan(""), 0, 0);
  EXPECT_EQ(ErrorOf([&] { nan.Normalize(); }), "オブジェクトは０ベクトル");
}

TEST(RtVectorTest, DivisionRefusesExactlyZero) {
  CRtVector v(1, 2, 3);
  EXPECT_EQ(ErrorOf([&] { v.Divide(0.0); }), "除数が０");
  EXPECT_EQ(v, CRtVector(1, 2, 3));
  EXPECT_EQ(ErrorOf([&] { v.Divide(1e-300); }), "");
  EXPECT_DOUBLE_EQ(v.x, 1e300);

  // Division by a vector does not throw: a zero component yields 0.
  EXPECT_EQ(CRtVector(4, 5, 6).Quotient(CRtVector(2, 0, 3)), CRtVector(2, 0, 2));
}

TEST(RtVectorTest, ProductsAndBasis) {
  const CRtVector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  EXPECT_EQ(x.Cross(y), z);
  EXPECT_EQ(y.Cross(x), z.Scaled(-1));
  EXPECT_DOUBLE_EQ(CRtVector(3, 4, 0).Length(), 5);
  CRtVector v(1, 2, 3);
  // Each new component is the dot product with one axis: v·z = 3, v·x = 1, v·y = 2.
  v.ChangeBasis(z, x, y);
  EXPECT_EQ(v, CRtVector(3, 1, 2));
  EXPECT_EQ(CRtVector(1, 2, 3) - CRtVector(1, 1, 1) + CRtVector(0, 0, 1), CRtVector(0, 1, 3));
}

TEST(RtColorTest, ScalingGreyAndBlocks) {
  struct Case {
    double factor;
    CRtColor expected;
  };
  // Results are cut, not rounded: 200 * 0.999 = 199.8 gives 199.
  for (const Case& c : {Case{0.5, {100, 50, 0}}, Case{-1, {0, 0, 0}}, Case{0, {0, 0, 0}},
                        Case{1, {200, 100, 0}}, Case{0.999, {199, 99, 0}}}) {
    CRtColor colour(200, 100, 0);
    colour.Scale(c.factor);
    EXPECT_EQ(colour, c.expected) << c.factor;
  }
  EXPECT_NEAR(CRtColor(255, 0, 0).Grey(), 76.245, 1e-9);
  EXPECT_NEAR(CRtColor(255, 255, 255).Grey(), 255.0, 1e-9);

  CRtColor packed;
  // Red sits in the lowest byte.
  packed.SetPacked(0x00332211);
  EXPECT_EQ(packed, CRtColor(0x11, 0x22, 0x33));

  ColorBlock block{7, 0, 0, 0};
  packed.ToBlock(&block);
  EXPECT_EQ(block.Kind, 7);
  CRtColor back;
  back.FromBlock(block);
  EXPECT_EQ(back, packed);
}

TEST(RtValuesTest, ClampAndSurfaceDefaults) {
  EXPECT_EQ(ClampUnit(1.5), 1);
  EXPECT_EQ(ClampUnit(0.25), 0.25);
  EXPECT_EQ(ClampUnit(-3), 0);
  EXPECT_EQ(ClampUnit(std::nan("")), 0);

  CRtSurface surface;
  EXPECT_EQ(surface.Diffuse(), CRtColor(128, 128, 128));
  EXPECT_EQ(surface.refractive_index, 1.0);
  EXPECT_EQ(surface.casts_shadow, 1);
  surface.emission = CRtColor(10, 20, 30);
  EXPECT_EQ(surface.Emission(), CRtColor(10, 20, 30));
  // Full transparency hides the emission that was just set.
  surface.transparency = 1.0;
  EXPECT_EQ(surface.Emission(), CRtColor(0, 0, 0));
}

}  // namespace
}  // namespace render::engine
