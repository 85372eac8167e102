/*
 * Exercises the classic dimension builder against a test document, a fake host and a view that
 * records its drawing calls. Settings go in first, PrepareDimension converts them into drawing
 * sizes, BuildClassic then fills PreviewRecords from the picks and the cursor, and CommitBuffer
 * copies the records that pass ShouldCommit into the document. The value text takes the same road
 * through BuildValueText, PlaceValueText and CommitValueText, sharing the preview buffer with the
 * lines, so the lines have to be committed before the text is built. The results are read back
 * from the live records of the document, the undo step count and the recorded view calls.
 */
#include "commands/annotation/classic_dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "command/testing/command_harness.h"
#include "commands/annotation/tests/fake_dimension_host.h"
#include "document/recording_view.h"
#include "geometry/record_walk.h"

namespace commands::annotation {
namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;

using FakeHost = testing::FakeDimensionHost;

// Gives the tests one prepared dimension with round sizes from which their expected coordinates
// are worked out. A change to Length1, Length2, Length3, Size or Angle here shifts expected
// numbers in many of the tests below.
class ClassicFixture : public ::testing::Test {
 protected:
  ClassicFixture() {
    h.doc().AddView(&drawn);
    d.Bind(&h.doc(), &host);
    d.settings.Length1 = 200;
    d.settings.Length2 = 100;
    d.settings.Length3 = 50;
    d.settings.Size = 20;
    d.settings.Angle = 30;
    // EXPECT is used because the ASSERT macros of GoogleTest return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(d.AllocBuffers());
  }
  // Members are destroyed in reverse order, so drawn goes before h. The view is taken off here,
  // while both still exist, or the document would be left holding a pointer to a dead view.
  ~ClassicFixture() override { h.doc().RemoveView(&drawn); }

  // Call this after changing the settings, because PrepareDimension is the step that turns them
  // into the sizes in params. Type2 is overwritten on each call, so a test that wants a particular
  // end mark has to pass it here and not set it beforehand.
  void Prepare(int kind, int type2 = 0) {
    d.params.Mode = 0;
    d.params.Kind = kind;
    d.settings.Type2 = type2;
    d.PrepareDimension();
  }

  // Returns one pointer per primitive, to its first record, so a polyline appears once and its
  // member lines do not appear. The pointers lead into the document's own record array; take a new
  // list after the document has changed.
  std::vector<const PrimitiveRecord*> Live() {
    std::vector<const PrimitiveRecord*> heads;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      heads.push_back(h.doc().records() + p.index);
    return heads;
  }
  // Adds up the comparison results, each of which counts as 0 or 1.
  int CountLive(int type) {
    int n = 0;
    for (const PrimitiveRecord* r : Live()) n += r->type() == type;
    return n;
  }
  // The direction counts: a must be the stored start and b the stored end, so a line saved the
  // other way round is not found. The tolerance of 1e-6 absorbs rounding from the sines and
  // cosines behind the end marks.
  bool HasLine(Point a, Point b) {
    for (const PrimitiveRecord* r : Live()) {
      if (r->type() != geometry::OBJ_LINE) continue;
      if (std::fabs(Get(r, line::x1) - a.x) < 1e-6 && std::fabs(Get(r, line::y1) - a.y) < 1e-6 &&
          std::fabs(Get(r, line::x2) - b.x) < 1e-6 && std::fabs(Get(r, line::y2) - b.y) < 1e-6)
        return true;
    }
    return false;
  }
  int AddCircle(double x, double y, double r) { return h.doc().AddCircle(x, y, r, 0, 0); }

