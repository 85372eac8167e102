/*
 * Checks the segments in which two planar faces meet, and the boundary crossings from which such
 * segments are found. Most tests cut a rectangle in the plane z = 0 with one in the plane y = 0,
 * so the common line is the x axis and the expected ends can be read off the x ranges. Cut hands
 * both record lists to IntersectFaces, and XSpan turns a segment into an ordered x interval. The
 * last test calls CollectFaceCrossings directly, with one loop against a plane.
 */
#include "geometry/face_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/tests/polygon_builders.h"

namespace geometry {
namespace {

using testing::Face;
using testing::P3;
using testing::Polygon3D;
using Records = std::vector<PrimitiveRecord>;

// The lengths passed are those of the vectors, while each head carries its own count. The tests
// below make the two disagree on purpose.
std::vector<FaceSegment> Cut(const Records& a, const Records& b, int contact = 0) {
  FaceIntersectionOptions o;
  o.contact = contact;
  return IntersectFaces(a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size()), o);
}

double Length(const FaceSegment& s) {
  return std::hypot(s.x2 - s.x1, s.y2 - s.y1, s.z2 - s.z1);
}

// The segment's ends on the x axis, smaller first.
std::pair<double, double> XSpan(const FaceSegment& s) {
  // Both ends must lie on the x axis before their x values mean anything. Which end comes first is
  // not part of the contract, hence the min and max in the result.
  EXPECT_NEAR(s.y1, 0, 1e-12);
  EXPECT_NEAR(s.z1, 0, 1e-12);
  EXPECT_NEAR(s.y2, 0, 1e-12);
  EXPECT_NEAR(s.z2, 0, 1e-12);
  return {std::min(s.x1, s.x2), std::max(s.x1, s.x2)};
}

// A rectangle in the plane z = 0.
Records Flat(double x0, double y0, double x1, double y1) {
  return Polygon3D({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
}
// A rectangle upright in the plane y = 0.
Records Upright(double x0, double z0, double x1, double z1) {
  return Polygon3D({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}});
}

TEST(FaceIntersection, SquaresCrossingAtRightAnglesMeetAlongTheirCommonAxis) {
  const auto segs = Cut(Flat(-0.5, -0.5, 0.5, 0.5), Upright(-0.5, -0.5, 0.5, 0.5));
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_NEAR(Length(segs[0]), 1, 1e-12);
  const auto [lo, hi] = XSpan(segs[0]);
  EXPECT_NEAR(lo, -0.5, 1e-12);
  EXPECT_NEAR(hi, 0.5, 1e-12);
  // The order of the faces does not matter.
  ASSERT_EQ(Cut(Upright(-0.5, -0.5, 0.5, 0.5), Flat(-0.5, -0.5, 0.5, 0.5)).size(), 1u);
}

TEST(FaceIntersection, TheCommonPartOfTheTwoFacesIntervalsIsKept) {
  // The upright face reaches from x = 0.2 to 3; the flat one from 0 to 1.
  const auto segs = Cut(Flat(0, -1, 1, 1), Upright(0.2, -1, 3, 1));
  // The assertion ends the test here if the count is wrong, since the lines below index segs[0].
  ASSERT_EQ(segs.size(), 1u);
  const auto [lo, hi] = XSpan(segs[0]);
  EXPECT_NEAR(lo, 0.2, 1e-12);
  EXPECT_NEAR(hi, 1, 1e-12);
}

TEST(FaceIntersection, ASquareRestingOnAnotherMeetsItOnlyWithContact) {
  // The wall's lower edge lies in the floor's plane and the rest of it stands above, so the wall
  // never passes through. With contact 0 that gives nothing. With contact 1 the lower edge itself
  // is the result, from x = -0.5 to 0.5.
  const Records floor = Flat(-1, -1, 1, 1), wall = Upright(-0.5, 0, 0.5, 1);
  EXPECT_TRUE(Cut(floor, wall, 0).empty());
  const auto segs = Cut(floor, wall, 1);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_NEAR(Length(segs[0]), 1, 1e-12);
  const auto [lo, hi] = XSpan(segs[0]);
  EXPECT_NEAR(lo, -0.5, 1e-12);
}

TEST(FaceIntersection, AHoleInterruptsTheLine) {
  // Along y = 0 the outer loop spans x = 0 to 3 and the hole takes out 1 to 2, which leaves 0 to 1
  // and 2 to 3. The upright face reaches past both sides and cuts nothing off.
  const Records holed = Face({{{0, -1.5, 0}, {3, -1.5, 0}, {3, 1.5, 0}, {0, 1.5, 0}},
                              {{1, -0.5, 0}, {1, 0.5, 0}, {2, 0.5, 0}, {2, -0.5, 0}}});
  const auto segs = Cut(holed, Upright(-1, -1, 4, 1));
  ASSERT_EQ(segs.size(), 2u);
  const auto first = XSpan(segs[0]), second = XSpan(segs[1]);
  // The two pieces may come in either order, so the smaller and the larger start are compared, and
  // then the sum of the lengths.
  const double a0 = std::min(first.first, second.first), a1 = std::max(first.first, second.first);
  EXPECT_NEAR(a0, 0, 1e-12);
  EXPECT_NEAR(a1, 2, 1e-12);
  EXPECT_NEAR(Length(segs[0]) + Length(segs[1]), 2, 1e-12);
}

TEST(FaceIntersection, IntervalsTouchingAtAPointGiveALineOfLengthZero) {
  // The intervals 0 to 1 and 1 to 2 share only x = 1. The result is one segment with equal ends,
  // not an empty list, so callers must expect zero length.
  const auto segs = Cut(Flat(0, -0.5, 1, 0.5), Upright(1, -0.5, 2, 0.5));
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_NEAR(Length(segs[0]), 0, 1e-12);
  EXPECT_NEAR(segs[0].x1, 1, 1e-12);
}

TEST(FaceIntersection, NothingComesOfFacesThatCannotMeet) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Records open = Flat(-1, -1, 1, 1);
  open[0].bytes[17] = 0;  // an open polyline is no face
  Records two_edges = Flat(-1, -1, 1, 1);
  // Only the count in the head is lowered; the vector keeps its records. The refusal therefore has
  // to come from the head's count.
  two_edges[0].set_nrec(3);
  struct Case {
    const char* name;
    Records a, b;
  } cases[] = {
      {"parallel planes", Flat(0, 0, 1, 1),
       Polygon3D({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}})},
      {"one plane", Flat(0, 0, 1, 1), Flat(0.5, 0.5, 2, 2)},
      {"extents apart", Flat(0, -1, 1, 1), Upright(5, -1, 6, 1)},
      {"open polyline", open, Upright(-1, -1, 1, 1)},
      {"fewer than three edges", two_edges, Upright(-1, -1, 1, 1)},
      {"non-finite vertex", Polygon3D({{0, -1, 0}, {nan, -1, 0}, {1, 1, 0}}),
       Upright(-1, -1, 1, 1)},
      {"zero normal", Polygon3D({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), Upright(-1, -1, 3, 1)},
  };
  // Contact 1 is the more permissive setting, so an empty result here is not owed to contact being
  // switched off. Each pair is tried in both orders because either face may be the unusable one.
  for (const Case& c : cases) {
    EXPECT_TRUE(Cut(c.a, c.b, 1).empty()) << c.name;
    EXPECT_TRUE(Cut(c.b, c.a, 1).empty()) << c.name;
  }
  // A count past the records handed over: the face is skipped.
  const Records square = Flat(-0.5, -0.5, 0.5, 0.5), wall = Upright(-0.5, -0.5, 0.5, 0.5);
  EXPECT_TRUE(IntersectFaces(square.data(), 3, wall.data(), 5).empty());
}

TEST(FaceIntersection, CrossingKindsFollowTheBoundaryThroughThePlane) {
  // Crossings of loops with the plane z = 0 along the x axis.
  const double p[3] = {0, 0, 0}, n[3] = {0, 0, 1}, l0[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  // In these rows kind 0 is a crossing inside an edge, 1 a crossing at a vertex, and 2 and 3 the
  // two ends of an edge lying in the plane. Positions are expected in ascending order, not in
  // boundary order: the first loop meets the plane at x = 1 on its first edge and at x = 0 on its
  // last, yet the row lists 0 and then 1.
  struct Case {
    const char* name;
    std::vector<P3> loop;
    int contact;
    std::vector<int> kinds;
    std::vector<double> positions;
  } cases[] = {
      {"edges through the plane", {{0, 0, -1}, {2, 0, 1}, {0, 0, 1}}, 0, {0, 0}, {0, 1}},
      // A vertex on the plane where the boundary goes on to the other side.
      {"vertex crossing", {{-1, 0, -1}, {0, 0, 0}, {-1, 0, 1}, {3, 0, 1}, {3, 0, -1}}, 0,
       {1, 0}, {0, 3}},
      // A vertex on the plane where the boundary turns back: no crossing.
      {"vertex touching", {{-1, 0, 1}, {0, 0, 0}, {1, 0, 1}}, 0, {}, {}},
      {"edge in the plane without contact", {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}, 0, {}, {}},
      {"edge in the plane with contact", {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}, 1, {2, 3}, {0, 2}},
  };
  for (const Case& c : cases) {
    const Records loop = Polygon3D(c.loop);
    FaceIntersectionOptions o;
    o.contact = c.contact;
    const auto got = CollectFaceCrossings(loop.data(), static_cast<int>(loop.size()), p, n, l0, d, o);
    // Equal sizes are required before the loop, which uses the same index for the results and for
    // the expected lists.
    ASSERT_EQ(got.size(), c.kinds.size()) << c.name;
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(static_cast<int>(got[k].kind), c.kinds[k]) << c.name;
      EXPECT_NEAR(got[k].position, c.positions[k], 1e-12) << c.name;
    }
  }
}

}  // namespace
}  // namespace geometry
