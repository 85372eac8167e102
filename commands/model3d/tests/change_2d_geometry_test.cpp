/*
 * Checks the flattening of 3D figures into 2D records on hand-built record runs, without a drawing
 * or a command. Small builders make a 3D line, chain such lines into a polyline and nest polylines
 * into a face with a hole. One helper passes a run to ConvertTo2D and hands back the result for
 * comparison. A run is a head record followed by its members, and the head's count includes
 * itself, so most tests check both that count and the number of records. The last test asks
 * HasChange2DContent whether a run holds anything to convert.
 */
#include "commands/model3d/change_2d_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;
namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;

struct P3 {
  double x, y, z;
};

// The record starts zeroed, so whole records can be compared later. Colour 5 and link number 9 are
// nonzero on purpose: a test can then see that the colour is carried over and the link cleared.
PrimitiveRecord Line3D(P3 a, P3 b, std::uint8_t flag = 0) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_3DLINE);
  r.set_flag(flag);
  r.set_nrec(1);
  r.set_color(5);
  r.set_linkno(9);
  Set(&r, l3::x1, a.x);
  Set(&r, l3::y1, a.y);
  Set(&r, l3::z1, a.z);
  Set(&r, l3::x2, b.x);
  Set(&r, l3::y2, b.y);
  Set(&r, l3::z2, b.z);
  return r;
}

// Builds a head and one member line per edge. The open form needs at least one point, because the
// edge count is the size minus one, in an unsigned type.
std::vector<PrimitiveRecord> Poly3D(const std::vector<P3>& pts, bool closed) {
  std::vector<PrimitiveRecord> out(1);
  out[0].set_type(geometry::OBJ_3DPOLY);
  out[0].set_flag(geometry::kFlagSelected);
  // A nonzero value, so that the reset of this byte to 0 in the flattened head can be seen.
  out[0].bytes[16] = 2;
  out[0].bytes[17] = closed ? 1 : 0;
  out[0].set_linkno(4);
  // Three points give three edges when closed, the last running back to the first through the
  // modulo, but only two when open.
  const size_t n = closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < n; ++i)
    out.push_back(Line3D(pts[i], pts[(i + 1) % pts.size()], geometry::kFlagMember));
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

// Default values keep each figure's own start height, give thickness 0 and do not leave the
// source. The returned count must agree with the buffer, and the records are copied out because
// the buffer ends with this call.
std::vector<PrimitiveRecord> Flatten(const std::vector<PrimitiveRecord>& src,
                                 const Change2DValues& v = {}) {
  geometry::RecordBuffer out;
  const int n = ConvertTo2D(src.data(), static_cast<int>(src.size()), v, &out);
  EXPECT_EQ(n, out.count());
  return std::vector<PrimitiveRecord>(out.data(), out.data() + out.count());
}

TEST(Change2DGeometry, LineBecomesA2DLineAtItsStartHeight) {
  const auto out = Flatten({Line3D({0, 0, 30}, {100, 50, 80}, geometry::kFlagSelected)});
  ASSERT_EQ(out.size(), 1u);
  // The expectation starts as the source without its selected flag, and only the fields set below
  // differ. As the whole record is compared, everything else, such as colour 5, must come through
  // unchanged.
  PrimitiveRecord expected = Line3D({0, 0, 30}, {100, 50, 80});
  expected.set_type(geometry::OBJ_LINE);
  expected.set_linkno(0);
  Set(&expected, line::x1, 0.0);
  Set(&expected, line::y1, 0.0);
  Set(&expected, line::x2, 100.0);
  Set(&expected, line::y2, 50.0);
  Set(&expected, line::h, 30.0);
  Set(&expected, line::t, 0.0);
  EXPECT_TRUE(out[0] == expected);
}

TEST(Change2DGeometry, ValuesGiveHeightAndThickness) {
  struct Case {
    // The first and third numbers switch on the second and fourth. When off, the 7 and 9 are
    // ignored and the result is the line's own 30 and thickness 0. A negative height such as -5 is
    // accepted.
    Change2DValues v;
    double h, t;
  } cases[] = {
      {{0, 7, 0, 9, 0}, 30, 0},
      {{1, 250, 0, 9, 0}, 250, 0},
      {{0, 7, 1, 40, 0}, 30, 40},
      {{1, -5, 1, 0, 0}, -5, 0},
  };
  for (const Case& c : cases) {
    const auto out = Flatten({Line3D({0, 0, 30}, {1, 0, 0})}, c.v);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(Get(&out[0], line::h), c.h);
    EXPECT_EQ(Get(&out[0], line::t), c.t);
  }
}

TEST(Change2DGeometry, VerticalLineGivesNothing) {
  // Both ends share the plan point (5,5), so the flat line would have no length.
  EXPECT_TRUE(Flatten({Line3D({5, 5, 0}, {5, 5, 100})}).empty());
}

TEST(Change2DGeometry, PolylineMergesSameDirectionAndDropsHeightOnlyEdges) {
  // (0,0,10) -> (50,0,20) -> (100,0,20) same plan direction; then a rise
  // only in z; then up to (100,100).
  const auto src = Poly3D({{0, 0, 10}, {50, 0, 20}, {100, 0, 20}, {100, 0, 60}, {100, 100, 60}},
                          false);
  const auto out = Flatten(src);
  // Four edges become two: the first pair merges into one from x 0 to 100, the rise from z 20 to
  // 60 has no plan length and is dropped, and the last remains. With the head that makes three
  // records.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(out[0].nrec(), 3);
  EXPECT_EQ(out[0].bytes[16], 0);
  EXPECT_EQ(out[0].linkno(), 0);
  EXPECT_EQ(out[0].flag() & geometry::kFlagSelected, 0);
  EXPECT_EQ(Get(&out[0], poly::h), 10.0);
  EXPECT_EQ(out[1].type(), geometry::OBJ_LINE);
  EXPECT_EQ(Get(&out[1], line::x1), 0.0);
  EXPECT_EQ(Get(&out[1], line::x2), 100.0);
  // The merged edge has the height of the polyline's start, 10, although its second half began at
  // z 20.
  EXPECT_EQ(Get(&out[1], line::h), 10.0);
  EXPECT_EQ(Get(&out[2], line::x1), 100.0);
  EXPECT_EQ(Get(&out[2], line::y2), 100.0);
  EXPECT_EQ(out[2].flag() & geometry::kFlagMember, geometry::kFlagMember);
}

