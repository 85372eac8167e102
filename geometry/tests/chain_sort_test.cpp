/*
 * Tests turning loose records into connected chains, from the nearest-neighbour search up to
 * building polylines from the result. Sorting works in place: elements are reordered and turned
 * round, zero-length lines are dropped, and the counts of records per chain are returned.
 * ExpectConnected walks a result and checks that the elements join end to end, while ExpectNoMarks
 * checks that no working marks stay behind. The attribute filter is state shared between calls, so
 * the fixture resets it after each test.
 */
#include "geometry/chain_sort.h"

#include <gtest/gtest.h>

#include <numeric>

#include "geometry/chain.h"
#include "geometry/tests/chain_fixtures.h"

namespace geometry {
namespace {

using namespace testing;

class ChainSort : public ::testing::Test {
 protected:
  // A filter stays set until it is replaced; without this reset, the layer filter of one test
  // would apply to the tests that follow.
  void TearDown() override { SetChainAttributeFilter({}); }
};

// Every element of a sorted chain starts where the one before it ends.
void ExpectConnected(const PrimitiveRecord* chain, int count, const char* what) {
  double px = 0, py = 0;
  int i = 0;
  for (bool first = true; i < count; first = false) {
    double sx, sy, ex, ey;
    PrimitiveRecord copy[64];
    // Counts in records, not elements. Anything but an arc or a polyline is taken as one record,
    // so the helper is meant for chains of lines, arcs and polylines.
    const int size = chain[i].type() == OBJ_ARC ? 2 : (chain[i].type() == OBJ_POLYLINE ? chain[i].nrec() : 1);
    // The element's ends are read from a separate copy, because the chain is const here. An
    // element may hold at most 64 records.
    std::copy(chain + i, chain + i + size, copy);
    ASSERT_EQ(GetChainEndPoints(copy, size, &sx, &sy, &ex, &ey), 1) << what << " at " << i;
    if (!first) {
      EXPECT_NEAR(sx, px, 1e-9) << what << " at " << i;
      EXPECT_NEAR(sy, py, 1e-9) << what << " at " << i;
    }
    px = ex;
    py = ey;
    i += size;
  }
  // Fails when the last element claims more records than the chain holds.
  EXPECT_EQ(i, count) << what;
}

void ExpectNoMarks(const Records& run, int count) {
  // The second record of an arc or circle is skipped; the taken mark is looked for on the other
  // records.
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(run[i].type() == CMARK ? 0 : run[i].flag() & kFlagTaken, 0) << i;
}

TEST_F(ChainSort, FindConnectedInArrayRules) {
  Records a;
  AddLine(&a, 5, 5, 6, 6);                         // 0
  AddLine(&a, 1, 0, 2, 0);                         // 1: 1 away from B
  AddLine(&a, 0, 1, 0, 2);                         // 2: also 1 away, later
  AddCircle(&a, 0, 0, 1);                          // 3: never a neighbour
  // Its first point coincides with the search point, so it would win each case below if closed
  // polylines were considered.
  AddPolyline(&a, {{0, 0}, {0, -3}}, fields::polyline::kClosed);  // 5: closed
  struct Case {
    const char* name;
    double tolerance;
    int excluded;
    std::uint8_t taken_on_1;
    int found;
  };
  const Case cases[] = {
      {"a distance equal to the tolerance counts", 1, -1, 0, 1},
      {"just below", 0.999, -1, 0, -1},
      {"the earlier of two equally near", 1, -1, 0, 1},
      {"excluded", 1, 1, 0, 2},
      {"taken", 1, -1, kFlagTaken, 2},
  };
  for (const Case& c : cases) {
    a[1].set_flag(c.taken_on_1);
    // P is both input and output, and an element touching P can be found as well. Placing it at
    // (100, 100) leaves B at (0, 0) as the one point that can match.
    double px = 100, py = 100, qx, qy;
    EXPECT_EQ(FindConnectedInArray(a.data(), static_cast<int>(a.size()), c.excluded, 0, 0, &px,
                                   &py, &qx, &qy, false, c.tolerance),
              c.found)
        << c.name;
  }
  a[1].set_flag(0);

  // With tolerance 0 only coincident ends connect; the points come back as
  // the found element's start and end, turned when it lies nearer P.
  Records b;
  AddLine(&b, 1e-12, 0, 1, 0);
  AddLine(&b, 3, 3, 0, 0);
  double px = 9, py = 9, qx, qy;
  // Record 0 starts 1e-12 from B, which is already too far with tolerance 0, so record 1 is found.
  EXPECT_EQ(FindConnectedInArray(b.data(), 2, -1, 0, 0, &px, &py, &qx, &qy, false, 0), 1);
  EXPECT_EQ(px, 3);
  EXPECT_EQ(qx, 0);
  px = 0, py = 0;
  // B is now at (9, 9), where nothing ends. The line is found through P, and its points come back
  // with the end at P first.
  EXPECT_EQ(FindConnectedInArray(b.data(), 2, -1, 9, 9, &px, &py, &qx, &qy, false, 0), 1);
  EXPECT_EQ(px, 0);  // nearer P: exchanged
  EXPECT_EQ(qx, 3);
  px = 7, py = 7;
  EXPECT_EQ(FindConnectedInArray(b.data(), 1, -1, 9, 9, &px, &py, &qx, &qy, false, 0), -1);
  EXPECT_EQ(qx, 9);  // Q starts as B

  // The attribute filter applies only when asked for.
  ChainAttributeFilter filter;
  filter.use_layer = true;
  filter.layer = 2;
  SetChainAttributeFilter(filter);
  px = 100, py = 100;
  // The lines carry attribute 1, so the filter for layer 2 leaves nothing. A count of 5 stops the
  // search before the polyline.
  EXPECT_EQ(FindConnectedInArray(a.data(), 5, -1, 0, 0, &px, &py, &qx, &qy, true, 1), -1);
  px = 100, py = 100;
  EXPECT_EQ(FindConnectedInArray(a.data(), 5, -1, 0, 0, &px, &py, &qx, &qy, false, 1), 1);
  // The upper bits of the attribute word must not take part in the layer comparison.
  a[2].set_attr(0x3002);  // layer 2 with an S value
  px = 100, py = 100;
  EXPECT_EQ(FindConnectedInArray(a.data(), 5, -1, 0, 0, &px, &py, &qx, &qy, true, 1), 2);
}

TEST_F(ChainSort, SortIntoChainsTable) {
  // counts holds the records per chain in output order, and records is the total that remains
  // after zero-length lines are dropped.
  struct Case {
    const char* name;
    Records input;
    std::vector<int> counts;
    int records;
  };
  std::vector<Case> cases;
  {
    Case c{"single line", {}, {1}, 1};
    AddLine(&c.input, 0, 0, 1, 0);
    cases.push_back(c);
  }
  {
    // The sides are stored out of order and with mixed directions, so joining them needs turning
    // as well as reordering.
    Case c{"shuffled square", {}, {4}, 4};
    AddLine(&c.input, 10, 10, 10, 0);
    AddLine(&c.input, 0, 0, 10, 0);
    AddLine(&c.input, 0, 0, 0, 10);
    AddLine(&c.input, 10, 10, 0, 10);
    cases.push_back(c);
  }
  {
    // Six records go in and five come out. The first chain is a line and a two-record arc, hence
    // 3; the second is two lines; the line at (4, 4) disappears.
    Case c{"two figures and a zero-length line", {}, {3, 2}, 5};
    AddLine(&c.input, 0, 0, 1, 0);
    AddLine(&c.input, 50, 50, 51, 50);
    AddLine(&c.input, 4, 4, 4, 4);
    AddArc(&c.input, 1, 1, 1, 270, 0);  // (1, 0) to (2, 1)
    AddLine(&c.input, 51, 50, 52, 50);
    cases.push_back(c);
  }
  {
    Case c{"open polyline between lines", {}, {5}, 5};
    AddLine(&c.input, 0, 0, 1, 0);
    AddLine(&c.input, 3, 0, 4, 0);
    // The polyline runs against the two lines, so some element has to be turned. Turning a
    // polyline means reversing its members' order as well as their ends.
    AddPolyline(&c.input, {{3, 0}, {2, 0}, {1, 0}});
    cases.push_back(c);
  }
  for (Case& c : cases) {
    Records run = c.input;
    AddEnd(&run);
    // Goes in as the number of records without the end marker and comes back as the number kept.
    int count = static_cast<int>(c.input.size());
    std::vector<int> counts;
    std::vector<ChainEnds> ends;
    EXPECT_EQ(SortIntoChainsWithEnds(run.data(), &count, &counts, &ends, false, 1e-6),
              static_cast<int>(c.counts.size()))
        << c.name;
    EXPECT_EQ(counts, c.counts) << c.name;
    EXPECT_EQ(count, c.records) << c.name;
    // When records are dropped, the end marker has to move up with the new count.
    EXPECT_EQ(run[count].type(), EMARK) << c.name;
    ExpectNoMarks(run, count);
    int offset = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      ExpectConnected(run.data() + offset, counts[k], c.name);
      double sx, sy, ex, ey;
      Records chain(run.begin() + offset, run.begin() + offset + counts[k]);
      GetChainEndPoints(chain.data(), counts[k], &sx, &sy, &ex, &ey);
      EXPECT_NEAR(ends[k].sx, sx, 1e-9) << c.name;
      EXPECT_NEAR(ends[k].sy, sy, 1e-9) << c.name;
      offset += counts[k];
    }
  }
  // The single line: its chain ends are its points.
  Records one;
  AddLine(&one, 1, 2, 3, 4);
  AddEnd(&one);
  int count = 1;
  std::vector<int> counts;
  std::vector<ChainEnds> ends;
  ASSERT_EQ(SortIntoChainsWithEnds(one.data(), &count, &counts, &ends, false, 1e-6), 1);
  EXPECT_EQ(ends[0].sx, 1);
  EXPECT_EQ(ends[0].sy, 2);
  EXPECT_EQ(ends[0].ex, 3);
  EXPECT_EQ(ends[0].ey, 4);
}

TEST_F(ChainSort, BranchingFiguresGiveEveryChainItsSlot) {
  // A Y of five lines branching at (0, 0): ordered from one end, the group
  // cannot be walked in one piece. A separate line follows.
  Records input;
  AddLine(&input, 0, 0, 1, 0);
  AddLine(&input, 0, 0, 0, 1);
  AddLine(&input, 0, 1, 0, 2);
  AddLine(&input, 1, 0, 2, 0);
  AddLine(&input, -1, 0, 0, 0);
  AddLine(&input, 9, 9, 9, 10);
  using Sort = int (*)(PrimitiveRecord*, int*, std::vector<int>*, std::vector<ChainEnds>*, bool,
                       double);
  // Both sorting functions share one signature and must meet the same expectations on this figure.
  const Sort sorts[] = {SortIntoChainsWithEnds, SortIntoChainsFromLastAdded};
  for (Sort sort : sorts) {
    Records run = input;
    AddEnd(&run);
    int count = 6;
    std::vector<int> counts;
    std::vector<ChainEnds> ends;
    const int chains = sort(run.data(), &count, &counts, &ends, false, 1e-6);
    EXPECT_EQ(chains, 3);  // the Y forms two chains, each with its own slot
    EXPECT_EQ(static_cast<int>(counts.size()), chains);
    EXPECT_EQ(static_cast<int>(ends.size()), chains);
    // The sum proves that no record was lost or stored twice when the figure was split. A walk can
    // pass through two arms of the Y at most, which leaves the third as a chain of its own.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 6);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(counts.back(), 1);  // the separate line keeps its own slot
    // Both ends of the separate line have x = 9, so the check holds whichever way it runs.
    EXPECT_EQ(ends.back().sx, 9);
  }
}

TEST_F(ChainSort, OrderChainFromGrowsFromTheFirstElementOnly) {
  // The first element lies in the middle of a run of three lines.
  Records run;
  AddLine(&run, 1, 0, 2, 0);
  AddLine(&run, 0, 0, 1, 0);
  AddLine(&run, 2, 0, 3, 0);
  AddEnd(&run);
  int count = 3;
  std::vector<int> counts;
  const int chains = OrderChainFrom(run.data(), &count, &counts, false, 1e-6);
  // The number of chains is left open; what must hold is that it matches the slots and that all
  // three records are still present.
  EXPECT_EQ(chains, static_cast<int>(counts.size()));
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 3);
  ExpectNoMarks(run, count);

