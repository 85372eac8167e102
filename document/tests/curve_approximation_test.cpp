/*
 * Checks how circles, arcs, ellipses and the arc members of polylines are turned into polylines of
 * straight segments. The fixture's document makes the source records, the conversion gets a number
 * of divisions for the full turn, and the resulting points are compared with computed ones. The
 * current color is set before any record is made, so it can be traced through to the result. The
 * default number of divisions comes from the application profile, which the tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using namespace geometry;
namespace fl = fields::line;

struct Pt {
  double x, y;
};

// The points a polyline runs through: the first member's start, then every
// member's end.
std::vector<Pt> Points(const RecordBuffer& p) {
  std::vector<Pt> out;
  // The count includes the head, so a count of 5 means four segments and five points.
  const int n = p[0].nrec();
  for (int i = 1; i < n; ++i) {
    if (i == 1) out.push_back({Get(&p[i], fl::x1), Get(&p[i], fl::y1)});
    out.push_back({Get(&p[i], fl::x2), Get(&p[i], fl::y2)});
  }
  return out;
}

double AngleOf(Pt p, double cx, double cy) {
  double a = std::atan2(p.y - cy, p.x - cx) * 180 / 3.14159265358979323846;
  // Moves the range of atan2 to 0..360. The tolerance keeps a point at 0 degrees that rounding put
  // slightly below the axis from turning into 360.
  return a < -1e-9 ? a + 360 : a;
}

class CurveApproximation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    doc_.current_attributes().color = 5;
    doc_.current_attributes().layer = 7;
  }
  // An arc about the origin takes two records, hence the size of the array. The radius is 10, and
  // the last argument, 2.5, is what the polyline must carry as its t.
  std::vector<PrimitiveRecord> Arc(double s, double e, bool reversed = false) {
    std::vector<PrimitiveRecord> r(2);
    doc_.MakeArc(r.data(), 0, 0, 10, s, e, 1.5, 2.5);
    // The angles stay as given; the flag alone makes the curve run from e back to s.
    if (reversed) r[0].set_flag(kFlagReversed);
    return r;
  }
  COrvaneDoc doc_;
};

TEST_F(CurveApproximation, CircleClosesExactlyWhereItStarted) {
  std::vector<PrimitiveRecord> c(2);
  doc_.MakeCircle(c.data(), 3, 4, 2, 1, 0);
  Set(c.data(), fields::circle::fillcolor, 253);
  Set(c.data(), fields::circle::fillrgb, 0x123456u);
  RecordBuffer p = MakeCirclePolyline(c.data(), 4);
  // The head and one segment for each of the four divisions.
  ASSERT_EQ(p[0].nrec(), 5);
  EXPECT_EQ(p[0].type(), OBJ_POLYLINE);
  EXPECT_EQ(Get(p.data(), fields::polyline::polyflag), 1);
  EXPECT_EQ(Get(p.data(), fields::polyline::fillcolor), 253);
  EXPECT_EQ(Get(p.data(), fields::polyline::fillrgb), 0x123456u);
  EXPECT_EQ(p[0].color(), 5);
  const std::vector<Pt> pts = Points(p);
  // Steps of 90 degrees about (3, 4) with radius 2, starting at angle 0, which is (5, 4).
  const Pt want[] = {{5, 4}, {3, 6}, {1, 4}, {3, 2}, {5, 4}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(pts[i].x, want[i].x, 1e-12) << i;
    EXPECT_NEAR(pts[i].y, want[i].y, 1e-12) << i;
  }
  EXPECT_EQ(pts[4].x, 5.0);  // exactly back, not by the cosine
  EXPECT_EQ(pts[4].y, 4.0);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(p[i].type(), OBJ_LINE);
    EXPECT_EQ(p[i].flag(), kFlagMember);
    EXPECT_EQ(p[i].nrec(), 1);
    EXPECT_EQ(Get(&p[i], fl::h), 1.0);
  }
}

TEST_F(CurveApproximation, ArcPointsLieOnTheGridOfTheFullCircle) {
  struct Case {
    double s, e;
    bool reversed;
    std::vector<double> angles;  // every point of the polyline
  };
  // With 36 divisions the inner points fall on multiples of 10 degrees, whatever the start, while
  // the arc's own ends are kept as they are. From 0 to 95 the grid point 90 is left out, so the
  // last segment spans 15 degrees instead of leaving a sliver of 5. Reversing gives the same
  // points in the opposite order.
  const Case cases[] = {
      {0, 95, false, {0, 10, 20, 30, 40, 50, 60, 70, 80, 95}},
      {350, 10, false, {350, 0, 10}},  // through 360, taken as 0
      {12, 18, false, {12, 18}},       // inside one step: one segment
      {0, 95, true, {95, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
  };
  for (const Case& c : cases) {
    std::vector<PrimitiveRecord> a = Arc(c.s, c.e, c.reversed);
    RecordBuffer p = MakeArcPolyline(a.data(), 36);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].nrec(), static_cast<int>(c.angles.size()));
    EXPECT_EQ(Get(p.data(), fields::polyline::polyflag), 0);
    EXPECT_EQ(Get(p.data(), fields::polyline::t), 2.5);
    const std::vector<Pt> pts = Points(p);
    ASSERT_EQ(pts.size(), c.angles.size());
    for (std::size_t i = 0; i < pts.size(); ++i)
      EXPECT_NEAR(AngleOf(pts[i], 0, 0), std::fmod(c.angles[i], 360.0), 1e-9)
          << c.s << ".." << c.e << " point " << i;
    for (int i = 1; i < p[0].nrec(); ++i) EXPECT_EQ(p[i].flag(), kFlagMember);
  }
}

TEST_F(CurveApproximation, EllipseDivisionsAreCutAndDefaultToTheSetting) {
  std::vector<PrimitiveRecord> e(2);
  doc_.MakeEllipse(e.data(), 100, 50, 20, 10, 90, 0, 0);
  // The divisions are capped at 3600, which makes 3601 records with the head.
  EXPECT_EQ(MakeEllipsePolyline(e.data(), 5000)[0].nrec(), 3601);
  platform::AppProfile().WriteInt("General", "nDiv3DCircle", 12);
  // 0 divisions means the profile's value, here 12, plus the head.
  EXPECT_EQ(MakeEllipsePolyline(e.data(), 0)[0].nrec(), 13);
  // The profile outlives this test, so the 12 must not stay behind for later readers of the
  // setting.
  platform::AppProfile().WriteInt("General", "nDiv3DCircle", 36);
  RecordBuffer p = MakeEllipsePolyline(e.data(), 4);
  const std::vector<Pt> pts = Points(p);
  // Rotated by 90 degrees about the centre: the major axis runs along y.
  const Pt want[] = {{100, 70}, {90, 50}, {100, 30}, {110, 50}, {100, 70}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(pts[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(pts[i].y, want[i].y, 1e-9) << i;
  }
}

TEST_F(CurveApproximation, EllipticArcsAcrossZero) {
  // Steps of 30 degrees that land exactly on the wrap: the points there
  // are kept, no chord is drawn across the curve.
  struct Case {
    bool reversed;
    std::vector<double> angles;  // parametric, every point in order
  };
  // From 300 through 0 to 60 are 120 degrees, so steps of 30 give four segments and five points,
  // with the wrap in the middle.
  const Case cases[] = {
      {true, {60, 30, 0, 330, 300}},
      {false, {300, 330, 0, 30, 60}},
  };
  for (const Case& c : cases) {
    std::vector<PrimitiveRecord> e(2);
    doc_.MakeEllipticArc(e.data(), 0, 0, 20, 10, 0, 300, 60, 0, 0);
    if (c.reversed) e[0].set_flag(kFlagReversed);
    RecordBuffer p = MakeEllipticArcPolyline(e.data(), 12);
    const std::vector<Pt> pts = Points(p);
    ASSERT_EQ(pts.size(), c.angles.size()) << c.reversed;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const double a = c.angles[i] * 3.14159265358979323846 / 180;
      // Compared by coordinates because the angles are parametric: at 60 the point is (10, 8.66),
      // which seen from the centre lies at about 41 degrees.
      EXPECT_NEAR(pts[i].x, 20 * std::cos(a), 1e-9) << c.reversed << " " << i;
      EXPECT_NEAR(pts[i].y, 10 * std::sin(a), 1e-9) << c.reversed << " " << i;
    }
  }
}

TEST_F(CurveApproximation, PolylineArcMembersBecomeSegments) {
  // A line, then a half-circle arc member of radius 10 about (10, 0).
  std::vector<PrimitiveRecord> poly(4);
  const double xs[] = {0, 0}, ys[] = {-10, 0};
  doc_.MakePolyline(poly.data(), 2, xs, ys, 0, 0, 0, 0, 0);
  doc_.MakeArc(&poly[2], 10, 0, 10, 0, 180, 0, 0);
  // Reversed, the half circle starts at 180 degrees, which is (0, 0), where the line ends; the
  // polyline stays connected.
  poly[2].set_flag(kFlagMember | kFlagReversed);
  // MakePolyline counted only the head and the line; the arc adds two records, 2 and 3.
  poly[0].set_nrec(4);
  EXPECT_EQ(PolylineHasArcs(poly.data(), 4), 1);
  RecordBuffer out = ExpandPolylineArcs(poly.data(), 4, 36);
  ASSERT_FALSE(out.empty());
  // The head, the line, and 18 segments of 10 degrees for the half circle, which fill records 2 to
  // 19.
  EXPECT_EQ(out[0].nrec(), 1 + 1 + 18);
  EXPECT_EQ(out.count(), out[0].nrec());
  EXPECT_EQ(PolylineHasArcs(out.data(), out.count()), 0);
  // Reversed: from 180 degrees (0, 0) back to 0 degrees (20, 0).
  EXPECT_NEAR(Get(&out[2], fl::x1), 0, 1e-9);
  EXPECT_NEAR(Get(&out[19], fl::x2), 20, 1e-9);

  // Without arcs the result is the polyline itself.
  std::vector<PrimitiveRecord> plain(3);
  const double px[] = {0, 1, 1}, py[] = {0, 0, 1};
  doc_.MakePolyline(plain.data(), 3, px, py, 0, 0, 0, 0, 0);
  RecordBuffer same = ExpandPolylineArcs(plain.data(), 3, 36);
  ASSERT_EQ(same.count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(same[i], plain[i]);
}

TEST_F(CurveApproximation, ManyArcMembersNeverOverrunTheBuffer) {
  // 100 arc members of 359 segments each: far beyond the first allocation.
  std::vector<PrimitiveRecord> poly(1 + 200);
  const double xs[] = {0, 1}, ys[] = {0, 0};
  doc_.MakePolyline(poly.data(), 2, xs, ys, 0, 0, 0, 0, 0);
  for (int i = 0; i < 100; ++i) {
    // Arc i takes records 1 + 2i and 2 + 2i; the first one overwrites the line made above.
    doc_.MakeArc(&poly[1 + 2 * i], i, 0, 1, 0, 359, 0, 0);
    poly[1 + 2 * i].set_flag(kFlagMember);
  }
  poly[0].set_nrec(201);
  // 360 divisions make steps of one degree, so 201 records grow to 35901, and the buffer has to
  // grow along with them.
  RecordBuffer out = ExpandPolylineArcs(poly.data(), 201, 360);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].nrec(), 1 + 100 * 359);
  EXPECT_EQ(out.count(), out[0].nrec());
}

}  // namespace
}  // namespace document
