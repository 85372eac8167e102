// JOIN through the command harness, and the joining geometry as a table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/join_command.h"
#include "commands/edit/join_geometry.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;
namespace ellipse = geometry::fields::ellipse;
namespace text = geometry::fields::text;

// Menu id of JOIN; Start() and the tests that open the dialog themselves pass it to StartMenu.
constexpr int kJoinId = 32825;

// The pick (qx, qy) matters as much as the ends: when two elements cross, it tells JoinElements
// which side of the joining point to keep. Fields not set here stay at JoinElement's defaults.
JoinElement LineElement(double x1, double y1, double x2, double y2, double qx, double qy) {
  JoinElement e;
  e.kind = JoinElement::kLine;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.qx = qx;
  e.qy = qy;
  return e;
}

// Each line is carried to the crossing by moving one end, and its other end stays. In the L case
// the lines cross at (1000, 0), so a's second end goes from 800 to 1000 and b's first end from y =
// 200 to 0. In the X case the picks lie on the positive arms, so the negative ends move to (0, 0).
// Parallel lines give 0 and must come back unchanged.
TEST(JoinGeometry, LinesMeetKeepingThePickedPartAndTheirDirection) {
  struct Case {
    const char* name;
    JoinElement a, b;
    int joined;
    std::vector<double> a_after, b_after;
  };
  const Case cases[] = {
      {"L with a gap", LineElement(0, 0, 800, 0, 400, 0), LineElement(1000, 200, 1000, 1000, 1000, 600),
       1, {0, 0, 1000, 0}, {1000, 0, 1000, 1000}},
      {"X: the picked arms stay", LineElement(-1000, 0, 1000, 0, 500, 0),
       LineElement(0, -1000, 0, 1000, 0, 500), 1, {0, 0, 1000, 0}, {0, 0, 0, 1000}},
      {"parallel", LineElement(0, 0, 1000, 0, 500, 0), LineElement(0, 10, 1000, 10, 500, 10), 0,
       {0, 0, 1000, 0}, {0, 10, 1000, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // JoinElements writes its result through the pointers, so it works on copies and the const
    // table keeps the input.
    JoinElement a = c.a, b = c.b;
    EXPECT_EQ(JoinElements(&a, &b), c.joined);
    EXPECT_EQ((std::vector<double>{a.x1, a.y1, a.x2, a.y2}), c.a_after);
    EXPECT_EQ((std::vector<double>{b.x1, b.y1, b.x2, b.y2}), c.b_after);
  }
}

// Shows the tolerance on both sides of zero. At 1000 units from the anchor, 0.5e-6 degrees is a y
// of about 8.7e-6, which is squared away; 2e-6 degrees is about 3.5e-5 and must survive.
TEST(JoinGeometry, SquareSegmentEndWithinAMillionthOfADegree) {
  const double rad = 3.141592653589793 / 180;
  struct Case {
    double degrees;
    bool squared;
  };
  for (const Case& c : {Case{0.5e-6, true}, Case{-0.5e-6, true}, Case{2e-6, false}}) {
    double bx = 1000 * std::cos(c.degrees * rad), by = 1000 * std::sin(c.degrees * rad);
    const double before = by;
    // The first two arguments are the fixed end of the segment; the other end is changed in place.
    SquareSegmentEnd(0, 0, &bx, &by);
    // Squaring must give exactly 0, not just a smaller value, hence the comparison without a
    // tolerance. An end that is not squared must keep its y to the last bit.
    EXPECT_EQ(by == 0, c.squared) << c.degrees;
    if (!c.squared) EXPECT_EQ(by, before);
  }
}

// The line passes 5e-7 above the top of a circle of radius 100, so strictly there is no crossing.
// The join must still succeed, at the foot of the perpendicular from the centre. The circle's
// centre is not set, so the expected foot at x = 0 needs cx and cy to default to 0.
TEST(JoinGeometry, LineJustOutsideACircleJoinsAtTheFoot) {
  const double y = 100 + 5e-7;
  JoinElement l = LineElement(-1000, y, -200, y, -600, y);
  JoinElement c;
  c.kind = JoinElement::kArc;
  c.r = 100;
  c.full = true;
  c.qx = -100;
  c.qy = 0;
  ASSERT_EQ(JoinElements(&l, &c), 1);
  // The line ends at the foot (0, y) and not at the circle's top (0, 100): it keeps its own y
  // exactly and is not tilted to touch the curve.
  EXPECT_EQ((std::vector<double>{l.x1, l.y1, l.x2, l.y2}), (std::vector<double>{-1000, y, 0, y}));
  // The full circle becomes the arc from the joining point round to 360,
  // which holds the picked point.
  EXPECT_FALSE(c.full);
  // The joining point lies slightly off the circle, so its angle is checked with a tolerance. The
  // end is the full circle's own limit and is compared as an exact double. The pick at 180 degrees
  // lies between the two.
  EXPECT_NEAR(c.start, 90, 1e-4);
  EXPECT_DOUBLE_EQ(c.end, 360);
}

// A whole ellipse with semi-axis a along its own x axis, which is turned by rotation degrees, and
// semi-axis b across it. Start and end are not set, because full says the curve is closed.
JoinElement EllipseElement(double cx, double cy, double a, double b, double rotation, double qx,
                           double qy) {
  JoinElement e;
  e.kind = JoinElement::kEllipse;
  e.cx = cx;
  e.cy = cy;
  e.a = a;
  e.b = b;
  e.rotation = rotation;
  e.full = true;
  e.qx = qx;
  e.qy = qy;
  return e;
}

// A full ellipse is treated as running from 0 to 360, and the joining point replaces the limit on
// the side away from the pick. With a crossing at t = 300 and a pick at t = 270 this leaves 0 to
// 300. In the turned case the crossing is at t = 60 and the pick at t = 90, which leaves 60 to
// 360.
TEST(JoinGeometry, LineAndEllipseMeetAtParametricAngles) {
  const double kPi = 3.141592653589793;
  struct Case {
    const char* name;
    // The ellipse meets x = 100 where 200 cos t = 100, so at t = 60 and t = 300. The line is
    // picked at y = -700, nearer the lower crossing, which decides for 300 and a line end at y =
    // -86.6.
    JoinElement line, curve;
    std::vector<double> line_after;
    double start, end;  // the ellipse's parametric angles afterwards
  };
  const Case cases[] = {
      // x = 100 meets the ellipse at t = 300 (its direction is 319.1
      // degrees); the picked point at t = 270 stays on the new arc.
      {"vertical line, crossing nearer the pick", LineElement(100, -1000, 100, -500, 100, -700),
       EllipseElement(0, 0, 200, 100, 0, 0, -100),
       {100, -1000, 100, -100 * std::sin(kPi / 3)}, 0, 300},
      // Turned by 90 degrees: the ellipse's own x axis runs up.
      {"turned ellipse", LineElement(-1000, 100, -500, 100, -700, 100),
       EllipseElement(0, 0, 200, 100, 90, -100, 0),
       {-1000, 100, -100 * std::sin(kPi / 3), 100}, 60, 360},
      // Passing 5e-7 outside: the foot of the perpendicular from the centre.
      {"just outside", LineElement(-1000, 100 + 5e-7, -500, 100 + 5e-7, -700, 100 + 5e-7),
       EllipseElement(0, 0, 200, 100, 0, 200 * std::cos(kPi / 4), 100 * std::sin(kPi / 4)),
       {-1000, 100 + 5e-7, 0, 100 + 5e-7}, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinElement l = c.line, e = c.curve;
    ASSERT_EQ(JoinElements(&l, &e), 1);
    const std::vector<double> got = {l.x1, l.y1, l.x2, l.y2};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.line_after[k], 1e-6) << k;
    EXPECT_FALSE(e.full);
    EXPECT_NEAR(e.start, c.start, 1e-4);
    EXPECT_NEAR(e.end, c.end, 1e-4);
  }
  // Far from the ellipse, even grown: nothing.
  JoinElement l = LineElement(-1000, 150, -500, 150, -700, 150);
  JoinElement e = EllipseElement(0, 0, 200, 100, 0, 0, 100);
  EXPECT_EQ(JoinElements(&l, &e), 0);
}

// The table holds no expected coordinates: the test only asks that after the join an end of one
// curve coincides with an end of the other. The circle reaches left to x = 150 and the ellipse
// right to x = 200, so they do cross.
TEST(JoinGeometry, CurvesWithEllipsesEndAtOneCommonPoint) {
  JoinElement circle;
  circle.kind = JoinElement::kArc;
  circle.cx = 300;
  circle.r = 150;
  circle.full = true;
  struct Case {
    const char* name;
    JoinElement a, b;
  };
  // The left half of the same circle, picked at its middle (150, 0), which lies inside the
  // ellipse. The open arc checks that a curve with real limits is joined as well as a closed one.
  JoinElement arc = circle;
  arc.full = false;
  arc.start = 90;
  arc.end = 270;
  arc.qx = 150;
  arc.qy = 0;
  JoinElement picked_circle = circle;
  picked_circle.qx = 300;
  picked_circle.qy = 150;
  const Case cases[] = {
      {"circle and ellipse", picked_circle, EllipseElement(0, 0, 200, 100, 0, 0, 100)},
      {"arc and ellipse", arc, EllipseElement(0, 0, 200, 100, 0, 0, -100)},
      {"two ellipses", EllipseElement(250, 0, 150, 60, 0, 250, 60),
       EllipseElement(0, 0, 200, 100, 0, 0, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinElement a = c.a, b = c.b;
    ASSERT_EQ(JoinElements(&a, &b), 1);
    // Turns the start and end angles back into drawing points. An ellipse's angles are parametric,
    // so x = a cos t and y = b sin t are taken first and then rotated; an arc uses r for both.
    // Comparing the angles themselves would mean nothing between different curves.
    auto ends = [](const JoinElement& e) {
      std::vector<std::pair<double, double>> out;
      for (double t : {e.start, e.end}) {
        const double rad = t * 3.141592653589793 / 180;
        double x = e.a * std::cos(rad), y = e.b * std::sin(rad);
        if (e.kind == JoinElement::kArc) x = e.r * std::cos(rad), y = e.r * std::sin(rad);
        const double rot = e.rotation * 3.141592653589793 / 180;
        out.push_back({e.cx + x * std::cos(rot) - y * std::sin(rot),
                       e.cy + x * std::sin(rot) + y * std::cos(rot)});
      }
      return out;
    };
    // Which end moves depends on the picks, so all four pairs of ends are tried and one match is
    // enough.
    bool common = false;
    for (auto p : ends(a))
      for (auto q : ends(b)) common |= std::hypot(p.first - q.first, p.second - q.second) < 1e-6;
    EXPECT_TRUE(common);
    // Both curves must end up open, since a curve still marked full would have no ends to share.
    EXPECT_FALSE(a.full);
    EXPECT_FALSE(b.full);
  }
}

TEST(JoinGeometry, BreakPieces) {
  using P = std::vector<std::vector<double>>;
  // For a line, a piece holds x1, y1, x2, y2 in a to d. All the lines here lie on y = 0, so a and
  // c are enough to describe one.
  auto lines = [](double f1, double f2) {
    P out;
    for (const JoinPiece& p : BreakLinePieces(0, 0, 1000, 0, f1, 0, f2, 0))
      out.push_back({p.a, p.c});
    return out;
  };
  EXPECT_EQ(lines(600, 200), (P{{0, 200}, {600, 1000}}));  // the part between goes
  EXPECT_EQ(lines(300, 300), (P{{0, 300}, {300, 1000}}));  // split in two
  // The piece from 0 to 0 would have no length and is left out, so only one piece comes back.
  EXPECT_EQ(lines(0, 400), (P{{400, 1000}}));              // a pick at an end
  // For a curve, a and b of a piece are its start and end angle. A circle picked at 10 and 100
  // keeps the 270 degrees from 100 round to 10, not the 90 between. An arc from 300 to 60 passes
  // through 0, so the picks 30 and 330 are met in the order 330, 30.
  auto curves = [](bool full, double s, double e, double a1, double a2) {
    P out;
    for (const JoinPiece& p : BreakCurvePieces(full, s, e, a1, a2)) out.push_back({p.a, p.b});
    return out;
  };
  // A circle keeps the longer part, whichever pick came first.
  EXPECT_EQ(curves(true, 0, 360, 10, 100), (P{{100, 10}}));
  EXPECT_EQ(curves(true, 0, 360, 100, 10), (P{{100, 10}}));
  // An arc keeps its ends' parts, in its own direction.
  EXPECT_EQ(curves(false, 300, 60, 30, 330), (P{{300, 330}, {30, 60}}));
  // Both picks at one angle of a circle: nothing to cut.
  EXPECT_TRUE(curves(true, 0, 360, 45, 45).empty());
  // The same arc stored past 0 or a full turn (DIVIDE between two arcs
  // stores such angles) keeps the same two parts, not one off the arc.
  for (auto [s, e] : {std::pair{-60.0, 60.0}, {300.0, 420.0}, {-420.0, -300.0}})
    EXPECT_EQ(curves(false, s, e, 30, 330), (P{{300, 330}, {30, 60}})) << s << ".." << e;
}

// An open polyline of line members through the points, in one colour.
std::vector<PrimitiveRecord> Poly(const std::vector<std::pair<double, double>>& pts, int color) {
  // One head record plus one line member for each pair of neighbouring points gives as many
  // records as points. The list must not be empty, because r[0] is written at once.
  std::vector<PrimitiveRecord> r(pts.size());
  r[0].set_type(geometry::OBJ_POLYLINE);
  // The head's count includes the head itself: three points give 3, for one head and two members.
  r[0].set_nrec(static_cast<std::uint16_t>(pts.size()));
  r[0].set_color(static_cast<std::uint8_t>(color));
  // Member k runs from point k - 1 to point k, so segment numbers in the tests start at 1 and can
  // be used directly as an offset from the head.
  for (std::size_t k = 1; k < pts.size(); ++k) {
    r[k].set_type(geometry::OBJ_LINE);
    r[k].set_flag(geometry::kFlagMember);
    r[k].set_nrec(1);
    r[k].set_color(static_cast<std::uint8_t>(color));
    Set(&r[k], line::x1, pts[k - 1].first);
    Set(&r[k], line::y1, pts[k - 1].second);
    Set(&r[k], line::x2, pts[k].first);
    Set(&r[k], line::y2, pts[k].second);
  }
  return r;
}

class JoinTest : public ::testing::Test {
 protected:
  // Gives null when no command is running or when the current one is not a CJoin, so Start() can
  // check it.
  CJoin* Command() { return dynamic_cast<CJoin*>(h.app().current_command()); }
  // Makes the fake view find the figure with this index at distance 0 when the point is clicked.
  // The key is rounded to whole units, so (70.71, 70.71) is stored as (71, 71), and a second call
  // for the same point replaces the first.
  void Near(double x, double y, int index) {
    h.view().picks_script.nearest[{std::llround(x), std::llround(y)}] = {0xFFFFFFFF,
                                                                          {{index, 0.0}}};
  }
  // Starts JOIN and accepts its dialog. Settings in the profile's "Join" section have to be
  // written before this call. A failed ASSERT leaves only this helper, not the test that called
  // it.
  void Start() {
    ASSERT_TRUE(h.StartMenu(kJoinId));
    ASSERT_NE(Command(), nullptr);
    h.DialogOk();
  }
  // Collects the plain lines as x1, y1, x2, y2 in the order Live() lists them; the tests that
  // compare whole lists depend on that order.
  std::vector<std::vector<double>> Lines() {
    std::vector<std::vector<double>> lines;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_LINE)
        lines.push_back({Get(p, line::x1), Get(p, line::y1), Get(p, line::x2), Get(p, line::y2)});
    return lines;
  }
  EditHarness h;
};

TEST_F(JoinTest, TwoLinesMeetInOneUndoStep) {
  const int a = h.doc().AddLine(0, 0, 800, 0, 0, 0);
  const int b = h.doc().AddLine(1000, 200, 1000, 1000, 0, 0);
  // A colour that the second line does not have, so the check at the end shows that the joined
  // line took over its own old attributes.
  h.doc().RecordAt(a)->set_color(4);
  Near(400, 0, a);
  Near(1000, 600, b);
  Start();
  EXPECT_EQ(h.last_prompt(), "連結するラインまたは円・円弧を指示");
  // Counted after the dialog, so that only the join itself can add to it.
  const int steps = h.undo_steps();
  h.ClickAt(400, 0);
  // Step 1 means the first element is held and the second is awaited; after a join the command
  // returns to 0 and is ready for the next pair.
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(1000, 600);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(Lines(), (std::vector<std::vector<double>>{{0, 0, 1000, 0}, {1000, 0, 1000, 1000}}));
  EXPECT_EQ(h.Live()[0]->color(), 4);  // the old line's attributes stay
  EXPECT_EQ(Command()->step(), 0);
}

// A refusal costs one beep and no data. The step stays at 1, so the user can pick another second
// element without repeating the first pick.
TEST_F(JoinTest, ParallelLinesAreRefusedAndTheFirstPickStays) {
  const int a = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  const int b = h.doc().AddLine(0, 10, 1000, 10, 0, 0);
  Near(500, 0, a);
  Near(500, 10, b);
  Start();
  h.ClickAt(500, 0);
  const int beeps = h.beeps();
  h.ClickAt(500, 10);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(JoinTest, PolylineEndSegmentMeetsALine) {
  const auto r = Poly({{0, 1000}, {0, 0}, {800, 0}}, 0);
  const int p = h.doc().AddPrimitive(3, r.data());
  const int l = h.doc().AddLine(1000, 200, 1000, 1000, 0, 0);
  Near(400, 0, p);
  // The index alone names only the polyline. This tells the command which member was hit: 2 is the
  // last segment, from (0, 0) to (800, 0).
  h.view().picks_script.segments[{400, 0}] = 2;
  Near(1000, 600, l);
  Start();
  h.ClickAt(400, 0);
  h.ClickAt(1000, 600);
  const PrimitiveRecord* head = nullptr;
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_POLYLINE) head = q;
  ASSERT_NE(head, nullptr);
  // Joining with a plain line moves the free end only; no record is added to the polyline.
  ASSERT_EQ(head->nrec(), 3);
  // The vertex shared by the two segments must stay at x = 0 on both sides, or the polyline would
  // come apart.
  EXPECT_EQ(Get(head + 1, line::x2), 0);
  EXPECT_EQ(Get(head + 2, line::x1), 0);
  EXPECT_EQ(Get(head + 2, line::x2), 1000);
}

TEST_F(JoinTest, BothEndsOfOnePolylineMeet) {
  // A U whose two legs stop short of each other's lines: first and last
  // segments joined at their crossing.
  // The last leg is tilted so that the two legs meet above.
  auto r = Poly({{0, 800}, {0, 0}, {1000, 0}, {900, 800}}, 0);
  const int p = h.doc().AddPrimitive(4, r.data());
  Near(0, 400, p);
  h.view().picks_script.segments[{0, 400}] = 1;
  // Both picks return the same figure, so only the segment numbers 1 and 3 tell the legs apart.
  // The point lies on the tilted leg x = 1000 - y / 8, which at y = 400 gives 950 and reaches x =
  // 0 at y = 8000.
  Near(950, 400, p);
  h.view().picks_script.segments[{950, 400}] = 3;
  Start();
  h.ClickAt(0, 400);
  h.ClickAt(950, 400);
  const PrimitiveRecord* head = nullptr;
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_POLYLINE) head = q;
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(head->nrec(), 4);
  // Both free ends moved to the crossing of the two legs, (0, 8000).
  EXPECT_NEAR(Get(head + 1, line::y1), 8000, 1e-6);
  EXPECT_NEAR(Get(head + 3, line::y2), 8000, 1e-6);
  EXPECT_NEAR(Get(head + 3, line::x2), 0, 1e-6);
  EXPECT_EQ(Get(head + 1, line::x2), 0);  // the inner vertices stay
}

// End code 1 stands for a polyline's start and 2 for its last point. The first polyline keeps its
// direction in all four cases; the second is put before or after it and reversed when needed. With
// 2 and 2 the second runs backwards, so its starts are 50 and 40.
TEST(JoinMerge, OrderOfTheSegmentsByTheEndCodes) {
  const auto first = Poly({{0, 0}, {10, 0}, {20, 0}}, 1);   // runs right
  const auto second = Poly({{30, 0}, {40, 0}, {50, 0}}, 2);  // runs right
  struct Case {
    int first_end, second_end;
    std::vector<double> xs;  // start x of each member
  };
  const Case cases[] = {{2, 1, {0, 10, 30, 40}},
                        {2, 2, {0, 10, 50, 40}},
                        {1, 2, {30, 40, 0, 10}},
                        {1, 1, {50, 40, 0, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_end * 10 + c.second_end);
    const auto merged = MergePolylines(first, c.first_end, second, c.second_end);
    // One head and two members from each polyline; the second head is dropped.
    ASSERT_EQ(merged.size(), 5u);
    EXPECT_EQ(merged[0].nrec(), 5);
    std::vector<double> xs;
    for (std::size_t k = 1; k < merged.size(); ++k) {
      xs.push_back(Get(&merged[k], line::x1));
      EXPECT_EQ(merged[k].color(), 1);  // the first polyline's attributes
    }
    EXPECT_EQ(xs, c.xs);
  }
}

TEST_F(JoinTest, UnifyJoinsTwoPolylinesIntoOne) {
  const auto a = Poly({{0, 1000}, {0, 0}, {800, 0}}, 1);
  const auto b = Poly({{1000, 200}, {1000, 1000}, {2000, 1000}}, 2);
  const int p1 = h.doc().AddPrimitive(3, a.data());
  const int p2 = h.doc().AddPrimitive(3, b.data());
  Near(400, 0, p1);
  h.view().picks_script.segments[{400, 0}] = 2;
  Near(1000, 600, p2);
  h.view().picks_script.segments[{1000, 600}] = 1;
  // With Unify on, the two polylines become one figure instead of two that merely touch.
  h.profile().WriteInt("Join", "Unify", 1);
  Start();
  h.ClickAt(400, 0);
  h.ClickAt(1000, 600);
  std::vector<const PrimitiveRecord*> heads;
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_POLYLINE) heads.push_back(q);
  ASSERT_EQ(heads.size(), 1u);
  // One head and four members. The end segments cross at (1000, 0), so member 2 now ends at x =
  // 1000 and member 3 starts at y = 0, while the far end at x = 2000 is untouched.
  ASSERT_EQ(heads[0]->nrec(), 5);
  EXPECT_EQ(Get(heads[0] + 2, line::x2), 1000);
  EXPECT_EQ(Get(heads[0] + 3, line::y1), 0);
  EXPECT_EQ(Get(heads[0] + 4, line::x2), 2000);
}

TEST_F(JoinTest, AFullDrawingKeepsBothFiguresAndEndsWithItsMessage) {
  const int a = h.doc().AddLine(0, 0, 800, 0, 0, 0);
  const int b = h.doc().AddLine(1000, 200, 1000, 1000, 0, 0);
  Near(400, 0, a);
  Near(1000, 600, b);
  Start();
  h.ClickAt(400, 0);
  // Done after the first pick, so the shortage shows only when the join is stored. One record more
  // than is in use is asked for, and the limit is then set to the capacity so that the array
  // cannot grow.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 1);
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  const auto before = Lines();
  h.ClickAt(1000, 600);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分連結コマンドを中断します。");
  // Unlike a refused pair, a full drawing ends the command, and both lines must still be there as
  // they were.
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Lines(), before);
}

TEST_F(JoinTest, BreakCutsALineAndLeavesACircleWithOnePickPointAlone) {
  const int l = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  const int c = h.doc().AddCircle(0, 5000, 100, 0, 0);
  Near(200, 0, l);
  Near(600, 0, l);
  Near(100, 5000, c);
  h.profile().WriteInt("Join", "Break", 1);
  Start();
  const int steps = h.undo_steps();
  // The picks are given from right to left on purpose: the pieces still come out in the line's own
  // direction, and both are stored in one undo step.
  h.ClickAt(600, 0);
  h.ClickAt(200, 0);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(Lines(), (std::vector<std::vector<double>>{{0, 0, 200, 0}, {600, 0, 1000, 0}}));
  // The same point of a circle twice: the circle stays, a beep.
  h.ClickAt(100, 5000);
  const int beeps = h.beeps();
  h.ClickAt(100, 5000);
  EXPECT_EQ(h.beeps(), beeps + 1);
  int circles = 0;
  for (const PrimitiveRecord* q : h.Live()) circles += q->type() == geometry::OBJ_CIRCLE;
  EXPECT_EQ(circles, 1);
}

TEST_F(JoinTest, LineMeetsAnEllipseWhichBecomesAnEllipticArc) {
  const int l = h.doc().AddLine(100, -1000, 100, -500, 0, 0);
  const int e = h.doc().AddEllipse(0, 0, 200, 100, 0, 0, 0);
  // A fill colour on the closed ellipse, to show below that the open arc made from it carries
  // none.
  Set(h.doc().RecordAt(e), ellipse::fillcolor, 5);
  Near(100, -700, l);
  Near(0, -100, e);
  Start();
  const int steps = h.undo_steps();
  h.ClickAt(100, -700);
  h.ClickAt(0, -100);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const PrimitiveRecord* arc = nullptr;
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_EARC) arc = q;
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(Get(arc, ellipse::sdeg), 0, 1e-6);
  // The line x = 100 is picked below the ellipse and meets it at t = 300; the pick at (0, -100) is
  // t = 270, so the part from 0 to 300 stays.
  EXPECT_NEAR(Get(arc, ellipse::edeg), 300, 1e-4);
  EXPECT_EQ(Get(arc, ellipse::fillcolor), 0);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NEAR(Lines()[0][3], -100 * std::sin(3.141592653589793 / 3), 1e-6);
}

