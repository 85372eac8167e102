// DIVIDE3D: its builders as tables of exact coordinates, and scripted runs
// through the harness in plan and elevation views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/divide3d_command.h"
#include "commands/model3d/divide3d_geometry.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;
namespace pf = geometry::fields::point;
namespace cf = geometry::fields::circle;

constexpr int kDivide3D = 33210;
constexpr double kPi = 3.14159265358979323846;

// Builds one figure as raw records, ready for the builders. The angles s and e matter to an arc
// alone, yr and rotation to an ellipse alone: a circle or ellipse given 0 and 360 ignores them.
// Callers pass on data(), so the returned vector has to outlive the pointers taken from it.
std::vector<PrimitiveRecord> Curve(int type, double cx, double cy, double r, double s, double e,
                                   double h = 0, double yr = 0, double rotation = 0) {
  // The document is a throwaway that lends its Make functions. They write into the buffer passed
  // in, so the result does not depend on the document once it is gone.
  document::COrvaneDoc doc;
  std::vector<PrimitiveRecord> rec(3);
  switch (type) {
    case geometry::OBJ_CIRCLE: doc.MakeCircle(rec.data(), cx, cy, r, h, 0); break;
    case geometry::OBJ_ARC: doc.MakeArc(rec.data(), cx, cy, r, s, e, h, 0); break;
    default: doc.MakeEllipse(rec.data(), cx, cy, r, yr, rotation, h, 0); break;
  }
  // The end marker sits at index 2 for circle, arc and ellipse alike, leaving two records before
  // it for the figure itself.
  rec[2] = geometry::EndMarkerRecord();
  return rec;
}

std::vector<PrimitiveRecord> Line(Point3d a, Point3d b) {
  document::COrvaneDoc doc;
  std::vector<PrimitiveRecord> rec(2);
  doc.Make3DLine(rec.data(), a.x, a.y, a.z, b.x, b.y, b.z);
  rec[1] = geometry::EndMarkerRecord();
  return rec;
}

// Compares per coordinate and does not stop the test on a mismatch, so `what` has to name the
// table row or step that failed.
void ExpectPoint(Point3d got, Point3d want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// Measured from the z axis with the height ignored, so it gives a figure's radius only when the
// figure is centred on the origin.
double Radius(Point3d p) { return std::hypot(p.x, p.y); }
// Brings atan2's -180..180 into 0..360: (0, -1) gives -90 and so 270. Near 0 the result can jump,
// since a tiny negative y gives almost 360; the angles compared with it here stay well away from
// that seam.
double Degrees(Point3d p) {
  double a = std::atan2(p.y, p.x) * 180 / kPi;
  return a < 0 ? a + 360 : a;
}

// An open figure cut into n parts yields n - 1 points, its ends left out. The slanted line in 3
// gives points at one and two thirds, the height running along: x = 10/3 at z = 10. The arc from
// 350 to 10 spans 20 degrees across zero, so its middle is at 360, (10, 0, 0); a plain mean of the
// angles, 180, would land on the opposite side.
TEST(Divide3DGeometryTest, PointsOnFiguresKeepTheirHeight) {
  DivisionOptions points;
  points.points = true;
  const auto slanted = Line({0, 0, 0}, {10, 0, 30});
  document::COrvaneDoc doc;
  PrimitiveRecord flat[2];
  doc.MakeLine(flat, 0, 0, 9, 0, 5, 0);
  flat[1] = geometry::EndMarkerRecord();
  const auto arc = Curve(geometry::OBJ_ARC, 0, 0, 10, 350, 10);
  // The rows hold bare pointers into slanted, flat and arc, which therefore have to live until the
  // loop is done.
  const struct {
    const char* what;
    const PrimitiveRecord* figure;
    int n;
    std::vector<Point3d> want;
  } cases[] = {
      {"3D line in 3", slanted.data(), 3, {{10.0 / 3, 0, 10}, {20.0 / 3, 0, 20}}},
      {"2D line at elevation 5", flat, 3, {{3, 0, 5}, {6, 0, 5}}},
      {"arc 350-10 in 2", arc.data(), 2, {{10, 0, 0}}},
  };
  for (const auto& c : cases) {
    const auto got = DividePrimitive(c.figure, c.n, points);
    // Fatal on purpose: the loop below indexes c.want by the size of the result.
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, geometry::OBJ_POINT);
      ExpectPoint(got[i].p1, c.want[i], c.what);
    }
  }
}

