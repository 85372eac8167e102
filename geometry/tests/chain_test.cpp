/*
 * Checks the chain functions on small runs of records built by hand, many tests walking a table of
 * cases. A run is a flat array in which a line takes one record, an arc two, the second of type
 * CMARK, and a polyline a head followed by its members. The head's nrec counts itself and all
 * member records, so a test that appends a member by hand sets nrec afterwards. Counts and indices
 * passed to the functions are therefore in records, not elements. Each test builds its own runs
 * and shares no state with the others.
 */
#include "geometry/chain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/tests/chain_fixtures.h"

namespace geometry {
namespace {

using namespace testing;

// Slack for results that go through sine, cosine or a division. Coordinates that are merely copied
// or swapped are compared exactly instead.
constexpr double kEps = 1e-9;

TEST(ChainEnds, EndPointsByElementKind) {
  struct Case {
    const char* name;
    Records records;
    // Expected return value: 1 when the element has two distinct ends, 0 when it is degenerate or
    // has no ends, as a full circle.
    int ok;
    double sx, sy, ex, ey;
  };
  std::vector<Case> cases;
  {
    Case c{"line", {}, 1, 1, 2, 3, 4};
    AddLine(&c.records, 1, 2, 3, 4);
    cases.push_back(c);
  }
  {
    // The zeros after ok are fillers, because the loop below stops before comparing coordinates
    // when the result is not 1.
    Case c{"zero-length line", {}, 0, 0, 0, 0, 0};
    AddLine(&c.records, 1, 2, 1, 2);
    cases.push_back(c);
  }
  {
    Case c{"counter-clockwise arc", {}, 1, 1, 0, 0, 1};
    AddArc(&c.records, 0, 0, 1, 0, 90);
    cases.push_back(c);
  }
  {
    // Same geometry as the case before, but the reversed flag swaps the ends: the chain runs from
    // the 90 degree point (0, 1) to the 0 degree point (1, 0).
    Case c{"clockwise arc", {}, 1, 0, 1, 1, 0};
    AddArc(&c.records, 0, 0, 1, 0, 90, kFlagReversed);
    cases.push_back(c);
  }
  {
    Case c{"arc with equal angles", {}, 0, 0, 0, 0, 0};
    AddArc(&c.records, 0, 0, 1, 30, 30);
    cases.push_back(c);
  }
  {
    Case c{"arc of radius 0", {}, 0, 0, 0, 0, 0};
    AddArc(&c.records, 0, 0, 0, 0, 90);
    cases.push_back(c);
  }
  {
    Case c{"polyline", {}, 1, 0, 0, 5, 5};
    AddPolyline(&c.records, {{0, 0}, {5, 0}, {5, 5}});
    cases.push_back(c);
  }
  {
    Case c{"polyline ending in an arc", {}, 1, 0, 0, 1, 2};
    AddPolyline(&c.records, {{0, 0}, {1, 0}});
    AddArc(&c.records, 1, 1, 1, 270, 90, kFlagMember);  // (1, 0) round to (1, 2)
    // One head, one line and two arc records make 4. Without this the head would still count just
    // the line, and the arc would lie outside the polyline.
    c.records[0].set_nrec(4);
    cases.push_back(c);
  }
  {
    Case c{"circle", {}, 0, 0, 0, 0, 0};
    AddCircle(&c.records, 0, 0, 1);
    cases.push_back(c);
  }
  for (Case& c : cases) {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    const int ok = GetChainEndPoints(c.records.data(), static_cast<int>(c.records.size()), &sx,
                                     &sy, &ex, &ey);
    EXPECT_EQ(ok, c.ok) << c.name;
    if (ok != 1) continue;
    EXPECT_NEAR(sx, c.sx, kEps) << c.name;
    EXPECT_NEAR(sy, c.sy, kEps) << c.name;
    EXPECT_NEAR(ex, c.ex, kEps) << c.name;
    EXPECT_NEAR(ey, c.ey, kEps) << c.name;
  }
}

TEST(ChainValidation, ValidatorsRepairOrReject) {
  // Starts with a wrong record count and three flags set, so that one call has to repair both.
  PrimitiveRecord line = Line(0, 0, 1, 0, kFlagTaken | kFlagMember | kFlagReversed);
  line.set_nrec(0);
  EXPECT_EQ(ValidateLineRecord(&line, false), 1);
  EXPECT_EQ(line.flag(), 0);
  EXPECT_EQ(line.nrec(), 1);
  // The second argument says whether the record is a polyline member; it alone decides the member
  // flag, whatever the record held before.
  EXPECT_EQ(ValidateLineRecord(&line, true), 1);
  EXPECT_EQ(line.flag(), kFlagMember);

  PrimitiveRecord point_line = Line(2, 2, 2, 2, kFlagTaken);
  // A rejected line must come back untouched, so even the taken flag, which a valid line would
  // lose, is still there.
  const PrimitiveRecord before = point_line;
  EXPECT_EQ(ValidateLineRecord(&point_line, false), 0);
  EXPECT_EQ(point_line, before);

  Records arc;
  AddArc(&arc, 0, 0, 1, 0, 90, kFlagTaken | kFlagReversed);
  arc[0].set_nrec(1);
  // Damages the continuation record as well, since an arc is only usable when its second record is
  // typed CMARK.
  arc[1].set_type(0);
  EXPECT_EQ(ValidateArcRecord(arc.data(), true), 1);
  EXPECT_EQ(arc[1].type(), CMARK);
  EXPECT_EQ(arc[0].flag(), kFlagReversed | kFlagMember);  // direction kept
  EXPECT_EQ(arc[0].nrec(), 2);

  Records circle;
  AddCircle(&circle, 0, 0, -1);
  Set(circle.data(), fields::circle::sdeg, 10.0);
  // The radius of -1 makes the result 0, yet the angles are still reset to a full turn. Unlike a
  // line, a rejected circle may have been changed.
  EXPECT_EQ(ValidateCircleRecord(circle.data()), 0);
  EXPECT_EQ(Sdeg(circle.data()), 0);
  EXPECT_EQ(Edeg(circle.data()), 360);
}

TEST(ChainValidation, ValidateRecordsDropsDegenerateElements) {
  struct Case {
    const char* name;
    Records input;
    int count;          // records handed over (-1: all)
    // 1 when nothing had to be dropped or cut short, 0 otherwise. A 0 does not mean that the
    // output is empty.
    int result;
    // Records, not elements, left in the output: line, arc and line give 1 + 2 + 1 = 4.
    int kept;
  };
  std::vector<Case> cases;
  {
    Case c{"all valid", {}, -1, 1, 4};
    AddLine(&c.input, 0, 0, 1, 0);
    AddArc(&c.input, 0, 0, 1, 0, 90);
    AddLine(&c.input, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    Case c{"zero-length line", {}, -1, 0, 2};
    AddLine(&c.input, 0, 0, 1, 0);
    AddLine(&c.input, 1, 0, 1, 0);
    AddLine(&c.input, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    Case c{"arc with equal angles", {}, -1, 0, 1};
    AddArc(&c.input, 0, 0, 1, 45, 45);
    AddLine(&c.input, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    Case c{"polyline keeping one record", {}, -1, 0, 1};
    // The single member has no length, which leaves a bare head. A head without members is dropped
    // too, so just the following line is kept.
    AddPolyline(&c.input, {{0, 0}, {0, 0}});
    AddLine(&c.input, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    Case c{"another type ends the walk", {}, -1, 0, 1};
    AddLine(&c.input, 0, 0, 1, 0);
    // A record of a foreign type stops the walk and turns the result to 0; the line after it is
    // not copied although it is valid.
    PrimitiveRecord text{};
    text.set_type(OBJ_TEXT);
    text.set_nrec(1);
    c.input.push_back(text);
    AddLine(&c.input, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    Case c{"end record ends the walk", {}, -1, 1, 1};
    AddLine(&c.input, 0, 0, 1, 0);
    // An end record also stops the walk, but it is a regular end, so the result stays 1.
    AddEnd(&c.input);
    AddLine(&c.input, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    // The head claims 5 - 1 = 4 records while 3 are handed over. The polyline is cut to the head
    // and two members instead of reading past the run.
    Case c{"polyline count past the run", {}, 3, 0, 3};
    AddPolyline(&c.input, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    cases.push_back(c);
  }
  for (Case& c : cases) {
    // The count goes in as the input length and comes back as the number of records kept, hence a
    // fresh local for each case.
    int count = c.count < 0 ? static_cast<int>(c.input.size()) : c.count;
    Records output(c.input.size());
    EXPECT_EQ(ValidateRecords(c.input.data(), output.data(), &count), c.result) << c.name;
    EXPECT_EQ(count, c.kept) << c.name;
  }
}

TEST(ChainValidation, InPlaceShrinksTheCountAndEndsTheRun) {
  Records run;
  AddLine(&run, 0, 0, 1, 0, kFlagTaken);
  AddLine(&run, 1, 0, 1, 0);
  AddArc(&run, 0, 0, 1, 10, 10);
  AddPolyline(&run, {{1, 0}, {2, 0}, {2, 0}, {3, 0}});
  AddEnd(&run);
  // The count leaves out the end record: 1 + 1 + 2 + 4 = 8 records of 9.
  int count = static_cast<int>(run.size()) - 1;
  ASSERT_TRUE(ValidateRecordsInPlace(run.data(), &count));
  ASSERT_EQ(count, 4);  // line, polyline head and its two valid members
  EXPECT_EQ(run[0].type(), OBJ_LINE);
  EXPECT_EQ(run[0].flag(), 0);
  EXPECT_EQ(run[1].type(), OBJ_POLYLINE);
  // The head's own count must shrink with its members, from 4 to 3, or a walk by nrec would step
  // over the end record.
  EXPECT_EQ(run[1].nrec(), 3);
  // The end record has to follow the last kept record directly; otherwise leftovers of the old run
  // would still be read.
  EXPECT_EQ(run[4].type(), EMARK);
}

TEST(ChainValidation, CopyValidPolylineOrientsWithItsOwnTolerance) {
  // The third member ends 0.0003 away from the first member's end: within
  // the copy's tolerance of 0.0004, so it is turned round.
  Records poly;
  AddPolyline(&poly, {{0, 0}, {1, 0}});
  AddLine(&poly, 5, 5, 5, 5, kFlagMember);
  AddLine(&poly, 1, 1, 1, 0.0003, kFlagMember);
  poly[0].set_nrec(4);
  Records output(4);
  int written = 0;
  // The result is 0 because the zero-length second member was dropped, even though the rest was
  // copied and oriented.
  EXPECT_EQ(CopyValidPolyline(poly.data(), 4, output.data(), true, &written), 0);
  ASSERT_EQ(written, 3);
  EXPECT_EQ(output[0].nrec(), 3);
  // The turned member keeps its own coordinates: it now starts at y = 0.0003 and is not snapped to
  // the neighbour's end at y = 0.
  EXPECT_EQ(X1(output[2]), 1);
  EXPECT_EQ(Y1(output[2]), 0.0003);
  EXPECT_EQ(Y2(output[2]), 1);

  Records lonely;
  AddPolyline(&lonely, {{0, 0}, {0, 0}});
  Records out2(2);
  EXPECT_EQ(CopyValidPolyline(lonely.data(), 2, out2.data(), true, &written), 0);
  // The variable still held 3 from the copy above, so 0 shows that it is written when nothing is
  // kept as well.
  EXPECT_EQ(written, 0);
  // With no member left, the output starts with an end record, so a reader of the buffer sees an
  // empty run.
  EXPECT_EQ(out2[0].type(), EMARK);
  EXPECT_EQ(out2[0].nrec(), 0);
}

TEST(ChainReversal, ReverseChainTurnsMembersAndOrder) {
  Records poly;
  AddPolyline(&poly, {{0, 0}, {1, 0}});
  AddArc(&poly, 1, 1, 1, 270, 0, kFlagMember);
  AddLine(&poly, 2, 1, 2, 3, kFlagMember);
  poly[0].set_nrec(5);
  // The head stays first while the members behind it change order and direction. An arc's two
  // records must move as a pair, so the arc stays at 2 and 3 here with its CMARK behind it.
  ASSERT_EQ(ReverseChainElement(poly.data(), 5), 1);
  EXPECT_EQ(poly[0].type(), OBJ_POLYLINE);
  EXPECT_EQ(poly[1].type(), OBJ_LINE);
  EXPECT_EQ(X1(poly[1]), 2);
  EXPECT_EQ(Y1(poly[1]), 3);
  EXPECT_EQ(poly[2].type(), OBJ_ARC);
  EXPECT_EQ(poly[2].flag(), kFlagMember | kFlagReversed);
  EXPECT_EQ(Sdeg(&poly[2]), 270);  // the geometry of the arc stays
  EXPECT_EQ(poly[3].type(), CMARK);
  // The former first line, (0, 0) to (1, 0), is now last and ends where the chain used to begin.
  EXPECT_EQ(X2(poly[4]), 0);

  PrimitiveRecord text{};
  text.set_type(OBJ_TEXT);
  EXPECT_EQ(ReverseChainElement(&text, 1), 0);

  Records run;
  AddArc(&run, 0, 0, 1, 0, 90, kFlagReversed);
  // A single point yields a head without members; the reversed arc appended next becomes its sole
  // member.
  AddPolyline(&run, {{0, 0}});
  AddArc(&run, 0, 0, 1, 0, 90, kFlagReversed | kFlagMember);
  run[2].set_nrec(3);
  NormalizeArcDirections(run.data(), static_cast<int>(run.size()));
  // A free arc loses the reversed flag, but a polyline member keeps it, because there the flag
  // carries the direction of the path.
  EXPECT_EQ(run[0].flag(), 0);
  EXPECT_EQ(run[3].flag(), kFlagReversed | kFlagMember);
}

TEST(ChainOrientation, PolylineMembersRetryFromTheFirstMember) {
  Records poly;
  AddPolyline(&poly, {{1, 0}, {0, 0}});  // first member runs the wrong way
  AddLine(&poly, 2, 0, 1, 0, kFlagMember);
  AddLine(&poly, 2, 0, 3, 0, kFlagMember);
  poly[0].set_nrec(4);
  // The first line ends at (0, 0), which touches neither end of the second. Only after turning the
  // first, so that it ends at (1, 0), can the second be turned and the third follow.
  ASSERT_EQ(OrientPolylineMembers(poly.data(), 4, 0.001), 1);
  EXPECT_EQ(X1(poly[1]), 0);
  EXPECT_EQ(X1(poly[2]), 1);
  EXPECT_EQ(X1(poly[3]), 2);

  Records broken;
  AddPolyline(&broken, {{0, 0}, {1, 0}});
  AddLine(&broken, 5, 5, 6, 6, kFlagMember);
  broken[0].set_nrec(3);
  // The copy proves that a failed attempt leaves no member half turned.
  const Records before = broken;
  EXPECT_EQ(OrientPolylineMembers(broken.data(), 3, 0.001), 0);
  EXPECT_EQ(broken, before);

  // Ends meet only when closer than the tolerance.
  Records gap;
  AddLine(&gap, 0, 0, 1, 0);
  AddLine(&gap, 1.25, 0, 2, 0);
  // The gap is 1.25 - 1 = 0.25, exact in binary, so equality with the tolerance is really tested.
  // The run has no head, which the function accepts.
  EXPECT_EQ(OrientPolylineMembers(gap.data(), 2, 0.25), 0);
  EXPECT_EQ(OrientPolylineMembers(gap.data(), 2, 0.26), 1);
}

TEST(ChainOrientation, OrientChainTurnsElementsOneWay) {
  Records chain;
  AddLine(&chain, 1, 0, 0, 0);                 // must turn: its start meets the next
  AddArc(&chain, 1, 1, 1, 270, 0);             // (1, 0) -> (2, 1)
  AddLine(&chain, 2, 3, 2, 1);                 // must turn
  AddPolyline(&chain, {{0, 3}, {2, 3}});       // whole polyline must turn
  ASSERT_EQ(OrientChain(chain.data(), static_cast<int>(chain.size()), 0.001), 1);
  EXPECT_EQ(X2(chain[0]), 1);
  // The arc already runs from (1, 0) to (2, 1), so the lines adapt to it and its flag stays clear.
  EXPECT_EQ(chain[1].flag() & kFlagReversed, 0);
  EXPECT_EQ(Y1(chain[3]), 1);
  EXPECT_EQ(X1(chain[5]), 2);
  EXPECT_EQ(X2(chain[5]), 0);

  Records broken;
  AddLine(&broken, 0, 0, 1, 0);
  AddLine(&broken, 3, 3, 4, 4);
  AddCircle(&broken, 0, 0, 1);
  const Records before = broken;
  // The second line lies too far from the first to connect. As with polyline members, failure must
  // leave the whole run as it was.
  EXPECT_EQ(OrientChain(broken.data(), static_cast<int>(broken.size()), 0.001), 0);
  EXPECT_EQ(broken, before);
}

TEST(ChainPolylines, FlattenTakesTheAttributesOfOneRecord) {
  Records run;
  AddPolyline(&run, {{0, 0}, {1, 0}, {1, 1}});
  AddArc(&run, 0, 0, 1, 0, 90);
  run[3].set_color(7);
  run[3].set_group(9);
  AddEnd(&run);
  int count = 5;
  // Points at the arc, whose color and group the former polyline members are to take over.
  int index = 3;
  ASSERT_EQ(FlattenPolylines(run.data(), &count, &index), 1);
  EXPECT_EQ(count, 4);
  // Removing the head shifts later records down by one, so the caller's index must follow from 3
  // to 2 to keep naming the arc.
  EXPECT_EQ(index, 2);
  for (int i : {0, 1, 2}) {
    EXPECT_EQ(run[i].color(), 7) << i;
    EXPECT_EQ(run[i].group(), 9) << i;
    EXPECT_EQ(run[i].flag() & kFlagMember, 0) << i;
  }
  EXPECT_EQ(run[3].type(), CMARK);
  // The end record moves down with the rest and again sits right at the new count.
  EXPECT_EQ(run[4].type(), EMARK);
}

TEST(ChainPolylines, ResetPolylineHeadsClearsCurveFields) {
  Records run;
  AddPolyline(&run, {{0, 0}, {1, 0}, {2, 0}});
  run[0].set_linkno(7);
  Set(run.data(), fields::polyline::polyid, 1);
  Set(run.data(), fields::polyline::refno, 12);
  // Clears the member flag on purpose; the call has to set it again.
  run[1].set_flag(0);
  AddPolyline(&run, {{5, 0}, {6, 0}});
  // The second argument becomes the record count of the reset head. The value 9 differs from the
  // old 3, so the write can be seen.
  ResetPolylineHeads(run.data(), 9, static_cast<int>(run.size()));
  EXPECT_EQ(run[0].linkno(), 0);
  EXPECT_EQ(run[0].nrec(), 9);
  EXPECT_EQ(Get(run.data(), fields::polyline::refno), 0);
  EXPECT_EQ(run[1].flag(), kFlagMember);
  EXPECT_EQ(run[3].nrec(), 2);  // a plain head is left alone
}

TEST(ChainPolylines, OpenPolylineAtKeepsOrDropsMembers) {
  struct Case {
    int a, b;
    // Index in the output of the second polyline's head, which equals the record count of the
    // first.
    int split;
    int first_members, second_members;
  };
  // The first part keeps members up to the smaller index, the second those from the larger one on.
  // Neighbours 1 and 2 drop nothing, giving 1 and 3 members, while 1 and 4 drop members 2 and 3.
  // The order of the two indices does not matter.
  const Case cases[] = {{1, 2, 2, 1, 3}, {2, 1, 2, 1, 3}, {1, 4, 2, 1, 1}, {2, 3, 3, 2, 2}};
  for (const Case& c : cases) {
    Records poly;
    AddPolyline(&poly, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, fields::polyline::kClosed);
    Set(poly.data(), fields::polyline::fillcolor, 5);
    Set(poly.data(), fields::polyline::fillrgb, 0x123456u);
    // Splitting between neighbours adds a second head, so the output needs one record more than
    // the 5 of the input.
    Records out(6);
    int split = -1;
    ASSERT_EQ(OpenPolylineAt(poly.data(), 5, c.a, c.b, out.data(), &split), 1);
    EXPECT_EQ(split, c.split);
    EXPECT_EQ(out[0].nrec(), c.first_members + 1);
    EXPECT_EQ(out[split].nrec(), c.second_members + 1);
    // An open part has nothing to fill, so the closed flag and both fill fields must be gone.
    EXPECT_EQ(Get(out.data(), fields::polyline::polyflag), 0);
    EXPECT_EQ(Get(out.data(), fields::polyline::fillcolor), 0);
    EXPECT_EQ(Get(out.data(), fields::polyline::fillrgb), 0u);
    EXPECT_EQ(out[split].type(), OBJ_POLYLINE);
    EXPECT_EQ(Get(&out[split], fields::polyline::polyflag), 0);
  }
  Records poly;
  AddPolyline(&poly, {{0, 0}, {1, 0}});
  Records out(3);
  int split = 0;
  // Member 5 lies outside a polyline of 2 records, and the call is refused.
  EXPECT_EQ(OpenPolylineAt(poly.data(), 2, 1, 5, out.data(), &split), 0);
  EXPECT_EQ(OpenPolylineAt(nullptr, 2, 1, 1, out.data(), &split), 0);
}

TEST(ChainClosure, IsChainClosedByKinds) {
  struct Case {
    const char* name;
    Records run;
    int result;
  };
  std::vector<Case> cases;
  {
    // Two lines over the same points enclose no area, so they are not closed; with two elements at
    // least one must be curved.
    Case c{"two lines meeting at both ends", {}, 0};
    AddLine(&c.run, 0, 0, 1, 0);
    AddLine(&c.run, 1, 0, 0, 0);
    cases.push_back(c);
  }
  {
    // The line runs from (-1, 0) to (1, 0) and the half circle back again, which encloses an area.
    Case c{"line and arc meeting at both ends", {}, 1};
    AddLine(&c.run, -1, 0, 1, 0);
    AddArc(&c.run, 0, 0, 1, 0, 180);
    cases.push_back(c);
  }
  {
    Case c{"arc and line meeting at one end only", {}, 0};
    AddArc(&c.run, 0, 0, 1, 0, 180);
    AddLine(&c.run, -1, 0, 5, 0);
    cases.push_back(c);
  }
  {
    Case c{"triangle", {}, 1};
    AddLine(&c.run, 0, 0, 1, 0);
    AddLine(&c.run, 1, 0, 0, 1);
    AddLine(&c.run, 0, 1, 0, 0);
    cases.push_back(c);
  }
  {
    Case c{"open run", {}, 0};
    AddLine(&c.run, 0, 0, 1, 0);
    AddLine(&c.run, 1, 0, 0, 1);
    AddLine(&c.run, 0, 1, 0, 0.5);
    cases.push_back(c);
  }
  {
    // A circle has no end points to connect, so a run that begins with one is not closed.
    Case c{"starts with a circle", {}, 0};
    AddCircle(&c.run, 1, 0, 1);
    AddLine(&c.run, 0, 0, 1, 0);
    AddLine(&c.run, 1, 0, 2, 0);
    cases.push_back(c);
  }
  {
    Case c{"polyline head skipped", {}, 1};
    AddPolyline(&c.run, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    cases.push_back(c);
  }
  {
    Case c{"another type", {}, -1};
    AddLine(&c.run, 0, 0, 1, 0);
    PrimitiveRecord text{};
    text.set_type(OBJ_TEXT);
    c.run.push_back(text);
    cases.push_back(c);
  }
  for (Case& c : cases) {
    // The last index is inclusive and may fall on an arc's continuation record, as in the line and
    // arc case.
    const int last = static_cast<int>(c.run.size()) - 1;
    EXPECT_EQ(IsChainClosed(c.run.data(), 0, last, 1e-6), c.result) << c.name;
  }
  Records one;
  AddLine(&one, 0, 0, 1, 0);
  EXPECT_EQ(IsChainClosed(one.data(), 0, 0, 1e-6), 0);
}

TEST(ChainPoints, MidAndBasePoints) {
  Records run;
  AddLine(&run, 0, 0, 2, 4);
  AddArc(&run, 0, 0, 2, 270, 90);  // through 0 degrees: middle at (2, 0)
  AddCircle(&run, 3, 4, 1);
  AddPolyline(&run, {{0, 0}, {4, 0}});
  struct Case {
    int index;
    double x, y;
  };
  // Index 3 is the circle, which yields its centre, and 5 the polyline head, which yields the
  // middle of its path. For the arc, averaging 270 and 90 would wrongly give 180 degrees, the far
  // side.
  const Case cases[] = {{0, 1, 2}, {1, 2, 0}, {3, 3, 4}, {5, 2, 0}};
  for (const Case& c : cases) {
    double x = -1, y = -1;
    CalcPrimitiveMidPoint(&run[c.index], &x, &y);
    EXPECT_NEAR(x, c.x, kEps) << c.index;
    EXPECT_NEAR(y, c.y, kEps) << c.index;
  }
  double x, y;
  GetRecordBasePoint(&run[3], &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST(ChainPick, NearChainStartCountsElementsThenGeometry) {
  Records poly;
  AddPolyline(&poly, {{0, 0}, {1, 0}, {2, 0}});
  AddArc(&poly, 2, 1, 1, 270, 90, kFlagMember);  // (2, 0) round to (2, 2)
  poly[0].set_nrec(5);
  struct Case {
    int element;
    double px, py;
    int result;
  };
  // Elements before and after the picked one are counted first; the pick position matters only
  // when the counts are equal.
  const Case cases[] = {
      {1, 0.9, 0, 1},   // nothing before
      {3, 2, 0, 0},     // two before, none after
      {2, 1.4, 0, 1},   // tie: nearer its first point
      {2, 1.5, 0, 1},   // tie: equally near counts as the start
      {2, 1.6, 0, 0},
      {4, 0, 0, -1},    // a continuation record is no element
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPickNearChainStart(poly.data(), 5, c.element, c.px, c.py), c.result)
        << c.element << " " << c.px;

  // A lone arc: the tie is decided by the sweeps from its chain start.
  Records arc;
  AddArc(&arc, 0, 0, 1, 0, 180);
  // The pick lies at about 27 degrees, so 27 of the arc's 180 degrees lead back to its start and
  // 153 to its end.
  EXPECT_EQ(IsPickNearChainStartInRun(arc.data(), 2, 0, 1, 0.5), 1);
  EXPECT_EQ(IsPickNearChainStartInRun(arc.data(), 2, 0, -1, 0.5), 0);
  // Reversing moves the chain start to the 180 degree end, so both answers flip although the
  // geometry is the same.
  arc[0].set_flag(kFlagReversed);
  EXPECT_EQ(IsPickNearChainStartInRun(arc.data(), 2, 0, 1, 0.5), 0);
  EXPECT_EQ(IsPickNearChainStartInRun(arc.data(), 2, 0, -1, 0.5), 1);
}

TEST(ChainPick, SweepsFromAReferenceAngle) {
  struct Case {
    double angle, reference, ccw, cw;
  };
  const Case cases[] = {
      {100, 10, 90, 270}, {10, 100, 270, 90}, {10, 350, 20, 340},
      {350, 10, 340, 20}, {45, 45, 0, 0},     {360, 0, 360, 0},
  };
  for (const Case& c : cases) {
    double a = c.angle, b = c.angle;
    // The two angles are replaced in place by their sweeps, so they must be loaded again before
    // the clockwise call.
    CalcSweepsCCW(&a, &b, c.reference);
    EXPECT_NEAR(a, c.ccw, kEps) << c.angle << " from " << c.reference;
    EXPECT_EQ(a, b);
    a = c.angle;
    b = c.angle;
    CalcSweepsCW(&a, &b, c.reference);
    EXPECT_NEAR(a, c.cw, kEps) << c.angle << " from " << c.reference;
  }
}

TEST(ChainBuffers, GrowRecordBufferBySteps) {
  struct Case {
    int capacity, required, grown;
  };
  const Case cases[] = {
      {1024, 500, 1024}, {1024, 1023, 1024}, {1024, 1024, 2048},
      {1024, 3000, 3072}, {1000, 3048, 4072}, {0, 0, 1024},
  };
  for (const Case& c : cases) {
    RecordBuffer buffer;
    ASSERT_TRUE(buffer.Reallocate(c.capacity));
    for (int i = 0; i < c.capacity; ++i) buffer[i].set_type(OBJ_LINE);
    ASSERT_TRUE(GrowRecordBuffer(&buffer, c.required));
    EXPECT_EQ(buffer.capacity(), c.grown) << c.capacity << " " << c.required;
    // New slots must read as end records, while the old contents survive the move.
    for (int i = c.capacity; i < buffer.capacity(); ++i) ASSERT_EQ(buffer[i].type(), EMARK);
    if (c.capacity > 0) {
      EXPECT_EQ(buffer[c.capacity - 1].type(), OBJ_LINE);
    }
  }
}

TEST(ChainBuffers, SwapRecordRuns) {
  Records a, b;
  AddLine(&a, 0, 0, 1, 0);
  AddLine(&a, 1, 0, 2, 0);
  AddArc(&b, 0, 0, 1, 0, 90);
  const Records a0 = a, b0 = b;
  // The length is in records: two lines on one side, one arc with its continuation on the other.
  ASSERT_TRUE(SwapRecordRuns(a.data(), b.data(), 2));
  EXPECT_EQ(a, b0);
  EXPECT_EQ(b, a0);
}

}  // namespace
}  // namespace geometry
