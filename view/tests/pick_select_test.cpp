/*
 * Runs the view's selection calls on a small drawing built in each test: by rectangle, fence,
 * point, attribute and type. Results are read from three places, the selected flag on the records,
 * the document's selected count and the recorded beeps. Flag and count are separate state, so a
 * test that clears the flags between steps and checks the count again also resets the count.
 * Linked records, such as a curve and its generated polyline, are flagged together but counted
 * once.
 */
#include <gtest/gtest.h>

#include "document/block_table.h"
#include "view/tests/pick_test_support.h"

namespace view::pick {
namespace {

using namespace geometry;

bool Selected(document::COrvaneDoc& doc, int index) {
  return (doc.RecordAt(index)->flag() & kFlagSelected) != 0;
}

class SelectFixture : public PickFixture {
 protected:
  // Mode 0 selects, 1 unselects and 2 keeps only what matches among the records already selected.
  // Corners are stored as given, without sorting.
  SelectRect Rect(double x1, double y1, double x2, double y2, int mode = 0, int highlight = 0) {
    SelectRect r;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.selectMode = mode, r.highlight = highlight;
    return r;
  }
  // Setting the flags is followed by a recount, so the selected count agrees with them.
  void SelectAllLive() {
    doc.SelectAll(1, 0, 0);
    doc.CountSelected();
  }
};

TEST_F(SelectFixture, WindowCrossingAndFenceMatchTheirShapes) {
  const int inside = doc.AddLine(10, 10, 40, 40, 0, 0);
  const int crossing = doc.AddLine(50, 50, 150, 50, 0, 0);
  const int outside = doc.AddLine(200, 200, 300, 200, 0, 0);
  const int point = doc.AddPoint(20, 80, 0, 0);
  const int circle = doc.AddCircle(60, 60, 10, 0, 0);
  // The left half of a circle of radius 30, from (100,130) through (70,100) to (100,70). One end
  // is outside the box, so crossing takes it and window does not.
  const int arc = doc.AddArc(100, 100, 30, 90, 270, 0, 0);  // reaches into the box
  struct Case {
    int mode;
    std::vector<int> expected;
  } cases[] = {{0, {inside, point, circle}},
               {1, {inside, crossing, point, circle, arc}}};
  for (const Case& c : cases) {
    doc.SelectAll(0, 0, 1);
    doc.set_selected_count(0);
    SelectRect r = Rect(100, 100, 0, 0);  // corners in any order
    ASSERT_EQ(c.mode == 0 ? view.SelectWindow(r) : view.SelectCrossing(r), 1);
    for (int i : {inside, crossing, outside, point, circle, arc}) {
      const bool want = std::find(c.expected.begin(), c.expected.end(), i) != c.expected.end();
      EXPECT_EQ(Selected(doc, i), want) << "mode " << c.mode << " index " << i;
    }
    EXPECT_EQ(doc.selected_count(), static_cast<int>(c.expected.size()));
  }
  EXPECT_TRUE(services.beeps.empty());
}

// The fence is the segment between the two corners, here y 50 from x 0 to 200. It cuts the upright
// line at (50,50) and the circle, while the point at (100,50) lies exactly on it and is still left
// out.
TEST_F(SelectFixture, FenceNeverTakesPointsAndIgnoresItsDirection) {
  const int line = doc.AddLine(50, 0, 50, 100, 0, 0);
  const int circle = doc.AddCircle(150, 50, 20, 0, 0);
  const int point = doc.AddPoint(100, 50, 0, 0);
  const int miss = doc.AddLine(0, 200, 300, 200, 0, 0);
  for (bool reversed : {false, true}) {
    doc.SelectAll(0, 0, 1);
    doc.set_selected_count(0);
    SelectRect r = reversed ? Rect(200, 50, 0, 50) : Rect(0, 50, 200, 50);
    EXPECT_EQ(view.SelectTouching(r), 1);
    EXPECT_TRUE(Selected(doc, line));
    EXPECT_TRUE(Selected(doc, circle));
    EXPECT_FALSE(Selected(doc, point));
    EXPECT_FALSE(Selected(doc, miss));
    EXPECT_EQ(doc.selected_count(), 2);
  }
}

TEST_F(SelectFixture, AlreadySelectedOrLockedGivesTheBeepAndZero) {
  const int a = doc.AddLine(10, 10, 20, 20, 0, 0);
  // New records take the current layer, so it is switched to 2 for this line and back before the
  // lock.
  doc.current_attributes().layer = 2;
  const int locked = doc.AddLine(30, 30, 40, 40, 0, 0);
  doc.current_attributes().layer = 1;
  doc.LockLayer(2, 1, 0);
  // The flag is set directly, so the count has to be set by hand as well.
  doc.SetPrimitiveFlags(a, kFlagSelected, 1);
  doc.set_selected_count(1);
  // Both lines are inside, but one is already selected and the other locked. With nothing to
  // change the call gives 0, beeps once and leaves the count at 1.
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100)), 0);
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_EQ(doc.selected_count(), 1);
  EXPECT_FALSE(Selected(doc, locked));
  for (int mode : {0, 1, 2}) {
    view.SelectCrossing(Rect(0, 0, 100, 100, mode));
    EXPECT_FALSE(Selected(doc, locked)) << mode;
  }
}

