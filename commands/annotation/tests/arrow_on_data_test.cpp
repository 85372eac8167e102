/*
 * Checks ArrowOnData end to end: the tests store figures in a document, build arrow heads on them
 * for a pick point, and compare the records that come back with expected geometry. The fixture
 * turns coordinates into records and adds them to the document; the index it gets back and a pick
 * go to a build call, which returns a record count, or -1 on failure, and leaves the records in
 * ResultRecords. Describe renders those records as short rounded texts, so whole results compare
 * as lists. Polyline picks go through the picker defined here, so expected results for polylines
 * depend on its distance rule as well as on the builder.
 */
#include "commands/annotation/arrow_on_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/tests/chain_fixtures.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
using geometry::testing::Records;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// The member of a polyline nearest to the point, measured on the records:
// lines by their segment, arcs by their circle.
class NearestMember : public geometry::PolylineSegmentPicker {
 public:
  // Returns 1 and fills both outputs when a line or arc member is found, otherwise 0 with the
  // outputs left as they were. The offset counts records from the polyline head, not members, so
  // an arc's two records move later members on by two.
  int PickPolylineSegment(const PrimitiveRecord* polyline, double x, double y, double* distance,
                          int* offset) override {
    double best = std::numeric_limits<double>::max();
    // The head is record 0 and the scan starts at 1, so no member can have a negative offset and
    // -1 can mean none found.
    int found = -1;
    for (int i = 1; i < polyline->nrec(); ++i) {
      const PrimitiveRecord* m = polyline + i;
      double d = best;
      if (m->type() == geometry::OBJ_LINE) {
        const double ax = Get(m, line::x1), ay = Get(m, line::y1);
        const double dx = Get(m, line::x2) - ax, dy = Get(m, line::y2) - ay;
        // Projects the point on the line as a fraction of its length. On a line of no length this
        // is 0/0; the clamp below then drops the NaN and gives 1, so the distance is that to the
        // line's single point.
        double k = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
        // Clamping to 0..1 measures to the segment, not to its endless carrier: beyond an end, the
        // distance is that to the end point.
        k = std::fmax(0, std::fmin(1, k));
        d = std::hypot(ax + k * dx - x, ay + k * dy - y);
      } else if (m->type() == geometry::OBJ_ARC) {
        // The sweep is ignored, so a pick far from the arc itself but close to its full circle
        // still counts as near. Picks in the tests below have to allow for that.
        d = std::fabs(std::hypot(x - Get(m, circle::x), y - Get(m, circle::y)) -
                      Get(m, circle::r));
      } else {
        // The second record of an arc also ends up here; it carries no geometry of its own to
        // measure.
        continue;
      }
      // The strict comparison keeps the earlier member on a tie, for instance when the pick is as
      // far from both members at a corner.
      if (d < best) {
        best = d;
        found = i;
      }
    }
    if (found < 0) return 0;
    *distance = best;
    *offset = found;
    return 1;
  }
};

// Rounds to three decimals so that results of trigonometry compare as text: 89.99999 becomes "90".
// Adding 0.0 turns a negative zero into a plain one; otherwise -0.0001 would print as "-0" and
// differ from "0".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(v * 1000) / 1000 + 0.0);
  return text;
}

// Records as short texts: "L x1,y1 x2,y2", "A cx,cy r s..e" (arcs, with "cw"
// when travelled clockwise), "C cx,cy r" (circles and dots), "P n" for a
// polyline head with its count ("closed", "filled", "linked" when so).
std::vector<std::string> Describe(const std::vector<PrimitiveRecord>& out, int count) {
  std::vector<std::string> d;
  for (int i = 0; i < count; ++i) {
    const PrimitiveRecord* r = &out[i];
    switch (r->type()) {
      case geometry::OBJ_LINE:
        d.push_back("L " + Num(Get(r, line::x1)) + "," + Num(Get(r, line::y1)) + " " +
                    Num(Get(r, line::x2)) + "," + Num(Get(r, line::y2)));
        break;
      case geometry::OBJ_ARC:
        d.push_back("A " + Num(Get(r, circle::x)) + "," + Num(Get(r, circle::y)) + " " +
                    Num(Get(r, circle::r)) + " " + Num(Get(r, circle::sdeg)) + ".." +
                    Num(Get(r, circle::edeg)) +
                    ((r->flag() & geometry::kFlagReversed) ? " cw" : ""));
        // An arc fills two records; without this step its second record would be described as a
        // primitive of its own.
        ++i;
        break;
      case geometry::OBJ_CIRCLE:
        d.push_back("C " + Num(Get(r, circle::x)) + "," + Num(Get(r, circle::y)) + " " +
                    Num(Get(r, circle::r)));
        ++i;
        break;
      case geometry::OBJ_POLYLINE: {
        // The count includes the head record itself, so "P 4" is a head with three lines, "P 3"
        // may be a head with one arc, and "P 1" is a head without members.
        std::string s = "P " + std::to_string(r->nrec());
        if (Get(r, poly::polyflag) & poly::kClosed) s += " closed";
        if (Get(r, poly::fillcolor)) s += " filled";
        if (r->linkno()) s += " linked";
        d.push_back(s);
        break;
      }
      // An unexpected type becomes a text instead of being skipped, so it shows up in the
      // comparison.
      default: d.push_back("? " + std::to_string(r->type()));
    }
  }
  return d;
}