TEST(Change2DGeometry, ClosedPolylineKeepsClosedBit) {
  const auto out = Flatten(Poly3D({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}}, true));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].bytes[17] & poly::kClosed, poly::kClosed);
  EXPECT_EQ(out[0].nrec(), 4);
}

TEST(Change2DGeometry, PolylineWithOnlyVerticalEdgesVanishes) {
  // No edge is left, and the head must go too instead of staying as an empty polyline.
  EXPECT_TRUE(Flatten(Poly3D({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false)).empty());
}

// Ten records: the face's head, an outer loop of 1 + 4 and a hole of 1 + 3. The hole count is 1
// because the outline is not counted.
std::vector<PrimitiveRecord> Hole() {
  std::vector<PrimitiveRecord> out(1);
  out[0].set_type(geometry::OBJ_3DHOLE);
  out[0].set_color(3);
  Set(&out[0], geometry::fields::hole3d::nHole, 1);
  // A marker in the head's data, there to show that none of it survives into the package.
  out[0].bytes[30] = 0x55;
  for (const auto& loop : {Poly3D({{0, 0, 5}, {100, 0, 5}, {100, 100, 5}, {0, 100, 5}}, true),
                           Poly3D({{20, 20, 5}, {20, 40, 5}, {40, 40, 5}}, true)})
    out.insert(out.end(), loop.begin(), loop.end());
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

TEST(Change2DGeometry, FaceWithHolesBecomesPackageOfClosedPolylines) {
  const auto out = Flatten(Hole());
  ASSERT_EQ(out.size(), 1u + 5 + 4);
  EXPECT_EQ(out[0].type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(out[0].nrec(), 10);
  EXPECT_EQ(out[0].color(), 3);
  // The package reuses the face's head, so all face data from byte 16 on has to be cleared, the
  // hole count and the marker included.
  for (int b = 16; b < 64; ++b) EXPECT_EQ(out[0].bytes[b], 0) << b;
  EXPECT_EQ(out[1].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(out[1].nrec(), 5);
  EXPECT_EQ(out[1].bytes[17] & 1, 1);
  // The second loop starts at 6, behind the package head and the five records of the first.
  EXPECT_EQ(out[6].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(out[6].nrec(), 4);
  EXPECT_EQ(Get(&out[6], poly::h), 5.0);
}

TEST(Change2DGeometry, PlainPackageConvertsMembersAndKeepsOthersUnlessLeave) {
  std::vector<PrimitiveRecord> pkg(1);
  pkg[0].set_type(geometry::OBJ_PACKAGE);
  pkg[0].bytes[17] = 3;
  pkg.push_back(Line3D({0, 0, 1}, {1, 1, 1}));
  // A point has no flat form to be converted to, so it stands for members that are merely carried
  // along.
  PrimitiveRecord text_like{};
  text_like.set_type(geometry::OBJ_POINT);
  text_like.set_nrec(1);
  pkg.push_back(text_like);
  pkg[0].set_nrec(3);

  auto out = Flatten(pkg);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].bytes[17], 0);
  EXPECT_EQ(out[0].nrec(), 3);
  EXPECT_EQ(out[1].type(), geometry::OBJ_LINE);
  EXPECT_TRUE(out[2] == text_like);

  Change2DValues leave;
  // When the source stays in the drawing, copying the point would double it. It is left out and
  // the head's count falls from 3 to 2.
  leave.leave = 1;
  out = Flatten(pkg, leave);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].nrec(), 2);
}

TEST(Change2DGeometry, CountsRunningPastTheRunAreCut) {
  auto src = Poly3D({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
  // The run has three records while its head claims 500. The conversion must go by the length it
  // is given, and the new head must carry the real count.
  src[0].set_nrec(500);
  const auto out = Flatten(src);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].nrec(), 3);

  auto hole = Hole();
  hole[0].set_nrec(60000);
  hole[1].set_nrec(4000);  // the outer loop claims the rest of the run
  EXPECT_EQ(Flatten(hole)[0].type(), geometry::OBJ_PACKAGE);
}

TEST(Change2DGeometry, ContentTest) {
  EXPECT_TRUE(HasChange2DContent(Hole().data(), 10));
  const PrimitiveRecord l = Line3D({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(HasChange2DContent(&l, 1));
  std::vector<PrimitiveRecord> pkg(2);
  pkg[0].set_type(geometry::OBJ_PACKAGE);
  pkg[0].set_nrec(2);
  pkg[1].set_type(geometry::OBJ_POINT);
  pkg[1].set_nrec(1);
  // A package counts only if a member can be converted: the point alone does not, the line put in
  // its place does.
  EXPECT_FALSE(HasChange2DContent(pkg.data(), 2));
  pkg[1] = l;
  EXPECT_TRUE(HasChange2DContent(pkg.data(), 2));
  pkg[0].bytes[16] = 1;  // a generated package is passed over
  EXPECT_FALSE(HasChange2DContent(pkg.data(), 2));
}

}  // namespace
}  // namespace commands::model3d