  command::testing::CommandHarness h;
  document::RecordingDocumentView drawn;
  FakeHost host;
  ClassicDimension d;
};

TEST_F(ClassicFixture, PrepareConvertsTheSettingsOfTheKind) {
  struct Case {
    int kind, plotsize;
    double length1, size, end_mark_angle;
  };
  // A scale of 0.5 and a factor of 3 are chosen so that dividing by one and multiplying by the
  // other cannot give the same result by chance.
  h.doc().page_settings().drawing_scale = 0.5;
  h.doc().text_values().annotation_factor = 3;
  d.settings.Length1C = 700;
  d.settings.SizeC = 7;
  // Kind 1 starts from Length1 200 and Size 20: times 3 gives 600 and 60, and divided by 0.5 gives
  // 400 and 40. Kinds 6 and 7 start from Length1C 700 and SizeC 7: 2100 and 21, or 1400 and 14 on
  // paper. The end mark angle is half of Angle, 30 / 2 = 15, and is not scaled.
  const Case cases[] = {
      {1, 0, 600, 60, 15},    // times the writing-scale factor
      {1, 1, 400, 40, 15},    // on paper: divided by the drawing scale
      {6, 0, 2100, 21, 15},   // the circle kinds use the C values
      {7, 1, 1400, 14, 15},
  };
  for (const Case& c : cases) {
    d.settings.Plotsize = c.plotsize;
    Prepare(c.kind);
    EXPECT_DOUBLE_EQ(d.params.DrawLength1, c.length1) << c.kind << " " << c.plotsize;
    EXPECT_DOUBLE_EQ(d.params.DrawSize, c.size);
    EXPECT_DOUBLE_EQ(d.params.EndMarkAngle, c.end_mark_angle);
    // After preparing, nothing has been added yet, which FirstAdded shows as -1, while DocumentEnd
    // notes where the document ends at that moment.
    EXPECT_EQ(d.FirstAdded, -1);
    EXPECT_EQ(d.DocumentEnd, h.doc().used_count());
  }
  // Continued groups take the first free number from GroupNo on.
  h.doc().current_attributes().group = 4;
  // This line carries group 4, so the search that starts at GroupNo 4 finds that number taken and
  // settles on 5. The result is written back to the settings as well as to GroupNumber.
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  d.settings.Group = 1;
  d.settings.GroupCont = 1;
  d.settings.GroupNo = 4;
  Prepare(1);
  EXPECT_EQ(d.GroupNumber, 5);
  EXPECT_EQ(d.settings.GroupNo, 5);
}

// The final build of kinds 0-2 writes the measured line with zero
// coordinates, which the commit leaves out; kinds 6 and 7 keep their
// radius or diameter line.
TEST_F(ClassicFixture, FinalBuildCommitsTheMeasuredLineOnlyForRadiusAndDiameter) {
  struct Case {
    int kind;
    bool measured_line;
    int lines;  // all lines committed, arrows (3 lines each end) included
  };
  // Kind 1 commits 3 lines in all. Kind 2 adds two arrows of 3 lines, 3 + 6 = 9. Kinds 6 and 7
  // come to 10 because the measured line is kept on top of those 9.
  const Case cases[] = {{1, false, 3}, {2, false, 9}, {6, true, 10}, {7, true, 10}};
  for (const Case& c : cases) {
    // A new document for each case keeps the line counts and the undo step count from adding up
    // over the loop.
    command::testing::CommandHarness fresh;
    ClassicDimension e;
    e.Bind(&fresh.doc(), &host);
    e.settings = d.settings;
    ASSERT_TRUE(e.AllocBuffers());
    // The circle about (500, 0) with radius 500 passes through both picks. The radius therefore
    // runs from (500, 0) to (1000, 0) and the diameter from (0, 0) to (1000, 0), so both end at
    // Pick2.
    const int circle_at = fresh.doc().AddCircle(500, 0, 500, 0, 0);
    e.params.Kind = c.kind;
    e.PrepareDimension();
    e.PickedIndex = circle_at;
    e.Pick1 = {0, 0};
    e.Pick2 = {1000, 0};
    e.BuildClassic({500, 3000}, true);
    ASSERT_EQ(e.CommitBuffer(0), 1);
    int lines = 0;
    bool measured = false;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(fresh.doc().records(), fresh.doc().used_count())) {
      const PrimitiveRecord* r = fresh.doc().records() + p.index;
      if (r->type() != geometry::OBJ_LINE) continue;
      ++lines;
      // The start is compared with Pick1 as it stands after the build, since a radius starts at
      // the centre and not at the point picked above.
      const Point a{Get(r, line::x1), Get(r, line::y1)}, b{Get(r, line::x2), Get(r, line::y2)};
      // Kind 6 measures from the centre, kind 7 from the opposite point.
      if (std::fabs(a.x - e.Pick1.x) < 1e-9 && std::fabs(a.y) < 1e-9 && b.x == 1000 && b.y == 0)
        measured = true;
    }
    EXPECT_EQ(measured, c.measured_line) << c.kind;
    EXPECT_EQ(lines, c.lines) << c.kind;
    // However many lines a dimension has, one undo must take them back together.
    EXPECT_EQ(fresh.undo_steps(), 1) << c.kind;
  }
}

TEST_F(ClassicFixture, StackedBuildWithoutSecondDistanceCommitsOneLine) {
  // With Length2 at 0 the second line would fall on the first, so just one line is built and
  // HasSecondLine stays 0.
  d.settings.Length2 = 0;
  Prepare(3);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  d.BuildClassic({500, 300}, true);
  ASSERT_EQ(d.CommitBuffer(0), 1);
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 1);
  EXPECT_TRUE(HasLine({0, 0}, {1000, 0}));
  EXPECT_EQ(d.HasSecondLine, 0);

  // The new distance needs another Prepare before it reaches the build. With Length2 100 a line
  // appears at y = 100, parallel to the one through the picks.
  d.settings.Length2 = 100;
  Prepare(3);
  d.BuildClassic({500, 300}, true);
  ASSERT_EQ(d.CommitBuffer(0), 1);
  EXPECT_TRUE(HasLine({0, 100}, {1000, 100}));
  EXPECT_EQ(d.HasSecondLine, 1);
}