TEST(Divide3DGeometryTest, CurvesBetweenCurvesTakeTheShortWayAndTheHeight) {
  // The start angles are 350 and 30. The short way between them is +40, not -320, so the second
  // counts as 390 and the middle is 370. Centre, radius and height are plain means: 5, 15 and 4.
  const auto a = Curve(geometry::OBJ_ARC, 0, 0, 10, 350, 90, 0);
  const auto b = Curve(geometry::OBJ_ARC, 10, 0, 20, 30, 100, 8);
  const auto mid = DivideBetweenCurves(a.data(), b.data(), 2);
  ASSERT_EQ(mid.size(), 1u);
  EXPECT_EQ(mid[0].type, geometry::OBJ_ARC);
  EXPECT_DOUBLE_EQ(mid[0].start, 370);  // not brought back into 0..360
  // The end angle is interpolated apart from the start, (90 + 100) / 2 = 95, so it may be the
  // smaller number of the two. Read round the circle, the arc runs from 10 to 95 degrees.
  EXPECT_DOUBLE_EQ(mid[0].end, 95);
  EXPECT_DOUBLE_EQ(mid[0].cx, 5);
  EXPECT_DOUBLE_EQ(mid[0].a, 15);
  EXPECT_DOUBLE_EQ(mid[0].h, 4);
  // Ellipses at two heights: N - 1 between, the height interpolated.
  const auto e1 = Curve(geometry::OBJ_ELLIPSE, 0, 0, 10, 0, 360, 0, 5, 350);
  const auto e2 = Curve(geometry::OBJ_ELLIPSE, 0, 0, 10, 0, 360, 9, 5, 20);
  const auto ellipses = DivideBetweenCurves(e1.data(), e2.data(), 3);
  ASSERT_EQ(ellipses.size(), 2u);
  EXPECT_DOUBLE_EQ(ellipses[0].h, 3);
  EXPECT_DOUBLE_EQ(ellipses[1].h, 6);
  // The rotation goes from 350 to 20 by the short way of +30, in thirds of 10: 360 and then 370,
  // again without a wrap to 0..360.
  EXPECT_NEAR(ellipses[0].rotation, 360, 1e-9);
  EXPECT_NEAR(ellipses[1].rotation, 370, 1e-9);
}

// A closed circle in 4 has 4 radial lines, the last a full turn on and so back at the start angle.
// An arc in 4 has 3, since its ends get none. Lines run from the curve (p1) to the centre (p2),
// both at the curve's height of 7.
TEST(Divide3DGeometryTest, RadialLinesOfCurvesStayAtTheirHeight) {
  const auto circle = Curve(geometry::OBJ_CIRCLE, 0, 0, 10, 0, 360, 7);
  const auto arc = Curve(geometry::OBJ_ARC, 0, 0, 10, 0, 90, 7);
  const auto c = DivideCurveByAngle(circle.data(), 4);
  ASSERT_EQ(c.size(), 4u);
  ExpectPoint(c[3].p1, {10, 0, 7}, "the last at the start angle");
  ExpectPoint(c[3].p2, {0, 0, 7}, "to the centre");
  EXPECT_EQ(DivideCurveByAngle(arc.data(), 4).size(), 3u);
}

