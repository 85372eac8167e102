#include "commands/annotation/leader_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/stretch_geometry.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

LeaderShape Fixed(double angle, double base = 0) {
  LeaderShape s;
  s.fixed_angle = true;
  s.folded = FoldLeaderAngle(angle);
  s.base = base;
  return s;
}

TEST(LeaderGeometryTest, FoldedAngleAndBase) {
  const struct {
    double angle, folded;
  } cases[] = {{-30, 30}, {200, 20}, {360, 0}, {180, 0}, {60, 60}, {-540, 0}, {179.5, 179.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FoldLeaderAngle(c.angle), c.folded) << c.angle;
  EXPECT_DOUBLE_EQ(LeaderBaseAngle(true, 30, false, 45), 30);
  EXPECT_DOUBLE_EQ(LeaderBaseAngle(true, 30, true, 45), 75);
  EXPECT_DOUBLE_EQ(LeaderBaseAngle(false, 30, true, 360), 0);
  EXPECT_DOUBLE_EQ(Fixed(60, 330).effective(), 30);
}

TEST(LeaderGeometryTest, FixedAngleFollowsTheCursorsQuadrant) {
  const struct {
    double x, y, want;
  } cases[] = {{100, 100, 60}, {-100, 100, 120}, {-100, -100, 240}, {100, -100, 300}};
  for (const auto& c : cases) {
    int side = 1;
    const LeaderAngle a = CalcLeaderAngle(Fixed(60), {0, 0}, {c.x, c.y}, false, &side);
    EXPECT_NEAR(a.angle, c.want, 1e-9) << c.x << "," << c.y;
    EXPECT_FALSE(a.boundary);
  }
  // Turned by the base: upper right in the base frame of 90 is 150.
  int side = 1;
  EXPECT_NEAR(CalcLeaderAngle(Fixed(60, 90), {0, 0}, {-100, 100}, false, &side).angle, 150, 1e-9);
  // Exactly above the start the side the cursor came from stays.
  side = 1;
  LeaderAngle a = CalcLeaderAngle(Fixed(60), {0, 0}, {0, 100}, false, &side);
  EXPECT_TRUE(a.boundary);
  EXPECT_NEAR(a.angle, 60, 1e-9);
  EXPECT_EQ(side, 0);
  a = CalcLeaderAngle(Fixed(60), {0, 0}, {0, 100}, false, &side);
  EXPECT_NEAR(a.angle, 120, 1e-9);
  // Exactly below, coming from the right: the mirror of the fixed angle.
  side = 1;
  a = CalcLeaderAngle(Fixed(60), {0, 0}, {0, -100}, false, &side);
  EXPECT_TRUE(a.boundary);
  EXPECT_NEAR(a.angle, 300, 1e-9);
  // On the start itself: the effective angle.
  EXPECT_NEAR(CalcLeaderAngle(Fixed(60, 10), {5, 5}, {5, 5}, false, &side).angle, 70, 1e-9);
}

TEST(LeaderGeometryTest, FreeAngleSnapsWithShift) {
  LeaderShape s;
  s.fixed_angle = false;
  s.increment = 15;
  int side = 1;
  const struct {
    double degrees, shift_want;
  } cases[] = {{37, 30}, {38, 45}, {352, 345}, {353, 0}, {200, 195}};
  for (const auto& c : cases) {
    const LeaderPoint p{std::cos(c.degrees * M_PI / 180) * 100,
                        std::sin(c.degrees * M_PI / 180) * 100};
    EXPECT_NEAR(CalcLeaderAngle(s, {0, 0}, p, true, &side).angle, c.shift_want, 1e-9) << c.degrees;
    EXPECT_NEAR(CalcLeaderAngle(s, {0, 0}, p, false, &side).angle, c.degrees, 1e-9) << c.degrees;
  }
}

TEST(LeaderGeometryTest, PointsOfFixedAndFreeLeaders) {
  int side = 1;
  double angle = 0;
  LeaderPoint free_bend;
  // Fixed 45, shelf to the cursor: the bend level with the cursor, the end
  // below it on the base line through the bend.
  LeaderShape s = Fixed(45);
  s.fixed_length = false;
  LeaderPoints p = CalcLeaderPoints(s, true, {0, 0}, {300, 100}, {300, 100}, false, &side, &angle,
                                    &free_bend);
  EXPECT_NEAR(p.bend.x, 100, 1e-9);
  EXPECT_NEAR(p.bend.y, 100, 1e-9);
  EXPECT_NEAR(p.end.x, 300, 1e-9);
  EXPECT_NEAR(p.end.y, 100, 1e-9);
  EXPECT_DOUBLE_EQ(p.text_dir, 0);
  // With a fixed length the shelf points to the cursor's side.
  s.fixed_length = true;
  s.length = 50;
  p = CalcLeaderPoints(s, true, {0, 0}, {-300, 100}, {-300, 100}, false, &side, &angle, &free_bend);
  EXPECT_NEAR(p.bend.x, -100, 1e-9);
  EXPECT_NEAR(p.end.x, -150, 1e-9);
  EXPECT_DOUBLE_EQ(p.text_dir, 180);
  EXPECT_DOUBLE_EQ(p.d, 180);
  // Angle 0: no first segment.
  p = CalcLeaderPoints(Fixed(0), true, {7, 8}, {300, 100}, {300, 100}, false, &side, &angle,
                       &free_bend);
  EXPECT_DOUBLE_EQ(p.bend.x, 7);
  EXPECT_DOUBLE_EQ(p.bend.y, 8);
  // Free angle: step 1 shows the first segment only and keeps the bend;
  // step 2 keeps the angle and lays the shelf from that bend.
  LeaderShape f;
  f.fixed_angle = false;
  f.fixed_length = true;
  f.length = 100;
  p = CalcLeaderPoints(f, true, {0, 0}, {100, 200}, {100, 200}, false, &side, &angle, &free_bend);
  EXPECT_NEAR(free_bend.x, 100, 1e-9);
  EXPECT_NEAR(free_bend.y, 200, 1e-9);
  EXPECT_NEAR(p.end.x, 100, 1e-9);
  p = CalcLeaderPoints(f, false, {0, 0}, free_bend, {-500, 900}, false, &side, &angle, &free_bend);
  EXPECT_NEAR(p.bend.x, 100, 1e-9);
  EXPECT_NEAR(p.end.x, 0, 1e-9);
  EXPECT_NEAR(p.end.y, 200, 1e-9);
}

TEST(LeaderGeometryTest, AlignmentTable) {
  // XOrigin; TextPos 0; TextPos 1 with YOrigin 0, 1, 2.
  const struct {
    int x_origin;
    double d;
    int want[4];
  } cases[] = {
      {0, 0, {0, 8, 4, 0}},   {0, 180, {2, 10, 6, 2}}, {1, 0, {0, 8, 4, 0}},
      {2, 180, {1, 9, 5, 1}}, {3, 0, {2, 10, 6, 2}},   {7, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x_origin);
    EXPECT_EQ(LeaderTextAlignment(0, c.x_origin, 1, c.d), c.want[0]);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(LeaderTextAlignment(1, c.x_origin, y, c.d), c.want[1 + y]);
  }
  EXPECT_EQ(LeaderTextAlignment(1, 0, 5, 180), 6);  // any other YOrigin: middle
}

TEST(LeaderGeometryTest, TextPlace) {
  LeaderPoints right{{0, 0}, {100, 100}, {300, 100}, 0, 0};
  LeaderPoints left{{0, 0}, {-100, 100}, {-300, 100}, 180, 180};
  LeaderTextValues v;
  v.width = 40;
  LeaderTextPlace p = PlaceLeaderText(right, v, false);
  EXPECT_EQ(p.alignment, 0);
  EXPECT_NEAR(p.shelf_end.x, 340, 1e-9);
  EXPECT_NEAR(p.text.x, 300, 1e-9);
  p = PlaceLeaderText(left, v, false);
  EXPECT_EQ(p.alignment, 2);
  EXPECT_NEAR(p.shelf_end.x, -340, 1e-9);
  // Rise is up in the base frame whichever way the shelf points; Offset
  // away from the bend.
  v.rise = 100;
  v.offset = 10;
  for (const LeaderPoints& pts : {right, left}) {
    p = PlaceLeaderText(pts, v, false);
    EXPECT_NEAR(p.text.y, 200, 1e-9);
    EXPECT_NEAR(std::fabs(p.text.x), 310, 1e-9);
  }
  // XOrigin 2 anchors at the middle of the text; 3 at its right end.
  v = {};
  v.width = 40;
  v.x_origin = 2;
  EXPECT_NEAR(PlaceLeaderText(right, v, false).text.x, 320, 1e-9);
  v.x_origin = 3;
  EXPECT_NEAR(PlaceLeaderText(right, v, false).text.x, 340, 1e-9);
  EXPECT_NEAR(PlaceLeaderText(left, v, false).text.x, -300, 1e-9);
  // The first segment alone: the text waits at its end, shelf unchanged.
  p = PlaceLeaderText(right, v, true);
  EXPECT_NEAR(p.shelf_end.x, 300, 1e-9);
  EXPECT_EQ(p.alignment, 2);
}

TEST(LeaderGeometryTest, MarkKindsAndCodes) {
  const struct {
    int type;
    double length, angle;
    int kind;
  } classic[] = {{0, 500, 60, 1}, {0, 500, 180, 0}, {0, 0, 60, 0},  {0, 500, 0, 0},
                 {5, 500, 0, 6},  {7, 500, 180, 8}, {9, 500, 30, 10}, {4, 500, 540, 0}};
  for (const auto& c : classic)
    EXPECT_EQ(ClassicLeaderMarkKind(true, c.type, c.length, c.angle), c.kind) << c.type;
  EXPECT_EQ(ClassicLeaderMarkKind(false, 0, 500, 60), 0);
  const struct {
    int v;
    double s1, s2;
    int code;
  } figure[] = {{0, 500, 1500, 5}, {0, 500, 0, 0}, {3, 500, 0, 8},  {6, 500, 0, 1},
                {9, 500, 0, 0},    {11, 1, 0, 12}, {4, 0, 100, 0}};
  for (const auto& c : figure)
    EXPECT_EQ(FigureLeaderMarkCode(true, c.v, c.s1, c.s2), c.code) << c.v;
  double a = 0, b = 0;
  FigureLeaderMarkSizes(8, 500, 0, &a, &b);
  EXPECT_EQ(a, 500);
  EXPECT_EQ(b, 500);
  FigureLeaderMarkSizes(5, 500, 1500, &a, &b);
  EXPECT_EQ(b, 1500);
  FigureLeaderMarkSizes(0, 500, 1500, &a, &b);
  EXPECT_EQ(a + b, 0);
}

TEST(LeaderGeometryTest, ClassicMarksAndTheirCutBack) {
  PrimitiveRecord pen{};
  pen.set_color(3);
  std::vector<PrimitiveRecord> out(4);
  // Kind 2: the line starts at the head's base (length 100 along 0).
  LeaderPoint h{0, 0};
  MakeClassicMark(2, {0, 0}, 0, 0, 100, 60, pen, 0, &h, {1000, 0}, out.data());
  EXPECT_NEAR(h.x, 100, 1e-9);
  EXPECT_EQ(out[2].type(), geometry::OBJ_LINE);
  EXPECT_NEAR(Get(&out[2], line::x1), 100, 1e-9);
  // Kind 7: from the rim of the circle of radius 50.
  h = {0, 0};
  MakeClassicMark(7, {0, 0}, 0, 0, 100, 60, pen, 0, &h, {1000, 0}, out.data());
  EXPECT_NEAR(h.x, 50, 1e-9);
  EXPECT_EQ(out[0].type(), geometry::OBJ_CIRCLE);
  EXPECT_EQ(out[1].type(), geometry::CMARK);
  // Kind 3: a closed, filled polyline in the pen's colour.
  MakeClassicMark(3, {0, 0}, 0, 0, 100, 60, pen, 0, &h, {1000, 0}, out.data());
  EXPECT_EQ(out[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(out[0].nrec(), 4);
  EXPECT_EQ(Get(out.data(), geometry::fields::polyline::fillcolor), 3);
  EXPECT_EQ(out[3].flag(), geometry::kFlagMember);
  // Kind 8 fills the dot with the colour given.
  MakeClassicMark(8, {0, 0}, 0, 0, 100, 60, pen, 9, &h, {1000, 0}, out.data());
  EXPECT_EQ(Get(out.data(), geometry::fields::circle::fillcolor), 9);
  for (int kind = 0; kind <= 10; ++kind) EXPECT_LE(ClassicMarkRecordCount(kind), 4);
}

PrimitiveRecord Seg(int type, double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(static_cast<std::uint8_t>(type));
  r.set_nrec(1);
  r.Set<double>(16, x1);
  r.Set<double>(24, y1);
  r.Set<double>(32, x2);
  r.Set<double>(40, y2);
  return r;
}

TEST(LeaderGeometryTest, ZeroSegmentsAndPackageMembersGo) {
  // A leader of head, a zero first segment, a shelf and a three-record text.
  std::vector<PrimitiveRecord> run(7);
  run[0].set_type(geometry::OBJ_LEADER);
  run[0].set_nrec(6);
  run[0].bytes[20] = 2;
  run[1] = Seg(geometry::OBJ2_LEADL, 5, 5, 5, 5);
  run[2] = Seg(geometry::OBJ2_LEADL, 5, 5, 50, 5);
  for (int i = 3; i < 6; ++i) run[i].set_type(geometry::OBJ_TEXT);
  run[6].set_type(99);
  EXPECT_EQ(edit::RemoveZeroSegments(run.data()), 5);
  EXPECT_EQ(run[0].nrec(), 5);
  EXPECT_EQ(run[0].bytes[20], 1);
  EXPECT_EQ(Get(&run[1], line::x2), 50);
  EXPECT_EQ(run[5].type(), geometry::OBJ_FREE);
  EXPECT_EQ(run[6].type(), 99);  // past the run: untouched
  // Both segments gone: too little is left and the leader is cleared.
  run[1] = Seg(geometry::OBJ2_LEADL, 5, 5, 5, 5);
  EXPECT_EQ(edit::RemoveZeroSegments(run.data()), 0);
  EXPECT_EQ(run[0].type(), geometry::OBJ_FREE);

  std::vector<PrimitiveRecord> package(7);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(7);
  package[1] = Seg(geometry::OBJ_LINE, 0, 0, 0, 0);
  package[2].set_type(geometry::OBJ_CIRCLE);
  package[2].set_nrec(2);
  package[3].set_type(geometry::CMARK);
  package[4] = Seg(geometry::OBJ_LINE, 0, 0, 10, 0);
  package[5].set_type(geometry::OBJ_FREE);
  package[6] = Seg(geometry::OBJ_LINE, 0, 0, 0, 1e-7);
  EXPECT_EQ(RemoveZeroPackageMembers(package.data()), 2);
  EXPECT_EQ(package[0].nrec(), 2);
  EXPECT_EQ(Get(&package[1], line::x2), 10);
  EXPECT_EQ(package[2].type(), geometry::OBJ_FREE);
  // Only one member that is no line: nothing left to show.
  package[1].set_type(geometry::OBJ_TEXT);
  EXPECT_EQ(RemoveZeroPackageMembers(package.data()), 0);
  EXPECT_EQ(package[0].type(), geometry::OBJ_FREE);
}

}  // namespace
}  // namespace commands::annotation