  Records circle;
  AddCircle(&circle, 0, 0, 1);
  AddEnd(&circle);
  // A circle takes two records. It has no free ends to grow from, so a run that begins with one is
  // refused.
  count = 2;
  EXPECT_EQ(OrderChainFrom(circle.data(), &count, &counts, false, 1e-6), -1);
}

TEST_F(ChainSort, OrderSingleChainDropsWhatItDoesNotReach) {
  Records run;
  AddLine(&run, 1, 0, 0, 0);
  AddLine(&run, 7, 7, 8, 8);   // not reached
  AddLine(&run, 1, 0, 2, 0);
  AddLine(&run, 2, 0, 2, 0);   // zero length
  AddEnd(&run);
  int count = 4, records = 0;
  // The chain is the lines from (0, 0) to (1, 0) and on to (2, 0). Each is one record, so the
  // result and both counts are all 2, and the end marker moves up from index 4 to 2.
  EXPECT_EQ(OrderSingleChain(run.data(), &count, &records, false, 1e-6), 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(records, 2);
  EXPECT_EQ(run[2].type(), EMARK);
  ExpectConnected(run.data(), 2, "single chain");
}

TEST_F(ChainSort, OrderCollectedChainFromAPoint) {
  Records run;
  AddLine(&run, 1, 0, 2, 0);              // the seed
  AddPolyline(&run, {{3, 0}, {2, 0}});    // turned round
  AddLine(&run, 1, 0, 0, 0);
  int seed = -1;
  // The walk starts at (0, 0), so the last line is turned and moved to the front. That pushes the
  // seed from index 0 to 1, and the index returned has to follow it.
  ASSERT_EQ(OrderCollectedChain(run.data(), 4, 0, 0, &seed), 1);
  EXPECT_EQ(seed, 1);
  ExpectConnected(run.data(), 4, "collected");
  EXPECT_EQ(X1(run[0]), 0);
  EXPECT_EQ(run[2].type(), OBJ_POLYLINE);
  ExpectNoMarks(run, 4);

  Records poly_seed;
  AddPolyline(&poly_seed, {{1, 0}, {2, 0}});
  AddLine(&poly_seed, 0, 0, 1, 0);
  ASSERT_EQ(OrderCollectedChain(poly_seed.data(), 3, 0, 0, &seed), 1);
  // The line takes index 0 and the polyline's head index 1, so the first member is at 2.
  EXPECT_EQ(seed, 2);  // names the polyline's first member
}

TEST_F(ChainSort, CollectChainWithinToleranceStopsAtAGap) {
  Records run;
  AddLine(&run, 0, 0, 1, 0);
  AddLine(&run, 1, 1, 1, 0);
  AddLine(&run, 1, 1, 0, 0);
  AddLine(&run, 5, 5, 6, 6);
  Records out(run.size());
  // Starts at neither 0 nor 1, so a result that is never written would show.
  int closed = -1;
  EXPECT_EQ(CollectChainWithinTolerance(run.data(), 4, 0, 0, 1e-6, &closed, out.data()), 3);
  EXPECT_EQ(closed, 1);
  ExpectConnected(out.data(), 3, "triangle");
  // The line beyond the gap was not collected, and it must not stay marked as taken.
  EXPECT_EQ(run[3].flag() & kFlagTaken, 0);

  Records open;
  AddLine(&open, 0, 0, 1, 0);
  AddLine(&open, 1, 0, 0, 0);
  // The second line runs back to the start point. Both are collected, but the pair is not reported
  // as closed.
  EXPECT_EQ(CollectChainWithinTolerance(open.data(), 2, 0, 0, 1e-6, &closed, out.data()), 2);
  EXPECT_EQ(closed, 0);  // two lines that meet at both ends
}

TEST_F(ChainSort, JoinRecordsIntoPolylines) {
  Records input;
  AddLine(&input, 0, 0, 1, 0);
  AddLine(&input, 1, 0, 1, 1);
  AddLine(&input, 1, 1, 0, 0);
  AddLine(&input, 5, 0, 6, 0);
  AddArc(&input, 6, 1, 1, 270, 0);
  input[0].set_color(3);
  input[3].set_color(4);
  RecordBuffer buffer;
  ASSERT_TRUE(buffer.Append(input.data(), static_cast<int>(input.size())));
  ASSERT_EQ(JoinRecordsIntoPolylines(&buffer, 1e-6, 253, 0x00112233u, true), 1);
  // Five elements in six records gain two heads: 1 + 3 for the triangle, then 1 + 1 + 2 for the
  // line and the arc.
  ASSERT_EQ(buffer.count(), 8);
  const PrimitiveRecord* r = buffer.data();
  EXPECT_EQ(r[0].type(), OBJ_POLYLINE);
  EXPECT_EQ(r[0].nrec(), 4);
  // Just the first line of the triangle was given colour 3, so the head takes its colour from
  // there and not from the other two.
  EXPECT_EQ(r[0].color(), 3);
  EXPECT_EQ(Get(r, fields::polyline::polyflag), fields::polyline::kClosed);
  EXPECT_EQ(Get(r, fields::polyline::fillcolor), 253);
  EXPECT_EQ(Get(r, fields::polyline::fillrgb), 0x00112233u);
  // Index 4 is the second head and 7 the second record of the arc. Comparing the whole flag also
  // shows that no taken mark is left.
  for (int i : {1, 2, 3, 5, 6}) EXPECT_EQ(r[i].flag(), kFlagMember) << i;
  EXPECT_EQ(r[4].type(), OBJ_POLYLINE);
  EXPECT_EQ(r[4].nrec(), 4);
  EXPECT_EQ(r[4].color(), 4);
  // The second chain ends at (7, 1), away from its start at (5, 0), so it stays open.
  EXPECT_EQ(Get(&r[4], fields::polyline::polyflag), 0);
  EXPECT_GT(buffer.capacity(), 8);

  RecordBuffer with_circle;
  Records circle;
  AddCircle(&circle, 0, 0, 1);
  ASSERT_TRUE(with_circle.Append(circle.data(), 2));
  // A circle cannot become a polyline member: the result is 0 and the buffer keeps its two
  // records.
  EXPECT_EQ(JoinRecordsIntoPolylines(&with_circle, 1e-6, 0, 0, false), 0);
  EXPECT_EQ(with_circle.count(), 2);
}

}  // namespace
}  // namespace geometry
