// TRIM (the envelope clean-up) through the command harness, and the pieces
// of lines cut at their crossings inside a rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/edit/envelope_advanced.h"
#include "commands/edit/rect_crossings.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/trim_command.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

// Menu id the command tests hand to StartMenu. The RectCrossings and EnvelopeAdvanced tests call
// the geometry functions directly and start no command.
constexpr int kTrimId = 32827;

using Segs = std::vector<std::vector<double>>;

// Fields not set here stay zero from the value initialisation. Material 3 and h 5.0 act as
// markers: the tests look for them on the resulting pieces, which shows that a piece takes over
// the record of its line and not just new end points.
PrimitiveRecord LineRecord(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_material(3);
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  Set(&r, line::h, 5.0);
  return r;
}

// Keeps the order of the records and the direction of each line, so a plain comparison of two Segs
// also fails when a piece is reversed or out of order.
Segs SegsOf(const std::vector<PrimitiveRecord>& records) {
  Segs s;
  for (const PrimitiveRecord& r : records)
    s.push_back({Get(&r, line::x1), Get(&r, line::y1), Get(&r, line::x2), Get(&r, line::y2)});
  return s;
}

// Every line gets the same group, so the tests that use this helper do not cover lines of
// different groups.
std::vector<RangeLine> OneGroup(const std::vector<PrimitiveRecord>& records) {
  std::vector<RangeLine> lines;
  for (const PrimitiveRecord& r : records) {
    RangeLine l;
    l.line = r;
    l.group = 1;
    lines.push_back(l);
  }
  return lines;
}