// A package without members and a polyline with a single vertex have no part that could lie
// outside, so the window test accepts them. Crossing and fence need something to touch and refuse
// them.
TEST_F(SelectFixture, EmptyCompoundsAreInsideButNeverCrossing) {
  const int package = AddRun(Package({}));
  const int polyline = AddRun(Polyline({5}, {5}));
  for (int i : {package, polyline}) {
    EXPECT_EQ(view.RectHitTest(0, R(i), Count(i), 0, 0, 10, 10, 0), 1);
    EXPECT_EQ(view.RectHitTest(1, R(i), Count(i), 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(view.RectHitTest(2, R(i), Count(i), 0, 0, 10, 10, 0), 0);
  }
}

TEST_F(SelectFixture, RectangleTestTable) {
  struct Case {
    std::vector<PrimitiveRecord> run;
    int window, crossing, fence;  // against (0,0)-(100,100) and the fence (0,0)-(100,100)
  };
  // The fence is the box's diagonal. A line lying along it gives 0, but one ending on it at
  // (50,50) gives 1. For circles around (50,50) the corners are about 70.7 away: radius 60 leaves
  // the box yet cuts it, while 80 surrounds it without touching. In the package, the line from
  // (10,20) to (20,10) meets the diagonal at (15,15), and that one member is enough for the fence.
  const Case cases[] = {
      {Line(10, 10, 20, 20), 1, 1, 0},       {Line(-10, 50, 50, 50), 0, 1, 1},
      {Line(200, 0, 300, 0), 0, 0, 0},       {Circle(50, 50, 10), 1, 1, 1},
      {Circle(50, 50, 60), 0, 1, 1},         {Circle(50, 50, 80), 0, 0, 0},         {Circle(50, 50, 200), 0, 0, 0},
      {Polyline({10, 20, 200}, {10, 20, 20}), 0, 1, 1},
      {Polyline({10, 20, 30}, {10, 20, 10}, 2), 0, 0, 0},  // a curve polyline
      {Package({Line(10, 20, 20, 10), Line(30, 30, 40, 40)}), 1, 1, 1},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const int n = static_cast<int>(c.run.size());
    EXPECT_EQ(view.RectHitTest(0, c.run.data(), n, 0, 0, 100, 100, 0), c.window) << k;
    EXPECT_EQ(view.RectHitTest(1, c.run.data(), n, 0, 0, 100, 100, 0), c.crossing) << k;
    EXPECT_EQ(view.RectHitTest(2, c.run.data(), n, 0, 0, 100, 100, 0), c.fence) << k;
  }
  // A curve polyline is tested when forced.
  auto curve = Polyline({10, 20, 30}, {10, 20, 10}, 2);
  EXPECT_EQ(view.RectHitTest(0, curve.data(), 3, 0, 0, 100, 100, 1), 1);
}

TEST_F(SelectFixture, GeneratedPolylineBringsItsCurveAndCountsOnce) {
  auto curve = Polyline({10, 20, 30}, {10, 30, 10}, 2);
  // The same number 7 at offset 20 in both first records is what ties the curve to its generated
  // polyline.
  curve[0].Set<std::uint16_t>(20, 7);
  auto generated = Polyline({10, 20, 30}, {10, 29, 10}, 1);
  generated[0].Set<std::uint16_t>(20, 7);
  const int c = AddRun(curve);
  const int g = AddRun(generated);
  // An unforced rectangle test passes over the curve, so it is selected through its generated
  // partner. Both get the flag, but the pair adds 1 to the count.
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100)), 1);
  EXPECT_TRUE(Selected(doc, g));
  EXPECT_TRUE(Selected(doc, c));
  EXPECT_EQ(doc.selected_count(), 1);
  // Unselecting clears both flags and takes 1 off the count, which ends at 0 and not below.
  EXPECT_EQ(view.SelectCrossing(Rect(0, 0, 100, 100, 1)), 1);
  EXPECT_FALSE(Selected(doc, g));
  EXPECT_FALSE(Selected(doc, c));
  EXPECT_EQ(doc.selected_count(), 0);
}

