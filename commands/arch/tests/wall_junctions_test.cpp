/*
 * Builds walls next to lines, arcs, circles and polylines held in a real document, then checks
 * both results of the clean-up: the pieces left in the drawing and the ends of the new edges. Most
 * tests go through the fixture, which ties together one document, a pick helper, the envelope and
 * the outline. Data flows from source records into the outline, whose build calls the envelope,
 * which searches the document and cuts what it meets. The drawing is read back as live records,
 * while the new wall is read from the outline's own buffer. One test skips the wall and asks the
 * envelope's search directly.
 */
#include "commands/arch/wall_junctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command/command_picks.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "commands/arch/tests/view_picks.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;
namespace circle = geometry::fields::circle;

using ViewPicks = testing_support::ViewPicks;

struct Seg {
  double x1, y1, x2, y2;
};

PrimitiveRecord LineRecord(Seg s) { return draw::LineRecord({s.x1, s.y1}, {s.x2, s.y2}, 0); }

// The type is asserted first because the line fields mean nothing on a record of another type. A
// failed ASSERT leaves just this helper, so the calling test goes on with its next statement.
void ExpectSeg(const PrimitiveRecord* r, Seg s, const char* what) {
  ASSERT_EQ(r->type(), geometry::OBJ_LINE) << what;
  EXPECT_NEAR(Get(r, line::x1), s.x1, 1e-6) << what;
  EXPECT_NEAR(Get(r, line::y1), s.y1, 1e-6) << what;
  EXPECT_NEAR(Get(r, line::x2), s.x2, 1e-6) << what;
  EXPECT_NEAR(Get(r, line::y2), s.y2, 1e-6) << what;
}

class WallJunctionsTest : public ::testing::Test {
 protected:
  WallJunctionsTest() { doc.InitDrawingData(2000); }

  // A wall around the centre line, with the envelope clean-up in the
  // drawing; true when it was built.
  bool BuildWall(Seg centre, double tolerance, WallShape shape = {}) {
    return BuildWallOf({LineRecord(centre)}, tolerance, shape);
  }
  bool BuildWallOf(const std::vector<PrimitiveRecord>& source, double tolerance,
                   WallShape shape = {}) {
    // The document and the picks go into search before the envelope is constructed from it. A test
    // that wants a reach limit must therefore set it in search before calling this method.
    picks = std::make_unique<ViewPicks>(doc, tolerance);
    search.doc = &doc;
    search.picks = picks.get();
    envelope = std::make_unique<WallEnvelope>(search);
    // Overrides whatever the caller's shape says, since the outline calls its junctions hook only
    // when envelope is on.
    shape.envelope = true;
    outline.shape = shape;
    outline.junctions = envelope.get();
    outline.open_undo_step = [this] { doc.BeginUndoStep(); };
    // The outline is reused by tests that loop over cases. Without the reset, the second case
    // would append its centre line to the first one and build a chain.
    outline.source.set_count(0);
    outline.source.Append(source.data(), static_cast<int>(source.size()));
    outline.source.AppendEndMarker();
    return outline.BuildWall(0, true);
  }
  // Collects the head record of each live primitive, in record order. The pointers lead into the
  // document's own records, so take a new list after a build, an undo or a fresh InitDrawingData.
  std::vector<const PrimitiveRecord*> Live() {
    std::vector<const PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      heads.push_back(doc.records() + p.index);
    return heads;
  }

  document::COrvaneDoc doc;
  // Keeps its values from one build to the next, so a loop that sets limit_on for one case has to
  // set it for the others as well.
  EnvelopeSearch search;
  std::unique_ptr<ViewPicks> picks;
  // Held by the fixture because the outline keeps a plain pointer to it and tests still ask
  // changed() after the build.
  std::unique_ptr<WallEnvelope> envelope;
  WallOutline outline;
};