using Texts = std::vector<std::string>;

// Each test gets a fresh document and picker. Builders made by Builder refer to both, so they must
// not outlive the test.
class ArrowOnDataTest : public ::testing::Test {
 protected:
  // A document that fails to initialise ends the test here, because a fatal failure in SetUp keeps
  // the test body from running.
  void SetUp() override { ASSERT_EQ(doc_.InitDrawingData(), 1); }

  // Stores the records as one figure and returns its index, the value the build calls take.
  int Add(const Records& records) {
    return doc_.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  int AddLine(double x1, double y1, double x2, double y2) {
    return Add({geometry::testing::Line(x1, y1, x2, y2)});
  }
  int AddArc(double cx, double cy, double r, double s, double e) {
    Records rec;
    geometry::testing::AddArc(&rec, cx, cy, r, s, e);
    return Add(rec);
  }
  int AddCircle(double cx, double cy, double r) {
    Records rec;
    geometry::testing::AddCircle(&rec, cx, cy, r);
    return Add(rec);
  }
  // A polyline of members: lines given by their points, arcs appended as
  // they are.
  struct Member {
    bool arc;
    double a, b, c, d, e;  // line x1, y1, x2, y2; arc cx, cy, r, s, e
    bool cw = false;
  };
  static Member Ln(double x1, double y1, double x2, double y2) { return {false, x1, y1, x2, y2, 0}; }
  static Member Ar(double cx, double cy, double r, double s, double e, bool cw = false) {
    return {true, cx, cy, r, s, e, cw};
  }
  // Builds the polyline head first and the members after it. The optional arguments set properties
  // a cut copy is expected to lose (closed, filled) or that tie a polyline to a curve (kind,
  // refno).
  int AddPolyline(const std::vector<Member>& members, std::uint8_t closed = 0,
                  std::uint8_t fill = 0, std::uint8_t kind = 0, std::uint16_t refno = 0) {
    // The head is always reached as rec[0] rather than through a kept pointer, because appending
    // members can move the vector's storage.
    Records rec(1);
    rec[0].set_type(geometry::OBJ_POLYLINE);
    rec[0].set_attr(1);
    rec[0].set_color(1);
    Set(&rec[0], poly::polyflag, closed);
    Set(&rec[0], poly::fillcolor, fill);
    Set(&rec[0], poly::polyid, kind);
    Set(&rec[0], poly::refno, refno);
    // A filled polyline also gets a link number, so that a copy which keeps the link would read
    // "linked" and fail the comparison.
    rec[0].set_linkno(fill ? 4 : 0);
    for (const Member& m : members) {
      if (m.arc) {
        geometry::testing::AddArc(&rec, m.a, m.b, m.c, m.d, m.e,
                                  geometry::kFlagMember | (m.cw ? geometry::kFlagReversed : 0));
      } else {
        geometry::testing::AddLine(&rec, m.a, m.b, m.c, m.d, geometry::kFlagMember);
      }
    }
    // Set last, since the count covers the head and both records of each arc and is known only
    // once all members are in.
    rec[0].set_nrec(static_cast<std::uint16_t>(rec.size()));
    return Add(rec);
  }

  // The default length 10 and angle 90 give round numbers: the length runs along the axis and half
  // the angle is 45 degrees, so the barbs start 10 back from the tip and 10 to either side.
  ArrowOnData Builder(int figure, int both, double x, double y, double length = 10,
                      double angle = 90) {
    return ArrowOnData(doc_, &picker_, ArrowHeadShape{figure, both, length, angle, x, y});
  }
  const PrimitiveRecord* At(int index) { return doc_.RecordAt(index); }

  document::COrvaneDoc doc_;
  NearestMember picker_;
};

// ----- Lines.

TEST_F(ArrowOnDataTest, OverlayHeadsOnALineFollowThePick) {
  const int l = AddLine(0, 0, 100, 0);
  struct Case {
    const char* what;
    int both;
    double px, py;
    Texts want;
  } cases[] = {
      {"middle keeps the first point", 0, 50, 0,
       {"L 10,-10 0,0", "L 10,10 0,0", "L 10,-10 10,10"}},
      {"nearer the second point", 0, 60, 5,
       {"L 90,10 100,0", "L 90,-10 100,0", "L 90,10 90,-10"}},
      {"both ends", 1, 60, 5,
       {"L 10,-10 0,0", "L 10,10 0,0", "L 10,-10 10,10", "L 90,10 100,0", "L 90,-10 100,0",
        "L 90,10 90,-10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowOnData b = Builder(0, c.both, c.px, c.py);
    const int n = b.BuildOnPickedFigure(l);
    EXPECT_EQ(Describe(b.ResultRecords, n), c.want);
    // The returned count leaves out the end mark that follows the last record, so ResultRecords
    // holds at least one record more than the count.
    EXPECT_EQ(b.ResultRecords[n].type(), geometry::EMARK);
    EXPECT_EQ(b.AnEnd, c.both);
  }
}

TEST_F(ArrowOnDataTest, OverlayBuildersGiveHeadsOnlyForEveryFigure) {
  const int l = AddLine(0, 0, 100, 0);
  const int a = AddArc(0, 0, 100, 0, 90);
  const int c = AddCircle(0, 0, 100);
  // Figures 1 and 6 are left out here: they are the ones that cut the figure, and the trimmed
  // tests cover them.
  for (int figure : {0, 2, 3, 4, 5, 7, 8, 9}) {
    for (int both : {0, 1}) {
      for (int index : {l, a, c}) {
        SCOPED_TRACE(testing::Message() << "figure " << figure << " both " << both << " index "
                                        << index);
        ArrowOnData b = Builder(figure, both, 30, 20, 10, 45);
        const int n = b.BuildOnPickedFigure(index);
        EXPECT_EQ(n, (both + 1) * HeadRecordCount(figure));
        EXPECT_EQ(b.AnEnd, both);
        // Heads are separate figures, so none of their records may carry the flag that marks a
        // polyline member.
        for (int i = 0; i < n; ++i)
          EXPECT_EQ(b.ResultRecords[i].flag() & geometry::kFlagMember, 0);
      }
    }
  }
}

TEST_F(ArrowOnDataTest, TrimmedLinePutsTheCutLineFirst) {
  const int l = AddLine(0, 0, 100, 0);
  // Figure 1 cuts the line by the full head length, 10. Figure 6 is a dot centred on the end point
  // with half the length as radius, so it cuts only 5.
  struct Case {
    int figure, both;
    double px;
    Texts want;
  } cases[] = {
      {1, 0, 20, {"L 10,0 100,0", "L 10,-10 0,0", "L 10,10 0,0", "L 10,-10 10,10"}},
      {1, 0, 80, {"L 0,0 90,0", "L 90,10 100,0", "L 90,-10 100,0", "L 90,10 90,-10"}},
      {1, 1, 80,
       {"L 10,0 90,0", "L 10,-10 0,0", "L 10,10 0,0", "L 10,-10 10,10", "L 90,10 100,0",
        "L 90,-10 100,0", "L 90,10 90,-10"}},
      {6, 0, 20, {"L 5,0 100,0", "C 0,0 5"}},
      {6, 1, 20, {"L 5,0 95,0", "C 0,0 5", "C 100,0 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "figure " << c.figure << " both " << c.both);
    ArrowOnData b = Builder(c.figure, c.both, c.px, 0);
    const int n = b.BuildTrimmedOnPickedFigure(l);
    EXPECT_EQ(Describe(b.ResultRecords, n), c.want);
    EXPECT_EQ(b.DroppedEnds, 0);
  }
}

TEST_F(ArrowOnDataTest, ALineTooShortForItsCutBackHeadsIsRefused) {
  const int l = AddLine(0, 0, 15, 0);
  // The line is 15 long. One triangle takes 10 and leaves 5: the cut line and three head lines
  // make 4 records. Two would need 20, so that fails. Two dots take 5 each and leave 5, giving 1 +
  // 2 * 2 = 5 records. A single head of length 20 is longer than the line.
  EXPECT_EQ(Builder(1, 0, 0, 0).BuildTrimmedOnPickedFigure(l), 4);
  EXPECT_EQ(Builder(1, 1, 0, 0).BuildTrimmedOnPickedFigure(l), -1);
  EXPECT_EQ(Builder(6, 1, 0, 0).BuildTrimmedOnPickedFigure(l), 5);
  EXPECT_EQ(Builder(1, 0, 0, 0, 20).BuildTrimmedOnPickedFigure(l), -1);
}

// ----- Arcs and circles.

// The tip of the first head set: figure 0's first line ends there.
std::string Tip(const ArrowOnData& b) { return Num(Get(&b.ResultRecords[0], line::x2)) + "," +
                                               Num(Get(&b.ResultRecords[0], line::y2)); }

TEST_F(ArrowOnDataTest, OneHeadOnAnArcGoesToTheHalfOfThePick) {
  const int ccw = AddArc(0, 0, 100, 0, 90);
  const int cw = AddArc(0, 0, 100, 0, 90);
  // The flag alone makes the arc clockwise; the stored angles stay 0 and 90, so start and end
  // below mean the stored angles, not the travel.
  doc_.RecordAt(cw)->set_flag(geometry::kFlagReversed);
  const double s45 = 100 * std::cos(geometry::kDegToRad * 45);
  // Five degrees before the start angle. Counted counter-clockwise from the start this is 355,
  // past half of the 90-degree sweep, so the head goes to the end angle although the start point
  // is nearer.
  const double s355x = 100 * std::cos(geometry::kDegToRad * -5);
  const double s355y = 100 * std::sin(geometry::kDegToRad * -5);
  struct Case {
    const char* what;
    int index;
    double px, py;
    const char* tip;
  } cases[] = {
      {"middle, counter-clockwise", ccw, s45, s45, "100,0"},
      {"middle, clockwise", cw, s45, s45, "100,0"},
      {"near E", ccw, 10, 100, "0,100"},
      {"near E, clockwise", cw, 10, 100, "0,100"},
      {"near S, clockwise", cw, 100, 10, "100,0"},
      {"just before S, outside", ccw, s355x, s355y, "0,100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowOnData b = Builder(0, 0, c.px, c.py);
    ASSERT_EQ(b.BuildOnPickedFigure(c.index), 3);
    EXPECT_EQ(Tip(b), c.tip);
  }
}

TEST_F(ArrowOnDataTest, OneHeadOnACircleRunsByTheHalfOfThePick) {
  const int c = AddCircle(0, 0, 100);
  ArrowOnData both = Builder(0, 1, 0, 100);
  ASSERT_EQ(both.BuildOnPickedFigure(c), 6);
  // Figure 0 heads consist of lines only, one record and one text each, so the first three texts
  // are head set 0 and the last three are set 1. Each single head must equal one of these halves.
  const Texts all = Describe(both.ResultRecords, 6);
  ArrowOnData upper = Builder(0, 0, 0, 100);
  ASSERT_EQ(upper.BuildOnPickedFigure(c), 3);
  EXPECT_EQ(Describe(upper.ResultRecords, 3), Texts(all.begin(), all.begin() + 3));
  ArrowOnData lower = Builder(0, 0, 0, -100);
  ASSERT_EQ(lower.BuildOnPickedFigure(c), 3);
  EXPECT_EQ(Describe(lower.ResultRecords, 3), Texts(all.begin() + 3, all.end()));
  // Head set 1 runs clockwise from the point at angle 0: its barbs lie below.
  EXPECT_LT(Get(&lower.ResultRecords[0], line::y1), 0);
  EXPECT_GT(Get(&upper.ResultRecords[0], line::y1), 0);
}

TEST_F(ArrowOnDataTest, HalfHeadClosingLinesEndOnTheCarrier) {
  const int ccw = AddArc(0, 0, 100, 0, 90);
  const int cw = AddArc(0, 0, 100, 0, 90);
  doc_.RecordAt(cw)->set_flag(geometry::kFlagReversed);
  const int c = AddCircle(0, 0, 100);
  for (int index : {ccw, cw, c}) {
    for (double side : {50.0, 150.0}) {
      SCOPED_TRACE(testing::Message() << index << " side " << side);
      // 0.7 is close to the cosine of 45 degrees, so the picks lie about 49 and 148 from the
      // centre: one inside the radius of 100, one outside.
      ArrowOnData b = Builder(2, 1, side * 0.7, side * 0.7, 30, 40);
      ASSERT_EQ(b.BuildOnPickedFigure(index), 4);
      for (int set = 0; set < 2; ++set) {
        // A half head is two records, the barb and then its closing line, so set 0 uses records 0
        // and 1, and set 1 uses 2 and 3.
        const PrimitiveRecord* closing = &b.ResultRecords[set * 2 + 1];
        EXPECT_NEAR(std::hypot(Get(closing, line::x2), Get(closing, line::y2)), 100, 1e-9);
        // Of the line's two crossings with the circle, the one a head
        // length from the tip: the closing line stays at its own head.
        const PrimitiveRecord* tip = &b.ResultRecords[set * 2];
        EXPECT_NEAR(std::hypot(Get(closing, line::x2) - Get(tip, line::x2),
                               Get(closing, line::y2) - Get(tip, line::y2)),
                    30, 1e-6);
        // The barb lies on the side of the pick.
        const double barb = std::hypot(Get(closing, line::x1), Get(closing, line::y1));
        EXPECT_EQ(barb < 100, side < 100);
      }
    }
  }
  // Long heads on a short arc: the chord falls back to a tangent, and the
  // closing line across it misses the arc: nothing is built.
  const int short_arc = AddArc(0, 0, 100, 0, 10);
  ArrowOnData b = Builder(2, 1, 35, 35, 30, 40);
  EXPECT_EQ(b.BuildOnPickedFigure(short_arc), -1);
  EXPECT_EQ(b.AnEnd, 1);
}

TEST_F(ArrowOnDataTest, TrimmedArcIsCutWhereTheHeadMeetsIt) {
  const int ccw = AddArc(0, 0, 100, 0, 90);
  const int cw = AddArc(0, 0, 100, 0, 90);
  doc_.RecordAt(cw)->set_flag(geometry::kFlagReversed);
  // A chord of 10 on radius 100 spans 2 asin(0.05) degrees; a dot of radius
  // 5 meets the circle as far.
  const std::string cut = Num(2 * std::asin(0.05) / geometry::kDegToRad);
  const std::string end_cut = Num(90 - 2 * std::asin(0.05) / geometry::kDegToRad);
  struct Case {
    int figure, index, both;
    double px, py;
    std::string arc;
    int n;
  } cases[] = {
      {1, ccw, 0, 100, 10, "A 0,0 100 " + cut + "..90", 5},
      {1, ccw, 0, 10, 100, "A 0,0 100 0.." + end_cut, 5},
      {1, ccw, 1, 10, 100, "A 0,0 100 " + cut + ".." + end_cut, 8},
      {1, cw, 1, 10, 100, "A 0,0 100 " + cut + ".." + end_cut + " cw", 8},
      {1, cw, 0, 10, 100, "A 0,0 100 0.." + end_cut + " cw", 5},
      {6, ccw, 0, 100, 10, "A 0,0 100 " + Num(2 * std::asin(0.025) / geometry::kDegToRad) + "..90", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "figure " << c.figure << " arc " << c.index << " both "
                                    << c.both);
    ArrowOnData b = Builder(c.figure, c.both, c.px, c.py);
    const int n = b.BuildTrimmedOnPickedFigure(c.index);
    // Fatal on purpose: after a failed build there would be no first text to read below.
    ASSERT_EQ(n, c.n);
    EXPECT_EQ(Describe(b.ResultRecords, n).front(), c.arc);
    EXPECT_EQ(b.AnEnd, c.both);
  }
}

TEST_F(ArrowOnDataTest, DotOnACircleLeavesOutItsInsideAndDropsTheSecondEnd) {
  const int c = AddCircle(0, 0, 100);
  const std::string a = Num(2 * std::asin(0.025) / geometry::kDegToRad);
  // On a circle both ends are the same point, (100, 0), so a second dot would cover the first. One
  // dot remains, the circle becomes an arc that skips the dot on both sides, and DroppedEnds
  // reports the end left out.
  const Texts want = {"A 0,0 100 " + a + ".." + Num(360 - 2 * std::asin(0.025) / geometry::kDegToRad),
                      "C 100,0 5"};
  ArrowOnData both = Builder(6, 1, 0, 100);
  const int n = both.BuildTrimmedOnPickedFigure(c);
  EXPECT_EQ(Describe(both.ResultRecords, n), want);
  EXPECT_EQ(both.DroppedEnds, 1);
  ArrowOnData one = Builder(6, 0, 0, 100);
  const int m = one.BuildTrimmedOnPickedFigure(c);
  EXPECT_EQ(Describe(one.ResultRecords, m), want);
  EXPECT_EQ(one.DroppedEnds, 0);
}

TEST_F(ArrowOnDataTest, TriangleOnACircleCutsTheCircleToAnArc) {
  // Both triangles have their tip at angle 0 but run in opposite directions along the circle, so
  // neither is dropped. A single one cuts only its own side; the uncut side stays at 0 or at 360,
  // which is not turned into 0.
  const int c = AddCircle(0, 0, 100);
  const std::string a = Num(2 * std::asin(0.05) / geometry::kDegToRad);
  const std::string b = Num(360 - 2 * std::asin(0.05) / geometry::kDegToRad);
  struct Case {
    int both;
    double py;
    std::string arc;
    int n;
  } cases[] = {
      {0, 100, "A 0,0 100 " + a + "..360", 5},
      {0, -100, "A 0,0 100 0.." + b, 5},
      {1, 100, "A 0,0 100 " + a + ".." + b, 8},
  };
  for (const Case& k : cases) {
    ArrowOnData builder = Builder(1, k.both, 0, k.py);
    const int n = builder.BuildTrimmedOnPickedFigure(c);
    ASSERT_EQ(n, k.n);
    EXPECT_EQ(Describe(builder.ResultRecords, n).front(), k.arc);
  }
}

// ----- Polylines.

TEST_F(ArrowOnDataTest, HeadsOnAWholePolylineGoToItsEnds) {
  // The picks at x = 102 lie 2 off the middle member, so the picker finds that member, yet the
  // head must go to an end of the whole polyline and not to a corner.
  const int p = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100), Ln(100, 100, 200, 100)});
  struct Case {
    const char* what;
    int both;
    double px, py;
    std::vector<const char*> tips;
  } cases[] = {
      {"pick on the first member", 0, 30, 2, {"0,0"}},
      {"pick on the last member", 0, 170, 98, {"200,100"}},
      {"middle member, nearer its end", 0, 102, 70, {"200,100"}},
      {"middle member, nearer its start", 0, 102, 30, {"0,0"}},
      {"both ends", 1, 102, 30, {"0,0", "200,100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowOnData b = Builder(0, c.both, c.px, c.py);
    const int n = b.BuildOnPickedFigure(p);
    ASSERT_EQ(n, 3 * static_cast<int>(c.tips.size()));
    for (size_t k = 0; k < c.tips.size(); ++k) {
      const PrimitiveRecord* head = &b.ResultRecords[3 * k];
      EXPECT_EQ(Num(Get(head, line::x2)) + "," + Num(Get(head, line::y2)), c.tips[k]);
    }
    // ThirdPoint must still hold the caller's pick after the build, also when a head was set at an
    // end far from it.
    EXPECT_EQ(b.ThirdPoint.x, c.px);
    EXPECT_EQ(b.ThirdPoint.y, c.py);
    EXPECT_EQ(b.AnEnd, c.both);
  }
}

TEST_F(ArrowOnDataTest, HalfHeadsAtPolylineEndsLieOnThePicksSide) {
  // Travel: a line east, then a quarter arc up to (200, 100); the same
  // figure travelled back, its arc clockwise.
  const int forth = AddPolyline({Ln(0, 0, 100, 0), Ar(100, 100, 100, 270, 360)});
  const int back = AddPolyline({Ar(100, 100, 100, 270, 360, true), Ln(100, 0, 0, 0)});
  // The barb of a half head: left (1) or right (0) of the travel at its tip.
  auto left_of_travel = [](const PrimitiveRecord* barb, double dx, double dy) {
    const double tx = Get(barb, line::x2), ty = Get(barb, line::y2);
    const double bx = Get(barb, line::x1) - tx, by = Get(barb, line::y1) - ty;
    return dx * by - dy * bx > 0;
  };
  // The pick (50, 5) lies left of the line travelled east but right of it travelled west, so the
  // "back" cases swap the sign of y. One pick decides the side at both ends, including the end on
  // the arc that was not picked.
  struct Case {
    const char* what;
    int index;
    double px, py;  // the pick, on the line member
    bool left;      // the pick's side of the travel
  } cases[] = {
      {"forth, pick left", forth, 50, 5, true},
      {"forth, pick right", forth, 50, -5, false},
      {"back, pick left", back, 50, -5, true},
      {"back, pick right", back, 50, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowOnData b = Builder(2, 1, c.px, c.py, 10, 40);
    ASSERT_EQ(b.BuildOnPickedFigure(c.index), 4);
    // Head at the start points back against the travel there; at the end
    // along it. Travel at (0, 0) is east for "forth", west for "back"; at
    // (200, 100) it is north for "forth", south for "back".
    const bool is_forth = c.index == forth;
    // Each half head has two records, so the start barb is record 0 and the end barb record 2.
    const PrimitiveRecord* start_barb = &b.ResultRecords[0];
    const PrimitiveRecord* end_barb = &b.ResultRecords[2];
    if (is_forth) {
      EXPECT_EQ(left_of_travel(start_barb, 1, 0), c.left);
      EXPECT_EQ(left_of_travel(end_barb, 0, 1), c.left);
    } else {
      EXPECT_EQ(left_of_travel(start_barb, 0, -1), c.left);
      EXPECT_EQ(left_of_travel(end_barb, -1, 0), c.left);
    }
  }
}

TEST_F(ArrowOnDataTest, SubstitutePointsStayOnTheConcaveSideOfSmallArcs) {
  // An arc member of radius 50: a parallel 100 inside would have no radius.
  const int p = AddPolyline({Ln(0, -50, 50, -50), Ar(50, 0, 50, 270, 90)});
  for (bool inside : {true, false}) {
    SCOPED_TRACE(inside);
    // The arc's centre is (50, 0) and its radius 50. x = 80 is 30 from the centre, so inside; x =
    // 110 is 60 from it, so outside. The arc is the nearer member both times.
    const double px = inside ? 80 : 110;
    ArrowOnData b = Builder(2, 0, px, 0, 10, 40);
    ASSERT_EQ(b.BuildOnPickedFigure(p), 2);
    const PrimitiveRecord* barb = &b.ResultRecords[0];
    // The head belongs at the polyline's end, (50, 50), where the arc stops.
    EXPECT_NEAR(Get(barb, line::x2), 50, 1e-9);
    EXPECT_NEAR(Get(barb, line::y2), 50, 1e-9);
    // Distance of the barb's start from the arc's centre: below 50 means it lies on the inside,
    // the side of the pick.
    const double r = std::hypot(Get(barb, line::x1) - 50, Get(barb, line::y1));
    EXPECT_EQ(r < 50, inside);
  }
  // The same arc first: the point steering the start head stays near the
  // start, so that head sits at the polyline's start, not at the junction.
  const int first = AddPolyline({Ar(50, 0, 50, 270, 90), Ln(50, 50, 0, 50)});
  ArrowOnData b = Builder(2, 1, 80, 0, 10, 40);
  ASSERT_EQ(b.BuildOnPickedFigure(first), 4);
  EXPECT_NEAR(Get(&b.ResultRecords[0], line::x2), 50, 1e-9);
  EXPECT_NEAR(Get(&b.ResultRecords[0], line::y2), -50, 1e-9);
  EXPECT_LT(std::hypot(Get(&b.ResultRecords[0], line::x1) - 50, Get(&b.ResultRecords[0], line::y1)),
            50);
}

TEST_F(ArrowOnDataTest, TrimmedWholePolylineIsOpenAndCutAtItsEnds) {
  const int open = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100), Ln(100, 100, 200, 100)});
  // Closed and filled on purpose: its copy must read plain "P 4", since a polyline cut open can
  // keep neither property nor the link.
  const int closed = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100), Ln(100, 100, 0, 0)},
                                 1, 5);
  // The first member is 5 long, less than the head length of 10. Its end loses the head and the
  // member stays uncut, while the other end is still built.
  const int short_start = AddPolyline({Ln(0, 0, 5, 0), Ln(5, 0, 100, 0), Ln(100, 0, 100, 100)});
  const int short_end = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100), Ln(100, 100, 100, 105)});
  const int corner = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100)});
  struct Case {
    const char* what;
    int index, figure, both;
    double px, py;
    Texts copy;
    int n, dropped;
  } cases[] = {
      {"one end at the start", open, 1, 0, 30, 1,
       {"P 4", "L 10,0 100,0", "L 100,0 100,100", "L 100,100 200,100"}, 7, 0},
      {"one end at the end, dot", open, 6, 0, 170, 101,
       {"P 4", "L 0,0 100,0", "L 100,0 100,100", "L 100,100 195,100"}, 6, 0},
      {"both ends", open, 1, 1, 30, 1,
       {"P 4", "L 10,0 100,0", "L 100,0 100,100", "L 100,100 190,100"}, 10, 0},
      {"closed and filled", closed, 1, 0, 30, 1,
       {"P 4", "L 10,0 100,0", "L 100,0 100,100", "L 100,100 0,0"}, 7, 0},
      {"short first member", short_start, 1, 1, 50, 1,
       {"P 4", "L 0,0 5,0", "L 5,0 100,0", "L 100,0 100,90"}, 7, 1},
      {"short last member", short_end, 1, 1, 50, 1,
       {"P 4", "L 10,0 100,0", "L 100,0 100,100", "L 100,100 100,105"}, 7, 1},
      // Two members: the heads at the polyline's two ends, not at the ends
      // of the picked member; the polyline stays one.
      {"two members, both ends, picked on the second", corner, 1, 1, 101, 50,
       {"P 3", "L 10,0 100,0", "L 100,0 100,90"}, 9, 0},
      {"two members, both ends, dot", corner, 6, 1, 50, 1,
       {"P 3", "L 5,0 100,0", "L 100,0 100,95"}, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowOnData b = Builder(c.figure, c.both, c.px, c.py);
    const int n = b.BuildTrimmedOnPickedFigure(c.index);
    ASSERT_EQ(n, c.n);
    const Texts got = Describe(b.ResultRecords, n);
    const int copied = static_cast<int>(c.copy.size());
    // The copied members are all lines, so texts and records match one to one here and the copy's
    // text count can be taken from the record count below.
    EXPECT_EQ(Texts(got.begin(), got.begin() + copied), c.copy);
    EXPECT_EQ(b.DroppedEnds, c.dropped);
    EXPECT_EQ(b.Figure, c.figure);
    // AnEnd keeps what was asked for and DroppedEnds counts what was left out: with both ends
    // asked for and one dropped, (1 - 1 + 1) * 3 = 3 head records remain.
    EXPECT_EQ(b.AnEnd, c.both);
    // The heads after the copy: (AnEnd - DroppedEnds + 1) x t.
    EXPECT_EQ(n - copied, (c.both - c.dropped + 1) * HeadRecordCount(c.figure));
  }
  // The short last member: the start head stays, the tip at (0, 0).
  ArrowOnData b = Builder(1, 1, 50, 1);
  ASSERT_EQ(b.BuildTrimmedOnPickedFigure(short_end), 7);
  // Records 0 to 3 are the copied polyline, so record 4 is the first line of the remaining head.
  EXPECT_EQ(Num(Get(&b.ResultRecords[4], line::x2)) + "," + Num(Get(&b.ResultRecords[4], line::y2)),
            "0,0");
}