// Sets up a block reference and its package, linked by the number 3 at offset 20, and a separate
// line far away that belongs to neither.
class BlockPairFixture : public SelectFixture {
 protected:
  BlockPairFixture() {
    document::BlockTable& table = doc.block_table();
    table.set_count(1);
    document::SetBlockName(table.entry(0), "B");
    const double box[6] = {0, 0, 0, 20, 20, 0};
    document::SetBlockExtents(table.entry(0), box);
    document::SetBlockRecordCount(table.entry(0), 1);
    std::vector<PrimitiveRecord> block(2);
    doc.GetCurrentAttributes(&block[0]);
    block[0].set_type(OBJ_BLOCK);
    // Must equal the length of the run, the header and the mark after it.
    block[0].set_nrec(2);
    block[0].Set<std::uint16_t>(20, 3);
    SetText(block.data(), RecordText{0, 32, 32}, "B");
    block[1].set_type(CMARK);
    block[1].Set<double>(16, 10), block[1].Set<double>(24, 10);
    block[1].Set<double>(40, 1), block[1].Set<double>(48, 1);
    // The reference is added before the package. The keep-only test relies on this order.
    ref = AddRun(block);
    auto package = Package({Line(10, 10, 30, 10)}, 1);
    package[0].Set<std::uint16_t>(20, 3);
    pkg = AddRun(package);
    other = doc.AddLine(300, 300, 320, 300, 0, 0);
  }
  int ref = -1, pkg = -1, other = -1;
};

TEST_F(BlockPairFixture, WindowOverThePackageSelectsTheBlockToo) {
  ASSERT_EQ(doc.FindBlockReference(3, 0), ref);
  ASSERT_EQ(doc.FindBlockPackage(3, 0), pkg);
  // The package's line from (10,10) to (30,10) fits the window and brings the reference along. The
  // pair counts as 1.
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100)), 1);
  EXPECT_TRUE(Selected(doc, pkg));
  EXPECT_TRUE(Selected(doc, ref));
  EXPECT_EQ(doc.selected_count(), 1);
  // With "BlockRect" 1 the block is taken by its box and the package follows.
  doc.SelectAll(0, 0, 1);
  doc.set_selected_count(0);
  settings.BlockRect = 1;
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100)), 1);
  EXPECT_TRUE(Selected(doc, ref));
  EXPECT_TRUE(Selected(doc, pkg));
  EXPECT_EQ(doc.selected_count(), 1);
}

TEST_F(BlockPairFixture, KeepOnlyJudgesALinkedPairTogether) {
  SelectAllLive();
  // The recount takes each flagged run by itself, so the linked pair gives 2 here and the line
  // makes 3.
  ASSERT_EQ(doc.selected_count(), 3);
  // The block reference comes before its package and fails the test by
  // itself ("BlockRect" 0); the package matches: both stay.
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100, 2)), 1);
  EXPECT_TRUE(Selected(doc, ref));
  EXPECT_TRUE(Selected(doc, pkg));
  EXPECT_FALSE(Selected(doc, other));
  EXPECT_TRUE(services.beeps.empty());
  // Keep only with nothing inside unselects everything and still beeps.
  EXPECT_EQ(view.SelectWindow(Rect(500, 500, 600, 600, 2)), 0);
  EXPECT_FALSE(Selected(doc, ref));
  EXPECT_FALSE(Selected(doc, pkg));
  EXPECT_EQ(services.beeps.size(), 1u);
}

TEST_F(SelectFixture, HighlightRedrawsThroughTheDocument) {
  const int a = doc.AddLine(10, 10, 20, 20, 0, 0);
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100, 0, 0)), 1);
  // Without highlight the flags change but nothing is drawn.
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100, 1, 1)), 1);
  EXPECT_FALSE(Selected(doc, a));
  EXPECT_FALSE(recorder.calls.empty());
  // Emptied so that the last check cannot pass on calls left from the unselecting step.
  recorder.calls.clear();
  EXPECT_EQ(view.SelectWindow(Rect(0, 0, 100, 100, 0, 1)), 1);
  EXPECT_FALSE(recorder.calls.empty());
}