// The wall runs up from the middle of the line, so its edges lie at x = 100 and x = -100 and the
// stretch between them is cut out. A single UndoStep has to bring back the one line, which shows
// that the cut belongs to the step opened by the build.
TEST_F(WallJunctionsTest, ATJunctionOpensTheLineBetweenTheEdgesInOneUndoStep) {
  doc.AddLine(-1000, 0, 1000, 0, 0, 0);
  ASSERT_TRUE(BuildWall({0, 0, 0, 1000}, 3));
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  ExpectSeg(live[0], {-1000, 0, -100, 0}, "piece 1");
  ExpectSeg(live[1], {100, 0, 1000, 0}, "piece 2");
  // The edges start on y = 0.
  ExpectSeg(&outline.wall[0], {100, 0, 100, 1000}, "right edge");
  ExpectSeg(&outline.wall[1], {-100, 0, -100, 1000}, "left edge");
  EXPECT_TRUE(envelope->changed());
  doc.UndoStep();
  ASSERT_EQ(Live().size(), 1u);
  ExpectSeg(Live()[0], {-1000, 0, 1000, 0}, "whole again");
}

struct ReachCase {
  const char* name;
  double tolerance;
  bool limit_on;
  // Read only when limit_on is set; the cases without a limit leave it at 0, and one of them still
  // opens the line.
  double limit;
  bool opened;
};

// The wall starts 150 above the line, and both bounds must cover that distance. Tolerance 200 with
// limit 200 opens the line and pulls the edges down from y = 150 to 0; tolerance 100, or tolerance
// 200 with limit 100, leaves line and edges as they were.
TEST_F(WallJunctionsTest, TheSearchReachesAsFarAsToleranceAndLimitAllow) {
  const ReachCase cases[] = {
      {"beyond the tolerance", 100, false, 0, false},
      {"within the tolerance", 200, false, 0, true},
      {"within a limit", 200, true, 200, true},
      {"beyond the limit", 200, true, 100, false},
  };
  for (const ReachCase& c : cases) {
    doc.InitDrawingData(2000);
    doc.AddLine(-1000, 0, 1000, 0, 0, 0);
    search.limit_on = c.limit_on;
    search.limit = c.limit;
    ASSERT_TRUE(BuildWall({0, 150, 0, 1000}, c.tolerance)) << c.name;
    const auto live = Live();
    if (c.opened) {
      ASSERT_EQ(live.size(), 2u) << c.name;
      ExpectSeg(&outline.wall[0], {100, 0, 100, 1000}, c.name);
      ExpectSeg(&outline.wall[1], {-100, 0, -100, 1000}, c.name);
    } else {
      ASSERT_EQ(live.size(), 1u) << c.name;
      ExpectSeg(live[0], {-1000, 0, 1000, 0}, c.name);
      ExpectSeg(&outline.wall[0], {100, 150, 100, 1000}, c.name);
    }
  }
}

struct SearchCase {
  const char* name;
  std::vector<Seg> lines;
  ProbeEnd end;
  // Each line takes one record in a fresh drawing, so its place in lines is also its record index.
  int expected;  // index of the line found (in records), -1 none
};

// Distance decides first, then direction, then record order. With lines at y = 2 and y = -2 the
// probe ending at the origin has a tie: the first record wins, unless the probe has an inward
// direction, which prefers the line on that side. With y = 1 against y = -2 the nearer line wins
// although it lies behind.
TEST_F(WallJunctionsTest, TheNearestCrossingSkipsParallelsAndKeepsTheFirstOfEquals) {
  ProbeEnd up;  // a straight vertical probe ending at the origin
  up.angle = 270;
  ProbeEnd along = up;
  along.angle = 0;
  // The same probe end with the probe running on downwards (upwards).
  ProbeEnd up_from_above = up;
  up_from_above.inward_y = -1;
  ProbeEnd up_from_below = up;
  up_from_below.inward_y = 1;
  // The circle about (-1000, 0) with radius 1000 passes through the origin and is vertical there,
  // so near its end this probe meets the line at y = 1 much as the straight one does.
  ProbeEnd curved;
  curved.straight = false;
  curved.cx = -1000;
  curved.cy = 0;
  curved.r = 1000;
  // The slanted lines are tried against the horizontal probe. At 30 degrees the line passes
  // through (0, 1) and meets y = 0 near x = -1.73, inside the tolerance of 3. At 4 degrees it
  // passes about 1.7 above the origin, but would meet y = 0 only near x = -24.
  const SearchCase cases[] = {
      {"crossing", {{-10, 1, 10, 1}}, up, 0},
      {"parallel", {{-10, 1, 10, 1}}, along, -1},
      {"4 degrees off", {{-10, 1, 10, 1 + 20 * std::tan(4 * M_PI / 180)}}, along, -1},
      {"30 degrees off", {{-10, 1 - 10 * std::tan(30 * M_PI / 180), 10, 1 + 10 * std::tan(30 * M_PI / 180)}}, along, 0},
      {"equal distances", {{-10, 2, 10, 2}, {-10, -2, 10, -2}}, up, 0},
      {"equal distances, the second ahead", {{-10, 2, 10, 2}, {-10, -2, 10, -2}}, up_from_above, 1},
      {"equal distances, the first ahead", {{-10, 2, 10, 2}, {-10, -2, 10, -2}}, up_from_below, 0},
      {"nearer behind than one ahead", {{-10, 1, 10, 1}, {-10, -2, 10, -2}}, up_from_above, 0},
      {"nearer second", {{-10, 2, 10, 2}, {-10, -1, 10, -1}}, up, 1},
      {"zero length", {{0, 1, 0, 1}}, up, -1},
      {"curved probe", {{-10, 1, 10, 1}}, curved, 0},
  };
  for (const SearchCase& c : cases) {
    doc.InitDrawingData(2000);
    for (const Seg& s : c.lines) doc.AddLine(s.x1, s.y1, s.x2, s.y2, 0, 0);
    picks = std::make_unique<ViewPicks>(doc, 3);
    search.doc = &doc;
    search.picks = picks.get();
    WallEnvelope e(search);
    // Starts at 0 so that the -1 expected in each case, found or not, must have been written by
    // the search.
    int figure = 0;
    EXPECT_EQ(e.FindNearestCrossing(c.end, -1, &figure), c.expected) << c.name;
    EXPECT_EQ(figure, -1) << c.name;
  }
}