// Degenerate end marks commit nothing: an arrow of angle 0 or 180 and a
// slash at a right angle.
TEST_F(ClassicFixture, EndMarksByKindAndAngle) {
  struct Case {
    int type2;
    double angle;
    int lines, polylines, circles;
  };
  // The 3 is what remains of the dimension when its marks are left out. Two marks are then added:
  // type 0 takes 3 lines each, types 4 and 6 take 2, types 5 and 7 take 1, type 1 is a polyline,
  // and types 2 and 3 are circles. The rows with angles 180, 0 and 90 are the degenerate ones,
  // where the plain 3 is left.
  const Case cases[] = {
      {0, 30, 3 + 6, 0, 0}, {4, 30, 3 + 4, 0, 0}, {1, 30, 3, 2, 0}, {1, 180, 3, 0, 0},
      {1, 0, 3, 0, 0},      {2, 30, 3, 0, 2},     {3, 30, 3, 0, 2}, {5, 30, 3 + 2, 0, 0},
      {5, 90, 3, 0, 0},     {6, 30, 3 + 4, 0, 0}, {7, 30, 3 + 2, 0, 0},
  };
  for (const Case& c : cases) {
    command::testing::CommandHarness fresh;
    ClassicDimension e;
    e.Bind(&fresh.doc(), &host);
    // The copy brings over the fixture's sizes. Angle and Type2 are changed after it and before
    // PrepareDimension, which derives the mark angle from them.
    e.settings = d.settings;
    e.settings.Angle = c.angle;
    e.settings.Type2 = c.type2;
    ASSERT_TRUE(e.AllocBuffers());
    e.params.Kind = 2;
    e.PrepareDimension();
    e.Pick1 = {0, 0};
    e.Pick2 = {1000, 0};
    e.BuildClassic({500, 300}, true);
    ASSERT_EQ(e.CommitBuffer(0), 1);
    int lines = 0, polylines = 0, circles = 0;
    // The walk goes from primitive to primitive, so the members of a polyline mark do not count as
    // lines. That is why type 1 still shows 3 lines next to its 2 polylines.
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(fresh.doc().records(), fresh.doc().used_count())) {
      const int t = fresh.doc().records()[p.index].type();
      lines += t == geometry::OBJ_LINE;
      polylines += t == geometry::OBJ_POLYLINE;
      circles += t == geometry::OBJ_CIRCLE;
    }
    EXPECT_EQ(lines, c.lines) << c.type2 << " " << c.angle;
    EXPECT_EQ(polylines, c.polylines) << c.type2 << " " << c.angle;
    EXPECT_EQ(circles, c.circles) << c.type2 << " " << c.angle;
  }
}

TEST_F(ClassicFixture, ArrowsPointIntoTheDimensionLine) {
  // Each side is 20 / cos 45, about 28.28 long, which is 20 along the dimension line and 20 across
  // it. That gives whole numbers to compare.
  d.settings.Angle = 90;  // half-angle 45: sides of 20 / cos 45
  Prepare(2, 0);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  d.BuildClassic({500, 300}, true);
  ASSERT_EQ(d.CommitBuffer(0), 1);
  // The tip sits on the end of the dimension line at y = 250 and the side runs inwards: from x = 0
  // to 20 at one end, from 1000 to 980 at the other. One side is checked below the line and one
  // above it, so an arrow turned outwards would fail at either end.
  EXPECT_TRUE(HasLine({0, 250}, {20, 230}));
  EXPECT_TRUE(HasLine({1000, 250}, {980, 270}));
}

// ShouldCommit is a free function that takes the first record, the number of records and a keep
// flag, so this test needs neither a document nor the fixture.
TEST(ClassicDimensionFilters, WhatACommitKeeps) {
  // The lambda has the same name as the namespace alias line. The field names inside it still
  // resolve, because a name in front of :: is looked up among namespaces and types and not among
  // variables.
  auto line = [](double x1, double y1, double x2, double y2) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_LINE);
    r.set_nrec(1);
    Set(&r, line::x1, x1);
    Set(&r, line::y1, y1);
    Set(&r, line::x2, x2);
    Set(&r, line::y2, y2);
    return r;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    PrimitiveRecord r;
    int keep;
    bool kept;
  };
  // A line whose ends coincide is dropped unless keep is 1, and ends 1e-7 apart count as
  // coinciding. The keep flag does not rescue a line with a coordinate that is not a number, and
  // an infinite coordinate is refused as well.
  const Case lines[] = {
      {line(0, 0, 1, 0), 0, true},       {line(0, 0, 0, 0), 0, false},
      {line(0, 0, 0, 0), 1, true},       {line(0, 0, 1e-7, 0), 0, false},
      {line(0, 0, nan, 0), 0, false},    {line(0, 0, nan, 0), 1, false},
      {line(0, 0, 1, INFINITY), 0, false},
  };
  for (const Case& c : lines) EXPECT_EQ(ShouldCommit(&c.r, 1, c.keep), c.kept);

  // An arc takes two records, and its radius is reached through the circle's field. Radius 5
  // passes, while 0 and a value that is not a number are refused.
  PrimitiveRecord arc[2] = {};
  arc[0].set_type(geometry::OBJ_ARC);
  Set(arc, circle::r, 5.0);
  EXPECT_TRUE(ShouldCommit(arc, 2, 0));
  Set(arc, circle::r, 0.0);
  EXPECT_FALSE(ShouldCommit(arc, 2, 0));
  Set(arc, circle::r, nan);
  EXPECT_FALSE(ShouldCommit(arc, 2, 0));

  // A polyline needs a member with ends apart.
  PrimitiveRecord poly[3] = {};
  poly[0].set_type(geometry::OBJ_POLYLINE);
  // Both members have zero length, though at different places. A gap between members does not make
  // up for that, since each member is judged by its own two ends.
  poly[1] = line(0, 0, 0, 0);
  poly[2] = line(1, 1, 1, 1);
  EXPECT_FALSE(ShouldCommit(poly, 3, 0));
  // A count of 1 covers the head alone, so no member is left that could qualify.
  EXPECT_FALSE(ShouldCommit(poly, 1, 0));
  // A difference of 1e-5 in one member is enough to keep the whole polyline, while the 1e-7 of the
  // single line above is not enough.
  poly[2] = line(1, 1, 1, 1.00001);
  EXPECT_TRUE(ShouldCommit(poly, 3, 0));
  // One bad coordinate in a member rejects the whole polyline, even though the other member would
  // have passed.
  poly[1] = line(nan, 0, 0, 0);
  EXPECT_FALSE(ShouldCommit(poly, 3, 0));

  PrimitiveRecord other{};
  other.set_type(geometry::OBJ_ELLIPSE);
  // The ellipse is refused although keep is 1, so that flag does not open the filter to a type it
  // otherwise turns away.
  EXPECT_FALSE(ShouldCommit(&other, 1, 1));
}

