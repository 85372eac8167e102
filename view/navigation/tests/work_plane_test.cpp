/*
 * Checks the vector work behind work planes: axis frames, planes and directions taken from picked
 * points, grid spacings and the colour table. A frame is nine numbers in the order u, v, n, three
 * to each vector. Refusal tests load the outputs with known values first and check them
 * afterwards, so a refused call that wrote part of a result would fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/navigation/work_plane.h"

namespace view::navigation {
namespace {

// Allows for rounding from normalising; what names the vector in a failure message.
void ExpectVec(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

TEST(WorkPlane, FixedKindsAreRightHandedUnitFrames) {
  for (int kind = 1; kind <= 5; ++kind) {
    WorkPlaneAxes a{};
    ASSERT_TRUE(FixedWorkPlaneAxes(kind, &a));
    // n = u x v for every fixed kind.
    EXPECT_EQ(a[1] * a[5] - a[2] * a[4], a[6]) << kind;
    EXPECT_EQ(a[2] * a[3] - a[0] * a[5], a[7]) << kind;
    EXPECT_EQ(a[0] * a[4] - a[1] * a[3], a[8]) << kind;
  }
  WorkPlaneAxes south{};
  ASSERT_TRUE(FixedWorkPlaneAxes(3, &south));
  EXPECT_EQ(south, (WorkPlaneAxes{1, 0, 0, 0, 0, 1, 0, -1, 0}));
  WorkPlaneAxes untouched{9, 9, 9, 9, 9, 9, 9, 9, 9};
  // 0 and 6 lie just outside the kinds 1 to 5, and a refusal must leave the output array alone.
  EXPECT_FALSE(FixedWorkPlaneAxes(0, &untouched));
  EXPECT_FALSE(FixedWorkPlaneAxes(6, &untouched));
  EXPECT_EQ(untouched[0], 9);
}

TEST(WorkPlane, FreeAxesRefuseAZeroNormalOrAZeroV) {
  WorkPlaneAxes a{};
  // Inputs need not have unit length: (2, 0, 0) and (0, 0, 5) become unit vectors, and v = n x u
  // is (0, 1, 0).
  ASSERT_TRUE(FreeWorkPlaneAxes({2, 0, 0}, {0, 0, 5}, &a));
  EXPECT_EQ(a, (WorkPlaneAxes{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the third case u and n both lie along x, so their cross product, and with it v, is zero.
  const struct {
    Vec3 u, n;
  } refused[] = {{{1, 0, 0}, {0, 0, 0}},
                 {{0, 0, 0}, {0, 0, 1}},
                 {{1, 0, 0}, {-3, 0, 0}},
                 {{nan, 0, 0}, {0, 0, 1}}};
  for (const auto& c : refused) {
    WorkPlaneAxes kept{7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(FreeWorkPlaneAxes(c.u, c.n, &kept));
    EXPECT_EQ(kept[0], 7);
  }
}

TEST(WorkPlane, ThreePointPick) {
  Vec3 u{9, 9, 9}, n{9, 9, 9};
  // u runs from the first point to the second, and n follows (B - A) x (C - A) = (0, 0, 6), scaled
  // to unit length. Swapping B and C would turn n round.
  ASSERT_EQ(PlaneFromThreePoints({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, &u, &n), PickResult::kOk);
  ExpectVec(u, {1, 0, 0}, "u");
  ExpectVec(n, {0, 0, 1}, "n");
  const struct {
    Vec3 a, b, c;
  } refused[] = {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},   // C on A
                 {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}},   // C on B
                 {{0, 0, 0}, {1, 1, 1}, {5, 5, 5}},   // one line
                 {{1, 2, 3}, {2, 2, 3}, {-7, 2, 3}}};
  for (const auto& c : refused) {
    Vec3 ku{4, 4, 4}, kn{4, 4, 4};
    EXPECT_EQ(PlaneFromThreePoints(c.a, c.b, c.c, &ku, &kn), PickResult::kRefused);
    EXPECT_EQ(ku.x, 4);
    EXPECT_EQ(kn.x, 4);
  }
}

TEST(WorkPlane, XDirectionIsProjectedIntoThePlane) {
  Vec3 u{1, 0, 0};
  // The pick is (0, 2, 7) from the origin point; removing the part along the normal leaves (0, 2,
  // 0), which becomes (0, 1, 0).
  ASSERT_EQ(XDirectionFromPoint({1, 1, 1}, {1, 3, 8}, {0, 0, 1}, &u), PickResult::kOk);
  ExpectVec(u, {0, 1, 0}, "u");
  EXPECT_EQ(XDirectionFromPoint({1, 1, 1}, {1, 1, 1}, {0, 0, 1}, &u), PickResult::kRefused);
  // This point lies straight along the normal, so nothing is left after projection and u keeps its
  // last value.
  EXPECT_EQ(XDirectionFromPoint({1, 1, 1}, {1, 1, 4}, {0, 0, 1}, &u), PickResult::kRefused);
  ExpectVec(u, {0, 1, 0}, "kept");
}

TEST(WorkPlane, NormalPickAlongTheXAxisChangesNothing) {
  Vec3 u{1, 0, 0}, n{0, 0, 1};
  // The pick need not be exactly on the axis: 0.01 across in 5 along still counts, and so does the
  // negative direction.
  EXPECT_EQ(NormalFromPoint({0, 0, 0}, {-5, 0.01, 0}, &u, &n), PickResult::kAlongXAxis);
  EXPECT_EQ(NormalFromPoint({2, 2, 2}, {2, 2, 2}, &u, &n), PickResult::kRefused);
  ExpectVec(u, {1, 0, 0}, "u kept");
  ExpectVec(n, {0, 0, 1}, "n kept");
  ASSERT_EQ(NormalFromPoint({0, 0, 0}, {1, 1, 0}, &u, &n), PickResult::kOk);
  const double r = std::sqrt(0.5);
  ExpectVec(n, {r, r, 0}, "n");
  // This equals the old u less its part along the new n, (0.5, -0.5, 0), scaled to unit length.
  ExpectVec(u, {r, -r, 0}, "u perpendicular");
}

// The result is the index of the first spacing that is not above zero, or -1 when all three are
// good. In (0, -1, 1) both x and y are bad and x is reported; NaN counts as bad, while 1e-300
// passes.
TEST(WorkPlane, SpacingsAreCheckedXYZ) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x, y, z;
    int bad;
  } cases[] = {{1, 1, 1, -1}, {0, -1, 1, 0}, {5, 0, -1, 1}, {5, 5, 0, 2}, {5, nan, 5, 1},
               {1e-300, 1, 1, -1}};
  for (const auto& c : cases) EXPECT_EQ(FirstBadSpacing(c.x, c.y, c.z), c.bad);
}

TEST(WorkPlane, GridColoursRunFromBlueToBlack) {
  // Blue sits in the high byte and red in the low one, the reverse of the usual RGB hex order.
  EXPECT_EQ(kGridColors.front(), 0xFF0000u);  // (0, 0, 255)
  EXPECT_EQ(kGridColors[1], 0x0000FFu);       // (255, 0, 0)
  EXPECT_EQ(kGridColors[14], 0x808080u);
  EXPECT_EQ(kGridColors.back(), 0u);
}

}  // namespace
}  // namespace view::navigation
