#include "commands/draw/paint_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"

namespace commands::draw::testing {
namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;
namespace circle_f = geometry::fields::circle;
namespace poly_f = geometry::fields::polyline;

using Corner = std::pair<double, double>;

double Round(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }

// A fixture drawing: lines, circles, arcs and closed polylines.
struct Figure {
  enum Kind { kLine, kCircle, kArc, kPolyline } kind;
  std::vector<double> v;  // line x1 y1 x2 y2; circle cx cy r; arc cx cy r s e; polyline xs/ys
};

class PaintRegionTest : public ::testing::Test {
 protected:
  void Draw(const std::vector<Figure>& figures) {
    for (const Figure& f : figures) {
      switch (f.kind) {
        case Figure::kLine: h.doc().AddLine(f.v[0], f.v[1], f.v[2], f.v[3], 0, 0); break;
        case Figure::kCircle: h.doc().AddCircle(f.v[0], f.v[1], f.v[2], 0, 0); break;
        case Figure::kArc: h.doc().AddArc(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], 0, 0); break;
        case Figure::kPolyline: AddClosedPolyline(f.v); break;
      }
    }
  }
  // Points x0 y0 x1 y1 ...; the closing side is drawn too.
  void AddClosedPolyline(std::vector<double> points) {
    points.push_back(points[0]);
    points.push_back(points[1]);
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      xs.push_back(points[i]);
      ys.push_back(points[i + 1]);
    }
    std::vector<PrimitiveRecord> buffer(xs.size() + 2);
    const int n = h.doc().MakePolyline(buffer.data(), static_cast<int>(xs.size()), xs.data(),
                                       ys.data(), 0, poly_f::kClosed, 0, 0, 0);
    ASSERT_GT(n, 0);
    h.doc().AddPrimitive(n, buffer.data());
  }
  PaintRegion::BuildResult Build(command::CommandView* cancel = nullptr) {
    return region.Build(h.doc(), 0, h.doc().used_count(), false, PaintRegion::kDefaultTolerance,
                        cancel, progress);
  }
  // The outline around the point: its corners in walking order (each
  // piece's oriented start point), or empty when no closed loop is found.
  std::vector<Corner> Outline(Point2d p, std::vector<std::uint8_t>* kinds = nullptr) {
    Point2d foot;
    const int start = region.FindStart(p, 3.0, &foot, {});
    if (start < 0) return {};
    const int dir = region.StartDirection(start, p, foot);
    if (!region.Trace(start, dir, &loop)) return {};
    std::vector<Corner> corners;
    for (const LoopEntry& e : loop) {
      const BoundaryPiece& piece = region.pieces()[e.piece];
      corners.emplace_back(Round(e.direction > 0 ? piece.sx : piece.ex),
                           Round(e.direction > 0 ? piece.sy : piece.ey));
      if (kinds) kinds->push_back(e.kind);
    }
    return corners;
  }
  // Twice the signed area of the loop's corners (counter-clockwise > 0).
  static double SignedArea(const std::vector<Corner>& c) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const Corner& p = c[i];
      const Corner& q = c[(i + 1) % c.size()];
      a += p.first * q.second - q.first * p.second;
    }
    return a;
  }

  DrawHarness h;
  PaintRegion region;
  std::vector<LoopEntry> loop;
  std::vector<std::string> texts;
  PaintRegion::Progress progress = [this](std::string_view t) { texts.emplace_back(t); };
};

Figure Line(double x1, double y1, double x2, double y2) { return {Figure::kLine, {x1, y1, x2, y2}}; }
Figure Circle(double x, double y, double r) { return {Figure::kCircle, {x, y, r}}; }
Figure Arc(double x, double y, double r, double s, double e) { return {Figure::kArc, {x, y, r, s, e}}; }
Figure Polyline(std::vector<double> points) { return {Figure::kPolyline, std::move(points)}; }

std::vector<Figure> Rectangle(double x0, double y0, double x1, double y1) {
  return {Line(x0, y0, x1, y0), Line(x1, y0, x1, y1), Line(x1, y1, x0, y1), Line(x0, y1, x0, y0)};
}