TEST_F(ClassicFixture, ChainMarks) {
  struct Case {
    int type2;
    std::vector<Point> points;
    int lines, circles;
  };
  // With three points there are two spans. Arrows are drawn per span end, 2 x 2 x 3 = 12 lines,
  // while dots and slashes are drawn once per point, 3 each. For type 6 the 5 lines fit a slash at
  // each of the 3 points plus an over-run at the 2 outer ends.
  const Case cases[] = {
      {0, {{0, 0}, {1000, 0}}, 6, 0},             // two arrows
      {2, {{0, 0}, {1000, 0}}, 0, 2},             // two dots
      {7, {{0, 0}, {1000, 0}}, 2, 0},             // two over-runs
      {0, {{0, 0}, {1000, 0}, {2000, 0}}, 12, 0}, // the inner point gets two arrows
      {3, {{0, 0}, {1000, 0}, {2000, 0}}, 0, 3},  // but one dot
      {5, {{0, 0}, {1000, 0}, {2000, 0}}, 3, 0},
      {6, {{0, 0}, {1000, 0}, {2000, 0}}, 5, 0},
  };
  for (const Case& c : cases) {
    command::testing::CommandHarness fresh;
    ClassicDimension e;
    e.Bind(&fresh.doc(), &host);
    e.settings = d.settings;
    e.settings.Type2 = c.type2;
    ASSERT_TRUE(e.AllocBuffers());
    e.params.Kind = 1;
    e.PrepareDimension();
    for (std::size_t i = 0; i < c.points.size(); ++i) e.Points[i] = c.points[i];
    // The arguments are the first and the last index in Points, both included, hence the size
    // minus 1. The marks are in the document as soon as this returns 1; no CommitBuffer call
    // follows.
    ASSERT_EQ(e.BuildChainMarks(0, static_cast<int>(c.points.size()) - 1), 1);
    int lines = 0, circles = 0;
    std::vector<const PrimitiveRecord*> found;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(fresh.doc().records(), fresh.doc().used_count())) {
      const PrimitiveRecord* r = fresh.doc().records() + p.index;
      lines += r->type() == geometry::OBJ_LINE;
      circles += r->type() == geometry::OBJ_CIRCLE;
      if (r->type() == geometry::OBJ_LINE) found.push_back(r);
    }
    EXPECT_EQ(lines, c.lines) << c.type2 << " " << c.points.size();
    EXPECT_EQ(circles, c.circles) << c.type2 << " " << c.points.size();
    if (c.type2 == 7) {
      // Pointing away from each other, beyond the ends.
      ASSERT_EQ(found.size(), 2u);
      // An over-run has the length Size, 20, and its second point is the far one: 0 - 20 = -20 and
      // 1000 + 20 = 1020.
      EXPECT_DOUBLE_EQ(Get(found[0], line::x2), -20);
      EXPECT_DOUBLE_EQ(Get(found[1], line::x2), 1020);
    }
  }
}