TEST_F(JoinTest, BreakOfAnEllipseKeepsTheLongerPartAndOfOneAngleBeeps) {
  const int e = h.doc().AddEllipse(0, 0, 200, 100, 0, 0, 0);
  Near(200, 0, e);
  Near(0, 100, e);
  h.profile().WriteInt("Join", "Break", 1);
  Start();
  h.ClickAt(200, 0);
  const int beeps = h.beeps();
  h.ClickAt(200, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // The refused second pick leaves the first one at t = 0 in force, so the next click at t = 90
  // completes the break.
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(0, 100);
  std::vector<const PrimitiveRecord*> arcs;
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_EARC) arcs.push_back(q);
  ASSERT_EQ(arcs.size(), 1u);
  // The quarter between the picks goes: from t = 90 round to 360.
  EXPECT_NEAR(Get(arcs[0], ellipse::sdeg), 90, 1e-6);
  // The end is stored as 0 and not 360, as it comes from the first pick's own angle.
  EXPECT_NEAR(Get(arcs[0], ellipse::edeg), 0, 1e-6);
}

// Old-style length texts linked to a line: with "Dim" 1 the value follows
// the new length; with 2 the text also moves with the end or middle of the
// line it lay next to.
TEST(JoinLinkedTexts, LengthTextsFollowTheJoinedLine) {
  struct Case {
    const char* name;
    int dim;
    double text_x;  // the text lies 30 above the line, its left at text_x
    double value, moved_by;
  };
  // The line (0, 0)-(800, 0) grows to 1000: its middle moves by 100, its
  // end by 200, its start stays.
  const Case cases[] = {
      {"Dim 0 leaves the text", 0, 380, 800, 0},
      {"Dim 1: the value alone", 1, 380, 1000, 0},
      {"Dim 2: by the middle", 2, 380, 1000, 100},
      {"Dim 2: by the end", 2, 780, 1000, 200},
      {"Dim 2: by the start", 2, -20, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so that the lines, the profile and the undo steps of one case
    // do not reach the next.
    EditHarness h;
    auto near = [&h](double x, double y, int index) {
      h.view().picks_script.nearest[{std::llround(x), std::llround(y)}] = {0xFFFFFFFF,
                                                                            {{index, 0.0}}};
    };
    const int a = h.doc().AddLine(0, 0, 800, 0, 0, 0);
    const int b = h.doc().AddLine(1000, 200, 1000, 1000, 0, 0);
    // The text below gets the same link number, which is what ties it to this line; the second
    // line has no link.
    h.doc().RecordAt(a)->set_linkno(7);
    const int t = h.doc().AddNumericText(800, "", c.text_x, 30, 0);
    ASSERT_GE(t, 0);
    // Small beside the line: its outline's centre lies near its left end.
    Set(h.doc().RecordAt(t), text::takasa, 0.1);
    Set(h.doc().RecordAt(t), text::haba, 0.1);
    h.doc().RecordAt(t)->set_linkno(7);
    // Differs from the line's colour, so the check further down shows that the changed text keeps
    // its own attributes.
    h.doc().RecordAt(t)->set_color(3);
    near(400, 0, a);
    near(1000, 600, b);
    h.profile().WriteInt("Join", "Dim", c.dim);
    ASSERT_TRUE(h.StartMenu(kJoinId));
    h.DialogOk();
    const int steps = h.undo_steps();
    h.ClickAt(400, 0);
    h.ClickAt(1000, 600);
    // The new text value and the new lines belong to one step, so that a single undo restores them
    // together.
    EXPECT_EQ(h.undo_steps(), steps + 1);
    std::vector<const PrimitiveRecord*> texts;
    for (const PrimitiveRecord* q : h.Live())
      if (q->type() == geometry::OBJ_NUMTEXT) texts.push_back(q);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(Get(texts[0], text::value), c.value, 1e-9);
    EXPECT_NEAR(Get(texts[0], text::x), c.text_x + c.moved_by, 1e-9);
    EXPECT_EQ(Get(texts[0], text::y), 30);
    EXPECT_EQ(texts[0]->linkno(), 7);
    EXPECT_EQ(texts[0]->color(), 3);
    // One undo brings the old text back with the old lines.
    h.doc().OnEditUndo();
    int old_texts = 0;
    // Counts only texts with the old value 800, so neither a lost text nor one left at 1000 would
    // pass.
    for (const PrimitiveRecord* q : h.Live())
      old_texts += q->type() == geometry::OBJ_NUMTEXT && Get(q, text::value) == 800;
    EXPECT_EQ(old_texts, 1);
  }
}

// The line x = 50 meets the circle of radius 100 at 60 and 300 degrees, but only 60 lies on the
// drawn arc from 0 to 90. The arc is picked at 45 degrees and keeps 0 to 60, so its linked length
// drops from about 157.08 to 104.72.
TEST_F(JoinTest, LinkedLengthOfAJoinedArc) {
  const int l = h.doc().AddLine(50, -500, 50, -200, 0, 0);
  const int arc = h.doc().AddArc(0, 0, 100, 0, 90, 0, 0);
  ASSERT_GE(arc, 0);
  h.doc().RecordAt(arc)->set_linkno(9);
  const int t = h.doc().AddNumericText(100 * 3.141592653589793 / 2, "", 200, 200, 0);
  h.doc().RecordAt(t)->set_linkno(9);
  Near(50, -300, l);
  Near(70.71, 70.71, arc);
  h.profile().WriteInt("Join", "Dim", 1);
  Start();
  h.ClickAt(50, -300);
  h.ClickAt(70.71, 70.71);
  // The arc now runs from 0 to 60 degrees: a sixth of its circle.
  std::vector<const PrimitiveRecord*> texts;
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_NUMTEXT) texts.push_back(q);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(Get(texts[0], text::value), 100 * 3.141592653589793 / 3, 1e-9);
}