struct CentreLineCase {
  const char* name;
  bool inner_face_first;  // the face the wall runs into is the earlier record
  Seg centre;             // the new wall, starting on the other wall's centre line
  // The first two are what remains of the face that is cut, left piece first; kept is the far
  // face, which must come through unchanged.
  Seg opened_left, opened_right, kept;
};

// A wall whose end sits on the centre line of another wall (faces at y -100
// and 100) is as far from both faces: it opens the face it runs into, and
// the other wall's far face stays whole, whichever face was drawn first.
TEST_F(WallJunctionsTest, AnEndOnAWallsCentreLineOpensTheFaceTheWallRunsInto) {
  const Seg below{-1000, -100, 1000, -100}, above{-1000, 100, 1000, 100};
  const CentreLineCase cases[] = {
      {"upwards, lower face first", false, {0, 0, 0, 1000}, {-1000, 100, -100, 100}, {100, 100, 1000, 100}, below},
      {"upwards, upper face first", true, {0, 0, 0, 1000}, {-1000, 100, -100, 100}, {100, 100, 1000, 100}, below},
      {"downwards, upper face first", false, {0, 0, 0, -1000}, {-1000, -100, -100, -100}, {100, -100, 1000, -100}, above},
      {"downwards, lower face first", true, {0, 0, 0, -1000}, {-1000, -100, -100, -100}, {100, -100, 1000, -100}, above},
  };
  for (const CentreLineCase& c : cases) {
    doc.InitDrawingData(2000);
    const bool upwards = c.centre.y2 > 0;
    const Seg met = upwards ? above : below;
    const Seg first = c.inner_face_first ? met : c.kept, second = c.inner_face_first ? c.kept : met;
    doc.AddLine(first.x1, first.y1, first.x2, first.y2, 0, 0);
    doc.AddLine(second.x1, second.y1, second.x2, second.y2, 0, 0);
    // Tolerance 150 reaches both faces, each 100 from the wall's start, so reach alone cannot pick
    // the right one.
    ASSERT_TRUE(BuildWall(c.centre, 150)) << c.name;
    const auto live = Live();
    ASSERT_EQ(live.size(), 3u) << c.name;
    std::vector<const PrimitiveRecord*> whole, pieces;
    for (const PrimitiveRecord* r : live) {
      // The draw order changes from case to case, so the records are told apart by length: the
      // whole face is 2000 long, each piece 900. Sorting them this way keeps the left piece ahead
      // of the right one.
      const bool long_one = std::abs(Get(r, line::x2) - Get(r, line::x1)) > 1500;
      (long_one ? whole : pieces).push_back(r);
    }
    ASSERT_EQ(whole.size(), 1u) << c.name;
    ExpectSeg(whole[0], c.kept, c.name);
    ASSERT_EQ(pieces.size(), 2u) << c.name;
    ExpectSeg(pieces[0], c.opened_left, c.name);
    ExpectSeg(pieces[1], c.opened_right, c.name);
    // Both edges start on the face opened.
    const double face_y = c.opened_left.y1;
    EXPECT_NEAR(Get(&outline.wall[0], line::y1), face_y, 1e-6) << c.name;
    EXPECT_NEAR(Get(&outline.wall[1], line::y1), face_y, 1e-6) << c.name;
  }
}

