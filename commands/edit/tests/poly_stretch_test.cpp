// Extending the end segment of a polyline: the end chosen by a click, the
// segment lengthened or shortened, and PSTRETCH through the command harness.
#include <gtest/gtest.h>

#include "commands/edit/pedit_command.h"
#include "commands/edit/poly_stretch_command.h"
#include "commands/edit/polyline_extend.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace polyline = geometry::fields::polyline;

// The first number starts the command directly, the second opens the palette that can start it
// nested.
constexpr int kStretch = 33002, kPEdit = 33154;

// Gives the 2D lines of a run the elevation h, which shows up as z in the points compared below.
// The loop starts at 1 to pass over the header, and arcs are left as they are.
RecordRun WithElevation(RecordRun run, double h) {
  for (std::size_t i = 1; i < run.size(); ++i)
    if (run[i].type() == geometry::OBJ_LINE) Set(&run[i], line::h, h);
  return run;
}

// The hit segment decides first. With several segments, a hit on the first or last one fixes the
// end wherever the click lies on it: (90, 0) on the first segment still gives the start. The click
// position decides only for a single segment, where a tie goes to the second point, and for a
// middle segment, which owns neither end.
TEST(ChooseExtendedEnd, EndSegmentSideAndReference) {
  const RecordRun single = WithElevation(Poly().Line(0, 0, 100, 0).Done(), 5);
  const RecordRun three = Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Line(100, 100, 200, 100).Done();
  // A clockwise arc first: the polyline enters it at its end angle.
  const RecordRun cw = Poly().Arc(0, 0, 10, 0, 180, true).Line(10, 0, 50, 0).Done();
  const RecordRun p3 = Poly(geometry::OBJ_3DPOLY).Line3(0, 0, 0, 10, 0, 5).Line3(10, 0, 5, 10, 10, 9).Done();
  struct Case {
    const char* name;
    const RecordRun* run;
    // A record index counted from the header at 0, so in a run of lines only, segment n is record
    // n.
    int hit;
    command::Point2d click;
    // The side names the segment's own first or second point, not the direction of travel. A
    // clockwise arc is entered at its end angle, so the start of that polyline is kSideSecond.
    int segment, side;
    // For a line this is the end point that will move. For the arc it is the centre (0, 0),
    // although the polyline starts at (0 - 10, 0) on it.
    Point3d reference;
  } cases[] = {
      {"single, near first point", &single, 1, {10, 0}, 1, kSideFirst, {0, 0, 5}},
      {"single, near second point", &single, 1, {90, 0}, 1, kSideSecond, {100, 0, 5}},
      {"single, tie goes to the end", &single, 1, {50, 0}, 1, kSideSecond, {100, 0, 5}},
      {"first segment takes the start", &three, 1, {90, 0}, 1, kSideFirst, {0, 0, 0}},
      {"last segment takes the end", &three, 4 - 1, {110, 100}, 3, kSideSecond, {200, 100, 0}},
      {"middle segment, start nearer", &three, 2, {100, 20}, 1, kSideFirst, {0, 0, 0}},
      {"middle segment, end nearer", &three, 2, {100, 90}, 3, kSideSecond, {200, 100, 0}},
      {"clockwise first arc: its end angle", &cw, 1, {0, 10}, 1, kSideSecond, {0, 0, 0}},
      {"3D polyline end", &p3, 2, {10, 8}, 2, kSideSecond, {10, 10, 9}},
  };
  for (const Case& c : cases) {
    ExtendedEnd end;
    ASSERT_TRUE(ChooseExtendedEnd(nullptr, c.run->data(), static_cast<int>(c.run->size()), c.hit,
                                  c.click, &end))
        << c.name;
    EXPECT_EQ(end.segment, c.segment) << c.name;
    EXPECT_EQ(end.side, c.side) << c.name;
    ExpectPoints({end.reference}, {c.reference});
  }
}

