// Ellipse and elliptic-arc classes, their intersections and normal feet, and
// the degree-based elliptic arc.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/numeric/conic.h"
#include "geometry/numeric/degree_elliptic_arc.h"
#include "geometry/numeric/ellipse_curve.h"
#include "geometry/numeric/numeric_basics.h"
#include "geometry/numeric/tests/test_util.h"

namespace geometry::numeric {
namespace {

// The range −π to π is one full turn, so the arc test drops nothing and the tests see every
// crossing or foot of the ellipse.
CArcOfEllipse WholeEllipse(double a, double b, double theta, double cx, double cy) {
  return CArcOfEllipse(CEllipseCurve(a, b, theta, CVector2D(cx, cy)), -kPi, kPi);
}

// Both lists hold the same points, in any order.
void ExpectSamePoints(const CPointArray& got, std::vector<CVector2D> want, double tol,
                      const char* label) {
  ASSERT_EQ(got.count(), static_cast<int>(want.size())) << label;
  for (int i = 0; i < got.count(); ++i) {
    auto match = std::find_if(want.begin(), want.end(), [&](const CVector2D& w) {
      return std::fabs(w.x - got[i].x) <= tol && std::fabs(w.y - got[i].y) <= tol;
    });
    ASSERT_NE(match, want.end()) << label << ": unexpected point (" << got[i].x << ", " << got[i].y << ")";
    // Each expected point can be used once. With equal counts this makes the match one to one, so
    // a point returned twice fails when its second copy finds no partner.
    want.erase(match);
  }
}

void ExpectPointsInOrder(const CPointArray& got, const std::vector<CVector2D>& want, double tol,
                         const char* label) {
  ASSERT_EQ(got.count(), static_cast<int>(want.size())) << label;
  for (int i = 0; i < got.count(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tol) << label << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tol) << label << " point " << i;
  }
}

// A half turn maps an ellipse onto itself, so the rotation is reduced by π into (−π/2, π/2]: 3π/4
// becomes 3π/4 − π = −π/4, and −π/2, the excluded end, becomes π/2.
TEST(EllipseCurve, RotationIsKeptInHalfOpenRange) {
  struct Case { double in, out; };
  const Case cases[] = {{3 * kPi / 4, -kPi / 4}, {-kPi / 2, kPi / 2}, {kPi, 0},
                        {kPi / 2, kPi / 2},      {0.3, 0.3},          {-0.3, -0.3}};
  for (const Case& c : cases) {
    CEllipseCurve e(2, 1, 0, CVector2D());
    e.SetAngle(c.in);
    EXPECT_NEAR(e.GetAngle(), c.out, 1e-15) << c.in;
  }
}

// A length of 1e-9 already counts as zero, and negative and NaN lengths give the same message.
// Ordering comparisons with NaN are false, so a check that only rejects small values would let it
// through.
TEST(EllipseCurve, SemiAxesMustBePositive) {
  CEllipseCurve e(2, 1, 0, CVector2D());
  EXPECT_NUMERIC_ERROR(e.SetAxes(1e-9, 1), msg::kMajorAxisZero);
  EXPECT_NUMERIC_ERROR(e.SetAxes(1, 0), msg::kMinorAxisZero);
  EXPECT_NUMERIC_ERROR(e.SetAxes(-1, 1), msg::kMajorAxisZero);
  EXPECT_NUMERIC_ERROR(e.SetAxes(NAN, 1), msg::kMajorAxisZero);
  EXPECT_NUMERIC_ERROR(CEllipseCurve(1, 0, 0, CVector2D()), msg::kMinorAxisZero);
}

// The full turn 0 to 2π is stored as −π to π, and other ends are brought into that interval: 3π/2
// becomes −π/2.
TEST(ArcOfEllipse, SetRangeRules) {
  const CEllipseCurve e(2, 1, 0, CVector2D());
  struct Case { double s, e, start, end; };
  const Case cases[] = {{0, kTwoPi, -kPi, kPi},
                        {3 * kPi / 2, kPi / 4, -kPi / 2, kPi / 4},
                        {0.5, 1.5, 0.5, 1.5},
                        {-kPi, kPi, -kPi, kPi}};
  for (const Case& c : cases) {
    const CArcOfEllipse arc(e, c.s, c.e);
    EXPECT_NEAR(arc.GetStart(), c.start, 1e-15) << c.s << " " << c.e;
    EXPECT_NEAR(arc.GetEnd(), c.end, 1e-15) << c.s << " " << c.e;
  }
  // Two full turns are refused with the same error as equal ends, unlike the single turn above.
  EXPECT_NUMERIC_ERROR(CArcOfEllipse(e, 1, 1 + 4 * kPi), msg::kArcLengthZero);
  EXPECT_NUMERIC_ERROR(CArcOfEllipse(e, 1, 1), msg::kArcLengthZero);
}

TEST(ArcOfEllipse, ArcTestAndSweepAcrossPi) {
  // Start 3 is greater than end −3, so the arc runs through π: angles from 3 up to π and from −π
  // up to −3 are on it, and 0 is not. Its sweep is (−3 + 2π) − 3, about 0.283.
  const CArcOfEllipse arc(CEllipseCurve(2, 1, 0, CVector2D()), 3, -3);
  EXPECT_EQ(arc.IsAngleOnArc(kPi), 1);
  EXPECT_EQ(arc.IsAngleOnArc(-3.1), 1);
  EXPECT_EQ(arc.IsAngleOnArc(0), 0);
  EXPECT_EQ(arc.IsAngleOnArc(3), 1);  // ends included
  EXPECT_NEAR(arc.Sweep(), kTwoPi - 6, 1e-15);
  int onArc = -1;
  const CVector2D p = arc.PointAtParam(kPi, &onArc);
  EXPECT_EQ(onArc, 1);
  EXPECT_NEAR(p.x, -2, 1e-15);
}

TEST(ArcOfEllipse, ArcLength) {
  EXPECT_NEAR(WholeEllipse(1, 1, 0, 0, 0).ArcLength(128, 3), kTwoPi, 1e-13);
  EXPECT_NEAR(WholeEllipse(2, 1, 0, 0, 0).ArcLength(128, 3), 9.6884482205477, 1e-12);
  // By symmetry the arc between two neighbouring axis ends is a quarter of the perimeter,
  // 9.6884482205477 / 4. Rotation and centre must not change it.
  const CArcOfEllipse quarter(CEllipseCurve(2, 1, 0.7, CVector2D(5, 5)), 0, kHalfPi);
  EXPECT_NEAR(quarter.ArcLength(128, 3), 2.4221120551369, 1e-12);
  // The plain ellipse measures its whole length.
  const CEllipseCurve ellipse(2, 1, 0, CVector2D());
  EXPECT_NEAR(ellipse.Length(128, 3), 9.6884482205477, 1e-12);
  EXPECT_NUMERIC_ERROR(quarter.ArcLength(0, 3), msg::kArcLengthDivisions);
  EXPECT_NUMERIC_ERROR(quarter.ArcLength(128, 0), msg::kArcLengthOrder);
  EXPECT_NUMERIC_ERROR(quarter.ArcLength(128, 256), msg::kArcLengthOrder);
}

TEST(EllipseCurve, CornersClassificationAndParameters) {
  const CEllipseCurve flat(2, 1, 0, CVector2D());
  const CEllipseCurve upright(2, 1, kHalfPi, CVector2D());
  struct Case { const CEllipseCurve* e; double maxX, maxY, minX, minY; };
  const Case cases[] = {{&flat, 2, 1, -2, -1}, {&upright, 1, 2, -1, -2}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.e->MaxCorner().x, c.maxX, 1e-15);
    EXPECT_NEAR(c.e->MaxCorner().y, c.maxY, 1e-15);
    EXPECT_NEAR(c.e->MinCorner().x, c.minX, 1e-15);
    EXPECT_NEAR(c.e->MinCorner().y, c.minY, 1e-15);
  }
  EXPECT_EQ(flat.ClassifyPoint({2, 0}), 0);
  EXPECT_EQ(flat.ClassifyPoint({1, 0}), -1);
  EXPECT_EQ(flat.ClassifyPoint({3, 0}), 1);
  // (0, 5) is off the curve but still gets a parameter, π/2, as it lies straight above the centre.
  // The point below the centre gives −π/2, not 3π/2.
  EXPECT_NEAR(flat.ParameterOfPoint({0, 5}), kHalfPi, 1e-12);
  EXPECT_NEAR(flat.ParameterOfPoint({0, -1}), -kHalfPi, 1e-15);