TEST_F(SelectFixture, PointSelectionModesAndCount) {
  const int a = doc.AddLine(0, 0, 100, 0, 0, 0);
  const int b = doc.AddLine(0, 50, 100, 50, 0, 0);
  EXPECT_EQ(view.SelectAtPoint(50, 1, 0, 0), 1);
  EXPECT_TRUE(Selected(doc, a));
  EXPECT_EQ(doc.selected_count(), 1);
  // The line under the point is not selected yet, so there is no candidate. The call gives 0 and
  // beeps, and the first line stays selected, as the count of 2 further down shows.
  EXPECT_EQ(view.SelectAtPoint(50, 49, 2, 0), 0);  // keep only considers selected ones
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_EQ(view.SelectAtPoint(50, 49, 0, 0), 1);
  EXPECT_EQ(doc.selected_count(), 2);
  // Now that both are selected, keep only holds on to the picked line and drops the other, taking
  // the count from 2 to 1.
  EXPECT_EQ(view.SelectAtPoint(50, 49, 2, 0), 1);
  EXPECT_FALSE(Selected(doc, a));
  EXPECT_TRUE(Selected(doc, b));
  EXPECT_EQ(doc.selected_count(), 1);
  EXPECT_EQ(view.SelectAtPoint(50, 49, 1, 0), 1);
  EXPECT_EQ(doc.selected_count(), 0);
  EXPECT_EQ(view.SelectAtPoint(50, 200, 0, 0), 0);
  EXPECT_EQ(services.beeps.size(), 2u);
}

TEST_F(SelectFixture, AltConfirmationStepsThroughCandidates) {
  const int near = doc.AddLine(0, 0, 100, 0, 0, 0);
  const int far = doc.AddLine(0, 10, 100, 10, 0, 0);
  doc.AddLine(0, 40, 100, 40, 0, 0);  // beyond the radius: never offered
  state.alt = 1;
  // The first answer turns down the nearer line, the second accepts the next. From (50,2) the
  // lines are 2 and 8 away, and they are offered in that order.
  ui.answers = {{2, 0}, {1, 0}};
  EXPECT_EQ(view.SelectAtPoint(50, 2, 0, 0), 1);
  EXPECT_EQ(ui.shown, (std::vector<int>{near, far}));
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[0], "この図形でよいですか？");
  EXPECT_EQ(ui.kinds[0], 6);
  EXPECT_FALSE(Selected(doc, near));
  EXPECT_TRUE(Selected(doc, far));
  // Escape on every candidate: nothing, and no sound.
  ui.shown.clear();
  // Escape ends the search at the first candidate, so the second answer is not used and the
  // farther line is not shown.
  ui.answers = {{0, 27}, {2, 0}};
  EXPECT_EQ(view.SelectAtPoint(50, 2, 0, 0), 0);
  EXPECT_EQ(ui.shown, (std::vector<int>{near}));
  EXPECT_FALSE(Selected(doc, near));
  EXPECT_TRUE(services.beeps.empty());
}

