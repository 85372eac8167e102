/*
 * Measures hand-built runs of records, with no drawing behind them, and tests points against
 * polygons and arcs. Each measure writes its value through a pointer and returns a status of its
 * own: 0 when measured, 1 when the record has no such measure, -1 for null records. The tests
 * therefore look at status and value separately. Expected values come from closed formulas for
 * simple shapes, and several shapes are run in both directions because the signed area depends on
 * the direction.
 */
#include "document/record_measures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/tests/polygon_builders.h"

namespace document {
namespace {

using geometry::OBJ_ARC;
using geometry::OBJ_CIRCLE;
using geometry::OBJ_POLYLINE;
using geometry::testing::P3;
namespace gt = geometry::testing;
constexpr double kPi = 3.14159265358979323846;

// Passes the vector's size as the number of readable records, which limits how far the measure may
// look.
int Len(const std::vector<PrimitiveRecord>& r, double* out) {
  return GetRecordLength(r.data(), r.size(), out);
}

// A circle is built as an arc with another type byte, so one helper serves both kinds. The double
// at offset 56 of the head is the height that the surface and edge measures read.
std::vector<PrimitiveRecord> Circle(double r, double t, std::uint8_t type = OBJ_CIRCLE,
                                    double s = 0, double e = 0) {
  std::vector<PrimitiveRecord> recs;
  gt::AppendArc(&recs, 0, 0, r, s, e, false, type);
  recs[0].Set<double>(56, t);
  return recs;
}

TEST(PointInPolygon, RaysThroughVerticesCountOnce) {
  const double xs[] = {0, 4, 4, 0, 0}, ys[] = {0, 0, 4, 4, 0};
  struct Case {
    double x, y;
    int inside;
  } cases[] = {{2, 2, 1}, {5, 2, 0}, {-1, 2, 0}, {2, -1, 0}, {0.5, 3.5, 1}};
  for (const Case& c : cases) EXPECT_EQ(IsPointInPolygon(c.x, c.y, xs, ys, 5), c.inside);
  // A diamond whose vertices lie exactly on the rays from its centre.
  const double dx[] = {0, 2, 0, -2, 0}, dy[] = {-2, 0, 2, 0, -2};
  // Each axis through the centre meets the diamond exactly at a vertex, where two edges join.
  // Counting both edges would give an even number of crossings and make the centre look outside.
  EXPECT_EQ(IsPointInPolygon(0, 0, dx, dy, 5), 1);
  // A single point has no edge and encloses nothing.
  EXPECT_EQ(IsPointInPolygon(0, 0, dx, dy, 1), 0);
}

TEST(PointInPolygon, PolylineRecordWithArcs) {
  // Five records: the head and two arcs of two records each.
  std::vector<PrimitiveRecord> disc = {gt::MakeHead(OBJ_POLYLINE, 5, true)};
  gt::AppendArc(&disc, 0, 0, 1, 0, 180);
  gt::AppendArc(&disc, 0, 0, 1, 180, 360);
  // The chords of both half circles lie on the x axis and enclose nothing. A point can only be
  // found inside when the arcs themselves are followed.
  EXPECT_EQ(IsPointInPolylineRecord(0.2, 0.3, disc.data(), disc.size()), 1);
  // This point is inside the square around the disc, but about 1.27 from the centre, beyond the
  // radius of 1.
  EXPECT_EQ(IsPointInPolylineRecord(0.9, 0.9, disc.data(), disc.size()), 0);
  auto square = gt::Polyline2D({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, true);
  EXPECT_EQ(IsPointInPolylineRecord(0.5, 0.25, square.data(), square.size()), 1);
  // Byte 17 of the head is the closed flag. With it cleared the same square is an open line and
  // holds no point.
  square[0].bytes[17] = 0;
  EXPECT_EQ(IsPointInPolylineRecord(0.5, 0.25, square.data(), square.size()), 0);
}

TEST(Measures, PolylineAreasAreSigned) {
  const std::vector<P3> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  // The list ends on its first point, so the reversed copy is closed as well.
  const std::vector<P3> cw(ccw.rbegin(), ccw.rend());
  double area;
  auto a = gt::Polyline2D(ccw, true);
  EXPECT_EQ(GetRecordSignedArea(a.data(), a.size(), &area), 0);
  EXPECT_DOUBLE_EQ(area, 1);
  auto b = gt::Polyline2D(cw, true);
  GetRecordSignedArea(b.data(), b.size(), &area);
  EXPECT_DOUBLE_EQ(area, -1);
  EXPECT_EQ(GetRecordArea(b.data(), b.size(), &area), 0);
  EXPECT_DOUBLE_EQ(area, 1);
  // Open: no area, but a length and a swept surface.
  auto open = gt::Polyline2D(ccw, false);
  // The four sides add up to 4, and a height of 2 sweeps a surface of 4 * 2 = 8.
  open[0].Set<double>(56, 2.0);
  EXPECT_EQ(GetRecordSignedArea(open.data(), open.size(), &area), 1);
  EXPECT_EQ(area, 0);
  double length, surface;
  EXPECT_EQ(GetRecordLength(open.data(), open.size(), &length), 0);
  EXPECT_DOUBLE_EQ(length, 4);
  GetRecordSurfaceArea(open.data(), open.size(), &surface);
  EXPECT_DOUBLE_EQ(surface, 8);
  // A record count that runs past the readable records is not followed.
  open[0].set_nrec(60000);
  // The head now claims 60000 records while three are readable: the head and two sides of length
  // 1. The length must stop at 2.
  EXPECT_EQ(GetRecordLength(open.data(), 3, &length), 0);
  EXPECT_DOUBLE_EQ(length, 2);
}

TEST(Measures, ArcPolylineAreas) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> arcs;  // start, end, clockwise
    double area;
  } cases[] = {
      {"two half circles", {{0, 180, 0}, {180, 360, 0}}, kPi},
      {"half circles across 0 degrees", {{270, 90, 0}, {90, 270, 0}}, kPi},
      {"clockwise halves", {{180, 360, 1}, {0, 180, 1}}, -kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> recs = {gt::MakeHead(OBJ_POLYLINE, 5, true)};
    // The centre (3, 5) is away from the origin, so parts of the sum that depend on position have
    // to cancel out. Start and end angles are given counter-clockwise even for a clockwise arc;
    // the flag only reverses the travel, so 180..360 runs from 360 back to 180.
    for (const auto& a : c.arcs) gt::AppendArc(&recs, 3, 5, 1, a[0], a[1], a[2] != 0);
    double area, length;
    EXPECT_EQ(GetRecordSignedArea(recs.data(), recs.size(), &area), 0);
    EXPECT_NEAR(area, c.area, 1e-12);
    GetRecordLength(recs.data(), recs.size(), &length);
    // Direction changes the sign of the area but not the length, which is a full circle in each
    // case.
    EXPECT_NEAR(length, 2 * kPi, 1e-12);
  }
  // A square with a half-disc bulge on its top side.
  std::vector<PrimitiveRecord> d = {gt::MakeHead(OBJ_POLYLINE, 6, true), gt::Line2(0, 0, 2, 0),
                                    gt::Line2(2, 0, 2, 2)};
  // The arc runs over the top from (2, 2) to (0, 2) and adds half a unit disc, pi / 2, to the
  // square's 4.
  gt::AppendArc(&d, 1, 2, 1, 0, 180);
  d.push_back(gt::Line2(0, 2, 0, 0));
  double area;
  GetRecordSignedArea(d.data(), d.size(), &area);
  EXPECT_NEAR(area, 4 + kPi / 2, 1e-12);
}

// A room with one rounded corner, drawn either way round, and an arc that
// crosses 0 degrees: the piece between chord and arc of a clockwise
// segment shorter than a half circle is the same piece as counter-clockwise.
TEST(Measures, ClockwiseArcSegmentsEncloseWhatCounterClockwiseOnesDo) {
  const double w = 4200.5, h = 3100.25, r = 1000.5;
  // The full rectangle loses the corner square r * r and gets a quarter disc back.
  const double rounded = w * h - r * r + kPi * r * r / 4;
  std::vector<PrimitiveRecord> ccw = {gt::MakeHead(OBJ_POLYLINE, 7, true), gt::Line2(0, 0, w, 0),
                                      gt::Line2(w, 0, w, h - r)};
  gt::AppendArc(&ccw, w - r, h - r, r, 0, 90);
  ccw.push_back(gt::Line2(w - r, h, 0, h));
  ccw.push_back(gt::Line2(0, h, 0, 0));
  std::vector<PrimitiveRecord> cw = {gt::MakeHead(OBJ_POLYLINE, 7, true), gt::Line2(0, 0, 0, h),
                                     gt::Line2(0, h, w - r, h)};
  // The angles are the same as in the counter-clockwise room. With the clockwise flag the arc is
  // travelled from (w - r, h) to (w, h - r), which joins the lines before and after it.
  gt::AppendArc(&cw, w - r, h - r, r, 0, 90, true);
  cw.push_back(gt::Line2(w, h - r, w, 0));
  cw.push_back(gt::Line2(w, 0, 0, 0));
  // A lens cut off a circle of radius 2 by its chord at x = 1, the arc from
  // 300 through 0 to 60 degrees, closed by the chord.
  const double lens = 4 * kPi / 3 - std::sqrt(3.0);
  const double c = std::sqrt(3.0);
  std::vector<PrimitiveRecord> lens_ccw = {gt::MakeHead(OBJ_POLYLINE, 4, true)};
  gt::AppendArc(&lens_ccw, 0, 0, 2, 300, 60);
  lens_ccw.push_back(gt::Line2(1, c, 1, -c));
  std::vector<PrimitiveRecord> lens_cw = {gt::MakeHead(OBJ_POLYLINE, 4, true), gt::Line2(1, -c, 1, c)};
  gt::AppendArc(&lens_cw, 0, 0, 2, 300, 60, true);
  struct Case {
    const char* name;
    const std::vector<PrimitiveRecord>* polyline;
    double area;
  } cases[] = {{"rounded room counter-clockwise", &ccw, rounded},
               {"rounded room clockwise", &cw, -rounded},
               {"lens counter-clockwise", &lens_ccw, lens},
               {"lens clockwise", &lens_cw, -lens}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double area;
    ASSERT_EQ(GetRecordSignedArea(k.polyline->data(), k.polyline->size(), &area), 0);
    // The tolerance is relative, as the room's area is near 12.8 million while the lens has about
    // 2.5.
    EXPECT_NEAR(area, k.area, 1e-6 * std::fabs(k.area));
    ASSERT_EQ(GetRecordArea(k.polyline->data(), k.polyline->size(), &area), 0);
    EXPECT_NEAR(area, std::fabs(k.area), 1e-6 * std::fabs(k.area));
  }
}

TEST(Measures, HeightsAndSurfaces) {
  double v;
  auto circle = Circle(1, 2);
  EXPECT_EQ(GetRecordSurfaceArea(circle.data(), circle.size(), &v), 0);
  // Top and bottom discs give 2 * pi, and the side gives the circumference 2 * pi times the height
  // 2.
  EXPECT_NEAR(v, 2 * kPi + 4 * kPi, 1e-12);
  EXPECT_EQ(GetRecordEdgeLength(circle.data(), circle.size(), &v), 0);
  // The edges are the two rims; a round side has no upright edge.
  EXPECT_NEAR(v, 4 * kPi, 1e-12);

  PrimitiveRecord line = gt::Line2(0, 0, 3, 0);
  // A negative height measures like a positive one. The surface is 3 * 2 = 6, and the edges are
  // two lengths and two uprights, 2 * 3 + 2 * 2 = 10.
  line.Set<double>(56, -2.0);
  EXPECT_EQ(GetRecordSurfaceArea(&line, 1, &v), 0);
  EXPECT_DOUBLE_EQ(v, 6);
  EXPECT_EQ(GetRecordEdgeLength(&line, 1, &v), 0);
  EXPECT_DOUBLE_EQ(v, 10);

  // Below the threshold a height does not count.
  for (double t : {2.220446e-14, 2.2e-14}) {
    line.Set<double>(56, t);
    GetRecordEdgeLength(&line, 1, &v);
    // The first height equals the threshold and still counts, giving both lengths and both
    // uprights. The second is just below it and leaves the plain length of 3.
    EXPECT_DOUBLE_EQ(v, t >= 2.220446e-14 ? 6 + 2 * t : 3);
  }

  PrimitiveRecord point{};
  point.set_type(geometry::OBJ_POINT);
  point.set_nrec(1);
  // A point has no edge until it gets a height; then the edge is the upright itself.
  EXPECT_EQ(GetRecordEdgeLength(&point, 1, &v), 1);
  point.Set<double>(56, 4.0);
  EXPECT_EQ(GetRecordEdgeLength(&point, 1, &v), 0);
  EXPECT_EQ(v, 4);
}

TEST(Measures, LengthsAndAreasByType) {
  double v;
  // From 350 to 10 the arc passes 0 degrees, so the sweep is 20 and not -340. Its area is that of
  // the sector, 20 / 360 of the disc.
  auto arc = Circle(2, 0, OBJ_ARC, 350, 10);
  EXPECT_EQ(Len(arc, &v), 0);
  EXPECT_NEAR(v, 2 * 20 * kPi / 180, 1e-12);
  EXPECT_EQ(GetRecordArea(arc.data(), arc.size(), &v), 0);
  EXPECT_NEAR(v, 4 * 20.0 / 360 * kPi, 1e-12);

  PrimitiveRecord ellipse[2] = {};
  ellipse[0].set_type(geometry::OBJ_ELLIPSE);
  ellipse[0].set_nrec(2);
  Set(ellipse, geometry::fields::ellipse::xr, 3.0);
  Set(ellipse, geometry::fields::ellipse::yr, 3.0);
  EXPECT_EQ(GetRecordLength(ellipse, 2, &v), 0);
  EXPECT_NEAR(v, 6 * kPi, 1e-12);  // a circle of radius 3
  Set(ellipse, geometry::fields::ellipse::yr, 1.0);
  GetRecordLength(ellipse, 2, &v);
  // The perimeter of a true ellipse has no simple closed form, hence the wider tolerance.
  EXPECT_NEAR(v, 13.3649, 1e-3);  // Ramanujan-close value for 3 x 1
  GetRecordArea(ellipse, 2, &v);
  EXPECT_NEAR(v, 3 * kPi, 1e-12);

  auto face = gt::Face({{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
                        {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}});
  EXPECT_EQ(GetRecordArea(face.data(), face.size(), &v), 0);
  // The hole counts against the area, 16 - 1 = 15, but adds its outline to the length, 16 + 4 =
  // 20.
  EXPECT_DOUBLE_EQ(v, 15);
  EXPECT_EQ(Len(face, &v), 0);
  EXPECT_DOUBLE_EQ(v, 20);
  EXPECT_EQ(GetRecordSurfaceArea(face.data(), face.size(), &v), 0);
  EXPECT_DOUBLE_EQ(v, 15);

  // A package adds its members.
  std::vector<PrimitiveRecord> package = {gt::MakeHead(geometry::OBJ_PACKAGE, 4, false),
                                          gt::Line2(0, 0, 0, 5)};
  auto c = Circle(1, 0);
  package.insert(package.end(), c.begin(), c.end());
  EXPECT_EQ(Len(package, &v), 0);
  EXPECT_NEAR(v, 5 + 2 * kPi, 1e-12);
  // The line has no area of its own, yet it does not spoil the result: the package reports the
  // circle's pi with status 0.
  EXPECT_EQ(GetRecordArea(package.data(), package.size(), &v), 0);
  EXPECT_NEAR(v, kPi, 1e-12);

  PrimitiveRecord other{};
  other.set_type(geometry::OBJ_DIM);
  other.set_nrec(1);
  EXPECT_EQ(GetRecordLength(&other, 1, &v), 1);
  EXPECT_EQ(GetRecordLength(nullptr, 1, &v), -1);
  EXPECT_EQ(GetRecordArea(nullptr, 1, &v), -1);
  // The value is set to zero even when there is nothing to read.
  EXPECT_EQ(v, 0);
}

TEST(Measures, AngleStrictlyOnArc) {
  // Both ends are excluded, and angles are brought into one turn first. So -10..370 means 350..10
  // and contains 5, while 360 against 0..180 falls on the start and does not count.
  struct Case {
    double s, e, a;
    int on;
  } cases[] = {{10, 90, 45, 1}, {10, 90, 10, 0}, {10, 90, 90, 0}, {350, 10, 0, 1},
               {350, 10, 355, 1}, {350, 10, 180, 0}, {-10, 370, 5, 1}, {0, 180, 360, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsAngleStrictlyOnArc(c.s, c.e, c.a), c.on) << c.s << " " << c.e << " " << c.a;
    EXPECT_EQ(IsAngleStrictlyInsideArc(c.s, c.e, c.a), c.on);
  }
  // The points are exactly 5 apart, and a distance equal to the limit still counts as within.
  EXPECT_EQ(IsWithinDistance(0, 0, 3, 4, 5), 1);
  EXPECT_EQ(IsWithinDistance(0, 0, 3, 4, 4.999), 0);
}

}  // namespace
}  // namespace document