  // World and local frames are inverse to each other.
  const CEllipseCurve placed(3, 1, 0.4, CVector2D(2, -1));
  const CVector2D p(4.5, 0.25);
  const CVector2D back = placed.LocalToWorld(placed.WorldToLocal(p));
  EXPECT_NEAR(back.x, p.x, 1e-14);
  EXPECT_NEAR(back.y, p.y, 1e-14);
  const CVector2D onCurve = placed.PointAt(1.1);
  EXPECT_EQ(placed.ClassifyPoint(onCurve), 0);
  EXPECT_NEAR(placed.ParameterOfPoint(onCurve), 1.1, 1e-12);
  const CVector2D tangent = placed.TangentAt(1.1);
  EXPECT_NEAR(placed.TangentParameter(tangent), 1.1, 1e-12);
}

TEST(ArcOfEllipse, RemovePointsOffArcMovesTheLastPointIn) {
  const CArcOfEllipse arc(CEllipseCurve(2, 1, 0, CVector2D()), 0, kPi);
  CPointArray points(3, CVector2D());
  // This point is dropped and the last one, (0, 1), takes its slot, so the list becomes (0, 1),
  // (2, 0) and its order is not kept. The points are moved, not recomputed, which is why a
  // tolerance of 0 holds.
  points[0] = CVector2D(5, 5);       // off the ellipse
  points[1] = CVector2D(2, 0);       // on, t = 0
  points[2] = CVector2D(0, 1);       // on, t = π/2
  arc.RemovePointsOffArc(points);
  ExpectPointsInOrder(points, {{0, 1}, {2, 0}}, 0, "kept");
  CPointArray below(1, CVector2D(0, -1));  // on the ellipse, off the arc
  arc.RemovePointsOffArc(below);
  EXPECT_EQ(below.count(), 0);
}