std::vector<Figure> Join(std::vector<Figure> a, const std::vector<Figure>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct SearchCase {
  const char* name;
  std::vector<Figure> figures;
  Point2d click;
  std::set<Corner> corners;  // the loop's corners (empty: no loop)
  int arcs;                  // arc pieces in the loop
};

// Region searches over small fixtures: the loop found has exactly the
// corners of the smallest region around the click, walked counter-clockwise.
TEST_F(PaintRegionTest, FindsTheSmallestRegionAroundTheClick) {
  const std::vector<SearchCase> cases = {
      {"rectangle", Rectangle(0, 0, 100, 50), {50, 0.5}, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 0},
      {"rectangle near its top", Rectangle(0, 0, 100, 50), {50, 49}, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 0},
      {"overlap of two rectangles",
       Join(Rectangle(0, 0, 100, 100), Rectangle(50, 50, 150, 150)),
       {75, 51},
       {{50, 50}, {100, 50}, {100, 100}, {50, 100}},
       0},
      {"part of one rectangle outside the other",
       Join(Rectangle(0, 0, 100, 100), Rectangle(50, 50, 150, 150)),
       {25, 1},
       {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}},
       0},
      {"circle cut by a line, near the arc",
       {Circle(0, 0, 50), Line(-100, 0, 100, 0)},
       {0, 49},
       {{50, 0}, {-50, 0}},
       1},
      {"circle cut by a line, near the chord",
       {Circle(0, 0, 50), Line(-100, 0, 100, 0)},
       {0, 1},
       {{50, 0}, {-50, 0}},
       1},
      {"circle cut by a circle, the lens",
       {Circle(0, 0, 50), Circle(60, 0, 50)},
       {12, 0},
       {{30, 40}, {30, -40}},
       2},
      {"closed polyline alone", {Polyline({0, 0, 80, 0, 80, 40, 0, 40})}, {40, 1}, {{0, 0}, {80, 0}, {80, 40}, {0, 40}}, 0},
      {"square with diagonals, bottom triangle",
       Join(Rectangle(0, 0, 100, 100), {Line(0, 0, 100, 100), Line(100, 0, 0, 100)}),
       {50, 1},
       {{0, 0}, {100, 0}, {50, 50}},
       0},
      {"half disc of an arc and a line", {Arc(0, 0, 50, 0, 180), Line(-50, 0, 50, 0)}, {0, 48}, {{50, 0}, {-50, 0}}, 1},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    h.doc().InitDrawingData(2000);
    Draw(c.figures);
    ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
    std::vector<std::uint8_t> kinds;
    const std::vector<Corner> corners = Outline(c.click, &kinds);
    EXPECT_EQ(std::set<Corner>(corners.begin(), corners.end()), c.corners);
    EXPECT_EQ(corners.size(), c.corners.size());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kPieceArc), c.arcs);
    if (c.arcs == 0 && corners.size() > 2) EXPECT_GT(SignedArea(corners), 0);
  }
}

// The rectangle walk starts on the clicked side, forward, and goes round
// counter-clockwise.
TEST_F(PaintRegionTest, RectangleIsWalkedFromTheClickedSide) {
  Draw(Rectangle(0, 0, 100, 50));
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  const std::vector<Corner> corners = Outline({50, 0.5});
  const std::vector<Corner> expected = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  EXPECT_EQ(corners, expected);
  EXPECT_EQ(loop.front().direction, 1);
  // Clicked inside its left side drawn downwards: that side walked as drawn.
  const std::vector<Corner> from_left = Outline({0.5, 25});
  const std::vector<Corner> left_expected = {{0, 50}, {0, 0}, {100, 0}, {100, 50}};
  EXPECT_EQ(from_left, left_expected);
}