// With a count of 4 the first segment stands at 360 / 4 = 90 degrees. A length of 2 from radius 10
// reaches 12 or 8 on one side, and 9 to 11 when centred. Upright segments keep radius 10 and spend
// the length on z instead.
TEST(Divide3DGeometryTest, SegmentsAcrossACircleAndUpright) {
  const auto circle = Curve(geometry::OBJ_CIRCLE, 0, 0, 10, 0, 360, 0);
  const struct {
    const char* what;
    DivisionMode mode;
    bool inside, upright;
    double base_z;
    double r1, r2, z1, z2;  // radii and heights of the first segment's ends
  } cases[] = {
      {"one-sided, base outside", DivisionMode::kOneSided, false, false, 0, 10, 12, 0, 0},
      {"one-sided, base inside", DivisionMode::kOneSided, true, false, 0, 10, 8, 0, 0},
      {"centred", DivisionMode::kCentred, false, false, 0, 9, 11, 0, 0},
      {"upright, base above", DivisionMode::kOneSided, false, true, 0, 10, 10, 0, 2},
      {"upright, base below", DivisionMode::kOneSided, false, true, -1, 10, 10, 0, -2},
      {"upright centred", DivisionMode::kCentred, false, true, 0, 10, 10, -1, 1},
  };
  for (const auto& c : cases) {
    DivisionOptions o;
    o.mode = c.mode;
    o.length = 2;
    // The side across the curve comes from this flag, not from the base: the first row has its
    // base at the centre and still expects the segment to go outwards, to 12.
    o.inside = c.inside;
    o.upright = c.upright;
    // For upright one-sided segments the base's height picks the direction. A base level with the
    // curve counts as above (0 to 2); one at -1 turns the segment down (0 to -2).
    o.base = {0, 0, c.base_z};
    const auto got = DividePrimitive(circle.data(), 4, o);
    ASSERT_EQ(got.size(), 4u) << c.what;
    EXPECT_NEAR(Radius(got[0].p1), c.r1, 1e-9) << c.what;
    EXPECT_NEAR(Radius(got[0].p2), c.r2, 1e-9) << c.what;
    EXPECT_NEAR(got[0].p1.z, c.z1, 1e-9) << c.what;
    EXPECT_NEAR(got[0].p2.z, c.z2, 1e-9) << c.what;
    EXPECT_NEAR(Degrees(got[0].p1), 90, 1e-9) << c.what;
  }
}

// The line from z = 0 to 30 in 3 is divided at 10 and 20. To the base, the segment ends at the
// base itself, 5 away, and the length of 4 plays no part. The other modes use it: 2 to either
// side, or 4 towards the base, where p1 is the far end and p2 lies on the line.
TEST(Divide3DGeometryTest, TwoPointsInSpace) {
  const Point3d s{0, 0, 0}, e{0, 0, 30}, base{5, 0, 10};
  DivisionOptions o;
  o.length = 4;
  const struct {
    const char* what;
    DivisionMode mode;
    Point3d p1, p2;  // of the first of the two
  } cases[] = {
      {"to the base", DivisionMode::kToBase, {0, 0, 10}, {5, 0, 10}},
      {"centred across", DivisionMode::kCentred, {2, 0, 10}, {-2, 0, 10}},
      {"one side, towards the base", DivisionMode::kOneSided, {4, 0, 10}, {0, 0, 10}},
  };
  for (const auto& c : cases) {
    o.mode = c.mode;
    o.base = base;
    const auto got = DivideTwoPoints(s, e, 3, o);
    ASSERT_EQ(got.size(), 2u) << c.what;
    ExpectPoint(got[0].p1, c.p1, c.what);
    ExpectPoint(got[0].p2, c.p2, c.what);
    // The base lies at z = 10, so a segment aimed straight at it from the second division would
    // slope down; its far end would be near 16.4 in the one-sided mode. Staying at 20 shows that
    // the direction is taken square to the line.
    EXPECT_NEAR(got[1].p1.z, 20, 1e-9) << c.what;  // the second division at 20
  }
}