TEST(ConicMatrix, OfAnEllipse) {
  // x²/4 + y² = 1 multiplied by a²b² = 4 gives x² + 4y² − 4 = 0, hence A = b², C = a² and F =
  // −a²b². These are small integers, so they are compared exactly.
  const CConicMatrix axis(CEllipseCurve(2, 1, 0, CVector2D()));
  EXPECT_EQ(axis.A(), 1);
  EXPECT_EQ(axis.C(), 4);
  EXPECT_EQ(axis.F(), -4);
  EXPECT_EQ(axis.B(), 0);
  // Every point of a placed ellipse satisfies its conic.
  const CEllipseCurve e(3, 1.5, 0.6, CVector2D(1, -2));
  const CConicMatrix conic(e);
  for (double t : {0.0, 1.0, 2.5, -2.0}) {
    const CVector2D p = e.PointAt(t);
    const double value = conic.A() * p.x * p.x + conic.B() * p.x * p.y + conic.C() * p.y * p.y +
                         conic.D() * p.x + conic.E() * p.y + conic.F();
    EXPECT_NEAR(value, 0, 1e-12) << t;
  }
  CComplexMatrix wrongRows(3, 3, CComplex());
  CComplexMatrix wrongColumns(2, 2, CComplex());
  EXPECT_NUMERIC_ERROR(conic.SplitIntoLines(wrongRows), msg::kLinePairRows);
  EXPECT_NUMERIC_ERROR(conic.SplitIntoLines(wrongColumns), msg::kLinePairColumns);
}

TEST(LineEllipseLocal, TouchingAndCrossingLines) {
  const CEllipseCurve e(2, 1, 0, CVector2D());
  // The equation is A x + B y + C = 0, so (1, 0, −2) is x = 2. It touches the ellipse, and the
  // double root must come out as one point, not two.
  ExpectPointsInOrder(LineEllipseLocal(e, CLineEquation(1, 0, -2)), {{2, 0}}, 1e-12, "x = 2");
  ExpectPointsInOrder(LineEllipseLocal(e, CLineEquation(1, 1, 0)),
                      {{-0.894427191, 0.894427191}, {0.894427191, -0.894427191}}, 1e-9, "x + y = 0");
  EXPECT_EQ(LineEllipseLocal(e, CLineEquation(1, 0, -3)).count(), 0);
}

