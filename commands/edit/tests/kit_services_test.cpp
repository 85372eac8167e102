// The kit's routines over the command view and the application: picking
// with cycling through the view's filtered search, segments in the view's
// frame, the selection conventions, the data-full ending and the Escape
// probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/edit/delete_command.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/system_utilities.h"

namespace commands::edit::testing {
namespace {

using command::CommandPicks;
using command::testing::FakePicks;

TEST(KitPickTest, TwoOverlappingLinesTakeTurnsAtTheSamePlace) {
  EditHarness h;
  FakePicks& picks = h.view().picks_script;
  picks.tolerance = 3;
  // Two lines on top of each other, a third a little farther.
  picks.nearest[FakePicks::At({5, 5})] = {0xFFFFFFFF, {{4, 0.5}, {9, 0.5 + 1e-7}, {2, 1.0}}};
  CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPickLine;
  filter.x = 5, filter.y = 5;
  PickCycler cycler;
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), 4);
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), 9);
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), 4);
  // The filter reached the view as it was given.
  ASSERT_FALSE(picks.filters_asked.empty());
  EXPECT_EQ(picks.filters_asked.back().typeMask, view::pick::kPickLine);
  // Nothing there: -1 and the cycle starts again with the nearest.
  filter.x = 50;
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), -1);
  filter.x = 5;
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), 4);
  // Hits at or beyond the tolerance count only when the filter says so.
  picks.tolerance = 0.5;
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), -1);
  filter.checkTolerance = 0;
  EXPECT_EQ(PickWithCycling(picks, filter, cycler), 4);
}

TEST(KitPickTest, FakeHitTestsMeasureTheRecords) {
  EditHarness h;
  FakePicks& picks = h.view().picks_script;
  picks.tolerance = 2;
  const int line = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int arc = h.doc().AddArc(0, 0, 5, 0, 90, 0, 0);
  const geometry::PrimitiveRecord* records = h.doc().records();
  const int n = h.doc().used_count();
  double d = 0;
  int member = 0;
  EXPECT_EQ(picks.HitTestPrimitive(records + line, n - line, {4, 1}, &d, &member), 1);
  EXPECT_DOUBLE_EQ(d, 1.0);
  EXPECT_EQ(picks.HitTestPrimitive(records + line, n - line, {12, 0}, &d, &member), 0);
  EXPECT_EQ(picks.HitTestPrimitive(records + arc, n - arc, {0, 6}, &d, &member), 1);
  EXPECT_EQ(picks.HitTestPrimitive(records + arc, n - arc, {0, -6}, &d, &member), 0);
  command::Point3d foot;
  ASSERT_TRUE(picks.NearestPointOnEntity(records + line, n - line, 0, {20, 3}, &foot));
  EXPECT_DOUBLE_EQ(foot.x, 20.0);  // on the infinite line
  EXPECT_DOUBLE_EQ(foot.y, 0.0);
  ASSERT_TRUE(picks.NearestPointOnEntity(records + arc, n - arc, 0, {0, 10}, &foot));
  EXPECT_DOUBLE_EQ(foot.y, 5.0);
  EXPECT_TRUE(picks.RectHitTest(0, records + line, n - line, {-1, -1}, {11, 1}));
  EXPECT_FALSE(picks.RectHitTest(0, records + line, n - line, {-1, -1}, {5, 1}));
  EXPECT_TRUE(picks.RectHitTest(2, records + line, n - line, {-1, -1}, {5, 1}));
}

TEST(KitPickTest, SelectByAttributeSkipsLockedAndHiddenLayers) {
  EditHarness h;
  const int a = h.doc().AddLine(0, 0, 1, 0, 0, 0);
  const int b = h.doc().AddLine(0, 1, 1, 1, 0, 0);
  h.doc().RecordAt(b)->set_attr(4);
  CommandPicks& picks = h.view().picks_script;
  picks.SelectByAttribute(3, 4, true, false);
  EXPECT_EQ(h.doc().selected_count(), 1);
  EXPECT_TRUE(h.doc().records()[b].flag() & geometry::kFlagSelected);
  EXPECT_FALSE(h.doc().records()[a].flag() & geometry::kFlagSelected);
  picks.SelectByAttribute(3, 4, false, false);
  EXPECT_EQ(h.doc().selected_count(), 0);
}

// A view that projects by dropping z and scaling, with depth kept, and a
// perspective clip that records its use.
class ProjectingView : public command::testing::FakeView {
 public:
  using FakeView::FakeView;
  command::Point3d ProjectWithDepth(command::Point3d p) const override {
    return {2 * p.x, 2 * p.y, p.z};
  }
  bool ClipPerspectiveSegment(command::Point3d* a, command::Point3d* b) const override {
    ++clips;
    a->x /= 2, b->x /= 2;
    return true;
  }
  int DrafterMode() const override { return drafter_mode; }
  mutable int clips = 0;
  int drafter_mode = 0;
};