// Many points make the marks outgrow the first buffer. The first half of the test lets the buffer
// grow, the second caps it and expects the command to end without touching the document.
TEST_F(ClassicFixture, ChainMarksGrowTheBufferOrEndTheCommand) {
  Prepare(1, 2);
  const int points = 200;
  for (int i = 0; i < points; ++i) d.Points[i] = {i * 100.0, 0};
  ASSERT_EQ(d.BuildChainMarks(0, points - 1), 1);
  // For 200 points the new capacity is 1024 + 200 * 10 + 1024 = 4048 records, which leaves ample
  // room for 200 dots.
  EXPECT_EQ(d.PreviewCapacity, 1024 + points * 10 + 1024);
  EXPECT_EQ(CountLive(geometry::OBJ_CIRCLE), points);

  ClassicDimension e;
  e.Bind(&h.doc(), &host);
  e.settings.Type2 = 2;
  ASSERT_TRUE(e.AllocBuffers());
  // The cap of 2000 lies below the 4048 records asked for with the same 200 points, so growing
  // fails before a mark is committed.
  e.set_buffer_limit_for_testing(2000);
  e.PrepareDimension();
  for (int i = 0; i < points; ++i) e.Points[i] = {i * 100.0, 0};
  // Both dimensions write into the same document, so the count is taken here, after the 200 dots
  // of the first one are in.
  const int before = h.doc().used_count();
  EXPECT_EQ(e.BuildChainMarks(0, points - 1), 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。寸法線コマンドを中断します。");
  EXPECT_EQ(host.ends, 1);
  EXPECT_EQ(e.LastAdded, -1);
  EXPECT_EQ(h.doc().used_count(), before);
}

// A full store keeps what was added as one undo step; giving up the
// dimension afterwards removes nothing.
TEST_F(ClassicFixture, FullStoreKeepsWhatWasAdded) {
  h.doc().InitDrawingData(1003);
  // Fixing the limit at the present capacity keeps the store from growing, so the commit runs out
  // of room part of the way.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  Prepare(2, 0);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  d.BuildClassic({500, 300}, true);
  EXPECT_EQ(d.CommitBuffer(0), 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。寸法線コマンドを中断します。");
  EXPECT_EQ(host.ends, 1);
  EXPECT_EQ(d.Step, 0);
  const int kept = h.doc().used_count();
  // A result of 0 from CommitBuffer does not mean that the document is unchanged: the records that
  // fitted are still there, and the caller must not assume a rollback.
  EXPECT_GT(kept, 0);
  EXPECT_EQ(h.undo_steps(), 1);
  // After the failed commit this call has nothing to take back. Both the record count and the undo
  // step stay, and the partial dimension goes away through UndoStep instead.
  d.CancelCommitted(true);
  EXPECT_EQ(h.doc().used_count(), kept);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().UndoStep();
  EXPECT_EQ(Live().size(), 0u);
}

TEST_F(ClassicFixture, CancelCommittedLeavesTheDrawingAsBefore) {
  h.doc().BeginUndoStep();
  const int earlier = h.doc().AddLine(0, 0, 5, 5, 0, 0);
  // The created mark ties the line to the undo step begun above. The last check depends on it,
  // because undo must be able to remove this line after the dimension has been cancelled.
  h.doc().MarkPrimitiveCreated(earlier, 1);
  const int used = h.doc().used_count(), live = h.doc().live_count();
  const int steps = h.undo_steps();
  // A full copy of the records lets the test notice a change in one of them, which the counts
  // alone would miss.
  std::vector<PrimitiveRecord> before(h.doc().records(), h.doc().records() + used);

  Prepare(2, 1);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  d.BuildClassic({500, 300}, true);
  ASSERT_EQ(d.CommitBuffer(0), 1);
  d.Points[0] = {0, 0};
  d.Points[1] = {1000, 0};
  // The chain line is a second commit, yet it joins the undo step of the first, so the step count
  // rises by 1 and not by 2.
  ASSERT_EQ(d.CommitChainLine(0), 1);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_GT(d.LastAdded, d.FirstAdded);
  EXPECT_EQ(d.DocumentEnd, h.doc().used_count());

  // The calls made while committing are cleared, so the ones counted next come from the cancel,
  // which also has to update the view.
  drawn.calls.clear();
  d.CancelCommitted(true);
  EXPECT_GT(drawn.Count("DrawOrErase"), 0);
  EXPECT_EQ(h.doc().used_count(), used);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_EQ(h.undo_steps(), steps);
  for (int i = 0; i < used; ++i) EXPECT_EQ(h.doc().records()[i], before[i]) << i;
  // Cutting the array back must put the end mark right behind the last remaining record, or a walk
  // would run on into the cancelled ones.
  EXPECT_EQ(h.doc().records()[used].type(), geometry::EMARK);
  // The earlier step is still the one undo takes back.
  h.doc().UndoStep();
  EXPECT_EQ(Live().size(), 0u);
}

TEST_F(ClassicFixture, ValueTextNumbers) {
  struct Case {
    int unit;
    std::uint8_t code;
  };
  // The stored code runs against the setting: it is 19 minus Unit, so 0 gives 19 and 3 gives 16.
  const Case units[] = {{0, 19}, {1, 18}, {2, 17}, {3, 16}};
  h.doc().text_values().annotation_factor = 2;
  // The measured length is the distance between Points[0] and Points[1], here 1000, and the factor
  // of 2 turns it into the 500 checked below.
  d.Points[0] = {0, 0};
  d.Points[1] = {1000, 0};
  for (const Case& c : units) {
    d.settings.Unit = c.unit;
    d.settings.Decimal = -3;
    Prepare(1);
    d.BuildClassic({500, 300}, true);
    d.BuildValueText(0, 2);
    // BuildValueText puts its text at the start of PreviewRecords, over what BuildClassic left
    // there.
    const PrimitiveRecord* text = d.PreviewRecords.data();
    ASSERT_EQ(text->type(), geometry::OBJ_NUMTEXT);
    EXPECT_EQ(Get(text, tf::unit), c.code) << c.unit;
    EXPECT_EQ(Get(text, tf::nodec), -3);
    EXPECT_EQ(Get(text, tf::item), 1);
    EXPECT_DOUBLE_EQ(Get(text, tf::value), 500);  // a length is divided by the factor
  }
  EXPECT_DOUBLE_EQ(host.last.x, 500);

  // A circle's arc length: 2 pi r.
  const int c = AddCircle(0, 0, 100);
  Prepare(5);
  d.PickedIndex = c;
  d.BuildClassic({0, 300}, true);
  d.BuildValueText(0, 3);
  // The arc length is 2 * pi * 100, about 628.32, and being a length it is halved by the factor to
  // about 314.16.
  EXPECT_DOUBLE_EQ(Get(d.PreviewRecords.data(), tf::value), 6.283185307179586 * 100 / 2);

  // An angle is never scaled.
  Prepare(8);
  d.Pick1 = {0, 0};
  d.Pick2 = {100, 0};
  d.ArcRadius = 100;
  // The direction has to be given, because the same two points span 90 degrees counter-clockwise
  // and 270 the other way.
  d.Sweep.SweepCounterClockwise = 1;
  d.Sweep.LastSweepAngle = 10;
  d.BuildClassic({0, 100}, true);
  d.Points[0] = {100, 0};
  d.Points[1] = {0, 100};
  d.BuildValueText(0, 4);
  EXPECT_NEAR(Get(d.PreviewRecords.data(), tf::value), 90, 1e-9);
  // Item tells the kinds of value apart: 3 for this angle, 1 for the lengths above.
  EXPECT_EQ(Get(d.PreviewRecords.data(), tf::item), 3);
}

TEST_F(ClassicFixture, ValueTextFitsTheMeasuredLength) {
  d.settings.Decimal = 0;
  d.settings.Comma = 0;
  Prepare(1);
  d.BuildClassic({500, 300}, true);
  struct Case {
    double length;
    int fits;  // the text is 100 units per character
  };
  const Case cases[] = {{1000, 1}, {99, 0}, {100, 1}, {5000, 1}};
  for (const Case& c : cases) {
    d.Points[0] = {0, 0};
    d.Points[1] = {c.length, 0};
    const std::string shown = geometry::ReadTextString(d.PreviewRecords.data(), 8);
    const int fits = d.BuildValueText(0, 2);
    const std::string text = geometry::ReadTextString(d.PreviewRecords.data(), 8);
    // The expectation comes from the text that was built, at 100 units per character. A text of
    // four characters needs 400 units, which fits into 1000, and a text exactly as long as the
    // space still counts as fitting.
    EXPECT_EQ(fits, 100.0 * text.size() <= c.length ? 1 : 0) << c.length << " " << text;
  }
}

TEST_F(ClassicFixture, PlacingTheValueTextBySector) {
  d.settings.Rise = 10;
  Prepare(2);
  d.Points[0] = {0, 0};
  d.Points[1] = {1000, 0};
  d.Pick1 = d.Points[0];
  d.Pick2 = d.Points[1];
  d.BuildClassic({500, 300}, true);
  d.BuildValueText(0, 2);
  struct Case {
    Point cursor;
    int code;
    Point at;
  };
  // Seen from the middle of the line at (500, 0), the cursors go round counter-clockwise. The side
  // of the line sets the sign of the Rise of 10, and the codes below the line are those above it
  // plus 8: 0, 1, 2 become 8, 9, 10.
  const Case cases[] = {
      {{900, 10}, 0, {1000, 10}},   // sector 0: left end shifted right
      {{500, 400}, 1, {500, 10}},   // sector 1: centred above
      {{100, 10}, 2, {0, 10}},      // sector 2
      {{100, -10}, 10, {0, -10}},   // sector 3: below
      {{500, -400}, 9, {500, -10}},
      {{900, -10}, 8, {1000, -10}},
  };
  for (const Case& c : cases) {
    // The same built text is moved again and again without a new BuildValueText. A placement must
    // therefore be worked out from the line and the cursor, and not from where the text was last.
    d.PlaceValueText(c.cursor);
    const PrimitiveRecord* text = d.PreviewRecords.data();
    EXPECT_EQ(Get(text, tf::genten), c.code) << c.cursor.x << "," << c.cursor.y;
    EXPECT_NEAR(Get(text, tf::x), c.at.x, 1e-6) << c.code;
    EXPECT_NEAR(Get(text, tf::y), c.at.y, 1e-6) << c.code;
    // The measured line is horizontal, so the text keeps a rotation of 0 on both sides of it and
    // is not turned over when it hangs below.
    EXPECT_DOUBLE_EQ(Get(text, tf::kaiten), 0);
  }
}

TEST_F(ClassicFixture, ValueTextCommitLinksTextAndPartner) {
  Prepare(2);
  d.Points[0] = {0, 0};
  d.Points[1] = {1000, 0};
  d.Pick1 = d.Points[0];
  d.Pick2 = d.Points[1];
  d.BuildClassic({500, 300}, true);
  // Nothing committed yet for a kind below 10: nothing to do.
  d.BuildValueText(0, 2);
  // The call reports success although it does nothing, so a result of 1 is no proof that a text
  // was added.
  EXPECT_EQ(d.CommitValueText(0, 2, 3), 1);
  EXPECT_EQ(h.doc().used_count(), 0);

  d.BuildClassic({500, 300}, true);
  // The lines have to be committed before BuildValueText runs, since the text is written into the
  // same preview buffer.
  ASSERT_EQ(d.CommitBuffer(0), 1);
  d.BuildValueText(0, 2);
  ASSERT_EQ(d.CommitValueText(0, 2, 3), 1);
  int link = -1, linked = 0;
  // The link number is read from the text first, and the records that carry it are counted in a
  // second pass. It must be above 0, as unlinked records would otherwise match one another.
  for (const PrimitiveRecord* r : Live()) {
    if (r->type() == geometry::OBJ_NUMTEXT) link = r->linkno();
  }
  ASSERT_GT(link, 0);
  for (const PrimitiveRecord* r : Live()) linked += r->linkno() == link;
  EXPECT_EQ(linked, 2);  // the text and the line behind it
  // The text joins the undo step of the lines it belongs to, so one undo removes the dimension
  // with its value.
  EXPECT_EQ(h.undo_steps(), 1);

  // Link 0 leaves the text out and commits the partner alone.
  const int texts = CountLive(geometry::OBJ_NUMTEXT);
  d.BuildValueText(0, 2);
  ASSERT_EQ(d.CommitValueText(0, 2, 0), 1);
  EXPECT_EQ(CountLive(geometry::OBJ_NUMTEXT), texts);
}

TEST_F(ClassicFixture, ShowingPrimitives) {
  const int plain = h.doc().AddLine(0, 0, 1, 1, 0, 0);
  h.doc().current_attributes().layer = 3;
  const int locked = h.doc().AddLine(0, 0, 2, 2, 0, 0);
  // The layer is locked after the line has been added to it, so the line exists and only its
  // drawing is affected.
  h.doc().LockLayer(3, 1, 0);
  ASSERT_TRUE(h.doc().IsLayerLocked(3));
  const int selected = h.doc().AddLine(0, 0, 3, 3, 0, 0);
  h.doc().SetPrimitiveFlags(selected, geometry::kFlagSelected, 1);

  struct Case {
    int index;
    bool on, h, highlight, ctrl_box_all;
    std::vector<std::string> calls;
    int mode;  // of a DrawPrimitive call
  };
  // A selected primitive is highlighted only if the host asks for it. The extra DrawSelected comes
  // before the normal drawing and needs both h and ctrl_box_all, as the last row shows, and it
  // happens when hiding as well as when showing. A mode of -1 means that the value of the call is
  // not checked.
  const Case cases[] = {
      {plain, true, false, false, false, {"DrawOrErase"}, -1},
      {locked, true, false, false, false, {"DrawPrimitive"}, kDrawLockedColour},
      {selected, true, false, true, false, {"DrawSelected"}, -1},
      {selected, true, false, false, false, {"DrawOrErase"}, -1},
      {plain, true, true, false, true, {"DrawSelected", "DrawOrErase"}, -1},
      {plain, false, true, false, true, {"DrawSelected", "DrawOrErase"}, -1},
      {plain, false, false, false, true, {"DrawOrErase"}, -1},
  };
  for (const Case& c : cases) {
    host.highlight = c.highlight;
    host.ctrl_box_all = c.ctrl_box_all;
    drawn.calls.clear();
    d.ShowPrimitive(c.index, c.on, c.h);
    EXPECT_EQ(drawn.Names(), c.calls) << c.index << " " << c.on;
    if (c.mode >= 0 && !drawn.calls.empty()) EXPECT_EQ(drawn.calls.back().value, c.mode);
  }
}

TEST_F(ClassicFixture, PickingAMeasurableElement) {
  const int zero_line = h.doc().AddLine(5, 5, 5, 5, 0, 0);
  const int vertical = h.doc().AddLine(5, 5, 5, 6, 0, 0);
  const int dot = h.doc().AddCircle(0, 0, 1e-7, 0, 0);
  const int circle = AddCircle(0, 0, 10);
  const double xs[3] = {0, 100, 100}, ys[3] = {0, 0, 100};
  geometry::PrimitiveRecord poly[4] = {};
  const int n = h.doc().MakePolyline(poly, 3, xs, ys, 0, 0, 0, 0, 0);
  const int polyline = h.doc().AddPrimitive(n, poly);
  ASSERT_GE(polyline, 0);

  command::testing::FakePicks& picks = h.view().picks_script;
  // Scripts the pick at a point so that it finds the given primitive at a distance of 0.5. A point
  // without a script, such as (9, 9), finds nothing.
  auto place = [&](Point at, int index) { picks.nearest[picks.At(at)].hits = {{index, 0.5}}; };
  place({1, 0}, zero_line);
  place({2, 0}, vertical);
  place({3, 0}, dot);
  place({4, 0}, circle);
  place({100, 50}, polyline);
  picks.segments[picks.At({100, 50})] = 2;
  struct Case {
    Point at;
    int type, index, segment;
  };
  // The vertical line passes although its x values are equal, because its y values differ. The
  // line with equal ends and the circle of radius 1e-7 have nothing to measure, so type 0 is
  // returned for them, the same as for an empty spot.
  const Case cases[] = {
      {{1, 0}, 0, -1, 0},
      {{2, 0}, geometry::OBJ_LINE, vertical, 0},
      {{3, 0}, 0, -1, 0},
      {{4, 0}, geometry::OBJ_CIRCLE, circle, 0},
      {{100, 50}, geometry::OBJ_POLYLINE, polyline, 2},
      {{9, 9}, 0, -1, 0},
  };
  for (const Case& c : cases) {
    // The odd starting value of segment shows that the function writes it even when it finds
    // nothing, since 0 is expected then. The index is compared only after a hit.
    int index = -1, segment = -7;
    const int type = PickMeasurableElement(picks, h.doc(), c.at, command::kPickLines, &index,
                                           &segment);
    EXPECT_EQ(type, c.type) << c.at.x;
    if (c.type) EXPECT_EQ(index, c.index) << c.at.x;
    EXPECT_EQ(segment, c.segment) << c.at.x;
  }
  EXPECT_EQ(picks.masks_asked.back(), command::kPickLines);
}

// An arc dimension of a circle: the concentric arc, two extension lines
// and dots at the ends of the arc; inside with the fixed distance too
// large, the dimension goes outside.
TEST_F(ClassicFixture, ArcLengthDimensionOfACircle) {
  const int c = AddCircle(0, 0, 100);
  Prepare(5, 2);
  d.PickedIndex = c;
  d.BuildClassic({0, 150}, true);
  // The radius 350 is the circle's 100 plus Length1 200 and Length3 50, so the cursor at 150 only
  // chooses the side.
  EXPECT_DOUBLE_EQ(d.ArcRadius, 350);
  d.BuildClassic({0, 50}, true);
  // Inside, the fixed 250 would have to come off a radius of 100, which leaves no arc, so the
  // result is again 350.
  EXPECT_DOUBLE_EQ(d.ArcRadius, 350);  // rebuilt outside
  ASSERT_EQ(d.CommitBuffer(0), 1);
  // The document holds the measured circle, the concentric one and a dot at each end of the arc: 1
  // + 1 + 2 = 4.
  EXPECT_EQ(CountLive(geometry::OBJ_CIRCLE), 1 + 1 + 2);
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 2);

  // With both flags off the fixed distances no longer apply and the arc goes through the cursor at
  // radius 60, even inside the circle.
  d.settings.LFlag1 = d.settings.LFlag3 = 0;
  Prepare(5, 2);
  d.PickedIndex = c;
  d.BuildClassic({0, 60}, true);
  EXPECT_DOUBLE_EQ(d.ArcRadius, 60);
}

TEST_F(ClassicFixture, TwoLineAngleTakesTheArcOnTheCursorsSide) {
  Prepare(9, 5);
  d.Pick1 = {0, 0};
  d.LineAngle1 = 0;
  d.LineAngle2 = 90;
  // The cursor lies at 225 degrees from the corner, outside the arc from 0 to 90. The build swaps
  // the two angles, so the arc runs counter-clockwise from 90 round to 0 and takes in the cursor.
  d.BuildClassic({-50, -50}, false);
  EXPECT_DOUBLE_EQ(d.LineAngle1, 90);
  EXPECT_DOUBLE_EQ(d.LineAngle2, 0);
  const PrimitiveRecord* arc = &d.PreviewRecords[1];
  ASSERT_EQ(arc->type(), geometry::OBJ_ARC);
  EXPECT_NEAR(Get(arc, circle::r), std::hypot(50, 50), 1e-9);
  EXPECT_DOUBLE_EQ(Get(arc, circle::sdeg), 90);
  // Two slashes follow the arc.
  EXPECT_EQ(d.PreviewRecords[3].type(), geometry::OBJ_LINE);
  EXPECT_EQ(d.PreviewRecords[4].type(), geometry::OBJ_LINE);
  EXPECT_EQ(d.PreviewRecords[5].type(), geometry::EMARK);
}

}  // namespace
}  // namespace commands::annotation