// Start() is not used here because it would accept the dialog at once, and the radios have to be
// pressed while it is open.
TEST_F(JoinTest, DialogRadiosGiveDimByTemplateOrder) {
  ASSERT_TRUE(h.StartMenu(kJoinId));
  CJoinDlg& d = Command()->dialog();
  struct Case {
    int radio, dim;
  };
  // The value 0 comes last, so it has to replace a 2 and cannot pass as a leftover default.
  for (const Case& c : {Case{CJoinDlg::kDimValue, 1}, Case{CJoinDlg::kDimPlace, 2},
                        Case{CJoinDlg::kDimNone, 0}}) {
    d.PressButton(c.radio);
    // Moves the state of the controls into d.values; without it the pressed radio would not show
    // there.
    ASSERT_TRUE(d.UpdateData(true));
    EXPECT_EQ(d.values.Dim, c.dim);
  }
  // The loop ended on kDimNone, so the choice is made again before OK stores it in the profile.
  d.PressButton(CJoinDlg::kDimPlace);
  d.UserSetChecked(CJoinDlg::kBreak, true);
  h.DialogOk();
  // The default of -1 is a value the dialog does not give, so an entry that was not written cannot
  // pass.
  EXPECT_EQ(h.profile().GetInt("Join", "Dim", -1), 2);
  EXPECT_EQ(h.profile().GetInt("Join", "Break", -1), 1);
}

}  // namespace
}  // namespace commands::edit::testing
