#include "view/input/placeholder_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace view::input {
namespace {

using document::ItemScreenRect;
using document::TrackerHandle;

// One pixel per unit, world (0, 0) at pixel (0, 400), y up.
class PlainView : public document::ItemView {
 public:
  void WorldToScreen(double x, double y, int* px, int* py) const override {
    *px = static_cast<int>(std::lround(x));
    *py = static_cast<int>(std::lround(400 - y));
  }
  void ScreenToWorld(int px, int py, double* x, double* y) const override {
    *x = px;
    *y = 400 - py;
  }
  double PixelsPerUnitX() const override { return 1; }
  double PixelsPerUnitY() const override { return 1; }
};

TEST(PlaceholderTracker, HandlesInsideAndOutside) {
  const ItemScreenRect r{100, 100, 200, 150};
  struct Case {
    int x, y;
    bool hit;
    TrackerHandle handle;
  } cases[] = {
      {100, 100, true, TrackerHandle::kTopLeft},   {203, 148, true, TrackerHandle::kBottomRight},
      {150, 101, true, TrackerHandle::kTop},       {200, 125, true, TrackerHandle::kRight},
      {150, 125, true, TrackerHandle::kInside},    {120, 150, true, TrackerHandle::kInside},
      {96, 125, true, TrackerHandle::kLeft},       {90, 125, false, TrackerHandle::kInside},
      {150, 160, false, TrackerHandle::kInside},
  };
  for (const Case& c : cases) {
    TrackerHandle handle = TrackerHandle::kInside;
    EXPECT_EQ(HitTestTracker(r, c.x, c.y, &handle), c.hit) << c.x << "," << c.y;
    if (c.hit) EXPECT_EQ(handle, c.handle) << c.x << "," << c.y;
  }
}

class PlaceholderTrackerTest : public ::testing::Test {
 protected:
  PlaceholderTrackerTest() {
    doc.InitDrawingData();
    host.leave_mode = [this] { ++left; };
    host.show_item_menu = [this](int x, int y) { menus.push_back({x, y}); };
    host.show_unavailable = [this] { ++messages; };
    // An item of 100 x 50 with its top-left corner at (100, 300): pixels
    // (100, 100)-(200, 150).
    record = doc.AddRectItem(100, 300, 100, 50, 0);
  }
  std::vector<const geometry::PrimitiveRecord*> Items() {
    std::vector<const geometry::PrimitiveRecord*> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      if (doc.RecordAt(p.index)->type() == geometry::OBJ_RECTITEM) out.push_back(doc.RecordAt(p.index));
    return out;
  }
  document::COrvaneDoc doc;
  PlainView view;
  PlaceholderTrackerHost host;
  int record = -1, left = 0, messages = 0;
  std::vector<std::vector<int>> menus;
};

TEST_F(PlaceholderTrackerTest, DragMovesInOneUndoStepAndNotAtAllByZero) {
  PlaceholderTracker tracker(doc, view, host);
  const int steps = doc.undo_count();
  tracker.Press(kMkLButton, 150, 125);
  EXPECT_EQ(tracker.selected(), record);
  tracker.Release(0, 150, 125);  // no move: nothing
  EXPECT_EQ(doc.undo_count(), steps);
  EXPECT_FALSE(doc.IsModified());
  tracker.Press(kMkLButton, 150, 125);
  tracker.Move(kMkLButton, 160, 120);
  EXPECT_EQ(tracker.shown(), (ItemScreenRect{110, 95, 210, 145}));
  tracker.Release(0, 170, 115);
  EXPECT_EQ(doc.undo_count(), steps + 1);
  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(16), 120);
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(24), 310);
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(32), 100);
  doc.UndoStep();
  EXPECT_DOUBLE_EQ(Items()[0]->Get<double>(16), 100);
}

TEST_F(PlaceholderTrackerTest, ShiftResizeKeepsTheRatio) {
  PlaceholderTracker tracker(doc, view, host);
  tracker.Press(kMkLButton, 200, 150);  // the bottom-right corner
  tracker.Move(kMkLButton | kMkShift, 300, 160);
  EXPECT_EQ(tracker.shown(), (ItemScreenRect{100, 100, 300, 200}));
  tracker.Release(kMkShift, 300, 160);
  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(32), 200);
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(40), 100);
}

TEST_F(PlaceholderTrackerTest, ButtonsAwayFromItemsLeaveTheMode) {
  PlaceholderTracker tracker(doc, view, host);
  tracker.Press(kMkLButton, 10, 10);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(tracker.selected(), -1);
  tracker.RightPress(0, 10, 10);
  EXPECT_EQ(left, 2);
  tracker.RightPress(0, 150, 125);
  EXPECT_EQ(menus, (std::vector<std::vector<int>>{{150, 125}}));
  tracker.DoubleClick(0, 150, 125);
  EXPECT_EQ(messages, 1);
  tracker.DoubleClick(0, 10, 10);
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(doc.used_count(), record + 1);
}

}  // namespace
}  // namespace view::input