TEST(KitViewTest, SegmentsIntoTheViewsFrame) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  ProjectingView v(&doc);
  struct Case {
    int projection;
    bool drafter;
    int drafter_mode;
    double x1, y1, x2, y2;  // expected by SegmentToViewCoords
    bool changed_3d;        // SegmentToViewCoords3D changes it
    int clips;
  } cases[] = {
      {0, false, 0, 1, 0, 0, 1, false, 0},   // plan: as it is
      {0, true, 0, 0, -1, 1, 0, false, 0},   // plan, turned by 90 degrees
      {0, true, 1, 1, 0, 0, 1, false, 0},    // the drafter does not turn the display
      {3, false, 0, 2, 0, 0, 2, true, 0},    // an elevation: projected
      {7, false, 0, 1, 0, 0, 2, true, 1},    // perspective: projected and clipped
  };
  for (const Case& c : cases) {
    v.projection = c.projection;
    v.drafter = c.drafter;
    v.drafter_angle = 90;
    v.drafter_mode = c.drafter_mode;
    v.clips = 0;
    double x1 = 1, y1 = 0, z1 = 0, x2 = 0, y2 = 1, z2 = 0;
    SegmentToViewCoords(&v, x1, y1, z1, x2, y2, z2);
    EXPECT_NEAR(x1, c.x1, 1e-12) << c.projection;
    EXPECT_NEAR(y1, c.y1, 1e-12) << c.projection;
    EXPECT_NEAR(x2, c.x2, 1e-12) << c.projection;
    EXPECT_NEAR(y2, c.y2, 1e-12) << c.projection;
    double u1 = 1, v1 = 0, w1 = 0, u2 = 0, v2 = 1, w2 = 0;
    SegmentToViewCoords3D(&v, u1, v1, w1, u2, v2, w2);
    EXPECT_EQ(u1 != 1 || v2 != 1, c.changed_3d) << c.projection;
    EXPECT_EQ(v.clips, 2 * c.clips) << c.projection;  // both routines clip
  }
}

TEST(KitSelectionTest, KeepSelEndsThePassOtherwiseTheNextSelection) {
  struct Case {
    int keep_sel;
    bool kept;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    EditHarness h;
    h.app().settings.KeepSel = c.keep_sel;
    const int a = h.doc().AddLine(0, 0, 1, 0, 0, 0);
    h.Select(a);
    command::CCommand command;
    EXPECT_EQ(KeepOrNextSelection(command, &h.doc()), c.kept) << c.keep_sel;
    EXPECT_EQ(h.doc().selected_count(), c.kept ? 1 : 0) << c.keep_sel;
    EXPECT_EQ(h.app().input_mode() == 1, !c.kept) << c.keep_sel;  // asking for a selection
    ReleaseSelectionAtEnd(&h.doc());
    EXPECT_EQ(h.doc().selected_count(), c.kept ? 1 : 0) << c.keep_sel;
  }
}

TEST(KitSelectionTest, RedrawSelectionTakesTheHighlightAwayFirst) {
  EditHarness h;
  h.app().settings.HighLight = 1;
  h.Select(h.doc().AddLine(0, 0, 1, 0, 0, 0));
  h.drawn.calls.clear();
  RedrawSelection(&h.doc(), true);
  std::vector<document::RecordingDocumentView::Call> selection;
  for (const auto& call : h.drawn.calls)
    if (call.name == "DrawSelection") selection.push_back(call);
  ASSERT_EQ(selection.size(), 2u);
  EXPECT_EQ(selection[0].highlight, 1);
  EXPECT_EQ(selection[0].on, 0);
  EXPECT_EQ(selection[1].highlight, 0);
  EXPECT_EQ(selection[1].on, 1);
  EXPECT_EQ(selection[1].value, 0);  // from the first record
}

TEST(KitDataFullTest, AFullDrawingEndsTheCommandWithItsMessage) {
  EditHarness h;
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  geometry::RecordBuffer big;
  ASSERT_TRUE(AllocRecordBuffer(&big, h.doc().capacity()));
  big[0].set_type(geometry::OBJ_POLYLINE);
  big[0].set_nrec(static_cast<std::uint16_t>(std::min(h.doc().capacity(), 65535)));
  big.set_count(h.doc().capacity());
  command::CCommand command;
  command.state = 3;
  const int beeps = h.beeps();
  EXPECT_EQ(AddPrimitiveOrEnd(command, &h.doc(), big, CDelete::kMessageFull), -1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(command.state, 0);
  EXPECT_NE(h.last_message().find("データがいっぱいです"), std::string::npos);
}

TEST(KitCancelTest, EscapeIsSeenOnceByTheNextPoll) {
  EditHarness h;
  EXPECT_FALSE(h.view().CheckCancel());
  geometry::RequestCancel();
  EXPECT_TRUE(h.view().CheckCancel());
  EXPECT_FALSE(h.view().CheckCancel());
  // A script can press Escape at a given poll.
  h.view().cancel_at_check = h.view().cancel_checks + 2;
  EXPECT_FALSE(h.view().CheckCancel());
  EXPECT_TRUE(h.view().CheckCancel());
}

}  // namespace
}  // namespace commands::edit::testing
