/*
 * Checks polygon and polyline normals, reversal, the point-in-polygon and concavity tests, and the
 * plane helpers. The record tests build their input with the shared polygon builders, pass the
 * whole run with its record count, and read the result from output arguments and a return value of
 * 1 or 0. Normals are not scaled to unit length: their size is twice the enclosed area, and their
 * sign tells the direction of the loop. Reversal works in place, so those tests compute the normal
 * again from the same records and expect the opposite sign.
 */
#include "geometry/polygon_normals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/tests/polygon_builders.h"

namespace geometry {
namespace {

using testing::P3;

// The first point is repeated at the end because the point-array functions and the 2D builder add
// no closing edge. Polygon3D adds one itself, so callers drop the last point for it.
const std::vector<P3> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};

TEST(PolygonNormal, NewellNormalOfTheClosedUnitSquare) {
  double xs[5], ys[5], zs[5];
  for (int i = 0; i < 5; ++i) xs[i] = kUnitSquare[i].x, ys[i] = kUnitSquare[i].y, zs[i] = 0;
  double nx, ny, nz;
  EXPECT_EQ(CalcPolygonNormal(5, xs, ys, zs, &nx, &ny, &nz), 1);
  EXPECT_EQ(nx, 0);
  EXPECT_EQ(ny, 0);
  EXPECT_EQ(nz, 2);
  // No closing edge is added: the open list of three points gives 0, the
  // triangle closed back to its start would give 1.
  CalcPolygonNormal(3, xs, ys, zs, &nx, &ny, &nz);
  // Newell's z term for an edge is (x1 - x2)(y1 + y2). The edges (0,0)-(1,0) and (1,0)-(1,1) both
  // give 0; only the absent edge from (1,1) back to (0,0) would add 1.
  EXPECT_EQ(nz, 0);
}

TEST(PolygonNormal, PlaneNormalFollowsThePointOrder) {
  double n[3];
  // The middle point is the corner. Going (0,1), (0,0), (1,0) turns left, so the normal points to
  // +z; exchanging the outer points flips it.
  CalcPlaneNormal(0, 1, 0, 0, 0, 0, 1, 0, 0, &n[0], &n[1], &n[2]);
  EXPECT_EQ(n[2], 1);
  CalcPlaneNormal(1, 0, 0, 0, 0, 0, 0, 1, 0, &n[0], &n[1], &n[2]);
  EXPECT_EQ(n[2], -1);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(n[1], 0);
}

TEST(PolylineNormal, ClockwiseSquareTurnsOverWhenReversed) {
  const std::vector<P3> cw = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  for (bool three_d : {false, true}) {
    SCOPED_TRACE(three_d);
    // Both builders give a head and four line members here, so the same expectations serve for 2D
    // and 3D records.
    auto recs = three_d ? testing::Polygon3D({cw.begin(), cw.end() - 1})
                        : testing::Polyline2D(cw, true);
    double nx, ny, nz;
    ASSERT_EQ(CalcPolylineNormal(recs.data(), recs.size(), &nx, &ny, &nz), 1);
    EXPECT_DOUBLE_EQ(nz, -2);
    ASSERT_EQ(ReversePolyline(recs.data(), recs.size()), 1);
    CalcPolylineNormal(recs.data(), recs.size(), &nx, &ny, &nz);
    EXPECT_DOUBLE_EQ(nz, 2);
    EXPECT_EQ(recs[0].nrec(), recs.size());
  }
}

TEST(PolylineNormal, ArcMembersAreSampledAndReversedInOrder) {
  // Two half circles of radius 1: the disc, counter-clockwise.
  std::vector<PrimitiveRecord> recs = {testing::MakeHead(OBJ_POLYLINE, 5, true)};
  testing::AppendArc(&recs, 0, 0, 1, 0, 180);
  testing::AppendArc(&recs, 0, 0, 1, 180, 360);
  double nx, ny, nz;
  ASSERT_EQ(CalcPolylineNormal(recs.data(), recs.size(), &nx, &ny, &nz), 1);
  EXPECT_GT(nz, 0);
  // Sampled polygon: (1,0), (0,1), (-1,0), (-1,0), (0,-1), (1,0), closing (1,0): area 2.
  EXPECT_NEAR(nz, 4, 1e-12);
  ASSERT_EQ(ReversePolyline(recs.data(), recs.size()), 1);
  EXPECT_TRUE(recs[1].flag() & kFlagReversed);
  // Reversal exchanges the two arcs, so the one starting at 180 now comes first, and it flags each
  // arc as reversed instead of exchanging its angles. An arc's CMARK record must stay behind its
  // head.
  EXPECT_EQ(Get(recs.data() + 1, fields::circle::sdeg), 180);  // members swapped
  EXPECT_EQ(recs[2].type(), CMARK);                             // records keep their order
  CalcPolylineNormal(recs.data(), recs.size(), &nx, &ny, &nz);
  EXPECT_NEAR(nz, -4, 1e-12);
}

TEST(PolylineNormal, OtherKindsGiveZero) {
  PrimitiveRecord line = testing::Line2(0, 0, 1, 1);
  double n[3];
  EXPECT_EQ(CalcPolylineNormal(&line, 1, &n[0], &n[1], &n[2]), 0);
  EXPECT_EQ(ReversePolyline(&line, 1), 0);
}

TEST(PolylineNormal, FaceTakesItsOuterLoop) {
  auto face = testing::Face({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
                             {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}});
  double nx, ny, nz;
  ASSERT_EQ(CalcPolylineNormal(face.data(), face.size(), &nx, &ny, &nz), 1);
  // Twice the outer area of 16. The hole runs the other way round with area 1, so counting it
  // would give 30.
  EXPECT_DOUBLE_EQ(nz, 32);
  ASSERT_EQ(ReversePolyline(face.data(), face.size()), 1);
  CalcPolylineNormal(face.data(), face.size(), &nx, &ny, &nz);
  EXPECT_DOUBLE_EQ(nz, -32);
}

// The normals' every bit, of loops whose sums round: a tilted loop of
// fractional points, an open polyline (its last end closes it), arcs
// between lines, a face's outer loop. Scene building and the Z buffer take
// their planes from these bits.
TEST(PolylineNormal, NormalsKeepTheirBits) {
  const std::vector<P3> tilted = {{0.1, 0.2, 0.3},     {7.3, -1.9, 2.05}, {9.7, 4.4, 3.3},
                                  {3.35, 8.15, 1.7}, {-2.6, 5.05, 0.45}, {-1.25, 1.5, 0.9}};
  std::vector<PrimitiveRecord> arcs = {testing::MakeHead(OBJ_POLYLINE, 5, true)};
  arcs.push_back(testing::Line2(-3.7, 0.3, 2.9, -0.45));
  // The arc starts at (2.9, -0.45), where the line before it ends, and stops close to (2.3, 2.94),
  // where the next one begins.
  testing::AppendArc(&arcs, 2.9, 1.3, 1.75, -90, 110.5);
  arcs.push_back(testing::Line2(2.3, 2.94, -3.7, 0.3));
  arcs[0].set_nrec(static_cast<std::uint16_t>(arcs.size()));
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> records;
    double nx, ny, nz;
  };
  // Hexadecimal literals state each double exactly, and the comparisons below allow no tolerance,
  // so merely adding the terms in another order can fail this test. The face repeats the tilted
  // loop's numbers because its hole adds nothing.
  const Case cases[] = {
      {"tilted loop", testing::Polygon3D(tilted), -0x1.14051eb851eb8p+5, -0x1.6ae147ae147aep+3, 0x1.32ab851eb851ep+7},
      {"open polyline", testing::Polyline2D({{0.3, 0.1, 0}, {5.9, 0.7, 0}, {4.45, 6.1, 0}}, false),
       0.0, 0.0, 0x1.5851eb851eb86p+2},
      {"arcs between lines", arcs, 0.0, 0.0, 0x1.cfacafd8a5b95p+4},
      {"face", testing::Face({tilted, {{1.1, 1.3, 0.7}, {2.2, 3.9, 1.05}, {4.1, 1.7, 1.2}}}),
       -0x1.14051eb851eb8p+5, -0x1.6ae147ae147aep+3, 0x1.32ab851eb851ep+7},
  };
  for (const Case& c : cases) {
    double nx, ny, nz;
    ASSERT_EQ(CalcPolylineNormal(c.records.data(), c.records.size(), &nx, &ny, &nz), 1)
        << c.name;
    EXPECT_EQ(nx, c.nx) << c.name;
    EXPECT_EQ(ny, c.ny) << c.name;
    EXPECT_EQ(nz, c.nz) << c.name;
  }
}