TEST(ArcOfEllipse, IntersectTable) {
  // An empty points list has two meanings, told apart by the centres: with different centres no
  // crossing is expected, with equal ones four crossings, which are checked by lying on both
  // ellipses instead of by coordinates.
  struct Case {
    const char* label;
    double a1, b1, t1, x1, y1, a2, b2, t2, x2, y2;
    std::vector<CVector2D> points;
    bool ordered;
  };
  const double r = 0.894427191;
  // Unit circles 1 apart meet at x = 0.5, y = ±√0.75. Ellipses shifted 0.5 up meet halfway, at y =
  // 0.25 and x = ±2√(1 − 0.0625) = ±1.9364917.
  const Case cases[] = {
      {"unit circles", 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, {{0.5, 0.8660254}, {0.5, -0.8660254}}, true},
      {"crossed ellipses", 2, 1, 0, 0, 0, 1, 2, 0, 0, 0, {{r, r}, {r, -r}, {-r, r}, {-r, -r}}, false},
      {"crossed by rotation", 2, 1, 0, 0, 0, 2, 1, kHalfPi, 0, 0, {{r, r}, {r, -r}, {-r, r}, {-r, -r}}, false},
      {"far apart", 2, 1, 0, 0, 0, 1, 1, 0, 5, 0, {}, false},
      {"touching", 2, 1, 0, 0, 0, 1, 1, 0, 3, 0, {{2, 0}}, false},
      {"shifted up", 2, 1, 0, 0, 0, 2, 1, 0, 0, 0.5, {{1.9364917, 0.25}, {-1.9364917, 0.25}}, false},
      {"shifted right", 2, 1, 0, 0, 0, 2, 1, 0, 0.5, 0, {{0.25, 0.9921567}, {0.25, -0.9921567}}, false},
      {"placed and rotated", 2, 1, 0.5, 3, 4, 2, 1, 0.5 + kHalfPi, 3, 4, {}, false},
      // Concentric and congruent: the first pencil member is a nearly
      // parallel pair of lines; the points still come out.
      {"concentric turned", 2, 1, 0, 0, 0, 2, 1, 0.3, 0, 0, {}, false},
      {"placed concentric turned", 3, 1, 0.2, -4, 7, 3, 1, 1.1, -4, 7, {}, false},
  };
  for (const Case& c : cases) {
    const CArcOfEllipse arc1 = WholeEllipse(c.a1, c.b1, c.t1, c.x1, c.y1);
    const CArcOfEllipse arc2 = WholeEllipse(c.a2, c.b2, c.t2, c.x2, c.y2);
    const CPointArray points = CArcOfEllipse::Intersect(arc1, arc2);
    if (c.points.empty() && c.x2 == c.x1 && c.y2 == c.y1) {
      // Four points, each on both ellipses.
      ASSERT_EQ(points.count(), 4);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arc1.ClassifyPoint(points[i]), 0);
        EXPECT_EQ(arc2.ClassifyPoint(points[i]), 0);
      }
      continue;
    }
    if (c.ordered) {
      ExpectPointsInOrder(points, c.points, 1e-7, c.label);
    } else {
      ExpectSamePoints(points, c.points, 1e-7, c.label);
    }
  }
}

