#include "commands/edit/cut_geometry.h"

#include "commands/edit/break_bases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/primitive_record.h"

namespace commands::edit {
namespace {

using geometry::PrimitiveRecord;

// Figure records made the way the drawing makes them.
struct Fig {
  PrimitiveRecord r[2] = {};
};
document::COrvaneDoc& Maker() {
  static document::COrvaneDoc doc;
  return doc;
}
Fig Line(double x1, double y1, double x2, double y2) {
  Fig f;
  Maker().MakeLine(f.r, x1, y1, x2, y2, 0, 0);
  return f;
}
Fig Circle(double x, double y, double r) {
  Fig f;
  Maker().MakeCircle(f.r, x, y, r, 0, 0);
  return f;
}
Fig Arc(double x, double y, double r, double s, double e) {
  Fig f;
  Maker().MakeArc(f.r, x, y, r, s, e, 0, 0);
  return f;
}
Fig Ellipse(double x, double y, double a, double b, double rot) {
  Fig f;
  Maker().MakeEllipse(f.r, x, y, a, b, rot, 0, 0);
  return f;
}

struct Segment {
  double x1, y1, x2, y2;
  int keep;
};

// The line pieces a split makes (those with different ends; flag 1 pieces
// only with the attribute option).
std::vector<Segment> LinePieces(const PieceSplit& s, int attribute) {
  std::vector<Segment> out;
  for (int i = 0; i < 3; ++i) {
    if (s.xs[i] == s.xs[i + 1] && s.ys[i] == s.ys[i + 1]) continue;
    if (s.keep[i] == 1 && !attribute) continue;
    out.push_back({s.xs[i], s.ys[i], s.xs[i + 1], s.ys[i + 1], s.keep[i]});
  }
  return out;
}

struct ArcPiece {
  double start, end;
  int keep;
};
std::vector<ArcPiece> CurvePieces(const PieceSplit& s, int attribute) {
  std::vector<ArcPiece> out;
  for (int k = 0; k < 5; ++k) {
    double a = s.bounds[2 * k], b = s.bounds[2 * k + 1];
    const double d = std::fmod(std::fabs(a - b), 360.0);
    if (d < 1e-6 || 360 - d < 1e-6) continue;
    if (s.keep[k] == 1 && !attribute) continue;
    a = std::fmod(a, 360.0);
    b = std::fmod(b, 360.0);
    if (b <= 0) b += 360;
    out.push_back({a, b, s.keep[k]});
  }
  return out;
}

void ExpectSegment(const Segment& s, double x1, double y1, double x2, double y2) {
  const bool same = std::fabs(s.x1 - x1) < 1e-9 && std::fabs(s.y1 - y1) < 1e-9 &&
                    std::fabs(s.x2 - x2) < 1e-9 && std::fabs(s.y2 - y2) < 1e-9;
  const bool reversed = std::fabs(s.x1 - x2) < 1e-9 && std::fabs(s.y1 - y2) < 1e-9 &&
                        std::fabs(s.x2 - x1) < 1e-9 && std::fabs(s.y2 - y1) < 1e-9;
  EXPECT_TRUE(same || reversed) << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
}

TEST(PieceSplitTest, SortArcAnglesAcrossZero) {
  double v[3] = {310, 20, 350};
  SortArcAngles(v, 3, 300, 60, 1);
  EXPECT_EQ(v[0], 310);
  EXPECT_EQ(v[1], 350);
  EXPECT_EQ(v[2], 380);
  double w[3] = {10, 200, 90};
  SortArcAngles(w, 3, 0, 360, 0);
  EXPECT_EQ(w[0], 200);
  EXPECT_EQ(w[2], 10);
}

TEST(PieceSplitTest, SetPieceBoundsChainsSixBoundaries) {
  PieceSplit s;
  SetPieceBounds(s, 1, 2, 3, 4, 5, 6);
  const double want[10] = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.bounds[i], want[i]);
  SetPieceFlags(s, 0, 1, 0, 1, 1);
  EXPECT_EQ(s.keep[2], 0);
  double px, py;
  CalcPolarPoint(1, 1, 2, 90, &px, &py);
  EXPECT_NEAR(px, 1, 1e-12);
  EXPECT_NEAR(py, 3, 1e-12);
}

TEST(CutGeometryTest, EditKindFromOptions) {
  struct Case {
    int cut, stretch, automatic, bline, current, kind;
  } cases[] = {
      {1, 0, 0, 0, 2, 0}, {0, 1, 0, 0, 2, 1}, {1, 1, 0, 0, 0, 2},
      {0, 0, 0, 0, 1, 1},  // both off: unchanged
      {0, 1, 1, 0, 2, 0},  // Auto forces cutting
      {1, 1, 0, 1, 2, 0},  // so does Bline
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditKindOf(c.cut, c.stretch, c.automatic, c.bline, c.current), c.kind)
        << c.cut << c.stretch << c.automatic << c.bline;
}

TEST(CutGeometryTest, SideTests) {
  const Fig l = Line(0, 0, 10, 0);
  EXPECT_EQ(ClassifyPointSide(l.r, 5, 1), 1);
  EXPECT_EQ(ClassifyPointSide(l.r, 5, -1), 2);
  EXPECT_EQ(ClassifyPointSide(l.r, 20, 0), 0);  // on the line, beyond the segment
  const Fig c = Circle(0, 0, 5);
  EXPECT_EQ(ClassifyPointSide(c.r, 1, 1), 1);
  EXPECT_EQ(ClassifyPointSide(c.r, 6, 0), 2);
  EXPECT_EQ(ClassifyPointSide(c.r, 5, 0), 0);
  // A collinear point counts as the right side.
  EXPECT_EQ(SideOfSegmentInView(nullptr, 0, 0, 0, 10, 0, 0, 20, 0), 2);
  EXPECT_EQ(SideOfSegmentInView(nullptr, 0, 0, 0, 10, 0, 0, 3, 4), 1);
  EXPECT_EQ(SideOfCurve(c.r, 1, 1), 1);
  EXPECT_EQ(SideOfCurve(c.r, 7, 0), 2);
  const Fig e = Ellipse(0, 0, 10, 4, 30);
  EXPECT_EQ(SideOfCurve(e.r, 0, 0), 1);
  EXPECT_EQ(SideOfCurve(e.r, 0, 8), 2);
}

TEST(CutGeometryTest, SideOfSegmentInRotatedViewMapsThePointToo) {
  command::testing::CommandHarness h;
  h.view().drafter = true;
  for (double angle : {0.0, 90.0, 137.0, 250.0}) {
    h.view().drafter_angle = angle;
    EXPECT_EQ(SideOfSegmentInView(&h.view(), 0, 0, 0, 10, 0, 0, 5, 5), 1) << angle;
    EXPECT_EQ(SideOfSegmentInView(&h.view(), 0, 0, 0, 10, 0, 0, 5, -5), 2) << angle;
  }
}

TEST(CutGeometryTest, SideOfTangent) {
  const Fig c = Circle(0, 0, 10);
  EXPECT_EQ(SideOfTangent(c.r, 10, 0, 10, 0), 0);
  EXPECT_EQ(SideOfTangent(c.r, 10, 0, 10, 5), 1);  // on the tangent
  EXPECT_EQ(SideOfTangent(c.r, 10, 0, 4, 3), 1);
  EXPECT_EQ(SideOfTangent(c.r, 10, 0, 12, 3), 2);
  const Fig e = Ellipse(0, 0, 10, 5, 0);
  EXPECT_EQ(SideOfTangent(e.r, 10, 0, 9, 0), 1);
  EXPECT_EQ(SideOfTangent(e.r, 10, 0, 11, 0), 2);
  EXPECT_EQ(SideOfTangent(e.r, 0, 5, 0, 6), 2);
}

TEST(CutGeometryTest, SplitLineAtPointTable) {
  const Fig l = Line(0, 0, 10, 0);
  struct Case {
    double ax, bx;
    int attribute;
    std::vector<Segment> made;
  } cases[] = {
      // The part from A towards B goes.
      {6, 8, 0, {{0, 0, 6, 0, 0}}},
      {6, 2, 0, {{10, 0, 6, 0, 0}}},
      // A beyond the end: lengthened; with Attribute the stretch is apart.
      {15, 20, 0, {{0, 0, 15, 0, 0}}},
      {15, 20, 1, {{0, 0, 10, 0, 0}, {10, 0, 15, 0, 1}}},
      // The whole line on B's side of A: the gap from A to the near end.
      {-5, 3, 0, {{-5, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    PieceSplit s;
    SplitLineAtPoint(l.r, c.ax, 0, c.bx, 0, c.attribute, &s);
    EXPECT_EQ(s.keep[0], 0);
    EXPECT_EQ(s.keep[1], 1);
    const std::vector<Segment> made = LinePieces(s, c.attribute);
    ASSERT_EQ(made.size(), c.made.size()) << c.ax << " " << c.bx;
    for (std::size_t i = 0; i < made.size(); ++i) {
      ExpectSegment(made[i], c.made[i].x1, c.made[i].y1, c.made[i].x2, c.made[i].y2);
      EXPECT_EQ(made[i].keep, c.made[i].keep);
    }
  }
  // Single mode's split: points S, A, E, E.
  PieceSplit s;
  SplitLineAtPoint(l.r, 4, 0, 9, 0, 0, &s);
  EXPECT_EQ(s.xs[0], 0);
  EXPECT_EQ(s.xs[1], 4);
  EXPECT_EQ(s.xs[2], 10);
  EXPECT_EQ(s.xs[3], 10);
}

TEST(CutGeometryTest, CtrlSplitOfLineAndCurves) {
  const Fig l = Line(0, 0, 10, 0);
  PieceSplit s;
  SplitLineAtPosition(l.r, 4, 0, &s);
  EXPECT_EQ(LinePieces(s, 0).size(), 2u);  // split in two, nothing removed
  SplitLineAtPosition(l.r, 14, 0, &s);
  ASSERT_EQ(LinePieces(s, 0).size(), 1u);
  ExpectSegment(LinePieces(s, 0)[0], 0, 0, 14, 0);
  SplitLineAtPosition(l.r, -3, 0, &s);
  ExpectSegment(LinePieces(s, 0)[0], -3, 0, 10, 0);

  const Fig a = Arc(0, 0, 10, 0, 90);
  SplitCurveAtPosition(a.r, 30, 0, 10, &s);
  ASSERT_EQ(CurvePieces(s, 0).size(), 2u);
  // Off the arc: the end nearer the first pick moves.
  SplitCurveAtPosition(a.r, 120, 0, 10, &s);
  ASSERT_EQ(CurvePieces(s, 0).size(), 1u);
  EXPECT_NEAR(CurvePieces(s, 0)[0].start, 0, 1e-9);
  EXPECT_NEAR(CurvePieces(s, 0)[0].end, 120, 1e-9);
}

// Boundary line x = 5 running up: its left (side 1) is x < 5.
const Fig kUp = Line(5, -10, 5, 10);

TEST(CutGeometryTest, LineTargetsAgainstALineBoundary) {
  struct Case {
    const char* what;
    Fig target;
    int side, kind, automatic, attribute;
    int result;
    std::vector<Segment> made;
  } cases[] = {
      {"crosses, left cut", Line(0, 0, 10, 0), 1, 0, 0, 0, 1, {{5, 0, 10, 0, 0}}},
      {"crosses, right cut", Line(0, 0, 10, 0), 2, 2, 0, 0, 1, {{0, 0, 5, 0, 0}}},
      {"crosses, extend only", Line(0, 0, 10, 0), 1, 1, 0, 0, 0, {}},
      {"other side, lengthened", Line(6, 0, 8, 0), 1, 1, 0, 0, 1, {{8, 0, 5, 0, 0}}},
      {"other side, lengthened apart", Line(6, 0, 8, 0), 1, 2, 0, 1, 1,
       {{8, 0, 6, 0, 0}, {6, 0, 5, 0, 1}}},
      {"other side, cut only", Line(6, 0, 8, 0), 1, 0, 0, 0, 0, {}},
      {"chosen side, extend", Line(1, 0, 3, 0), 1, 1, 0, 0, 1, {{5, 0, 3, 0, 0}}},
      {"end on the line, other on chosen", Line(5, 0, 2, 0), 1, 0, 0, 0, 1, {}},
      {"end on the line, other on other side", Line(5, 0, 8, 0), 1, 0, 0, 0, 0, {}},
      {"parallel", Line(6, -1, 6, 1), 1, 2, 0, 0, 0, {}},
      {"parallel within 1e-6 degree", Line(6, -1, 6 + 1e-9, 1), 1, 2, 0, 0, 0, {}},
      {"auto, crossing on the extension", Line(6, 0, 8, 0), 1, 0, 1, 0, 0, {}},
      {"auto, crossing within", Line(0, 0, 10, 0), 1, 0, 1, 0, 1, {{5, 0, 10, 0, 0}}},
  };
  for (const Case& c : cases) {
    CutOptions o;
    o.side = c.side, o.edit_kind = c.kind, o.automatic = c.automatic, o.attribute = c.attribute;
    PieceSplit s;
    ASSERT_EQ(SplitTargetAtBoundary(o, kUp.r, c.target.r, &s), c.result) << c.what;
    if (!c.result) continue;
    const std::vector<Segment> made = LinePieces(s, c.attribute);
    ASSERT_EQ(made.size(), c.made.size()) << c.what;
    for (std::size_t i = 0; i < made.size(); ++i) {
      ExpectSegment(made[i], c.made[i].x1, c.made[i].y1, c.made[i].x2, c.made[i].y2);
      EXPECT_EQ(made[i].keep, c.made[i].keep) << c.what;
    }
  }
}

TEST(CutGeometryTest, LineTargetsAgainstACircleBoundary) {
  const Fig circle = Circle(0, 0, 10);
  struct Case {
    const char* what;
    Fig target;
    int side, kind;
    int result;
    std::vector<Segment> made;
  } cases[] = {
      {"inside, outside chosen, extend: the chord", Line(-2, 0, 2, 0), 2, 1, 1,
       {{-10, 0, 10, 0, 0}}},
      {"inside, cut only", Line(-2, 0, 2, 0), 2, 0, 0, {}},
      {"inside, inside chosen: the gaps", Line(-2, 0, 2, 0), 1, 2, 1,
       {{-10, 0, -2, 0, 0}, {2, 0, 10, 0, 0}}},
      {"one in, one out, inside cut", Line(5, 0, 15, 0), 1, 0, 1, {{15, 0, 10, 0, 0}}},
      {"one in, one out, outside cut", Line(5, 0, 15, 0), 2, 0, 1, {{5, 0, 10, 0, 0}}},
      {"one in, one out, outside extend", Line(5, 0, 15, 0), 2, 1, 1, {{15, 0, -10, 0, 0}}},
      {"through, inside cut", Line(-15, 0, 15, 0), 1, 0, 1,
       {{-15, 0, -10, 0, 0}, {10, 0, 15, 0, 0}}},
      {"through, outside cut", Line(-15, 0, 15, 0), 2, 0, 1, {{-10, 0, 10, 0, 0}}},
      {"outside, short of it, lengthened", Line(12, 0, 15, 0), 1, 1, 1, {{10, 0, 15, 0, 0}}},
      {"tangent", Line(-5, 10, 5, 10), 1, 2, 0, {}},
      {"missing", Line(-5, 20, 5, 20), 1, 2, 0, {}},
  };
  for (const Case& c : cases) {
    CutOptions o;
    o.side = c.side, o.edit_kind = c.kind;
    PieceSplit s;
    ASSERT_EQ(SplitTargetAtBoundary(o, circle.r, c.target.r, &s), c.result) << c.what;
    if (!c.result) continue;
    const std::vector<Segment> made = LinePieces(s, 0);
    ASSERT_EQ(made.size(), c.made.size()) << c.what;
    for (std::size_t i = 0; i < made.size(); ++i)
      ExpectSegment(made[i], c.made[i].x1, c.made[i].y1, c.made[i].x2, c.made[i].y2);
  }
}

TEST(CutGeometryTest, LineAgainstAnArcBoundaryCrossedOnce) {
  // The arc's crossing at (10, 0) by a line from inside to outside.
  const Fig arc = Arc(0, 0, 10, -45, 45);
  CutOptions o;
  o.side = 2, o.edit_kind = 0;
  PieceSplit s;
  // Its line meets the arc's circle again at (-10, 0), off the arc.
  ASSERT_EQ(SplitTargetAtBoundary(o, arc.r, Line(5, 0, 15, 0).r, &s), 1);
  std::vector<Segment> made = LinePieces(s, 0);
  ASSERT_EQ(made.size(), 1u);
  ExpectSegment(made[0], 5, 0, 10, 0);
  // A line whose line meets the circle only outside the arc stays.
  EXPECT_EQ(SplitTargetAtBoundary(o, arc.r, Line(-15, 5, -5, 5).r, &s), 0);
}

struct CurveCase {
  const char* what;
  Fig boundary, target;
  int side, kind, attribute;
  int result;
  std::vector<ArcPiece> made;
};

void RunCurveCases(const std::vector<CurveCase>& cases) {
  for (const CurveCase& c : cases) {
    CutOptions o;
    o.side = c.side, o.edit_kind = c.kind, o.attribute = c.attribute;
    PieceSplit s;
    ASSERT_EQ(SplitTargetAtBoundary(o, c.boundary.r, c.target.r, &s), c.result) << c.what;
    if (!c.result) continue;
    const std::vector<ArcPiece> made = CurvePieces(s, c.attribute);
    ASSERT_EQ(made.size(), c.made.size()) << c.what;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_NEAR(made[i].start, c.made[i].start, 1e-6) << c.what << " piece " << i;
      EXPECT_NEAR(made[i].end, c.made[i].end, 1e-6) << c.what << " piece " << i;
      EXPECT_EQ(made[i].keep, c.made[i].keep) << c.what << " piece " << i;
    }
  }
}

TEST(CutGeometryTest, CircleAndArcTargets) {
  const Fig right = Line(-20, 0, 20, 0);  // left (side 1) is above
  RunCurveCases({
      {"circle by a line, left chosen: the lower half stays", right, Circle(0, 0, 10), 1, 0, 0,
       1, {{180, 360, 0}}},
      {"circle by a line, right chosen", right, Circle(0, 0, 10), 2, 2, 0, 1, {{0, 180, 0}}},
      {"a circle is never lengthened", right, Circle(0, 0, 10), 1, 1, 0, 0, {}},
      {"circle by a circle, inside chosen", Circle(10, 0, 10), Circle(0, 0, 10), 1, 0, 0, 1,
       {{60, 300, 0}}},
      {"arc crossed twice, middle above cut", Line(-20, 5, 20, 5), Arc(0, 0, 10, 0, 180), 1, 0,
       0, 1, {{0, 30, 0}, {150, 180, 0}}},
      {"arc crossed twice, with Attribute", Line(-20, 5, 20, 5), Arc(0, 0, 10, 0, 180), 1, 0, 1,
       1, {{0, 30, 0}, {30, 150, 1}, {150, 180, 0}}},
      // Crossed once at 60; the other carrier point (300) lies on the
      // boundary segment, so the kept start runs back to it.
      {"arc crossed once, extend and cut", kUp, Arc(0, 0, 10, 0, 90), 1, 2, 0, 1,
       {{300, 60, 0}}},
      {"arc crossed once, cut only", kUp, Arc(0, 0, 10, 0, 90), 1, 0, 0, 1, {{0, 60, 0}}},
      // Extend only: nothing is cut, the start still runs back.
      {"arc crossed once, extend only", kUp, Arc(0, 0, 10, 0, 90), 1, 1, 0, 1, {{300, 90, 0}}},
      // Short of a segment that crosses its circle once: only the facing
      // end moves.
      {"arc short of the boundary", Line(5, 0, 5, 20), Arc(0, 0, 10, 100, 170), 2, 1, 0, 1,
       {{60, 170, 0}}},
      {"arc short of the boundary, extension apart", Line(5, 0, 5, 20),
       Arc(0, 0, 10, 100, 170), 2, 2, 1, 1, {{60, 100, 1}, {100, 170, 0}}},
      // No carrier point on the boundary figure: made again unchanged.
      {"arc short, nothing to reach", Line(5, 20, 5, 30), Arc(0, 0, 10, 100, 170), 1, 1, 0, 1,
       {{100, 170, 0}}},
  });
}

TEST(CutGeometryTest, EllipseAgainstCircleInFourPoints) {
  CutOptions o;
  o.side = 1, o.edit_kind = 0;
  PieceSplit s;
  ASSERT_EQ(SplitTargetAtBoundary(o, Circle(0, 0, 6).r, Ellipse(0, 0, 10, 4, 0).r, &s), 1);
  int kept = 0, cut = 0;
  for (int k = 0; k < 5; ++k) {
    const double d = std::fmod(std::fabs(s.bounds[2 * k] - s.bounds[2 * k + 1]), 360.0);
    if (d < 1e-6 || 360 - d < 1e-6) continue;
    (s.keep[k] ? cut : kept) += 1;
  }
  EXPECT_EQ(kept, 2);  // around the ends of the long axis, outside the circle
  EXPECT_EQ(cut, 2);
}

// One split serves a whole pass: what an earlier target left in it must not
// reach the pieces of the next.
TEST(CutGeometryTest, ASplitLeftByAnEarlierTargetGivesTheSamePieces) {
  struct Case {
    const char* what;
    Fig boundary, target;
    int automatic;
  };
  const Case cases[] = {
      {"line at a line", kUp, Line(0, 0, 10, 0), 0},
      {"line at a line, auto", kUp, Line(0, 0, 10, 0), 1},
      {"line at a circle", Circle(0, 0, 5), Line(-10, 1, 10, 1), 0},
      {"circle at a line", kUp, Circle(5, 0, 3), 0},
      {"arc at a circle", Circle(0, 0, 5), Arc(5, 0, 3, 90, 270), 0},
      {"ellipse at a line", kUp, Ellipse(5, 0, 4, 2, 0), 0},
  };
  for (const Case& c : cases) {
    CutOptions o;
    o.automatic = c.automatic;
    PieceSplit fresh, left;
    for (int k = 0; k < 5; ++k) left.keep[k] = 7;
    for (double& b : left.bounds) b = 123.5;
    for (int k = 0; k < 4; ++k) left.xs[k] = left.ys[k] = -99;
    ASSERT_EQ(SplitTargetAtBoundary(o, c.boundary.r, c.target.r, &fresh), 1) << c.what;
    ASSERT_EQ(SplitTargetAtBoundary(o, c.boundary.r, c.target.r, &left), 1) << c.what;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(fresh.keep[k], left.keep[k]) << c.what;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(fresh.bounds[k], left.bounds[k]) << c.what;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(fresh.xs[k], left.xs[k]) << c.what;
      EXPECT_EQ(fresh.ys[k], left.ys[k]) << c.what;
    }
  }
}

TEST(CutGeometryTest, UnusableRecordsAreNeverSplit) {
  CutOptions o;
  PieceSplit s;
  Fig nan = Line(0, 0, 10, 0);
  Set(nan.r, geometry::fields::line::x2, std::nan(""));
  EXPECT_EQ(SplitTargetAtBoundary(o, kUp.r, nan.r, &s), 0);
  EXPECT_EQ(SplitTargetAtBoundary(o, kUp.r, Circle(0, 0, 0).r, &s), 0);
  EXPECT_EQ(SplitTargetAtBoundary(o, Circle(0, 0, 1e-9).r, Line(0, 0, 10, 0).r, &s), 0);
  Fig inf = Circle(0, 0, 5);
  Set(inf.r, geometry::fields::circle::r, INFINITY);
  EXPECT_EQ(SplitTargetAtBoundary(o, kUp.r, inf.r, &s), 0);
  // An automatic pass finds the crossing before it checks the records:
  // ends that are not finite are still refused.
  CutOptions automatic;
  automatic.automatic = 1;
  const double bad_values[] = {std::nan(""), INFINITY, -INFINITY};
  for (double bad : bad_values) {
    Fig line = Line(0, 0, 10, 0);
    Set(line.r, geometry::fields::line::x2, bad);
    EXPECT_EQ(SplitTargetAtBoundary(automatic, kUp.r, line.r, &s), 0) << bad;
    EXPECT_EQ(SplitTargetAtBoundary(automatic, line.r, Line(5, -1, 5, 1).r, &s), 0) << bad;
  }
}

// An arc may be stored with angles outside 0..360 (DIVIDE between two arcs
// interpolates them, other programs write them so): -60 to 60 and 300 to
// 420 are the arc from 300 to 60 and must be cut as that arc is. The line
// x = 8 meets the circle of radius 10, and the ellipse of semi-axes 10 and
// 4, at the angles (polar, and parametric) of +-acos(0.8).
TEST(CutGeometryTest, ArcsStoredPastZeroOrAFullTurnAreCutAsTheArcTheyDraw) {
  const double c = std::acos(0.8) * 180 / 3.141592653589793;  // 36.8698976...
  const Fig up = Line(8, -20, 8, 20);  // left (side 1) is x < 8
  struct Stored {
    double s, e;
  };
  const Stored storings[] = {{300, 60}, {-60, 60}, {300, 420}, {-420, -300}, {660, 420}};
  struct Expect {
    int side;
    std::vector<ArcPiece> kept;
  };
  const Expect expects[] = {
      {1, {{360 - c, c, 0}}},                  // the part right of x = 8 stays
      {2, {{300, 360 - c, 0}, {c, 60, 0}}},    // the two ends left of it stay
  };
  for (bool elliptic : {false, true}) {
    for (const Stored& st : storings) {
      Fig target;
      if (elliptic)
        Maker().MakeEllipticArc(target.r, 0, 0, 10, 4, 0, st.s, st.e, 0, 0);
      else
        target = Arc(0, 0, 10, st.s, st.e);
      for (int kind : {0, 2}) {
        for (const Expect& x : expects) {
          SCOPED_TRACE(testing::Message() << (elliptic ? "elliptic arc " : "arc ") << st.s
                                          << ".." << st.e << " kind " << kind << " side "
                                          << x.side);
          CutOptions o;
          o.side = x.side, o.edit_kind = kind;
          PieceSplit s;
          ASSERT_EQ(SplitTargetAtBoundary(o, up.r, target.r, &s), 1);
          std::vector<ArcPiece> made = CurvePieces(s, 0);
          ASSERT_EQ(made.size(), x.kept.size());
          for (std::size_t i = 0; i < made.size(); ++i) {
            double a = made[i].start, b = made[i].end;
            geometry::NormalizeAngleDeg(&a);
            geometry::NormalizeAngleDeg(&b);
            EXPECT_NEAR(a, x.kept[i].start, 1e-9) << "piece " << i;
            EXPECT_NEAR(b, x.kept[i].end, 1e-9) << "piece " << i;
          }
        }
      }
    }
  }
}


// ----- The break pass between base figures.

BreakBases LineBases(const Fig& a, const Fig& b, int automatic = 0, int invert = 0) {
  BreakBases bases;
  bases.first[0] = a.r[0];
  bases.second[0] = b.r[0];
  bases.pick1 = {Get(a.r, geometry::fields::line::x1), Get(a.r, geometry::fields::line::y1)};
  bases.pick2 = {Get(b.r, geometry::fields::line::x1), Get(b.r, geometry::fields::line::y1)};
  bases.automatic = automatic;
  bases.invert = invert;
  return bases;
}
BreakBases CurveBase(const Fig& c, int automatic = 0) {
  BreakBases bases;
  bases.first[0] = c.r[0];
  bases.first[1] = c.r[1];
  bases.automatic = automatic;
  return bases;
}

TEST(BreakBasesTest, LineTargetsLoseWhatLiesBetweenTheBaseLinesOnly) {
  const Fig target = Line(0, 0, 10, 0);
  struct Case {
    const char* what;
    Fig a, b;
    int automatic;
    std::vector<Segment> kept;  // empty: unchanged
  } cases[] = {
      {"both cross", Line(3, -5, 3, 5), Line(6, -5, 6, 5), 0, {{0, 0, 3, 0, 0}, {6, 0, 10, 0, 0}}},
      {"both cross, Auto", Line(3, -5, 3, 5), Line(6, -5, 6, 5), 1,
       {{0, 0, 3, 0, 0}, {6, 0, 10, 0, 0}}},
      // The second base meets the line's extension: only the target's own
      // part goes and nothing is added beyond its end.
      {"one beyond the end", Line(3, -5, 3, 5), Line(20, -5, 20, 5), 0, {{0, 0, 3, 0, 0}}},
      {"one beyond the end, Auto", Line(3, -5, 3, 5), Line(20, -5, 20, 5), 1, {}},
      // A base that stops short of the target counts only without Auto.
      {"short base", Line(3, 1, 3, 5), Line(6, -5, 6, 5), 0, {{0, 0, 3, 0, 0}, {6, 0, 10, 0, 0}}},
      {"short base, Auto", Line(3, 1, 3, 5), Line(6, -5, 6, 5), 1, {}},
      {"both off the target", Line(12, -5, 12, 5), Line(20, -5, 20, 5), 0, {}},
      {"parallel base", Line(0, 3, 10, 3), Line(6, -5, 6, 5), 0, {}},
  };
  for (const Case& c : cases) {
    PieceSplit s;
    const int changed = SplitTargetBetweenBases(LineBases(c.a, c.b, c.automatic), target.r, &s);
    ASSERT_EQ(changed, c.kept.empty() ? 0 : 1) << c.what;
    if (!changed) continue;
    const auto pieces = LinePieces(s, 0);
    ASSERT_EQ(pieces.size(), c.kept.size()) << c.what;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].x1, c.kept[i].x1, 1e-9) << c.what;
      EXPECT_NEAR(pieces[i].x2, c.kept[i].x2, 1e-9) << c.what;
    }
  }
}