// Runs the three stages in the order they depend on each other: crossings are found first, then
// marked and sorted, then turned into pieces. Only the first line of each case is judged; the
// others are there to cross it.
TEST(RectCrossings, PiecesKeptByParityOfTheCrossings) {
  const RangeRect rect{-100, -100, 100, 100};
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> lines;
    Segs first_line_pieces;
  };
  // With the rectangle at ±100, the line from x = -200 to 200 has both ends outside and is cut at
  // -50 and 50, so -200..-50 and 50..200 remain. Shortened to ±90 its ends lie inside, and the
  // part that remains is -50..50. In the last case the lines meet at (0, 150), above the
  // rectangle, so the line stays whole.
  const Case cases[] = {
      {"ends outside, two crossings: the outer pieces",
       {LineRecord(-200, 0, 200, 0), LineRecord(-50, -200, -50, 200),
        LineRecord(50, -200, 50, 200)},
       {{-200, 0, -50, 0}, {50, 0, 200, 0}}},
      {"ends inside, two crossings: the piece between",
       {LineRecord(-90, 0, 90, 0), LineRecord(-50, -200, -50, 200), LineRecord(50, -200, 50, 200)},
       {{-50, 0, 50, 0}}},
      {"three crossings: the middle one is ignored",
       {LineRecord(-200, 0, 200, 0), LineRecord(-50, -200, -50, 200), LineRecord(0, -200, 0, 200),
        LineRecord(50, -200, 50, 200)},
       {{-200, 0, -50, 0}, {50, 0, 200, 0}}},
      {"one crossing, only the end outside",
       {LineRecord(0, 0, 200, 0), LineRecord(50, -200, 50, 200)},
       {{50, 0, 200, 0}}},
      {"crossing outside the rectangle does not count",
       {LineRecord(-300, 150, 300, 150), LineRecord(0, -300, 0, 300)},
       {{-300, 150, 300, 150}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RangeLine> lines = OneGroup(c.lines);
    // The callback answers whether to go on when there are too many crossings. No case here comes
    // near that many, so its answer only has to let the run continue.
    ASSERT_TRUE(IntersectRangeLines(&lines, rect, [] { return true; }));
    MarkAndSortRangeLines(&lines, rect);
    // The partners can go only now, because the crossings had to be found against them. Cutting
    // the list earlier would leave the first line with nothing to cross. This also relies on the
    // first line still being first after the sort.
    lines.resize(1);
    const std::vector<PrimitiveRecord> pieces = BuildRangePieces(lines);
    EXPECT_EQ(SegsOf(pieces), c.first_line_pieces);
    for (const PrimitiveRecord& p : pieces) {
      EXPECT_EQ(p.material(), 3);
      EXPECT_EQ(Get(&p, line::h), 5.0);
    }
  }
}

// Takes a copy and orders it by x1, y1, x2, y2. Comparing two sorted lists ignores the order of
// the pieces but not the direction of each one.
Segs Sorted(Segs s) {
  std::sort(s.begin(), s.end());
  return s;
}

TEST(EnvelopeAdvanced, TablesOfWeightsAndRemovals) {
  // One row for each combination of the two flags; at_end and between are the weights expected
  // when the last argument is true and false.
  struct Weight {
    bool beyond_this, beyond_partner;
    int at_end, between;
  };
  for (const Weight& w : {Weight{false, false, 7, 3}, Weight{false, true, 20, 12},
                          Weight{true, false, 30, 27}, Weight{true, true, 64, 52}}) {
    EXPECT_EQ(EnvelopeWeight(w.beyond_this, w.beyond_partner, true), w.at_end);
    EXPECT_EQ(EnvelopeWeight(w.beyond_this, w.beyond_partner, false), w.between);
  }
  // Lists for the smaller score a those partner scores b, equal or larger, whose span is removed.
  struct Removal {
    int a;
    std::vector<int> removing;
  };
  const Removal rows[] = {{0, {0, 6, 7, 27, 30, 39}},
                          {1, {}},
                          {3, {6, 10, 39}},
                          {6, {6, 7, 10, 12, 27, 30, 39, 42, 47, 52}},
                          {7, {}},
                          {10, {10, 39, 42}},
                          {12, {39, 47}},
                          {14, {}},
                          {27, {27, 42}},
                          {30, {39}},
                          {39, {39}},
                          {42, {47}}};
  for (const Removal& row : rows) {
    // Starting at row.a is enough because the smaller score picks the row: 6 with 3 is tested in
    // the row of 3. So 3 with 5 is kept, since the row of 3 does not list 5, while 5 with 1000 is
    // removed, since 5 has no row of its own.
    for (int b = row.a; b <= 130; ++b) {
      const bool removed =
          std::find(row.removing.begin(), row.removing.end(), b) != row.removing.end();
      EXPECT_EQ(EnvelopeSpanRemoved(row.a, b), removed) << row.a << " " << b;
      // A span has no preferred direction, so swapping the two scores must not change the answer.
      EXPECT_EQ(EnvelopeSpanRemoved(b, row.a), removed) << "either order";
    }
  }
  // Values the table does not list remove every span.
  for (int a : {-4, 2, 5, 43, 64, 128}) EXPECT_TRUE(EnvelopeSpanRemoved(a, 1000)) << a;
}

// Stops the advanced run after scoring, so that an error in the scores shows up separately from an
// error in the pieces.
TEST(EnvelopeAdvanced, ScoresOfTheWorkedJunctions) {
  const RangeRect rect{-200, -200, 200, 200};
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> lines;
    std::vector<int> meeting_scores;  // in the order the points were found
  };
  // In the first case each point gets 3 + 3 = 6. In the T the wall at x = ±25 ends at y = 0, so it
  // crosses y = -50 but would have to be extended to reach y = 50. There the weights are 12 + 30 =
  // 42, and the expected 12 means that the correction takes off 30.
  const Case cases[] = {
      // Every inner meeting point gets 3 from both its lines.
      {"two walls crossing",
       {LineRecord(-1000, -50, 1000, -50), LineRecord(-1000, 50, 1000, 50),
        LineRecord(-50, -1000, -50, 1000), LineRecord(50, -1000, 50, 1000)},
       {6, 6, 6, 6}},
      // The far line's points: 12 from it, 30 from the ending line less the
      // correction next to that line's outside end.
      {"a T",
       {LineRecord(-1000, -50, 1000, -50), LineRecord(-1000, 50, 1000, 50),
        LineRecord(-25, -1000, -25, 0), LineRecord(25, -1000, 25, 0)},
       {6, 6, 12, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvelopeRun run;
    for (const RangeLine& g : OneGroup(c.lines)) {
      EnvelopeLine l;
      l.line = g.line;
      l.group = g.group;
      run.lines.push_back(l);
    }
    // The sequence matters: lines are merged before points are collected on them, and the points
    // are put in order before they are scored, since a score depends on where a point lies among
    // the others on its line.
    MergeCollinearLines(&run.lines);
    ASSERT_TRUE(CollectEnvelopePoints(&run, rect, [] { return true; }));
    OrderEnvelopePoints(&run);
    ScoreEnvelopePoints(&run);
    // Points with score 1 are left out. A meeting point that wrongly scored 1 would therefore show
    // up as a list that is too short.
    std::vector<int> meeting;
    for (const EnvelopePoint& p : run.points)
      if (p.score != 1) meeting.push_back(p.score);
    EXPECT_EQ(meeting, c.meeting_scores);
  }
}

TEST(EnvelopeAdvanced, WorkedJunctionsAsNewLines) {
  const RangeRect rect{-200, -200, 200, 200};
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> lines;
    Segs pieces;
  };
  // The scores explain the pieces. Between 6 and 6 a span is removed, which opens the crossing and
  // the near line of the T. Between 12 and 12 it is kept, so the far line stays whole. Between 6
  // and 12 it is removed, so the ending wall stops at y = -50. The T also passes one line from y =
  // 0 down to -1000 and expects its piece to run upwards from -1000.
  const Case cases[] = {
      {"two walls crossing: the inner square opens",
       {LineRecord(-1000, -50, 1000, -50), LineRecord(-1000, 50, 1000, 50),
        LineRecord(-50, -1000, -50, 1000), LineRecord(50, -1000, 50, 1000)},
       {{-1000, -50, -50, -50}, {50, -50, 1000, -50}, {-1000, 50, -50, 50}, {50, 50, 1000, 50},
        {-50, -1000, -50, -50}, {-50, 50, -50, 1000}, {50, -1000, 50, -50}, {50, 50, 50, 1000}}},
      {"a T: the far line stays, the near one opens, the ending wall stops at it",
       {LineRecord(-1000, -50, 1000, -50), LineRecord(-1000, 50, 1000, 50),
        LineRecord(-25, 0, -25, -1000), LineRecord(25, -1000, 25, 0)},
       {{-1000, -50, -25, -50}, {25, -50, 1000, -50}, {-1000, 50, 1000, 50},
        {-25, -1000, -25, -50}, {25, -1000, 25, -50}}},
      {"collinear pieces across a gap become one line",
       {LineRecord(20, 0, 1000, 0), LineRecord(-1000, 0, -20, 0)},
       {{-1000, 0, 1000, 0}}},
      {"a line inside meeting nothing disappears",
       {LineRecord(-1000, 0, 1000, 0), LineRecord(-50, 30, 50, 30)},
       {{-1000, 0, 1000, 0}}},
      {"lines are extended to a meeting point inside",
       {LineRecord(-1000, 0, -20, 0), LineRecord(0, 20, 0, 1000)},
       {{-1000, 0, 0, 0}, {0, 0, 0, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> pieces;
    // A return value of 1 means the pieces were built; -1 is what comes back when the user
    // declines to go on, as tested further down.
    ASSERT_EQ(EnvelopeAdvanced(OneGroup(c.lines), rect, [] { return true; }, &pieces), 1);
    EXPECT_EQ(Sorted(SegsOf(pieces)), Sorted(c.pieces));
    // Material, elevation and height of the old lines stay.
    for (const PrimitiveRecord& p : pieces) {
      EXPECT_EQ(p.material(), 3);
      EXPECT_EQ(Get(&p, line::h), 5.0);
    }
  }
}

// Both direction and offset have to agree, while the order of the ends and the gap between the
// segments do not matter. The turned case rises 0.001 over 100, about 0.0006 degrees, which is
// small but far above the tolerance.
TEST(EnvelopeAdvanced, IsCollinearWithinAMillionthOfADegree) {
  EXPECT_TRUE(IsCollinear(0, 0, 100, 0, 200, 0, 300, 0));
  EXPECT_TRUE(IsCollinear(0, 0, 0, 100, 0, 300, 0, 200));     // reversed second
  EXPECT_TRUE(IsCollinear(0, 0, 0, 100, 0, 0, 0, -200));      // sharing an end
  EXPECT_FALSE(IsCollinear(0, 0, 100, 0, 200, 1, 300, 1));    // parallel, apart
  EXPECT_FALSE(IsCollinear(0, 0, 100, 0, 200, 0, 300, 1e-3));  // turned
}

TEST(EnvelopeAdvanced, AFullPointListAsksOnce) {
  // One line crossed by 300 others: more meeting points than the list holds.
  std::vector<PrimitiveRecord> records = {LineRecord(-1000, 0, 1000, 0)};
  // The verticals stand at x = -150 to 149, all inside the rectangle. Being parallel, they meet
  // only the horizontal line, which gives exactly 300 meeting points.
  for (int k = 0; k < 300; ++k) records.push_back(LineRecord(-150 + k, -1000, -150 + k, 1000));
  const RangeRect rect{-200, -200, 200, 200};
  int asked = 0;
  std::vector<PrimitiveRecord> pieces;
  // The callback counts its calls and the comma operator then yields the answer. Answering no has
  // to end the run with -1.
  EXPECT_EQ(EnvelopeAdvanced(OneGroup(records), rect, [&] { return ++asked, false; }, &pieces),
            -1);
  EXPECT_EQ(asked, 1);
  asked = 0;
  // Answering yes lets the run finish with 1. The count must still be 1, although many points
  // remain after the list is full: the question may not come back for each of them.
  EXPECT_EQ(EnvelopeAdvanced(OneGroup(records), rect, [&] { return ++asked, true; }, &pieces), 1);
  EXPECT_EQ(asked, 1);
}

class TrimTest : public ::testing::Test {
 protected:
  // The cast gives null when no command is running or when the current one is of another type.
  CTrim* Command() { return dynamic_cast<CTrim*>(h.app().current_command()); }
  // The mode has to be in the settings before the menu starts the command, because the dialog
  // opens with the stored value. DialogOk then accepts it unchanged and the command goes on to ask
  // for points.
  void StartWith(int mode_flag) {
    h.profile().WriteInt("Trim", "modeFlag", mode_flag);
    ASSERT_TRUE(h.StartMenu(kTrimId));
    ASSERT_NE(Command(), nullptr);
    h.DialogOk();
  }
  // End points of the live line records, sorted so that tests can compare drawings without
  // depending on the order of the records.
  Segs Lines() {
    Segs lines;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_LINE)
        lines.push_back({Get(p, line::x1), Get(p, line::y1), Get(p, line::x2), Get(p, line::y2)});
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // Two walls 100 wide crossing at the origin.
  void CrossingWalls() {
    // The order of these four calls is relied on elsewhere: in an empty document they become
    // records 0 to 3, for y = -50, y = 50, x = -50 and x = 50, and the attribute test indexes its
    // table the same way.
    h.doc().AddLine(-1000, -50, 1000, -50, 0, 0);
    h.doc().AddLine(-1000, 50, 1000, 50, 0, 0);
    h.doc().AddLine(-50, -1000, -50, 1000, 0, 0);
    h.doc().AddLine(50, -1000, 50, 1000, 0, 0);
  }
  EditHarness h;
};

TEST_F(TrimTest, CrossingWallsOpenTheirInnerSquareInOneUndoStep) {
  CrossingWalls();
  // Mode 10 is the simple trim with no option set; 1 more restricts it to the same layer and 2
  // more to the same colour.
  StartWith(10);
  EXPECT_EQ(h.last_prompt(), "包絡する範囲の１点目を指示");
  // Counted after the start and before the first click, so the later difference covers the whole
  // edit: eight pieces replacing four lines must cost a single step.
  const int steps = h.undo_steps();
  h.ClickAt(-200, -200);
  EXPECT_EQ(h.last_prompt(), "包絡する範囲の２点目を指示");
  h.ClickAt(200, 200);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  Segs expected = {{-1000, -50, -50, -50}, {50, -50, 1000, -50}, {-1000, 50, -50, 50},
                   {50, 50, 1000, 50},     {-50, -1000, -50, -50}, {-50, 50, -50, 1000},
                   {50, -1000, 50, -50},   {50, 50, 50, 1000}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Lines(), expected);
  // Back at step 0 the command waits for a new first point, so another rectangle can follow
  // without a restart.
  EXPECT_EQ(Command()->step(), 0);
  h.doc().OnEditUndo();
  EXPECT_EQ(Lines().size(), 4u);
}

// Each piece the trim leaves is its line's: layer, colour, line type,
// width, group, height and thickness. A line on a locked layer across the
// rectangle is neither cut nor cuts.
TEST_F(TrimTest, PiecesKeepTheirLinesAttributesAndLockedLayersStayWhole) {
  CrossingWalls();
  struct Look {
    std::uint16_t layer;
    std::uint8_t color, ltype, width;
    std::uint16_t group;
    double h, t;
  };
  // Indexed by wall, in the order CrossingWalls adds them. Colour, line type, width and thickness
  // differ between all four walls, so a piece that took them from a neighbour is noticed. No wall
  // may use layer 9, because the check below recognises the locked line by it.
  const Look looks[] = {{3, 2, 4, 5, 7, 0, 2400.5},
                        {4, 6, 2, 3, 0, 120.25, 2250},
                        {12, 9, 0, 1, 3, 0, 0},
                        {3, 254, 9, 7, 0, 15.5, 0.75}};
  for (int i = 0; i < 4; ++i) {
    PrimitiveRecord* r = h.doc().RecordAt(i);
    r->set_attr(looks[i].layer);
    r->set_color(looks[i].color);
    r->set_ltype(looks[i].ltype);
    r->set_width(looks[i].width);
    r->set_group(looks[i].group);
    Set(r, line::h, looks[i].h);
    Set(r, line::t, looks[i].t);
  }
  // Runs through the middle of the rectangle at x = 0, so it would be cut by the horizontal walls
  // if its layer were not locked.
  const int locked = h.doc().AddLine(0, -1000, 0, 1000, 0, 0);
  h.doc().RecordAt(locked)->set_attr(9);
  h.doc().LockLayer(9, 1, 0);
  StartWith(10);
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  int pieces = 0, whole = 0;
  for (const PrimitiveRecord* p : h.Live()) {
    if (p->layer() == 9) {
      ++whole;
      EXPECT_EQ(Get(p, line::y1), -1000);
      EXPECT_EQ(Get(p, line::y2), 1000);
      continue;
    }
    // The walls are told apart by where they run: y = -50, y = 50,
    // x = -50 and x = 50.
    const double x = Get(p, line::x1), y = Get(p, line::y1);
    // Equal y at both ends means a horizontal wall, and the sign of y or x then picks one of the
    // pair. The piece from (50, -50) to (1000, -50) gives wall 0; the one from (-50, 50) to (-50,
    // 1000) gives wall 2.
    const int wall = Get(p, line::y2) == y ? (y < 0 ? 0 : 1) : (x < 0 ? 2 : 3);
    const Look& look = looks[wall];
    EXPECT_EQ(p->layer(), look.layer) << wall;
    EXPECT_EQ(p->color(), look.color) << wall;
    EXPECT_EQ(p->ltype(), look.ltype) << wall;
    EXPECT_EQ(p->width(), look.width) << wall;
    EXPECT_EQ(p->group(), look.group) << wall;
    EXPECT_EQ(Get(p, line::h), look.h) << wall;
    EXPECT_EQ(Get(p, line::t), look.t) << wall;
    ++pieces;
  }
  // The counts are needed as well, since the loop would pass without checking anything if no piece
  // were left. Each of the four walls leaves two.
  EXPECT_EQ(pieces, 8);
  EXPECT_EQ(whole, 1);
}

TEST_F(TrimTest, AdvancedModeOpensTheCrossingAndKeepsElevations) {
  CrossingWalls();
  // Set before the command runs, so the value on the new pieces can only have come from the old
  // lines.
  for (int i = 0; i < h.doc().used_count(); ++i) Set(h.doc().RecordAt(i), line::t, 2400.0);
  StartWith(0);
  const int steps = h.undo_steps();
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(Lines().size(), 8u);
  for (const PrimitiveRecord* p : h.Live()) EXPECT_EQ(Get(p, line::t), 2400.0);
  h.doc().OnEditUndo();
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(TrimTest, AdvancedModeOutsideThePlanChangesNothing) {
  CrossingWalls();
  // Any view other than the plan stops the advanced mode. The second click then ends the command,
  // with neither the lines nor the undo count changed.
  h.view().projection = 1;
  StartWith(0);
  const Segs before = Lines();
  const int steps = h.undo_steps();
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(h.undo_steps(), steps);
}

// With only one line in the rectangle there is nothing to trim against, so the command ends
// instead of waiting for another first point, and no empty undo step is left behind.
TEST_F(TrimTest, ASingleLineEndsTheCommandAndStaysInPlace) {
  h.doc().AddLine(-1000, 0, 1000, 0, 0, 0);
  h.doc().AddLine(-1000, 900, 1000, 900, 0, 0);  // outside the rectangle
  StartWith(10);
  const Segs before = Lines();
  const int steps = h.undo_steps();
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(h.undo_steps(), steps);
}

TEST_F(TrimTest, SameLayerOptionKeepsLayersApart) {
  const int a = h.doc().AddLine(-1000, 0, 1000, 0, 0, 0);
  const int b = h.doc().AddLine(0, -1000, 0, 1000, 0, 0);
  h.doc().AddLine(-1000, 10, 1000, 10, 0, 0);
  h.doc().RecordAt(a)->set_attr(1);
  h.doc().RecordAt(b)->set_attr(2);
  // Mode 11 is the simple trim limited to the same layer. Without that limit the vertical line
  // would be cut at y = 0 and y = 10 and lose the part between them. The two horizontal lines are
  // parallel and cannot cut each other.
  StartWith(11);
  const Segs before = Lines();
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  // The vertical line is alone on its layer: nothing crosses it.
  EXPECT_EQ(Lines(), before);
}

TEST_F(TrimTest, TooManyCrossingsAskAndCancelLeavesTheDrawing) {
  h.doc().AddLine(-10, 0, 1000, 0, 0, 0);
  // The verticals stand at x = 0, 2, ... 512, all within the rectangle that ends at 600. That
  // makes 257 crossings on the horizontal line, one more than the limit of 256.
  for (int k = 0; k < 257; ++k) h.doc().AddLine(k * 2, -10, k * 2, 10, 0, 0);
  StartWith(10);
  const Segs before = Lines();
  // The answer has to be queued before the clicks, because the question comes up while the second
  // click is being handled.
  h.user().replies.push_back(2);
  h.ClickAt(-20, -20);
  h.ClickAt(600, 20);
  EXPECT_EQ(h.last_message(),
            "交点が最大交点数(256頂点)を超えました。包絡は不完全になるかもしれませんが、処理を続行しますか？");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Lines(), before);
}

TEST_F(TrimTest, ModeFlagFromSettingsAndDialog) {
  struct Case {
    int stored, expected;
  };
  // 7 and 15 are accepted as they are, while 9, 18 and -1 fall back to 0, the advanced mode
  // without options.
  for (const Case& c : {Case{15, 15}, Case{7, 7}, Case{9, 0}, Case{18, 0}, Case{-1, 0}})
    EXPECT_EQ(ValidTrimMode(c.stored), c.expected);
  h.profile().WriteInt("Trim", "modeFlag", 0);
  ASSERT_TRUE(h.StartMenu(kTrimId));
  CTrimDlg& d = Command()->dialog();
  EXPECT_TRUE(d.Checked(CTrimDlg::kAdvanced));
  // Switching to simple gives 10 and same colour adds 2, hence the 12 expected once the dialog is
  // confirmed.
  d.PressButton(CTrimDlg::kSimple);
  d.UserSetChecked(CTrimDlg::kSameColor, true);
  h.DialogOk();
  EXPECT_EQ(Command()->mode_flag(), 12);
  // Confirmed with OK, the options are kept for the next start.
  EXPECT_EQ(h.profile().GetInt("Trim", "modeFlag", -1), 12);
}

}  // namespace
}  // namespace commands::edit::testing
