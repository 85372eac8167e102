/*
 * Checks the comparisons that order two cutters along a chain: 1 when the first cut comes later
 * than the second, 0 when it does not, -1 when the cuts cannot be compared. Differing element
 * indices decide at once; equal ones make the functions intersect both cutters with that element.
 * The forward and reverse variants differ in which crossing, or which end of a polyline, they use.
 * The general functions are run on the same cases as the line and arc ones and must agree.
 */
#include "geometry/cut_order.h"

#include <gtest/gtest.h>

#include "geometry/tests/chain_fixtures.h"

namespace geometry {
namespace {

using namespace testing;

TEST(CutOrder, DifferentElementsNeverLookAtTheGeometry) {
  // The chain pointer is null in these calls, so reading any element would crash; the answer has
  // to come from comparing 5 with 3.
  PrimitiveRecord text{};
  text.set_type(OBJ_TEXT);
  EXPECT_EQ(CompareJoinDistances(nullptr, 5, 3, &text, &text), 1);
  EXPECT_EQ(CompareJoinDistances(nullptr, 3, 5, &text, &text), 0);
  EXPECT_EQ(CompareJoinDistancesReverse(nullptr, 5, 3, &text, &text, 1), 1);
  EXPECT_EQ(CompareLineJoinDistances(nullptr, 3, 5, text, text), 0);
  EXPECT_EQ(CompareArcJoinDistances(nullptr, 5, 3, &text, &text), 1);
}

TEST(CutOrder, LineCutters) {
  // The numbers beside the calls are record indices: an arc takes two records, so the element
  // after the one at 1 is at 3.
  Records chain;
  AddLine(&chain, 0, 0, 10, 0);                 // 0
  AddArc(&chain, 0, 0, 5, 0, 180);              // 1
  AddArc(&chain, 0, 0, 5, 0, 180, kFlagReversed);  // 3
  struct Case {
    const char* name;
    int element;
    PrimitiveRecord c1, c2;
    int forward, reverse;
  };
  const PrimitiveRecord at3 = Line(3, -1, 3, 1), at7 = Line(7, -1, 7, 1);
  // Both cross the extension of the element. Distance from the start is unsigned, so x = -3 ties
  // with x = 3, and the cut nearer the element's end then counts as later.
  const PrimitiveRecord behind = Line(-3, -1, -3, 1), beyond = Line(12, -1, 12, 1);
  // These meet the upper half circle at (3, 4), about 53°, and (-3, 4), about 127°.
  const PrimitiveRecord arc_right = Line(3, -10, 3, 10), arc_left = Line(-3, -10, -3, 10);
  // across meets the arc at (-4, 3), about 143°, and (4, 3), about 37°; up meets it at 90°.
  // Forward takes the crossing near the start of across, 143 > 90, giving 1; reverse takes the one
  // near its end, 37 < 90, giving 0.
  const PrimitiveRecord across = Line(-10, 3, 10, 3), up = Line(0, -10, 0, 10);
  const Case cases[] = {
      {"line: before", 0, at3, at7, 0, 0},
      {"line: after", 0, at7, at3, 1, 1},
      {"line: same point", 0, at3, at3, 0, 0},
      {"line: crossing outside the segment counts", 0, beyond, at7, 1, 1},
      {"line: same distance, first farther from the end", 0, behind, at3, 0, 0},
      {"line: same distance, first nearer the end", 0, at3, behind, 1, 1},
      {"line: parallel cutter", 0, Line(0, 1, 10, 1), at3, -1, -1},
      {"arc: counter-clockwise", 1, arc_right, arc_left, 0, 0},
      {"arc: counter-clockwise swapped", 1, arc_left, arc_right, 1, 1},
      {"arc: clockwise counts from its end angle", 3, arc_right, arc_left, 1, 1},
      {"arc: of two crossings the one nearer the cutter's start", 1, across, up, 1, 0},
      {"arc: cutter misses", 1, Line(-10, 6, 10, 6), up, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareLineJoinDistances(chain.data(), c.element, c.element, c.c1, c.c2),
              c.forward)
        << c.name;
    EXPECT_EQ(CompareLineJoinDistancesReverse(chain.data(), c.element, c.element, c.c1, c.c2),
              c.reverse)
        << c.name;
    EXPECT_EQ(CompareJoinDistances(chain.data(), c.element, c.element, &c.c1, &c.c2),
              c.forward)
        << c.name;
  }
}

TEST(CutOrder, ArcAndCircleCutters) {
  Records chain;
  AddLine(&chain, 0, 0, 10, 0);     // 0
  AddArc(&chain, 0, 0, 5, 0, 180);  // 1
  Records cutters;
  AddCircle(&cutters, 3, 0, 1);                 // 0: crosses at (2, 0) and (4, 0)
  AddArc(&cutters, 7, 0, 1, 90, 270);           // 2: crosses at (6, 0) and (8, 0)
  // It meets the line at x = 14 and 16, past the end at 10. Unlike a line cutter, such a circle
  // gives -1.
  AddCircle(&cutters, 15, 0, 1);                // 4: meets only the extension
  // The crossing lies at about 23° on the arc, that of the next circle at about 157°.
  AddCircle(&cutters, 5, 0, 2);                 // 6: crosses the arc once, near 0 degrees
  AddCircle(&cutters, -5, 0, 2);                // 8: near 180 degrees
  // Taken after the last cutter is added, as adding more could move the records.
  const PrimitiveRecord* c = cutters.data();
  struct Case {
    const char* name;
    int element;
    int c1, c2;
    int result;
  };
  const Case cases[] = {
      {"circle at 4 before arc at 6", 0, 0, 2, 0},
      {"arc at 6 after circle at 4", 0, 2, 0, 1},
      {"circle meeting only the extension", 0, 4, 0, -1},
      {"along the arc", 1, 6, 8, 0},
      {"along the arc swapped", 1, 8, 6, 1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CompareArcJoinDistances(chain.data(), k.element, k.element, c + k.c1, c + k.c2),
              k.result)
        << k.name;
    EXPECT_EQ(CompareJoinDistances(chain.data(), k.element, k.element, c + k.c1, c + k.c2),
              k.result)
        << k.name;
  }
  // The reverse variant takes the crossing nearer the chain end: the circle
  // ends at (4, 0) too; the arc ends at (7, -1), equally near (6, 0) and
  // (8, 0), so the first crossing stays.
  EXPECT_EQ(CompareArcJoinDistancesReverse(chain.data(), 0, 0, c, c + 2), 0);
  // A line record is no arc or circle cutter, so the arc comparison refuses it with -1.
  PrimitiveRecord line = Line(0, 0, 1, 0);
  EXPECT_EQ(CompareArcJoinDistances(chain.data(), 0, 0, &line, c), -1);
}

TEST(CutOrder, PolylineCuttersAtTheirFirstOrLastMember) {
  Records chain;
  AddLine(&chain, 0, 0, 10, 0);
  Records p1, p2;
  // The first members are vertical at x = 3 and x = 7, so forward compares 3 with 7.
  AddPolyline(&p1, {{3, -1}, {3, 1}, {9, 1}});
  AddPolyline(&p2, {{7, -1}, {7, 1}, {1, 1}});
  EXPECT_EQ(CompareJoinDistances(chain.data(), 0, 0, p1.data(), p2.data()), 0);
  // Their last members are horizontal, parallel to the element.
  EXPECT_EQ(CompareJoinDistancesReverse(chain.data(), 0, 0, p1.data(), p2.data(), 3), -1);

  Records q1, q2;
  AddPolyline(&q1, {{0, 5}, {1, 5}});
  AddArc(&q1, 1, 0, 5, 90, 270, kFlagMember);  // its circle meets the element at (6, 0)
  // The header must count the arc added by hand: one header, one line and two arc records. The
  // same 4 is passed to the reverse call, which finds the last member from it.
  q1[0].set_nrec(4);
  AddPolyline(&q2, {{0, 5}, {1, 5}});
  AddArc(&q2, 6, 0, 1, 180, 360, kFlagMember);  // from (5, 0) to (7, 0)
  q2[0].set_nrec(4);
  // Taken at the start of q2's arc the cut lies at 5, at its end at 7.
  EXPECT_EQ(CompareArcJoinDistances(chain.data(), 0, 0, &q1[2], &q2[2]), 1);
  // Reverse compares 6 with 7 and gives 0, where forward compared 6 with 5 and gave 1.
  EXPECT_EQ(CompareJoinDistancesReverse(chain.data(), 0, 0, q1.data(), q2.data(), 4), 0);
}

}  // namespace
}  // namespace geometry