TEST(BreakBasesTest, LineThroughABaseCurveLosesTheChordWhenBothEndsLieOutside) {
  PieceSplit s;
  ASSERT_EQ(SplitTargetBetweenBases(CurveBase(Circle(0, 0, 2)), Line(-5, 0, 5, 0).r, &s), 1);
  auto pieces = LinePieces(s, 0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].x2, -2, 1e-9);
  EXPECT_NEAR(pieces[1].x1, 2, 1e-9);
  // Running the other way, the pieces follow the target.
  ASSERT_EQ(SplitTargetBetweenBases(CurveBase(Circle(0, 0, 2)), Line(5, 0, -5, 0).r, &s), 1);
  pieces = LinePieces(s, 0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].x2, 2, 1e-9);
  // A line that ends inside the base is not broken; nor one that misses it.
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Circle(0, 0, 2)), Line(-5, 0, 1, 0).r, &s), 0);
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Circle(0, 0, 2)), Line(-5, 3, 5, 3).r, &s), 0);
  // An arc base: both crossings must lie on the arc.
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Arc(0, 0, 2, 0, 90)), Line(-5, 0, 5, 0).r, &s), 0);
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Arc(0, 0, 2, -10, 190)), Line(-5, 0, 5, 0).r, &s),
            1);
  // An ellipse base 4 x 1.
  ASSERT_EQ(SplitTargetBetweenBases(CurveBase(Ellipse(0, 0, 4, 1, 0)), Line(-5, 0, 5, 0).r, &s),
            1);
  pieces = LinePieces(s, 0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].x2, -4, 1e-9);
  // With Auto the target itself must meet the base.
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Circle(0, 0, 2), 1), Line(-5, 0, -3, 0).r, &s), 0);
}