TEST_F(ArrowOnDataTest, DotOnAMiddleMemberSplitsThePolylineAndCutsItsNeighbours) {
  const int p = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100), Ln(100, 100, 200, 100)});
  // The dots sit on the corners (100, 0) and (100, 100) and reach 5 into both members that meet
  // there, so the neighbours are cut as well as the picked member.
  ArrowOnData b = Builder(6, 1, 101, 50);
  const int n = b.BuildTrimmedOnPickedElement(p);
  // N + 2t + 2.
  ASSERT_EQ(n, 10);
  // The order is the part before the picked member, the part after it, the picked member, then the
  // dots. The split adds two polyline heads: 4 + 2 * 2 + 2 = 10.
  EXPECT_EQ(Describe(b.ResultRecords, n),
            (Texts{"P 2", "L 0,0 95,0", "P 2", "L 105,100 200,100", "P 2", "L 100,5 100,95",
                   "C 100,0 5", "C 100,100 5"}));
}

TEST_F(ArrowOnDataTest, OneHeadOnAMemberSplitsThePolylineAtThatEnd) {
  const int p = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100), Ln(100, 100, 200, 100)},
                            1, 3);
  // A triangle lies along the picked member alone, so only that member gets shorter; a dot also
  // cuts the neighbour at the corner. The source is closed and filled, yet both parts must come
  // out plain.
  struct Case {
    const char* what;
    int figure;
    double px, py;
    Texts want;
  } cases[] = {
      {"head at the member's start", 1, 101, 20,
       {"P 2", "L 0,0 100,0", "P 3", "L 100,10 100,100", "L 100,100 200,100", "L 110,10 100,0",
        "L 90,10 100,0", "L 110,10 90,10"}},
      {"head at the member's end", 1, 101, 80,
       {"P 3", "L 0,0 100,0", "L 100,0 100,90", "P 2", "L 100,100 200,100", "L 90,90 100,100",
        "L 110,90 100,100", "L 90,90 110,90"}},
      {"first member, head at its start: a bare head", 1, 20, 1,
       {"P 1", "P 4", "L 10,0 100,0", "L 100,0 100,100", "L 100,100 200,100", "L 10,-10 0,0",
        "L 10,10 0,0", "L 10,-10 10,10"}},
      {"dot at the member's end cuts the next member too", 6, 101, 80,
       {"P 3", "L 0,0 100,0", "L 100,0 100,95", "P 2", "L 105,100 200,100", "C 100,100 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowOnData b = Builder(c.figure, 0, c.px, c.py);
    const int n = b.BuildTrimmedOnPickedElement(p);
    // N + t + 1.
    EXPECT_EQ(n, 4 + HeadRecordCount(c.figure) + 1);
    EXPECT_EQ(Describe(b.ResultRecords, n), c.want);
  }
}

TEST_F(ArrowOnDataTest, ArcMembersAreCutInTheirTravelDirection) {
  const int forth = AddPolyline({Ln(0, 0, 100, 0), Ar(100, 100, 100, 270, 360)});
  const int back = AddPolyline({Ar(100, 100, 100, 270, 360, true), Ln(100, 0, 0, 0)});
  const std::string cut = Num(2 * std::asin(0.05) / geometry::kDegToRad);
  // The pick lies on the arc 10 degrees before angle 360, well within the half next to (200, 100).
  const double px = 100 + 100 * std::cos(geometry::kDegToRad * 350);
  const double py = 100 + 100 * std::sin(geometry::kDegToRad * 350);
  // Picked near (200, 100): the end of "forth", the start of "back".
  ArrowOnData f = Builder(1, 0, px, py);
  // N + t + 1, the polyline of 4 records.
  ASSERT_EQ(f.BuildTrimmedOnPickedElement(forth), 8);
  // Three records reach from the polyline head to the arc's first record, so the last text is the
  // cut arc. The end at 360 degrees is cut although it is the travel's end here and its start in
  // "back".
  EXPECT_EQ(Describe(f.ResultRecords, 3).back(), "A 100,100 100 270.." + Num(360 - std::stod(cut)));
  ArrowOnData r = Builder(1, 0, px, py);
  ASSERT_EQ(r.BuildTrimmedOnPickedElement(back), 8);
  const Texts got = Describe(r.ResultRecords, 8);
  // The head is at the start of the travel, so the part before the cut is empty.
  EXPECT_EQ(got[0], "P 1");
  EXPECT_EQ(got[2], "A 100,100 100 270.." + Num(360 - std::stod(cut)) + " cw");
  // Record 5 although the arc is text 2: the empty head, the polyline head, two arc records and
  // the line fill records 0 to 4.
  EXPECT_EQ(Num(Get(&r.ResultRecords[5], line::x2)) + "," + Num(Get(&r.ResultRecords[5], line::y2)),
            "200,100");
}

TEST_F(ArrowOnDataTest, CurvePolylinesStayWholeAndGetPlainHeads) {
  // A generated polyline (kind 1) and its curve (kind 2), joined by number 7.
  const int generated = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 200, 50)}, 0, 0, 1, 7);
  // Only its presence in the document matters: it shares number 7 with the polyline above, and
  // PickedCurve is expected to be set because of that.
  AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 200, 50)}, 0, 0, 2, 7);
  for (int figure : {1, 6}) {
    for (bool element : {false, true}) {
      SCOPED_TRACE(testing::Message() << figure << " " << element);
      ArrowOnData b = Builder(figure, 0, 30, 1);
      const int n = element ? b.BuildTrimmedOnPickedElement(generated)
                            : b.BuildTrimmedOnPickedFigure(generated);
      // One head and nothing else: no cut copy comes back, so there is no replacement for the
      // polyline.
      EXPECT_EQ(n, HeadRecordCount(figure));
      EXPECT_GE(b.PickedCurve, 0);
      EXPECT_EQ(b.Figure, figure);
      for (int i = 0; i < n; ++i) EXPECT_NE(b.ResultRecords[i].type(), geometry::OBJ_POLYLINE);
    }
  }
}