// The circle's top touches the wall's start. At x = 100 it lies at y = -500 + sqrt(500² - 100²),
// about -10.1, so an edge trimmed to it would no longer start at 0.
TEST_F(WallJunctionsTest, AMetCircleIsFoundButNeverOpened) {
  doc.AddCircle(0, -500, 500, 0, 0);
  ASSERT_TRUE(BuildWall({0, 0, 0, 1000}, 20));
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_FALSE(envelope->changed());
  ExpectSeg(&outline.wall[0], {100, 0, 100, 1000}, "right edge as built");
}

// The wall is 10 long and the tolerance 20, so both ends reach the same line. The edge keeps its
// far end at y = 10; cleaning that end too would pull it to 0 and leave no edge.
TEST_F(WallJunctionsTest, AStraightWallMeetingOneLineAtBothEndsCleansOnlyItsStart) {
  doc.AddLine(-1000, 0, 1000, 0, 0, 0);
  ASSERT_TRUE(BuildWall({0, 0, 0, 10}, 20));
  EXPECT_EQ(Live().size(), 2u);
  ExpectSeg(&outline.wall[0], {100, 0, 100, 10}, "right edge");
}

// The members run from -1000 to -50, to 50 and to 1000. The edges at -100 and 100 cut the first
// and the third, and the middle one lies wholly in the opening and disappears. Each piece is a
// polyline of its own with a head and one member, hence nrec 2 and the member at live[i] + 1.
TEST_F(WallJunctionsTest, APolylineMetAtTwoMembersLosesTheMembersBetween) {
  const double xs[] = {-1000, -50, 50, 1000};
  const double ys[] = {0, 0, 0, 0};
  PrimitiveRecord records[8];
  const int n = doc.MakePolyline(records, 4, xs, ys, 0, 0, 5, 0, 0);
  ASSERT_EQ(doc.AddPrimitive(n, records), 0);
  ASSERT_TRUE(BuildWall({0, 0, 0, 1000}, 3));
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  for (const PrimitiveRecord* head : live) {
    ASSERT_EQ(head->type(), geometry::OBJ_POLYLINE);
    EXPECT_EQ(head->nrec(), 2);
    EXPECT_EQ(Get(head, poly::polyflag) & poly::kClosed, 0);
    EXPECT_EQ(Get(head, poly::fillcolor), 0);
  }
  ExpectSeg(live[0] + 1, {-1000, 0, -100, 0}, "piece 1");
  ExpectSeg(live[1] + 1, {100, 0, 1000, 0}, "piece 2");
}

// An arc takes two records, the head with the geometry in degrees and a CMARK record after it, and
// nrec counts both.
std::vector<PrimitiveRecord> ArcRecords(double cx, double cy, double r, double s, double e) {
  std::vector<PrimitiveRecord> a(2);
  a[0].set_type(geometry::OBJ_ARC);
  a[0].set_nrec(2);
  a[1].set_type(geometry::CMARK);
  Set(&a[0], circle::x, cx);
  Set(&a[0], circle::y, cy);
  Set(&a[0], circle::r, r);
  Set(&a[0], circle::sdeg, s);
  Set(&a[0], circle::edeg, e);
  return a;
}

TEST_F(WallJunctionsTest, AStraightWallOpensAMetArc) {
  // The arc's top runs through the wall's start; its start lies right.
  doc.AddArc(0, -1000, 1000, 45, 135, 0, 0);
  ASSERT_TRUE(BuildWall({0, 0, 0, 1000}, 10));
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  // Height of the arc at x = 100, about -5.01, so the edges grow a little past the wall's start.
  // Seen from the arc's centre this is about 84.26 degrees, and the pieces run from 45 to 84.26
  // and from 95.74 to 135.
  const double y = -1000 + std::sqrt(1000.0 * 1000 - 100 * 100);
  const double a = std::atan2(y + 1000, 100) * 180 / M_PI;
  EXPECT_NEAR(Get(live[0], circle::sdeg), 45, 1e-9);
  EXPECT_NEAR(Get(live[0], circle::edeg), a, 1e-9);
  EXPECT_NEAR(Get(live[1], circle::sdeg), 180 - a, 1e-9);
  EXPECT_NEAR(Get(live[1], circle::edeg), 135, 1e-9);
  ExpectSeg(&outline.wall[0], {100, y, 100, 1000}, "right edge");
  ExpectSeg(&outline.wall[1], {-100, y, -100, 1000}, "left edge");
}