TEST(BreakBasesTest, CircleBetweenBaseLines) {
  const Fig circle5 = Circle(0, 0, 5);
  PieceSplit s;
  // Two parallel lines x = -3 and x = 3 across the circle: the two arcs
  // between them (through 90 and 270) go; those through 0 and 180 stay.
  ASSERT_EQ(SplitTargetBetweenBases(LineBases(Line(-3, -10, -3, 10), Line(3, -10, 3, 10)),
                                    circle5.r, &s),
            1);
  auto kept = CurvePieces(s, 0);
  ASSERT_EQ(kept.size(), 2u);
  const double c = std::acos(0.6) * 180 / M_PI;  // 53.13
  EXPECT_NEAR(kept[0].start, 180 - c, 1e-6);
  EXPECT_NEAR(kept[0].end, 180 + c, 1e-6);
  EXPECT_NEAR(kept[1].start, 360 - c, 1e-6);
  EXPECT_NEAR(kept[1].end, c, 1e-6);
  // Ctrl at the second pick: the outside arcs go instead.
  ASSERT_EQ(SplitTargetBetweenBases(LineBases(Line(-3, -10, -3, 10), Line(3, 10, 3, -10), 0, 1),
                                    circle5.r, &s),
            1);
  kept = CurvePieces(s, 0);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NEAR(kept[0].start, c, 1e-6);
  EXPECT_NEAR(kept[0].end, 180 - c, 1e-6);
  // Two tangent lines take the whole circle.
  ASSERT_EQ(SplitTargetBetweenBases(LineBases(Line(-5, -10, -5, 10), Line(5, -10, 5, 10)),
                                    circle5.r, &s),
            1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.keep[k], 1);
  EXPECT_TRUE(CurvePieces(s, 0).empty());
  // An arc from 0 to 180 crossed once by each line loses the part between.
  ASSERT_EQ(SplitTargetBetweenBases(LineBases(Line(-3, 0, -3, 10), Line(3, 0, 3, 10)),
                                    Arc(0, 0, 5, 0, 180).r, &s),
            1);
  kept = CurvePieces(s, 0);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NEAR(kept[0].start, 0, 1e-6);
  EXPECT_NEAR(kept[0].end, c, 1e-6);
  EXPECT_NEAR(kept[1].start, 180 - c, 1e-6);
  EXPECT_NEAR(kept[1].end, 180, 1e-6);
  // Lines that miss the circle change nothing.
  EXPECT_EQ(SplitTargetBetweenBases(LineBases(Line(8, -10, 8, 10), Line(9, -10, 9, 10)),
                                    circle5.r, &s),
            0);
}