// The target is dropped onto the line of the end segment, so only the foot matters: (150, 30) over
// a line on the x axis gives (150, 0), and the elevation 5 stays although the target has z 0. An
// arc keeps its radius and takes the target's direction from the centre: (0, 30) gives 90 degrees,
// the point (0, 10).
TEST(ExtendPolylineEnd, LinesArcsAnd3DLines) {
  const RecordRun single = WithElevation(Poly().Line(0, 0, 100, 0).Done(), 5);
  const RecordRun two = Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done();
  const RecordRun cw = Poly().Arc(0, 0, 10, 0, 180, true).Line(10, 0, 50, 0).Done();
  const RecordRun p3 = Poly(geometry::OBJ_3DPOLY).Line3(0, 0, 0, 10, 10, 10).Done();
  struct Case {
    const char* name;
    const RecordRun* run;
    // The reference point is left at zero in these rows; segment and side are enough for the
    // results expected here.
    ExtendedEnd end;
    Point3d target;
    std::vector<Point3d> vertices;  // empty: nothing left
  } cases[] = {
      {"off the line: the foot, elevation kept", &single, {1, kSideSecond, {}}, {150, 30, 0},
       {{0, 0, 5}, {150, 0, 5}}},
      {"inside the segment shortens it", &single, {1, kSideSecond, {}}, {40, -3, 0},
       {{0, 0, 5}, {40, 0, 5}}},
      {"the first point moved back", &single, {1, kSideFirst, {}}, {-20, 7, 0},
       {{-20, 0, 5}, {100, 0, 5}}},
      {"a single segment shortened to nothing", &single, {1, kSideSecond, {}}, {0, 0, 0}, {}},
      {"a first segment that disappears", &two, {1, kSideFirst, {}}, {100, 0, 0},
       {{100, 0, 0}, {100, 100, 0}}},
      {"clockwise arc: its end angle follows", &cw, {1, kSideSecond, {}}, {0, 30, 0},
       {{0, 10, 0}, {10, 0, 0}, {50, 0, 0}}},
      {"3D line along its own line", &p3, {1, kSideSecond, {}}, {20, 20, 20},
       {{0, 0, 0}, {20, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordRun out = ExtendPolylineEnd(c.run->data(), static_cast<int>(c.run->size()), c.end, c.target);
    // An empty run is the answer when the only segment shrinks to nothing. If another segment
    // remains, as in the row with two lines, just the vanished one is dropped and the polyline
    // starts at (100, 0).
    if (c.vertices.empty()) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_FALSE(out.empty());
    ExpectPoints(Vertices(out), c.vertices);
  }
  // The arc's end angle changed, its start angle kept.
  const RecordRun arc = ExtendPolylineEnd(cw.data(), 4, {1, kSideSecond, {}}, {0, 30, 0});
  // A clockwise arc is entered at its end angle, so moving the polyline's start changes edeg from
  // 180 to 90 and must leave sdeg alone.
  EXPECT_NEAR(Get(&arc[1], circle::sdeg), 0, 1e-12);
  EXPECT_NEAR(Get(&arc[1], circle::edeg), 90, 1e-9);
}

TEST(ExtendPolylineEnd, ResultIsOpenAndPlain) {
  const RecordRun closed = Poly(geometry::OBJ_POLYLINE, 0, true)
                               .Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 0).Done();
  const RecordRun generated = Poly(geometry::OBJ_POLYLINE, 1).Line(0, 0, 10, 0).Line(10, 0, 20, 5).Done();
  for (const RecordRun* run : {&closed, &generated}) {
    // Moving the start from (0, 0) to (-5, 0) pulls the ends of the closed run apart, so its
    // closed flag cannot stay.
    const RecordRun out = ExtendPolylineEnd(run->data(), static_cast<int>(run->size()),
                                            {1, kSideFirst, {}}, {-5, 0, 0});
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(Get(out.data(), polyline::polyflag), 0);
    EXPECT_EQ(Get(out.data(), polyline::polyid), 0);
    // With kind and number both 0, the result no longer refers to a control polygon.
    EXPECT_EQ(Get(out.data(), polyline::refno), 0);
    // The segment is only lengthened, so the header must still count the same number of records.
    EXPECT_EQ(out[0].nrec(), run->size());
    EXPECT_EQ(out[0].color(), 5);
  }
}

// Adds nothing of its own; the harness and the helpers Add, Pick and Polylines come from the base
// fixture.
class PolyStretchTest : public PolylineCommandTest {};

// Three clicks in a fixed order drive the command: the polyline, the end to move, the target.
// After the target it returns to the first prompt, ready for another polyline.
TEST_F(PolyStretchTest, ExtendsTheNearerEndInOneUndoStep) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  ASSERT_TRUE(h.StartMenu(kStretch));
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインを指示");
  // Pick ties a point to the primitive to be hit there, so it has to come before the click at that
  // point.
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインの端部を指示");
  h.ClickAt(100, 90);  // the last segment: the polyline's end
  EXPECT_EQ(h.last_prompt(), "延長先の位置を指示");
  auto* command = dynamic_cast<CPolyStretch*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->preview().size(), 2u);  // the end segment and the end marker
  // Taken after the first two clicks, so the single step counted below belongs to the target
  // click.
  const int steps = h.undo_steps();
  h.ClickAt(130, 150);  // off the line: its foot (100, 150)
  ASSERT_EQ(Polylines().size(), 1u);
  ExpectPoints(Vertices(Polylines()[0]), {{0, 0}, {100, 0}, {100, 150}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインを指示");
  // Escape at the first prompt ends the command; undo then has to restore the old end (100, 100).
  h.Key(27);
  EXPECT_FALSE(h.Running());
  h.doc().OnEditUndo();
  ASSERT_EQ(Polylines().size(), 1u);
  ExpectPoints(Vertices(Polylines()[0]), {{0, 0}, {100, 0}, {100, 100}});
}

TEST_F(PolyStretchTest, GeneratedCurveComesOutPlainWithoutItsPolygon) {
  RecordRun c = Poly(geometry::OBJ_POLYLINE, 2).Line(0, 0, 50, 100).Line(50, 100, 100, 0).Done();
  Set(&c[0], polyline::ndivide, 8);
  const int ci = Add(c);
  const int g = h.doc().GenerateCurve(ci);
  ASSERT_GE(g, 0);
  // Copied out of the document before the command replaces the curve. The start point is read from
  // these records, so the test needs no assumption about where the generated curve begins.
  const RecordRun curve(h.doc().RecordAt(g), h.doc().RecordAt(g) + h.doc().RecordAt(g)->nrec());
  const Point3d start = Vertices(curve).front();
  ASSERT_TRUE(h.StartMenu(kStretch));
  Pick(start.x, start.y, g);
  h.ClickAt(start.x, start.y);
  ASSERT_EQ(h.last_prompt(), "線分延長するポリラインの端部を指示");
  // The same point again, now answering the second prompt: it lies on the curve's first segment
  // and so chooses the start.
  h.ClickAt(start.x, start.y);
  ASSERT_EQ(h.last_prompt(), "延長先の位置を指示");
  // The offset (-10, -20) runs back along the direction of the polygon's first edge, (50, 100), so
  // the curve is lengthened rather than shortened.
  h.ClickAt(start.x - 10, start.y - 20);
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(Get(polys[0].data(), polyline::polyid), 0);
  EXPECT_EQ(Get(polys[0].data(), polyline::refno), 0);
  EXPECT_FALSE(h.IsLive(ci));
  EXPECT_FALSE(h.IsLive(g));
}

TEST_F(PolyStretchTest, ShortenedToNothingIsRefused) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Done());
  ASSERT_TRUE(h.StartMenu(kStretch));
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  h.ClickAt(90, 0);
  // Three counters taken just before the refused click: one more beep, but no undo step and no
  // change in the number of live primitives.
  const int steps = h.undo_steps(), beeps = h.beeps(), live = h.doc().live_count();
  h.ClickAt(0, 0);  // the far end: no segment left
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.doc().live_count(), live);
  ASSERT_EQ(Polylines().size(), 1u);
  ExpectPoints(Vertices(Polylines()[0]), {{0, 0}, {100, 0}});
  // A refusal does not end the command; it starts again at the first prompt.
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインを指示");
}