TEST(ArcOfEllipse, IntersectKeepsOnlyPointsOnBothArcs) {
  // Upper halves: of the four crossings only the two with y > 0 remain.
  const CEllipseCurve e1(2, 1, 0, CVector2D());
  const CEllipseCurve e2(1, 2, 0, CVector2D());
  const double r = 0.894427191;
  ExpectSamePoints(CArcOfEllipse::Intersect(CArcOfEllipse(e1, 0, kPi), CArcOfEllipse(e2, 0, kPi)),
                   {{r, r}, {-r, r}}, 1e-7, "upper halves");
  // The second ellipse turned by 3π/4 against the first: its own frame is
  // reduced by π, and its arc must still mean the same points.
  const CEllipseCurve first(2, 1, -kPi / 4, CVector2D());
  const CEllipseCurve second(2, 1, kHalfPi, CVector2D());  // same curve as (1, 2, 0)
  // The point at t is (−sin t, 2 cos t), so t = π/2 is (−1, 0) and both ends lie on x = 0.
  const CArcOfEllipse secondArc(second, 0, kPi);  // x ≤ 0 half of the upright ellipse
  const CPointArray points = CArcOfEllipse::Intersect(CArcOfEllipse(first, -kPi, kPi), secondArc);
  ASSERT_EQ(points.count(), 2);
  // The four crossings are symmetric about the centre, so an arc misread by π would still keep two
  // of them, but those with x > 0. The count cannot show that error; the sign of x does.
  for (int i = 0; i < 2; ++i) {
    EXPECT_LT(points[i].x, 0);
    EXPECT_EQ(secondArc.IsPointOnArc(points[i]), 1);
  }
}

TEST(ArcOfEllipse, NormalFeetTable) {
  struct Case {
    const char* label;
    double a, b, theta, cx, cy, px, py;
    std::vector<CVector2D> feet;
    double tol;
  };
  // A foot is a point whose normal passes through p. For (0, 0.5) this means cos t (3 sin t + 0.5)
  // = 0: cos t = 0 gives (0, ±1), and sin t = −1/6 gives x = ±2√(35/36) = ±1.9720266. For the
  // circle, p − centre is (3, 4) of length 5, so the feet are the centre ± 2(0.6, 0.8).
  const Case cases[] = {
      {"far on the axis", 4, 1, 0, 0, 0, 10, 0, {{4, 0}, {-4, 0}}, 1e-12},
      {"inside", 2, 1, 0, 0, 0, 0, 0.5,
       {{1.9720266, -0.1666667}, {-1.9720266, -0.1666667}, {0, 1}, {0, -1}}, 1e-7},
      {"circle", 2, 2, 0, 1, 1, 4, 5, {{2.2, 2.6}, {-0.2, -0.6}}, 1e-12},
  };
  for (const Case& c : cases) {
    const CArcOfEllipse arc = WholeEllipse(c.a, c.b, c.theta, c.cx, c.cy);
    ExpectSamePoints(CArcOfEllipse::NormalFeet(arc, CVector2D(c.px, c.py)), c.feet, c.tol, c.label);
  }
  // Seen from the centre of a circle every point is a foot and the direction to p has length zero,
  // so there is no finite list to return.
  EXPECT_NUMERIC_ERROR(CArcOfEllipse::NormalFeet(WholeEllipse(1, 1, 0, 2, 3), CVector2D(2, 3)),
                       msg::kZeroLength);
}

TEST(ArcOfEllipse, NormalFeetOfARotatedPlacedEllipseAreNormal) {
  const CArcOfEllipse arc = WholeEllipse(3, 1, 0.5, 2, -1);
  const CVector2D p(2.3, -0.6);
  const CPointArray feet = CArcOfEllipse::NormalFeet(arc, p);
  ASSERT_EQ(feet.count(), 4);
  for (int i = 0; i < feet.count(); ++i) {
    const double t = arc.ParameterOfPoint(feet[i]);
    const CVector2D tangent = arc.TangentAt(t);
    const CVector2D d = p - feet[i];
    EXPECT_NEAR(tangent.x * d.x + tangent.y * d.y, 0, 1e-9) << i;
  }
}

TEST(DegreeEllipticArc, NormalizeArcAngleDeg) {
  struct Case { double in, out; };
  // 720 gives 360 and not 0, so an arc ending on a full turn does not collapse to nothing, while 0
  // and −360 give 0. 360.000000005 is off by 5e-9, more than the tolerance of 1e-9, so it passes
  // only if it is snapped to 360.
  const Case cases[] = {{720, 360}, {0, 0}, {-90, 270}, {450, 90}, {360.000000005, 360},
                        {360, 360}, {-360, 0}, {30, 30}};
  for (const Case& c : cases) EXPECT_NEAR(NormalizeArcAngleDeg(c.in), c.out, 1e-9) << c.in;
}