TEST_F(SelectFixture, AttributeSelection) {
  const int red = doc.AddLine(0, 0, 100, 0, 0, 0);
  R(red)->set_color(2);
  const int red2 = doc.AddCircle(300, 300, 10, 0, 0);
  R(red2)->set_color(2);
  const int blue = doc.AddLine(0, 50, 100, 50, 0, 0);
  const int filled = doc.AddCircle(200, 200, 10, 0, 0);
  Set(R(filled), fields::circle::fillcolor, 253);
  Set(R(filled), fields::circle::fillrgb, 0x123456u);
  // A line's record turned into a free one, to check that the attribute search skips it although
  // it has no fill.
  PrimitiveRecord freed = Line(0, 0, 1, 1)[0];
  freed.set_type(OBJ_FREE);
  const int free_index = doc.AddPrimitive(1, &freed);
  // The point only picks the sample. The circle at (300,300) is far from it and is taken for
  // sharing colour 2.
  EXPECT_EQ(view.SelectSameColor(50, 1, 0, 0), 1);
  EXPECT_TRUE(Selected(doc, red));
  EXPECT_TRUE(Selected(doc, red2));
  EXPECT_FALSE(Selected(doc, blue));
  EXPECT_EQ(doc.selected_count(), 2);
  // No sample near the point means 0 and a beep, unlike an attribute search without a match below.
  EXPECT_EQ(view.SelectSameColor(500, 300, 0, 0), 0);
  EXPECT_EQ(services.beeps.size(), 1u);
  // Fill colour 0 takes every primitive without a fill, never a free record.
  doc.SelectAll(0, 0, 1);
  EXPECT_EQ(view.SelectByAttribute(11, 0, 0, 0, 0), 1);
  EXPECT_TRUE(Selected(doc, blue));
  EXPECT_FALSE(Selected(doc, filled));
  EXPECT_FALSE(Selected(doc, free_index));
  // 253 compares the RGB value as well.
  EXPECT_EQ(view.SelectByAttribute(11, 253, 0, 0, 0x654321), 1);
  EXPECT_FALSE(Selected(doc, filled));
  EXPECT_EQ(view.SelectByAttribute(11, 253, 0, 0, 0x123456), 1);
  EXPECT_TRUE(Selected(doc, filled));
  // Nothing matches: still 1 and silent.
  EXPECT_EQ(view.SelectByAttribute(4, 99, 0, 0, 0), 1);
  EXPECT_EQ(services.beeps.size(), 1u);
}

TEST_F(BlockPairFixture, SameTypeOfABlockPackageTakesBlocksAndPackages) {
  // The sample is the package's line, 1 away from the point. Its link to a block makes the search
  // take the reference too.
  EXPECT_EQ(view.SelectSameType(20, 11, 0, 0), 1);
  EXPECT_TRUE(Selected(doc, ref));
  EXPECT_TRUE(Selected(doc, pkg));
  EXPECT_FALSE(Selected(doc, other));
  // The generated package is not counted.
  EXPECT_EQ(doc.selected_count(), 1);
  // "SelectType" dispatch: 10 is the same type, 1 the point.
  doc.SelectAll(0, 0, 1);
  // Both corners are the same, so the rectangle serves as a point.
  EXPECT_EQ(view.SelectByType(10, Rect(20, 11, 20, 11)), 1);
  EXPECT_TRUE(Selected(doc, ref));
  EXPECT_EQ(view.SelectByType(0, Rect(20, 11, 20, 11)), 0);
}

TEST_F(SelectFixture, PointsInRectangle) {
  struct Case {
    std::vector<PrimitiveRecord> run;
    int both, text_point, curves, expected;
  };
  std::vector<PrimitiveRecord> arc(2);
  doc.MakeArc(arc.data(), 100, 50, 60, 90, 180, 0, 0);  // ends (100,110) and (40,50)
  // With the first switch off, one end inside is enough: the arc counts through (40,50), and with
  // it on fails because (100,110) is outside. The line from (-50,50) to (500,50) crosses the box
  // with neither end in it and gives 0. The circle of radius 80 fails although its centre is
  // inside. The curves switch swaps which polyline counts: a curve one is taken with it on, and a
  // generated one is then passed over.
  const Case cases[] = {
      {Line(50, 50, 500, 500), 0, 0, 0, 1}, {Line(-50, 50, 500, 50), 0, 0, 0, 0},
      {arc, 0, 0, 0, 1},                    {arc, 1, 0, 0, 0},
      {Circle(50, 50, 10), 0, 0, 0, 1},     {Circle(50, 50, 80), 0, 0, 0, 0},
      {Polyline({10, 200}, {10, 10}), 0, 0, 0, 1},
      {Polyline({10, 200}, {10, 10}, 1), 0, 0, 1, 0},
      {Polyline({10, 200}, {10, 10}, 2), 0, 0, 0, 0},
      {Polyline({10, 200}, {10, 10}, 2), 0, 0, 1, 1},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    EXPECT_EQ(view.RecordPointsInRect(c.run.data(), static_cast<int>(c.run.size()), 0, 0, 100,
                                      100, c.both, c.text_point, c.curves),
              c.expected)
        << k;
  }
  SelectPointsRect r;
  r.x1 = 0, r.y1 = 0, r.x2 = 100, r.y2 = 100;
  const int line = doc.AddLine(50, 50, 500, 500, 0, 0);
  // One end at (50,50) is enough here too, although the other lies far outside.
  EXPECT_EQ(view.SelectInRectEx(r), 1);
  EXPECT_TRUE(Selected(doc, line));
}

}  // namespace
}  // namespace view::pick