// Lines of a 60 degree angle crossing at the origin, in a slanted plane
// (the plane through the x axis at 45 degrees): the division is the same
// as in the plan, turned into that plane.
TEST(Divide3DGeometryTest, AngleBetweenTwoLinesInsideAndOutside) {
  const double c60 = std::cos(kPi / 3), s60 = std::sin(kPi / 3), r2 = std::sqrt(0.5);
  // Scaling y by sqrt(0.5) into both y and z keeps lengths and angles: (0, 10) becomes (0, 7.07,
  // 7.07), still 10 from the origin. Dividing y by r2 leads back to the plan.
  auto tilt = [&](double x, double y) { return Point3d{x, y * r2, y * r2}; };
  Line3 l1{tilt(10, 0), tilt(-10, 0)};
  Line3 l2{tilt(10 * c60, 10 * s60), tilt(-5 * c60, -5 * s60)};
  Point3d x;
  // The return value tells the cases apart: 1 for lines that cross, with the crossing written to
  // x, and 0 for parallel ones. The lines are changed in place.
  ASSERT_EQ(OrientLinePair(&l1, &l2, tilt(5, 0), tilt(5 * c60, 5 * s60), &x), 1);
  ExpectPoint(x, {0, 0, 0}, "crossing");
  // Each line runs from its picked side towards the crossing.
  ExpectPoint(l1.a, tilt(10, 0), "line 1");
  ExpectPoint(l2.a, tilt(10 * c60, 10 * s60), "line 2");
  // Fresh copies are needed because the call above may have turned l1 and l2. With the picks on
  // the opposite arms, the far ends at 10 and 5 become the starting points.
  Line3 other1{tilt(10, 0), tilt(-10, 0)}, other2{tilt(10 * c60, 10 * s60), tilt(-5 * c60, -5 * s60)};
  ASSERT_EQ(OrientLinePair(&other1, &other2, tilt(-5, 0), tilt(-2 * c60, -2 * s60), &x), 1);
  ExpectPoint(other1.a, tilt(-10, 0), "line 1 picked on its other arm");
  ExpectPoint(other2.a, tilt(-5 * c60, -5 * s60), "line 2 picked on its other arm");
  // Both lines are handed over as outer end to crossing, the direction that the orienting step
  // gives them. The angle of 60 degrees is passed in, and 3 parts of it leave lines at 20 and 40.
  const auto inner = DivideAngleBetweenLines({tilt(10, 0), x}, {tilt(10 * c60, 10 * s60), x}, x, 60, 3, false);
  ASSERT_EQ(inner.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    // Back into the plan picture: every line runs through the crossing.
    const Point3d p = inner[k].p1, q = inner[k].p2;
    const double want = 20.0 * (k + 1);
    EXPECT_NEAR(Degrees({p.x, p.y / r2, 0}), want, 1e-9) << k;
    // Points of the slanted plane have y equal to z, so this catches a line that leaves the plane,
    // which the angle check, reading x and y alone, would miss.
    EXPECT_NEAR(p.y, p.z, 1e-9);
    ExpectPoint(q, {0, 0, 0}, "towards the crossing");
  }
  // Outside (Ctrl): rays of length min(d11, d21) = 10 at 100 and 200 degrees
  // from line 1 through the outer 300 degrees (260 and 160 in the picture).
  const auto outer = DivideAngleBetweenLines({tilt(10, 0), x}, {tilt(10 * c60, 10 * s60), x}, x, 60, 3, true);
  ASSERT_EQ(outer.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const Point3d t = outer[k].p1;
    const Point3d plan{t.x, t.y / r2, 0};
    EXPECT_NEAR(Radius(plan), 10, 1e-9) << k;
    EXPECT_NEAR(Degrees(plan), 360 - 100.0 * (k + 1), 1e-9) << k;
    ExpectPoint(outer[k].p2, x, "ray from the crossing");
  }
}

// Interpolation joins start to start and end to end, so l2 must be turned first. Unturned, a third
// of the way from (0, 0, 0) to (10, 0, 6) would put the first start at (3.33, 0, 2) instead of (0,
// 0, 2).
TEST(Divide3DGeometryTest, OppositeParallelLinesAreBroughtToOneDirection) {
  Line3 l1{{0, 0, 0}, {10, 0, 0}}, l2{{10, 0, 6}, {0, 0, 6}};
  Point3d x;
  EXPECT_EQ(OrientLinePair(&l1, &l2, {5, 0, 0}, {5, 0, 6}, &x), 0);
  ExpectPoint(l2.a, {0, 0, 6}, "turned");
  const auto between = DivideBetweenLines(l1, l2, 3);
  ASSERT_EQ(between.size(), 2u);
  ExpectPoint(between[0].p1, {0, 0, 2}, "first");
  ExpectPoint(between[0].p2, {10, 0, 2}, "first");
  ExpectPoint(between[1].p1, {0, 0, 4}, "second");
}

// ----- Runs through the harness