// Cutting: a T cuts the bar where the stem ends; a stem whose other end is
// loose, a line ending short of the others and collinear overlapping lines
// make no pieces; keys that coincide (a corner met by two lines) make one
// cut point.
TEST_F(PaintRegionTest, CutsAndLooseEnds) {
  struct Case {
    const char* name;
    std::vector<Figure> figures;
    std::size_t pieces;
  };
  const std::vector<Case> cases = {
      {"T junction", {Line(0, 0, 100, 0), Line(50, 0, 50, 50), Line(0, 0, 0, 50), Line(100, 0, 100, 50)}, 2},
      {"line ending short", {Line(0, 0, 100, 0), Line(50, 1, 50, 50)}, 0},
      {"collinear overlapping lines", {Line(0, 0, 100, 0), Line(50, 0, 150, 0)}, 0},
      {"square with both diagonals", Join(Rectangle(0, 0, 100, 100), {Line(0, 0, 100, 100), Line(100, 0, 0, 100)}), 8},
      {"uncut circle", {Circle(0, 0, 10)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.doc().InitDrawingData(2000);
    Draw(c.figures);
    ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
    EXPECT_EQ(region.pieces().size(), c.pieces);
  }
  // The T: the bar is cut at the stem's foot, the stem's own ends are loose
  // (it has one cut point only), the two posts likewise.
  h.doc().InitDrawingData(2000);
  Draw({Line(0, 0, 100, 0), Line(50, 0, 50, 50)});
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  EXPECT_TRUE(region.pieces().empty());  // the bar has one cut only
}

TEST_F(PaintRegionTest, StartPieceRules) {
  Draw({Circle(0, 0, 50), Line(200, 0, 300, 0), Line(300, 0, 300, 100), Line(300, 100, 200, 0)});
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  Point2d foot;
  struct Case {
    const char* name;
    Point2d p;
    int kind;  // of the start piece, 0 for none
  };
  const Case cases[] = {
      {"inside the uncut circle near it", {0, 48}, kPieceCircle},
      {"outside the circle near it", {0, 52}, 0},
      {"far from every piece", {100, 100}, 0},
      {"near a side of the triangle", {250, 1}, kPieceLine},
      {"beyond the end of a side", {190, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int start = region.FindStart(c.p, 3.0, &foot, progress);
    if (c.kind == 0) {
      EXPECT_EQ(start, -1);
    } else {
      ASSERT_GE(start, 0);
      EXPECT_EQ(region.pieces()[start].kind, c.kind);
    }
  }
  texts.clear();
  region.FindStart({250, 1}, 3.0, &foot, progress);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().rfind("Searching....", 0), 0u);
  EXPECT_DOUBLE_EQ(foot.x, 250);
  EXPECT_DOUBLE_EQ(foot.y, 0);
}

// The pieces stay exactly as built through any number of traces (walking a
// piece backwards never swaps its points in the list).
TEST_F(PaintRegionTest, TracingLeavesThePiecesUnchanged) {
  Draw(Join(Rectangle(0, 0, 100, 100), Rectangle(50, 50, 150, 150)));
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  auto snapshot = [&] {
    std::vector<std::vector<double>> s;
    for (const BoundaryPiece& p : region.pieces())
      s.push_back({p.sx, p.sy, p.ex, p.ey, p.start_key, p.end_key, p.middle_key, double(p.used)});
    return s;
  };
  const auto before = snapshot();
  const std::vector<Corner> first = Outline({75, 51});
  const std::vector<Corner> other = Outline({149, 100});
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(Outline({75, 51}), first);
  EXPECT_EQ(std::set<Corner>(other.begin(), other.end()),
            (std::set<Corner>{{100, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 100}, {100, 100}}));
}

// Bad input and Escape: primitives with coordinates that are not finite are
// left out; Escape stops the build with the pieces found so far.
TEST_F(PaintRegionTest, NonFiniteCoordinatesAndEscape) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Draw(Rectangle(0, 0, 100, 50));
  h.doc().AddLine(nan, 0, 50, 50, 0, 0);
  h.doc().AddCircle(inf, 0, 5, 0, 0);
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  EXPECT_EQ(region.pieces().size(), 4u);
  EXPECT_EQ(Outline({50, 0.5}).size(), 4u);
  EXPECT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().rfind("Create intersection list....", 0), 0u);

  h.view().cancel_at_check = 1;
  EXPECT_EQ(Build(&h.view()), PaintRegion::BuildResult::kCancelled);
  EXPECT_TRUE(region.pieces().empty());
}

// The fill polyline of a loop: a closed plain head counting its records,
// line members with flag 8, arc members copied from their circle with flag
// 8, or 24 when walked backwards, keys normalised and kept in order.
TEST_F(PaintRegionTest, LoopPolylineRecords) {
  Draw({Circle(0, 0, 50), Line(-100, 0, 100, 0)});
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  PrimitiveRecord head{}, member{};
  head.set_color(7);
  member.set_color(9);
  ASSERT_EQ(Outline({0, -49}).size(), 2u);  // the lower half
  const std::vector<PrimitiveRecord> r = region.LoopPolyline(loop, head, member);
  ASSERT_EQ(r.size(), 1u + 1u + 2u + 1u);
  EXPECT_EQ(r[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(Get(&r[0], poly_f::polyid), 0);
  EXPECT_EQ(Get(&r[0], poly_f::polyflag), poly_f::kClosed);
  EXPECT_EQ(r[0].nrec(), 4);
  EXPECT_EQ(r[0].color(), 7);
  EXPECT_EQ(r.back().type(), geometry::EMARK);
  for (std::size_t i = 1; i + 1 < r.size(); i += r[i].nrec()) {
    EXPECT_EQ(r[i].color(), 9);
    if (r[i].type() == geometry::OBJ_LINE) {
      EXPECT_EQ(r[i].flag(), geometry::kFlagMember);
      EXPECT_EQ(r[i].nrec(), 1);
    } else {
      ASSERT_EQ(r[i].type(), geometry::OBJ_ARC);
      EXPECT_EQ(r[i].flag(), geometry::kFlagMember);  // the lower arc runs counter-clockwise
      EXPECT_EQ(r[i].nrec(), 2);
      EXPECT_DOUBLE_EQ(Get(&r[i], circle_f::r), 50);
      EXPECT_NEAR(Get(&r[i], circle_f::sdeg), 180, 1e-9);
      EXPECT_NEAR(std::fmod(Get(&r[i], circle_f::edeg), 360.0), 0, 1e-9);
    }
  }
  // The crescent of the second circle outside the first: its own arc is
  // walked forwards, the first circle's backwards (flag 24).
  h.doc().InitDrawingData(2000);
  Draw({Circle(0, 0, 50), Circle(60, 0, 50)});
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  ASSERT_EQ(Outline({108, 0}).size(), 2u);
  const std::vector<PrimitiveRecord> lens = region.LoopPolyline(loop, head, member);
  ASSERT_EQ(lens.size(), 1u + 2u + 2u + 1u);
  std::multiset<int> flags = {lens[1].flag(), lens[3].flag()};
  EXPECT_EQ(flags, (std::multiset<int>{geometry::kFlagMember,
                                       geometry::kFlagMember | geometry::kFlagReversed}));
}


// The fill of a region bounded by arcs encloses the region's area, worked
// out by hand: the polyline the loop becomes measures as the region does,
// whichever way its arcs (of arcs, circles or polyline members) are walked
// and wherever they cross 0 degrees, and
// the loop's signed area is that area. A walk from outside goes round the
// figure clockwise: its signed area is the figure's, negative.
TEST_F(PaintRegionTest, FillPolylineEnclosesTheRegionsArea) {
  const double pi = 3.14159265358979323846;
  const double segment = 2500 * std::acos(0.6) - 30 * 40;  // r 50, chord 30 from the centre
  const double lens = 2 * 2500 * std::acos(0.6) - 30 * 80;  // r 50, centres 60 apart
  struct Case {
    const char* name;
    std::vector<Figure> figures;
    Point2d click;
    double area;
    std::vector<Member> polyline = {};  // a closed polyline of these members too
  };
  const std::vector<Case> cases = {
      {"upper half of a cut circle", {Circle(0, 0, 50), Line(-100, 0, 100, 0)}, {0, 49}, pi * 2500 / 2},
      {"lower half of a cut circle", {Circle(0, 0, 50), Line(-100, 0, 100, 0)}, {0, -49}, pi * 2500 / 2},
      {"segment above a chord", {Circle(0, 0, 50), Line(-100, 30, 100, 30)}, {0, 31}, segment},
      {"rest below the chord", {Circle(0, 0, 50), Line(-100, 30, 100, 30)}, {0, 29}, pi * 2500 - segment},
      {"lens of two circles", {Circle(0, 0, 50), Circle(60, 0, 50)}, {12, 0}, lens},
      {"crescent of the second circle", {Circle(0, 0, 50), Circle(60, 0, 50)}, {108, 0}, pi * 2500 - lens},
      {"right half disc, its arc across 0 degrees", {Arc(0, 0, 50, 270, 90), Line(0, -50, 0, 50)}, {48, 0}, pi * 2500 / 2},
      {"right half disc clicked by its chord", {Arc(0, 0, 50, 270, 90), Line(0, -50, 0, 50)}, {1, 0}, pi * 2500 / 2},
      {"room less a bay standing on its bottom side",
       Join(Rectangle(0, 0, 300, 200), {Line(100, 0, 100, 100.5), Line(100, 100.5, 200, 100.5), Line(200, 100.5, 200, 0)}),
       {50, 1}, 300 * 200 - 100 * 100.5},
      {"the bay", Join(Rectangle(0, 0, 300, 200), {Line(100, 0, 100, 100.5), Line(100, 100.5, 200, 100.5), Line(200, 100.5, 200, 0)}),
       {150, 1}, 100 * 100.5},
      {"quarter disc far off, fractional", {Arc(1e6 + 0.25, 2e6 + 0.75, 12.5, 0, 90), Line(1e6 + 0.25, 2e6 + 0.75, 1e6 + 12.75, 2e6 + 0.75), Line(1e6 + 0.25, 2e6 + 0.75, 1e6 + 0.25, 2e6 + 13.25)}, {1e6 + 5, 2e6 + 1}, pi * 12.5 * 12.5 / 4},
      {"circle of two half-circle members", {}, {0, 48}, pi * 2500,
       {{true, 0, 0, 0, 0, 0, 0, 50, 0, 180}, {true, 0, 0, 0, 0, 0, 0, 50, 180, 360}}},
      {"slot of a polyline with clockwise arcs", {}, {-18, 20}, 100 * 40 + pi * 400,
       {{false, 0, 40, 100, 40}, {true, 0, 0, 0, 0, 100, 20, 20, 270, 90, true}, {false, 100, 0, 0, 0},
        {true, 0, 0, 0, 0, 0, 20, 20, 90, 270, true}}},
      {"D of a polyline whose arc runs through 0 degrees, clicked by its arc", {}, {49, 0.25}, pi * 50.5 * 50.5 / 2,
       {{true, 0, 0, 0, 0, 0, 0, 50.5, 270, 90}, {false, 0, 50.5, 0, -50.5}}},
  };
  PrimitiveRecord head{}, member{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.doc().InitDrawingData(2000);
    Draw(c.figures);
    if (!c.polyline.empty()) AddMixedPolyline(h.doc(), c.polyline);
    ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
    ASSERT_FALSE(Outline(c.click).empty());
    const std::vector<PrimitiveRecord> fill = region.LoopPolyline(loop, head, member);
    ASSERT_FALSE(fill.empty());
    double area = 0;
    ASSERT_EQ(document::GetRecordArea(fill.data(), static_cast<int>(fill.size()) - 1, &area), 0);
    EXPECT_NEAR(area, c.area, 1e-6 * c.area);
    EXPECT_NEAR(region.LoopSignedArea(loop), c.area, 1e-6 * c.area);
    // The click lies inside the fill.
    EXPECT_EQ(document::IsPointInPolylineRecord(c.click.x, c.click.y, fill.data(),
                                                static_cast<int>(fill.size()) - 1),
              1);
  }
  h.doc().InitDrawingData(2000);
  Draw(Join(Rectangle(0.5, 0.25, 100.5, 50.25), {Circle(100.5, 25.25, 10)}));
  ASSERT_EQ(Build(), PaintRegion::BuildResult::kBuilt);
  ASSERT_FALSE(Outline({50, 0}).empty());  // below the bottom side
  EXPECT_NEAR(region.LoopSignedArea(loop), -(5000 + 3.14159265358979323846 * 50), 1e-6);
}


}  // namespace
}  // namespace commands::draw::testing