TEST_F(ArrowOnDataTest, HeadLengthLimitsUseTheDrawingLength) {
  // A first member of 200 with a head 300 drawing units long: too short,
  // whatever number the setting holds.
  const int p = AddPolyline({Ln(0, 0, 200, 0), Ln(200, 0, 200, 1000)});
  // The member at the picked end is the one that must hold the head; the 1000 of the second member
  // does not help. With one head asked for, no other end is left to build, so the result is -1
  // rather than a dropped end.
  ArrowOnData b = Builder(1, 0, 20, 1, 300);
  EXPECT_EQ(b.BuildTrimmedOnPickedFigure(p), -1);
  ArrowOnData e = Builder(1, 0, 20, 1, 300);
  EXPECT_EQ(e.BuildTrimmedOnPickedElement(p), -1);
  ArrowOnData ok = Builder(1, 0, 20, 1, 150);
  // 150 fits into 200: three records of the copy and three of the triangle.
  EXPECT_EQ(ok.BuildTrimmedOnPickedFigure(p), 3 + 3);
}

TEST_F(ArrowOnDataTest, WhatCannotBeBuiltFails) {
  const int l = AddLine(0, 0, 100, 0);
  const int p = AddPolyline({Ln(0, 0, 100, 0), Ln(100, 0, 100, 100)});
  Records text(1);
  // A type that is neither line, arc, circle nor polyline, so both builders must refuse it.
  text[0].set_type(geometry::OBJ_POINT);
  text[0].set_nrec(1);
  const int point = Add(text);
  EXPECT_EQ(Builder(0, 0, 0, 0).BuildOnPickedFigure(point), -1);
  EXPECT_EQ(Builder(1, 0, 0, 0).BuildTrimmedOnPickedFigure(point), -1);
  // A head size of 0.
  EXPECT_EQ(Builder(0, 0, 0, 0, 0).BuildOnPickedFigure(l), -1);
  // No member under the pick.
  ArrowOnData none(doc_, nullptr, ArrowHeadShape{0, 0, 10, 90, 0, 0});
  EXPECT_EQ(none.BuildOnPickedFigure(p), -1);
  EXPECT_EQ(none.AnEnd, 0);
  // The polyline builders want figures 1 and 6.
  EXPECT_EQ(Builder(0, 0, 0, 0).BuildTrimmedPolyline(p), -1);
}

}  // namespace
}  // namespace commands::annotation