class Divide3DTest : public ::testing::Test {
 protected:
  Divide3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Null when no command or a different one is current. The tests use the result unchecked, so
  // call it only after StartMenu has been asserted and while the command still runs.
  CDivide3D* Command() { return dynamic_cast<CDivide3D*>(h.app().current_command()); }
  // Scripts what a pick at exactly this place finds; a click has to use the same coordinates. The
  // hits share the distance 0, so their order in the list is what distinguishes them. Calling it
  // again for a place replaces the earlier script.
  void Pick(double x, double y, std::vector<int> indices) {
    command::testing::FakePicks::Nearest n;
    for (int i : indices) n.hits.push_back({i, 0.0});
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = n;
  }
  // Has to run before StartMenu, since the command takes its settings from the profile when it
  // starts. Type 0 divides the distance between two figures, 1 the angle, 2 the stretch between
  // two points, 3 a single figure.
  void Settings(int type, int count, int line_on = 0, double length = 1000, int side = 0) {
    h.profile().WriteInt("Divide", "Type", type);
    h.profile().WriteInt("Divide", "DivideNum", count);
    h.profile().WriteInt("Divide", "Line", line_on);
    h.profile().WriteString("Divide", "Length", std::to_string(length));
    h.profile().WriteInt("Divide", "Side", side);
  }
  // A click carries only x and y, so the height is supplied by a snap answer queued just before
  // it.
  void ClickAt3D(double x, double y, double z) {
    h.view().snap_answers.push_back({x, y, z});
    h.ClickAt(x, y);
  }
  // The pointers lead into the document's own record array. Fetch them again after an edit, which
  // may move the array or change which records are live.
  std::vector<const PrimitiveRecord*> Of(int type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) out.push_back(r);
    return out;
  }
  draw::testing::DrawHarness h;
};

TEST_F(Divide3DTest, LinesAtTwoHeightsGiveA3DLineMidwayInOneUndoStep) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int b = h.doc().Add3DLine(0, 10, 8, 10, 10, 8);
  Pick(5, 0, {a});
  Pick(5, 10, {b});
  Settings(0, 2);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  EXPECT_STREQ(Command()->GetRuntimeClass(), "CDivide3D");
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "点またはラインを指示");
  h.ClickAt(5, 0);
  EXPECT_EQ(h.last_prompt(), "ラインを指示");
  h.ClickAt(5, 10);
  const auto lines = Of(geometry::OBJ_3DLINE);
  // The 3D line drawn as input is itself counted, at index 0; the new one follows at index 1,
  // midway at y = 5 and z = 4.
  ASSERT_EQ(lines.size(), 2u);
  const PrimitiveRecord* mid = lines[1];
  EXPECT_DOUBLE_EQ(Get(mid, l3::y1), 5);
  EXPECT_DOUBLE_EQ(Get(mid, l3::z1), 4);
  EXPECT_DOUBLE_EQ(Get(mid, l3::z2), 4);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  // The inputs were added outside the command's step, so undo takes away the division and leaves
  // the original 3D line.
  EXPECT_EQ(Of(geometry::OBJ_3DLINE).size(), 1u);
}

// Pairs of the distance kind: which second picks are taken.
TEST_F(Divide3DTest, PairsOfCurvesAndLinesAreJudgedWithTheirHeight) {
  document::COrvaneDoc& d = h.doc();
  const int circle = d.AddCircle(0, 0, 10, 0, 0);
  const int same_circle = d.AddCircle(0, 0, 10, 0, 0);
  const int higher_circle = d.AddCircle(0, 0, 10, 5, 0);
  const int ellipse = d.AddEllipse(100, 0, 10, 5, 0, 0, 0);
  const int higher_ellipse = d.AddEllipse(100, 0, 10, 5, 0, 5, 0);
  const int line = d.AddLine(0, 100, 10, 100, 0, 0);
  // A polyline of a line and an arc segment.
  PrimitiveRecord poly[4] = {};
  poly[0].set_type(geometry::OBJ_POLYLINE);
  // The count of 3 covers this header and the two records after it, where the arc is built. The
  // end marker in poly[3] is not counted, and AddPrimitive is given the same 3.
  poly[0].set_nrec(3);
  d.MakeArc(poly + 1, 0, 120, 5, 0, 180, 0, 0);
  poly[3] = geometry::EndMarkerRecord();
  const int polyline = d.AddPrimitive(3, poly);
  ASSERT_GE(polyline, 0);
  // A second figure is refused when it coincides with the first in height as well, or when the
  // kinds do not pair. The polyline is picked at (0, 125), the top of its arc of radius 5 about
  // (0, 120), so the arc segment is what the command has to judge.
  const struct {
    const char* what;
    int first, second;
    double sx, sy;  // where the second is picked
    bool taken;
  } cases[] = {
      {"the same circle twice", circle, same_circle, 2, 2, false},
      {"circles of one radius at two heights", circle, higher_circle, 2, 2, true},
      {"ellipses of one shape at two heights", ellipse, higher_ellipse, 2, 2, true},
      {"a line and an arc segment of a polyline", line, polyline, 0, 125, false},
  };
  Settings(0, 2);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  for (const auto& c : cases) {
    Pick(1, 1, {c.first});
    Pick(c.sx, c.sy, {c.second});
    // One command runs through the whole table, so beeps and undo steps add up from row to row and
    // are compared with their values before the row.
    const int beeps = h.beeps(), steps = h.undo_steps();
    h.ClickAt(1, 1);
    ASSERT_EQ(Command()->step(), 1) << c.what;
    h.ClickAt(c.sx, c.sy);
    EXPECT_EQ(h.beeps(), beeps + (c.taken ? 0 : 1)) << c.what;
    EXPECT_EQ(h.undo_steps(), steps + (c.taken ? 1 : 0)) << c.what;
    // A refusal leaves the first pick held at step 1. Without this right click the next row's
    // first click would be taken as another second pick.
    if (!c.taken) h.ClickAt(500, 500, 2);  // back to the first pick
    EXPECT_EQ(Command()->step(), 0) << c.what;
  }
}