TEST(PointInPolygon, AngleSumIn2DAndIn3D) {
  auto poly2 = testing::Polyline2D(kUnitSquare, true);
  auto poly3 = testing::Polygon3D({kUnitSquare.begin(), kUnitSquare.end() - 1});
  struct Case {
    double x, y;
    int inside;
  } cases[] = {{0.5, 0.5, 1}, {1.5, 0.5, 0}, {-0.1, 0.9, 0}, {0.999, 0.001, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(IsPointInPolyline2D(c.x, c.y, poly2.data(), poly2.size()), c.inside);
    // The last argument picks the projection: 0 drops the point onto the polygon's plane, so a z
    // of 5 does no harm, and 1 tests in plan, ignoring z.
    EXPECT_EQ(IsPointInPolygon3D(c.x, c.y, 5, poly3.data(), poly3.size(), 0), c.inside);
    EXPECT_EQ(IsPointInPolygon3D(c.x, c.y, 0, poly3.data(), poly3.size(), 1), c.inside);
  }
  // Open polylines and other kinds are never inside.
  auto open = testing::Polyline2D(kUnitSquare, false);
  EXPECT_EQ(IsPointInPolyline2D(0.5, 0.5, open.data(), open.size()), 0);
  // A 2D polyline head is refused by the 3D function even though its outline surrounds the point.
  EXPECT_EQ(IsPointInPolygon3D(0.5, 0.5, 0, poly2.data(), poly2.size(), 1), 0);
}

TEST(PointInPolygon, ClosedPolylineOfArcsHasNoInside) {
  std::vector<PrimitiveRecord> recs = {testing::MakeHead(OBJ_POLYLINE, 5, true)};
  testing::AppendArc(&recs, 0, 0, 1, 0, 180);
  testing::AppendArc(&recs, 0, 0, 1, 180, 360);
  for (double x : {0.0, 0.5, -0.9, 3.0})
    EXPECT_EQ(IsPointInPolyline2D(x, 0.1, recs.data(), recs.size()), 0);
}

TEST(PointInPolygon, TiltedPolygonProjectsThePoint) {
  // The unit square standing in the plane x = 2, facing +x.
  auto poly = testing::Polygon3D({{2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}});
  // The point lies 5 off the plane and projects to (2, 0.5, 0.5), the middle of the square.
  EXPECT_EQ(IsPointInPolygon3D(7, 0.5, 0.5, poly.data(), poly.size(), 0), 1);
  EXPECT_EQ(IsPointInPolygon3D(7, 1.5, 0.5, poly.data(), poly.size(), 0), 0);
  // In plan the polygon has no area: nothing is inside.
  EXPECT_EQ(IsPointInPolygon3D(2, 0.5, 0.5, poly.data(), poly.size(), 1), 0);
}

TEST(PolygonConcave, LShapeAndSquare) {
  auto l_shape = testing::Polygon3D({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0},
                                     {0, 2, 0}});
  auto square = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  auto straight = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  // The L turns right at (1, 1) and left at its other corners. The straight outline has a
  // collinear point at (1, 0), which must not count as concave.
  EXPECT_EQ(IsPolygonConcave(l_shape.data(), l_shape.size()), 1);
  EXPECT_EQ(IsPolygonConcave(square.data(), square.size()), 0);
  EXPECT_EQ(IsPolygonConcave(straight.data(), straight.size()), 0);
  // The concave corner is the closing one.
  auto closing = testing::Polygon3D({{1, 1, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  // The right turn at (1, 1) lies between the last member and the first, so the corner walk has to
  // wrap round to find it.
  EXPECT_EQ(IsPolygonConcave(closing.data(), closing.size()), 1);
}

TEST(Planes, ProjectionDistanceAndIntersection) {
  double x = 3, y = 4, z = 5;
  ProjectPointToPlane(&x, &y, &z, 0, 0, 1, 0, 0, 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(z, 1);
  // The distance is unsigned and divided by the normal's length: |-5 - 1| = 6, where the raw
  // product with the normal would be 12. A zero normal gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(CalcPointPlaneDistance(3, 4, -5, 0, 0, 1, 0, 0, 2), 6);
  EXPECT_EQ(CalcPointPlaneDistance(3, 4, -5, 0, 0, 1, 0, 0, 0), 0);

  double p[3], d[3];
  // The planes are z = 0 and x = 1. The direction is the first normal crossed with the second, (0,
  // 1, 0), and the returned point is the line's nearest to the origin, whatever points the planes
  // were given by.
  ASSERT_EQ(IntersectPlanes(5, 7, 0, 0, 0, 1, 1, 9, 3, 1, 0, 0, &p[0], &p[1], &p[2], &d[0],
                            &d[1], &d[2]),
            1);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 1);
  EXPECT_EQ(d[2], 0);
  EXPECT_DOUBLE_EQ(p[0], 1);
  EXPECT_DOUBLE_EQ(p[1], 0);
  EXPECT_DOUBLE_EQ(p[2], 0);
  // A tilted pair: the point lies on both planes and is nearest the origin.
  ASSERT_EQ(IntersectPlanes(0, 0, 2, 0, 1, 1, 3, 0, 0, 1, 0, 1, &p[0], &p[1], &p[2], &d[0],
                            &d[1], &d[2]),
            1);
  EXPECT_NEAR(p[1] + p[2], 2, 1e-12);
  EXPECT_NEAR(p[0] + p[2], 3, 1e-12);
  EXPECT_NEAR(p[0] * d[0] + p[1] * d[1] + p[2] * d[2], 0, 1e-12);

  p[0] = p[1] = p[2] = 42;
  EXPECT_EQ(IntersectPlanes(0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 0, 2, &p[0], &p[1], &p[2], &d[0],
                            &d[1], &d[2]),
            0);
  // For parallel planes the point is left as it was, but the direction is overwritten with zeros,
  // so a caller must check the return value before using either.
  EXPECT_EQ(p[0], 42);
  EXPECT_EQ(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 0);
}

TEST(PointArrays, ReverseInPlace) {
  double xs[] = {1, 2, 3}, ys[] = {4, 5, 6}, zs[] = {7, 8, 9};
  ReversePointArrays(3, xs, ys, zs);
  EXPECT_EQ(xs[0], 3);
  EXPECT_EQ(ys[1], 5);
  EXPECT_EQ(zs[2], 7);
}

}  // namespace
}  // namespace geometry