// The wall starts at (1000, 0) and its edges have radii 1100 and 900, so they cross the line at x
// = 1100 and x = 900. The line passes through the arc's centre, which is why the edge still starts
// at 0 degrees.
TEST_F(WallJunctionsTest, ACurvedWallOpensAMetLine) {
  doc.AddLine(0, 0, 2000, 0, 0, 0);
  ASSERT_TRUE(BuildWallOf(ArcRecords(0, 0, 1000, 0, 90), 3));
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  // The inner edge crosses nearer the line's start: it cuts the first piece.
  ExpectSeg(live[0], {0, 0, 900, 0}, "piece 1");
  ExpectSeg(live[1], {1100, 0, 2000, 0}, "piece 2");
  EXPECT_NEAR(Get(&outline.wall[0], circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(&outline.wall[0], circle::r), 1100, 1e-9);
}

TEST_F(WallJunctionsTest, TheWallsEndIsCleanedLikeItsStart) {
  doc.AddLine(-1000, 0, 1000, 0, 0, 0);
  ASSERT_TRUE(BuildWall({0, -1000, 0, 0}, 3));
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  ExpectSeg(live[0], {-1000, 0, -100, 0}, "piece 1");
  ExpectSeg(live[1], {100, 0, 1000, 0}, "piece 2");
  ExpectSeg(&outline.wall[0], {100, -1000, 100, 0}, "right edge");
  ExpectSeg(&outline.wall[1], {-100, -1000, -100, 0}, "left edge");
}

// The first line is met by the chain's start, the second by its end. The second is cut at y = 900
// and y = 1100, the heights of the two edges after the corner.
TEST_F(WallJunctionsTest, AChainWallCleansBothEnds) {
  doc.AddLine(-1000, 0, 1000, 0, 0, 0);
  doc.AddLine(2000, -1000, 2000, 2000, 0, 0);
  ASSERT_TRUE(BuildWallOf({LineRecord({0, 0, 0, 1000}), LineRecord({0, 1000, 2000, 1000})}, 3));
  // Both met lines are opened: four pieces.
  const auto live = Live();
  ASSERT_EQ(live.size(), 4u);
  ExpectSeg(live[0], {-1000, 0, -100, 0}, "first line, piece 1");
  ExpectSeg(live[1], {100, 0, 1000, 0}, "first line, piece 2");
  ExpectSeg(live[2], {2000, -1000, 2000, 900}, "second line, piece 1");
  ExpectSeg(live[3], {2000, 1100, 2000, 2000}, "second line, piece 2");
  // Both edge chains run from y = 0 round the corner to x = 2000.
  ExpectSeg(&outline.wall[0], {100, 0, 100, 900}, "right edge 1");
  ExpectSeg(&outline.wall[1], {100, 900, 2000, 900}, "right edge 2");
  ExpectSeg(&outline.wall[2], {-100, 0, -100, 1100}, "left edge 1");
  ExpectSeg(&outline.wall[3], {-100, 1100, 2000, 1100}, "left edge 2");
}

// An interval of 600 puts the extra pair 300 to each side of the centre line. It follows the two
// edges in the wall buffer, at indexes 2 and 3.
TEST_F(WallJunctionsTest, TheIntervalPairIsJoinedToo) {
  doc.AddLine(-1000, 0, 1000, 0, 0, 0);
  WallShape shape;
  shape.interval_on = true;
  shape.interval = 600;
  ASSERT_TRUE(BuildWall({0, 0, 0, 1000}, 3, shape));
  ASSERT_EQ(Live().size(), 2u);
  ExpectSeg(&outline.wall[2], {300, 0, 300, 1000}, "right interval");
  ExpectSeg(&outline.wall[3], {-300, 0, -300, 1000}, "left interval");
}

}  // namespace
}  // namespace commands::arch