TEST_F(Divide3DTest, TwoPointsAskForABaseUnlessTheLengthIsZero) {
  Settings(2, 3, 1, 0);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "等分割の第１点を指示");
  ClickAt3D(0, 0, 0);
  // The refusal keeps the first point, so the next click at z = 30 completes the pair. With a
  // length of 0 no base is needed, and the points at 10 and 20 appear at once.
  ClickAt3D(0, 0, 0);  // the same point: refused
  EXPECT_EQ(h.beeps(), 1);
  ClickAt3D(0, 0, 30);
  const auto points = Of(geometry::OBJ_POINT);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(Get(points[0], pf::h), 10);
  EXPECT_DOUBLE_EQ(Get(points[1], pf::h), 20);
  EXPECT_EQ(h.last_prompt(), "等分割の第１点を指示");
  // The right button at the first point leads back to the dialog, which is then cancelled so that
  // the command can be started with new settings.
  h.ClickAt(500, 500, 2);
  h.DialogCancel();
  // Lines to a base point; a base on the line is refused.
  Settings(2, 2, 0);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  ClickAt3D(0, 0, 0);
  ClickAt3D(10, 0, 10);
  EXPECT_EQ(h.last_prompt(), "基点または方向を指示");
  // (20, 0, 20) lies beyond the end of the segment but on the same straight line, so it gives no
  // direction away from it. The total is 2 because the first run already beeped once.
  ClickAt3D(20, 0, 20);
  EXPECT_EQ(h.beeps(), 2);
  ClickAt3D(0, 50, 0);
  const auto lines = Of(geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(lines[0], l3::x1), 5);
  EXPECT_DOUBLE_EQ(Get(lines[0], l3::z1), 5);
  EXPECT_DOUBLE_EQ(Get(lines[0], l3::y2), 50);
}

// In an elevation view the picks look at the point of the view's plane.
TEST_F(Divide3DTest, ACircleInAnElevationViewIsDividedWithItsHeight) {
  h.view().projection = 2;
  const int c = h.doc().AddCircle(0, 0, 10, 6, 0);
  // In this view the second coordinate of a pick is the height: (10, 6) is the circle's point at x
  // = 10, seen at its elevation of 6.
  Pick(10, 6, {c});
  Settings(1, 4);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ラインまたは円･円弧を指示");
  h.ClickAt(10, 6);
  const auto lines = Of(geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 4u);
  for (const PrimitiveRecord* r : lines) {
    EXPECT_DOUBLE_EQ(Get(r, l3::z1), 6);
    EXPECT_DOUBLE_EQ(Get(r, l3::z2), 6);
  }
}