TEST(DegreeEllipticArc, Construction) {
  const CDegreeEllipticArc whole(2, 1, 0, CVector2D(), 0, 360);
  EXPECT_EQ(whole.Arc().GetStart(), -kPi);
  EXPECT_EQ(whole.Arc().GetEnd(), kPi);
  const CDegreeEllipticArc twice(2, 1, 0, CVector2D(), 0, 720);
  EXPECT_EQ(twice.Arc().GetStart(), -kPi);
  EXPECT_EQ(twice.Arc().GetEnd(), kPi);

  // With the y length greater, the inner ellipse takes 2 as its major semi-axis and a rotation of
  // π/2, and the parameters drop by π/2 to compensate. Its point at −π/2 is (1, 0), the drawing's
  // point at 0°, and at 0 it is (0, 2), the one at 90°.
  const CDegreeEllipticArc tall(1, 2, 0, CVector2D(), 0, 90);
  EXPECT_TRUE(tall.YMajor());
  EXPECT_EQ(tall.Arc().A(), 2);
  EXPECT_EQ(tall.Arc().B(), 1);
  EXPECT_NEAR(tall.Arc().GetAngle(), kHalfPi, 1e-15);
  EXPECT_NEAR(tall.Arc().GetStart(), -kHalfPi, 1e-15);
  EXPECT_NEAR(tall.Arc().GetEnd(), 0, 1e-15);

  EXPECT_NUMERIC_ERROR(CDegreeEllipticArc(2, 1, 0, CVector2D(), 90, 90), msg::kDegreeArcLengthZero);
  EXPECT_NUMERIC_ERROR(CDegreeEllipticArc(5e-9, 1, 0, CVector2D(), 0, 90), msg::kXLengthZero);
  EXPECT_NUMERIC_ERROR(CDegreeEllipticArc(1, 0, 0, CVector2D(), 0, 90), msg::kYLengthZero);
  EXPECT_THROW(CDegreeEllipticArc(-1, 1, 0, CVector2D(), 0, 90), NumericError);
}

TEST(DegreeEllipticArc, ArcKeepsItsDrawingPointsWhenTheRotationIsReduced) {
  // Rotation 120° is kept as −60° by the ellipse; the arc from 0 to 45 must
  // still start at the drawing's point centre + R(120°)(a, 0).
  const CDegreeEllipticArc arc(2, 1, 120, CVector2D(1, 1), 0, 45);
  const CVector2D start = arc.Arc().PointAt(arc.Arc().GetStart());
  // This is the point (0, 2.732). If the half turn taken off the rotation were not made up for in
  // the parameters, the arc would start at the opposite point, (2, −0.732).
  EXPECT_NEAR(start.x, 1 + 2 * std::cos(DegToRad(120)), 1e-12);
  EXPECT_NEAR(start.y, 1 + 2 * std::sin(DegToRad(120)), 1e-12);
}

TEST(CalcEllipticArcLength, LengthsAndFailures) {
  struct Case { double xr, yr, rot, sdeg, edeg, length; };
  // Bad input gives a length of 0 and no exception. Swapping the axes, rotating or moving the
  // centre leaves the quarter at 2.4221120551369, and 0 to 720 counts as a single turn.
  const Case cases[] = {
      {2, 1, 0, 0, 90, 2.4221120551369},   {1, 2, 0, 0, 90, 2.4221120551369},
      {2, 1, 0, 0, 360, 9.6884482205477},  {2, 1, 37, 0, 720, 9.6884482205477},
      {2, 1, 120, 0, 90, 2.4221120551369}, {2, 1, 0, 90, 90, 0},
      {5e-9, 1, 0, 0, 90, 0},              {-1, 1, 0, 0, 90, 0},
      {NAN, 1, 0, 0, 90, 0},               {2, 1, INFINITY, 0, 90, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CalcEllipticArcLength(c.xr, c.yr, c.rot, 3, 4, c.sdeg, c.edeg, 128, 3), c.length, 1e-12)
        << c.xr << " " << c.yr << " " << c.rot << " " << c.sdeg << " " << c.edeg;
  }
  EXPECT_EQ(CalcEllipticArcLength(2, 1, 0, 0, 0, 0, 90, 0, 3), 0);
}

}  // namespace
}  // namespace geometry::numeric
