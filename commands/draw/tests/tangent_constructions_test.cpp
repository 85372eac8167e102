// The tangent constructions of TANCIRCLE and TANLINE, with the figures the
// user picks and the candidates the previews choose between.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/circle_tangents.h"
#include "commands/draw/tangent_circles.h"
#include "commands/draw/tangent_lines.h"

namespace commands::draw {
namespace {

constexpr double kTol = 1e-3;

void ExpectPoint(Point2d p, double x, double y, double tolerance = kTol) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
}

// ----- TANCIRCLE

TEST(TanCircleConstruction, ThreeLinesInThePickedOrder) {
  // y = 0, x = 0, x + y = 10.
  const ThreeLineCircles t =
      CirclesTangentToThreeLines({{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}, {{10, 0}, {0, 10}});
  ASSERT_EQ(t.status, ThreeLineStatus::kOk);
  ASSERT_EQ(t.count, 4);
  const struct {
    double x, y, r;
  } expected[4] = {{7.071, -7.071, 7.071},
                   {17.071, 17.071, 17.071},
                   {-7.071, 7.071, 7.071},
                   {2.929, 2.929, 2.929}};
  for (int k = 0; k < 4; ++k) {
    ExpectPoint(t.candidates[k].centre, expected[k].x, expected[k].y);
    EXPECT_NEAR(t.candidates[k].radius, expected[k].r, kTol) << k;
  }
  // The preview follows the pointer from one to the next.
  EXPECT_NEAR(ChooseThreeLineCircle(t, {16, 16}).radius, 17.071, kTol);
  EXPECT_NEAR(ChooseThreeLineCircle(t, {3, 2}).radius, 2.929, kTol);

  // y = 0, y = 10, x = 0: two centres of radius 5.
  const ThreeLineCircles p =
      CirclesTangentToThreeLines({{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {{0, 0}, {0, 10}});
  ASSERT_EQ(p.status, ThreeLineStatus::kOk);
  ASSERT_TRUE(p.two_candidates);
  EXPECT_NEAR(p.candidates[0].radius, 5, kTol);
  const Point2d a = p.candidates[0].centre, b = p.candidates[1].centre;
  EXPECT_NEAR(std::fabs(a.x), 5, kTol);
  EXPECT_NEAR(a.x, -b.x, kTol);
  EXPECT_NEAR(a.y, 5, kTol);
  EXPECT_NEAR(b.y, 5, kTol);

  // Three lines through one point: no circle (the third line is asked
  // again, nothing non-finite is offered).
  EXPECT_EQ(CirclesTangentToThreeLines({{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}, {{0, 0}, {5, 5}})
                .status,
            ThreeLineStatus::kConcurrent);
}

TEST(TanCircleConstruction, TwoLinesAndARadius) {
  TangentFigure l1, l2;
  l1.is_line = l2.is_line = true;
  l1.line = {{0, 0}, {10, 0}};
  l2.line = {{0, 0}, {0, 10}};
  const TwoFigureCircles t = CirclesTangentToTwoFigures(l1, l2, 1);
  ASSERT_EQ(t.status, TwoFigureStatus::kOk);
  EXPECT_EQ(t.count(), 4);
  ExpectPoint(*ChooseTwoFigureCentre(t, {2, 2}), 1, 1);
  ExpectPoint(*ChooseTwoFigureCentre(t, {-2, -2}), -1, -1);
  l2.line = {{0, 5}, {10, 5}};
  EXPECT_EQ(CirclesTangentToTwoFigures(l1, l2, 1).status, TwoFigureStatus::kParallel);
}

struct TwoCircleCase {
  const char* name;
  Circle2d first, second;
  double radius;
  TwoFigureStatus status;
  // Expected C1 to C8 (unused when the status refuses).
  std::array<Point2d, 8> centres;
};

TEST(TanCircleConstruction, TwoCirclesByTheirRelation) {
  using S = TwoFigureStatus;
  const double s45 = std::sqrt(50.0 * 50 - 20.0 * 20), s22 = std::sqrt(30.0 * 30 - 20.0 * 20);
  const double s15 = std::sqrt(25.0 * 25 - 20.0 * 20);
  const TwoCircleCase cases[] = {
      {"apart, one pair", {{0, 0}, 10}, {{40, 0}, 10}, 15, S::kOk,
       {{{20, s15}, {20, -s15}, {20, s15}, {20, s15}, {20, s15}, {20, s15}, {20, s15}, {20, s15}}}},
      {"apart, all four pairs", {{0, 0}, 10}, {{40, 0}, 10}, 40, S::kOk,
       {{{20, s45}, {20, -s45}, {0, 30}, {0, -30}, {40, 30}, {40, -30}, {20, s22}, {20, -s22}}}},
      // The circles of radius 20 about both centres only touch: the pair is
      // their touching point twice.
      {"apart, touching pair", {{0, 0}, 10}, {{40, 0}, 10}, 10, S::kOk,
       {{{20, 0}, {20, 0}, {20, 0}, {20, 0}, {20, 0}, {20, 0}, {20, 0}, {20, 0}}}},
      {"apart, gap too wide", {{0, 0}, 10}, {{40, 0}, 10}, 9, S::kRadiusTooSmall, {}},
      {"touching outside", {{0, 0}, 10}, {{30, 0}, 20}, 5, S::kOk, {}},
      {"inside, too small", {{0, 0}, 10}, {{5, 0}, 30}, 5, S::kRadiusTooSmall, {}},
      {"inside, too large", {{0, 0}, 10}, {{5, 0}, 30}, 15, S::kRadiusTooLarge, {}},
  };
  for (const TwoCircleCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool swapped : {false, true}) {
      // The order of the picks does not matter.
      const TwoCircleCandidates t =
          swapped ? TangentCirclesOfTwoCircles(c.second, c.first, c.radius)
                  : TangentCirclesOfTwoCircles(c.first, c.second, c.radius);
      ASSERT_EQ(t.status, c.status) << swapped;
      if (c.status != S::kOk || (c.centres[0].x == 0 && c.centres[0].y == 0)) continue;
      if (!swapped) {
        for (int k = 0; k < 8; ++k) {
          SCOPED_TRACE(k);
          ExpectPoint(t.centres[k], c.centres[k].x, c.centres[k].y);
        }
      }
      // Picked the other way round the same centres are offered (equal
      // radii keep the order of the picks, so the slots may differ).
      auto covers = [](const std::array<Point2d, 8>& a, const std::array<Point2d, 8>& b) {
        for (const Point2d& p : a) {
          bool found = false;
          for (const Point2d& q : b) found = found || PointDistance(p, q) < kTol;
          if (!found) return false;
        }
        return true;
      };
      EXPECT_TRUE(covers(t.centres, c.centres) && covers(c.centres, t.centres)) << swapped;
    }
  }
  // Touching from outside at (10, 0): the first two touch there.
  const TwoCircleCandidates touching =
      TangentCirclesOfTwoCircles({{0, 0}, 10}, {{30, 0}, 20}, 5);
  EXPECT_EQ(touching.relation, kCirclesTouchOutside);
  ExpectPoint(touching.centres[0], 5, 0);
  ExpectPoint(touching.centres[1], 15, 0);
  // Inside with room: circles between the two, every one touching both.
  const TwoCircleCandidates between = TangentCirclesOfTwoCircles({{0, 0}, 10}, {{5, 0}, 30}, 10);
  ASSERT_EQ(between.status, TwoFigureStatus::kOk);
  for (const Point2d& p : between.centres) {
    EXPECT_NEAR(PointDistance(p, {5, 0}), 20, kTol);
    EXPECT_NEAR(PointDistance(p, {0, 0}), 20, kTol);
  }
}

TEST(TanCircleConstruction, CrossingCirclesOfferAllFourPairs) {
  const TwoCircleCandidates t = TangentCirclesOfTwoCircles({{0, 0}, 10}, {{10, 0}, 10}, 4);
  ASSERT_EQ(t.relation, kCirclesCross);
  // Outside both, inside one and outside the other (both ways), inside both.
  const struct {
    int k;
    double d1, d2;
  } pairs[] = {{0, 14, 14}, {2, 14, 6}, {4, 6, 14}, {6, 6, 6}};
  for (const auto& p : pairs) {
    for (int k : {p.k, p.k + 1}) {
      EXPECT_NEAR(PointDistance(t.centres[k], {0, 0}), p.d1, kTol) << k;
      EXPECT_NEAR(PointDistance(t.centres[k], {10, 0}), p.d2, kTol) << k;
    }
    EXPECT_NEAR(t.centres[p.k].y, -t.centres[p.k + 1].y, kTol);
  }
}

TEST(TanCircleConstruction, ThePreviewTakesTheNearestOfEachHalfThenTheNearer) {
  const TwoCircleCandidates t = TangentCirclesOfTwoCircles({{0, 0}, 10}, {{40, 0}, 10}, 40);
  ExpectPoint(ChooseTwoCircleCentre(t, {41, 31}), 40, 30);
  ExpectPoint(ChooseTwoCircleCentre(t, {1, -29}), 0, -30);
  // Midway between C7 and C8: the later, C8.
  ExpectPoint(ChooseTwoCircleCentre(t, {20, 0}), 20, -std::sqrt(500.0));
}

// ----- TANLINE

TEST(TanLineConstruction, PointToCircleAndCircleToPoint) {
  const std::optional<std::array<Point2d, 2>> t = PointCircleTouchingPoints({0, 0}, {{10, 0}, 5});
  ASSERT_TRUE(t.has_value());
  const Point2d upper = NearerOfTwoPoints({10, 5}, (*t)[0], (*t)[1]);
  ExpectPoint(upper, 7.5, 4.330);
  ExpectPoint(NearerOfTwoPoints({10, -5}, (*t)[0], (*t)[1]), 7.5, -4.330);
  EXPECT_NEAR(PointDistance(upper, {0, 0}), 8.660, kTol);
  // A base point inside the circle or on it has no tangent.
  EXPECT_FALSE(PointCircleTouchingPoints({12, 0}, {{10, 0}, 5}).has_value());
  EXPECT_FALSE(PointCircleTouchingPoints({15, 0}, {{10, 0}, 5}).has_value());

  const Circle2d c{{0, 0}, 10};
  const Segment2d s = TangentFoot(c, {10, 0}, {10, 7});
  ExpectPoint(s.start, 10, 0);
  ExpectPoint(s.end, 10, 7);
  const Segment2d zero = TangentFoot(c, {10, 0}, {20, 0});
  ExpectPoint(zero.end, 10, 0);
}

TEST(TanLineConstruction, CommonTangentsOfTwoCircles) {
  const Circle2d c1{{0, 0}, 10}, c2{{40, 0}, 10};
  const CircleCircleTangents t = CommonTangents(c1, c2);
  ASSERT_TRUE(t.exist);
  ASSERT_TRUE(t.has_inner);
  // Both picked at their tops: the outer tangent along the tops.
  Segment2d s = ChooseClickedTangent(t, c1, c2, {0, 10}, {40, 10});
  ExpectPoint(s.start, 0, 10);
  ExpectPoint(s.end, 40, 10);
  // The top of the first and the bottom of the second: the inner tangent.
  s = ChooseClickedTangent(t, c1, c2, {0, 10}, {40, -10});
  ExpectPoint(s.start, 5, 8.660);
  ExpectPoint(s.end, 35, -8.660);
  // The pointer near an end on circle 2 chooses that tangent.
  s = ChoosePointedTangent(t, {36, -9});
  ExpectPoint(s.start, 5, 8.660);
  ExpectPoint(s.end, 35, -8.660);
  s = ChoosePointedTangent(t, {40, -11});
  ExpectPoint(s.start, 0, -10);
  ExpectPoint(s.end, 40, -10);

  // Radii 10 and 20: the outer tangents touch at (-2.5, +-9.682) and
  // (35, +-19.365), in either order of the picks.
  for (bool swapped : {false, true}) {
    const Circle2d a{{0, 0}, 10}, b{{40, 0}, 20};
    const CircleCircleTangents u = swapped ? CommonTangents(b, a) : CommonTangents(a, b);
    ASSERT_TRUE(u.exist);
    for (int k = 0; k < 2; ++k) {
      const Point2d on_a = swapped ? u.b[k] : u.a[k], on_b = swapped ? u.a[k] : u.b[k];
      EXPECT_NEAR(on_a.x, -2.5, kTol);
      EXPECT_NEAR(std::fabs(on_a.y), 9.682, kTol);
      EXPECT_NEAR(on_b.x, 35, kTol);
      EXPECT_NEAR(on_b.y, on_a.y * 2, kTol);  // the ends of one tangent
    }
  }
}

TEST(TanLineConstruction, NestedCirclesHaveNoTangentAndCrossingOnesOnlyOuter) {
  const Circle2d small{{0, 0}, 5}, large{{1, 0}, 20}, inner_touch{{15, 0}, 5};
  EXPECT_FALSE(CommonTangents(small, large).exist);
  EXPECT_FALSE(CommonTangents(large, small).exist);
  EXPECT_FALSE(CommonTangents(inner_touch, large).exist);

  const Circle2d c1{{0, 0}, 10}, c2{{15, 0}, 10};
  const CircleCircleTangents t = CommonTangents(c1, c2);
  ASSERT_TRUE(t.exist);
  EXPECT_FALSE(t.has_inner);
  // A plain pick adds the outer tangent on the side of the first pick.
  const Segment2d s = ChooseClickedTangent(t, c1, c2, {0, -10}, {15, 10});
  ExpectPoint(s.start, 0, -10);
  ExpectPoint(s.end, 15, -10);
  ExpectPoint(ChoosePointedTangent(t, {15, 12}).end, 15, 10);
}

}  // namespace
}  // namespace commands::draw