// Two lines on top of each other in the plan, at heights 0 and 5: clicks
// at one place divide the first, the second, then the first again.
TEST_F(Divide3DTest, RepeatedClicksCycleThroughLinesOnTopOfEachOther) {
  const int low = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int high = h.doc().Add3DLine(0, 0, 5, 10, 0, 5);
  Pick(5, 0, {low, high});
  // A length of 0 means no base is asked for, so one click completes a division; with a count of 2
  // it adds a single point, whose height tells which line was taken.
  Settings(3, 2, 1, 0);  // one figure, points at once
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  std::vector<double> heights;
  for (int k = 0; k < 3; ++k) {
    const std::size_t before = Of(geometry::OBJ_POINT).size();
    h.ClickAt(5, 0);
    const auto points = Of(geometry::OBJ_POINT);
    ASSERT_EQ(points.size(), before + 1) << k;
    heights.push_back(Get(points.back(), pf::h));
  }
  EXPECT_EQ(heights, (std::vector<double>{0, 5, 0}));
  EXPECT_EQ(h.undo_steps(), 3);
}

TEST_F(Divide3DTest, AFirstPickTakenAwayByUndoStartsAgainWithABeep) {
  h.doc().BeginUndoStep();
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // Marking the line as created in the open undo step makes it something an undo would remove,
  // which is the case the refusal below is about.
  h.doc().MarkPrimitiveCreated(a, 1);
  Pick(5, 0, {a});
  Settings(3, 2);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  // The length is not 0 here, so the command holds the line and waits at step 1 for a base or
  // direction.
  h.ClickAt(5, 0);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->OnUndo(0), 1);  // refused while the line is held
  h.doc().DeletePrimitive(a, 1);       // taken away all the same, by another edit
  const int beeps = h.beeps();
  // The second click finds the held line gone; the command drops it and returns to the first step
  // instead of dividing.
  h.ClickAt(5, 9);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 0);
}

TEST_F(Divide3DTest, StoredValuesOutsideTheirRangesAreBroughtIn) {
  const struct {
    int type, count;
    int want_type, want_count;
  } cases[] = {{7, 1, 0, 2}, {-1, 70000, 0, 64000}, {3, 5, 3, 5}};
  for (const auto& c : cases) {
    Settings(c.type, c.count);
    ASSERT_TRUE(h.StartMenu(kDivide3D));
    EXPECT_EQ(Command()->settings().Type, c.want_type);
    EXPECT_EQ(Command()->settings().DivideNum, c.want_count);
    h.DialogCancel();
  }
}

TEST_F(Divide3DTest, AFullDrawingEndsKeepingWhatWasAdded) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pick(10, 0, {c});
  Settings(1, 50);
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  h.DialogOk();
  // The array is resized first and the limit then set to the resulting capacity; in the other
  // order the limit would be that of the old array. From there on the drawing cannot grow.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 1005);
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。等分割コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  // How many of the 50 lines fit is left open. What counts is that some stay, and that they form
  // one undo step although the command broke off.
  EXPECT_GT(Of(geometry::OBJ_3DLINE).size(), 0u);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(Divide3DTest, TheDialogIsTheOneOfTheEqualDivisionOnItsOwnTemplate) {
  using D = edit::CDivideDlg;
  ASSERT_TRUE(h.StartMenu(kDivide3D));
  D& d = Command()->dialog();
  ASSERT_TRUE(d.window_exists());
  EXPECT_EQ(d.dialog_template().id, D::kTemplate3DId);
  EXPECT_EQ(d.dialog_template().caption, "等分割(3D)");
  // Distance and angle grey the length controls; the "0" button stays.
  for (int method = 0; method < 4; ++method) {
    d.UserSetChecked(D::kMethods[method], true);
    // The methods are numbered as in the stored Type, so 2 and 3, two points and a single figure,
    // are the ones that use a length.
    for (int id : {D::kLine, D::kLength, D::kLengthEval, D::kPick, D::kSide})
      EXPECT_EQ(d.Enabled(id), method >= 2) << method << " " << id;
    EXPECT_TRUE(d.Enabled(D::kZero)) << method;
  }
  // The equal division's OK: a count of 1 is refused with its message.
  d.UserSetText(D::kCount, "1");
  d.PressButton(1);
  // The button press is handled by the message loop, which has to run dry before the refusal can
  // be seen: the dialog still open and the count set back to 2.
  h.RunUntilIdle();
  EXPECT_TRUE(d.window_exists());
  EXPECT_EQ(d.Text(D::kCount), "2");
  EXPECT_EQ(h.last_message(), "分割数には２以上の整数値をセットしてください。");
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

}  // namespace
}  // namespace commands::model3d