TEST(BreakBasesTest, CurveTargetsLoseThePartsInsideABaseCurve) {
  PieceSplit s;
  // A circle through the base circle's centre: the part from 300 to 60
  // through 0 lies inside the base.
  ASSERT_EQ(SplitTargetBetweenBases(CurveBase(Circle(5, 0, 5)), Circle(0, 0, 5).r, &s), 1);
  auto kept = CurvePieces(s, 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(kept[0].start, 60, 1e-6);
  EXPECT_NEAR(kept[0].end, 300, 1e-6);
  // Circles that only touch change nothing.
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Circle(10, 0, 5)), Circle(0, 0, 5).r, &s), 0);
  // An ellipse crossing a circle in four points: the two pieces inside go.
  ASSERT_EQ(SplitTargetBetweenBases(CurveBase(Circle(0, 0, 3)), Ellipse(0, 0, 5, 2, 0).r, &s),
            1);
  int removed = 0, stays = 0;
  for (int k = 0; k < 4; ++k) (s.keep[k] ? removed : stays) += 1;
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(stays, 2);
  // Bad records change nothing.
  Fig bad = Circle(0, 0, 5);
  bad.r[0].Set<double>(16, std::nan(""));
  EXPECT_EQ(SplitTargetBetweenBases(CurveBase(Circle(5, 0, 5)), bad.r, &s), 0);
}

}  // namespace
}  // namespace commands::edit