TEST_F(PolyStretchTest, PickRefusalsAndStepBack) {
  // Two polylines that must be refused at the pick: a control polygon, and a curve whose number
  // leads to no polygon.
  const int control = Add(Poly(geometry::OBJ_POLYLINE, 3).Line(0, 0, 50, 50).Line(50, 50, 100, 0).Done());
  RecordRun lone = Poly(geometry::OBJ_POLYLINE, 1).Line(0, 200, 100, 200).Done();
  Set(lone.data(), polyline::refno, 9);  // no control polygon has this number
  const int orphan = Add(lone);
  const int p = Add(Poly().Line(0, 400, 100, 400).Done());
  ASSERT_TRUE(h.StartMenu(kStretch));
  Pick(50, 50, control);
  Pick(50, 200, orphan);
  Pick(50, 400, p);
  int beeps = h.beeps();
  h.ClickAt(50, 50);
  h.ClickAt(50, 200);
  EXPECT_EQ(h.beeps(), beeps + 2);
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインを指示");
  h.ClickAt(50, 400);
  ASSERT_EQ(h.last_prompt(), "線分延長するポリラインの端部を指示");
  beeps = h.beeps();
  // A miss at the second prompt only beeps; the chosen polyline is kept, as the next click on it
  // shows.
  h.ClickAt(50, 300);  // no segment there
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(90, 400);
  ASSERT_EQ(h.last_prompt(), "延長先の位置を指示");
  // At the target prompt Escape goes back one stage and the command keeps running, whereas at the
  // first prompt it ends it.
  h.Key(27);  // back to the pick
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインを指示");
  EXPECT_TRUE(h.Running());
}

TEST_F(PolyStretchTest, PaletteButtonStartsIt) {
  ASSERT_TRUE(h.StartMenu(kPEdit));
  auto* palette = dynamic_cast<CPEditDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(palette, nullptr);
  palette->PressButton(1013);  // 線分延長(&S)
  // The nested command starts only when the pending work is run, so the current command is looked
  // at afterwards.
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<CPolyStretch*>(h.app().current_command()), nullptr);
  EXPECT_EQ(h.last_prompt(), "線分延長するポリラインを指示");
  // Started from the palette, the command returns to the palette command on Escape instead of
  // leaving nothing running.
  h.Key(27);
  EXPECT_NE(dynamic_cast<CPEdit*>(h.app().current_command()), nullptr);
}

}  // namespace
}  // namespace commands::edit::testing
