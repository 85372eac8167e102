/*
 * Drives the free functions and the four trackers through press, move and release, with a fake
 * view in place of a window. The fake holds the geometry that the trackers read, applies their
 * scrolling to it and records the positions they report. Outlines read during a drag are in client
 * coordinates, while the results of a release are in image pixels. Most cases use step 1 without
 * scrolling, where the two coincide; the zoomed cases show them apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imageeditor/view/trackers.h"

namespace imageeditor {
namespace {

// Starts at step 1 with a 200 x 200 image in a 100 x 100 client, so scrolling has room to happen
// on both axes up to the two maxima. Tests change g directly to set the zoom, scroll or sizes.
class FakeView : public TrackerView {
 public:
  ViewGeometry g{1, 0, 0, 200, 200, 100, 100};
  int max_scroll_x = 100, max_scroll_y = 100;
  std::vector<DibRect> shown;
  int cleared = 0;

  ViewGeometry Geometry() const override { return g; }
  bool ScrollBy(int dx, int dy, bool do_scroll) override {
    const int x = std::clamp(g.scroll_x + dx, 0, max_scroll_x);
    const int y = std::clamp(g.scroll_y + dy, 0, max_scroll_y);
    // A clamped scroll that ends where it started reports false, with or without do_scroll. The
    // trackers rely on that answer to tell whether an edge can still move.
    if (x == g.scroll_x && y == g.scroll_y) return false;
    if (do_scroll) g.scroll_x = x, g.scroll_y = y;
    return true;
  }
  void ShowPosition(const DibRect& r) override { shown.push_back(r); }
  void ClearSelectionPane() override { ++cleared; }
};

TEST(TrackersTest, SquareAndFortyFiveDegreeRules) {
  EXPECT_EQ(SquareCorner({10, 10}, {30, 15}), (ViewPoint{15, 15}));
  EXPECT_EQ(SquareCorner({30, 30}, {10, 25}), (ViewPoint{25, 25}));
  EXPECT_EQ(SquareCorner({30, 30}, {35, 0}), (ViewPoint{35, 25}));
  struct Case {
    ViewPoint end, expected;
  };
  // Here r is dy * 256 / dx in whole numbers, taken from the origin; signs are put back
  // afterwards, as the negative case shows.
  const Case cases[] = {
      {{100, 40}, {100, 0}},     // r = 102: horizontal
      {{100, 45}, {100, 100}},   // r = 115: 45 degrees by the horizontal distance
      {{-100, -45}, {-100, -100}},
      {{40, 100}, {0, 100}},     // r = 640: vertical
      {{50, 100}, {100, 100}},   // r = 512: 45 degrees by the vertical distance
      {{0, 30}, {0, 30}},        // dx 0: vertical
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConstrainLine({0, 0}, c.end), c.expected) << c.end.x << "," << c.end.y;
}

TEST(TrackersTest, ShiftDraggedSquareAndConstrainedLine) {
  FakeView view;
  SelectionShapeTracker square;
  square.Press(view, {10, 10}, 1);
  square.Move(view, {30, 15});
  EXPECT_EQ(square.Outline(), (DibRect{10, 10, 15, 15}));
  EXPECT_EQ(square.Release(view), (DibRect{10, 10, 15, 15}));
  EXPECT_EQ(view.cleared, 1);
  ASSERT_FALSE(view.shown.empty());

  // Dragging up and left leaves the outline unordered, anchor first: 20 across and 5 down shrink
  // to a side of 5, giving (25, 25). Only the released rectangle has its edges sorted.
  square.Press(view, {30, 30}, 3);
  square.Move(view, {10, 25});
  EXPECT_EQ(square.Outline(), (DibRect{30, 30, 25, 25}));
  EXPECT_EQ(square.Release(view), (DibRect{25, 25, 30, 30}));

  view.g.image_width = view.g.image_height = 200;
  view.g.client_width = view.g.client_height = 150;
  ShapeTracker line;
  line.Press(view, {0, 0}, 4, true);
  line.Move(view, {100, 40});
  EXPECT_EQ(line.corner(), (ViewPoint{100, 0}));
  line.Move(view, {100, 45});
  EXPECT_EQ(line.corner(), (ViewPoint{100, 100}));
  // A line returns its two end pixels in drag order, without the extra pixel that the box below
  // gets.
  const auto ends = line.Release(view);
  EXPECT_EQ(ends.first, (ViewPoint{0, 0}));
  EXPECT_EQ(ends.second, (ViewPoint{100, 100}));

  ShapeTracker box;
  box.Press(view, {20, 20}, 0, false);
  box.Move(view, {5, 8});
  // The corners are sorted to (5, 8) and (20, 20), then the second moves one pixel out, so that
  // the pressed pixel 20 lies inside the box.
  const auto corners = box.Release(view);
  EXPECT_EQ(corners.first, (ViewPoint{5, 8}));
  EXPECT_EQ(corners.second, (ViewPoint{21, 21}));
}

TEST(TrackersTest, SelectionsSnapToPixelBoundariesWhenZoomed) {
  FakeView view;
  view.g.step = 4;
  SelectionShapeTracker rect;
  // At step 4, client 6 is 1.5 pixels and rounds up to boundary 2, client 8; client 5 rounds down
  // to 1, client 4.
  rect.Press(view, {6, 5}, 0);
  rect.Move(view, {17, 30});
  EXPECT_EQ(rect.Outline(), (DibRect{8, 4, 16, 32}));
  EXPECT_EQ(rect.Release(view), (DibRect{2, 1, 4, 8}));
}

TEST(TrackersTest, EdgeScrollingOnlyWithinTheBandOutsideTheWindow) {
  struct Case {
    ViewPoint cursor;
    bool scrolls;
    int scroll_x, scroll_y;
  };
  // The client is 100 x 100 and the band is 6, exclusive at both ends: -5 and 105 scroll, while
  // -6, 106 and the edge 100 itself do not.
  const Case cases[] = {
      {{50, 50}, false, 20, 20},  {{-5, 50}, true, 10, 20},  {{-6, 50}, false, 20, 20},
      {{-30, 50}, false, 20, 20}, {{105, 50}, true, 30, 20}, {{106, 50}, false, 20, 20},
      {{50, -1}, true, 20, 10},   {{104, 103}, true, 30, 30}, {{100, 50}, false, 20, 20},
  };
  for (const Case& c : cases) {
    FakeView view;
    view.g.scroll_x = view.g.scroll_y = 20;
    DibRect rect{10, 10, 20, 20};
    // The first call only asks, so the scroll position must still be 20 afterwards; the second
    // call performs the scroll.
    EXPECT_EQ(AutoScrollAtEdge(view, c.cursor, &rect, false, 6), c.scrolls) << c.cursor.x;
    EXPECT_EQ(view.g.scroll_x, 20);
    EXPECT_EQ(AutoScrollAtEdge(view, c.cursor, &rect, true, 6), c.scrolls);
    EXPECT_EQ(view.g.scroll_x, c.scroll_x) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(view.g.scroll_y, c.scroll_y) << c.cursor.x << "," << c.cursor.y;
    if (c.scrolls)  // the rectangle stays on the same image pixels
      EXPECT_EQ(rect, OffsetRect(DibRect{10, 10, 20, 20}, 20 - c.scroll_x, 20 - c.scroll_y));
  }
  FakeView stuck;  // at the top-left already: nothing to scroll
  DibRect rect{0, 0, 1, 1};
  EXPECT_FALSE(AutoScrollAtEdge(stuck, {-2, -2}, &rect, false, 6));
}

TEST(TrackersTest, FreehandOutlineGrowsPastItsFirstBlockAndCloses) {
  FakeView view;
  view.g.image_width = view.g.image_height = 1000;
  view.g.client_width = view.g.client_height = 1000;
  FreehandTracker lasso;
  ASSERT_TRUE(lasso.Press(view, {500, 500}));
  lasso.Move(view, {500, 500});  // no new position: nothing added
  EXPECT_EQ(lasso.points().size(), 1u);
  const int kMoves = 40000;
  // Even moves land on (500, 400) and odd ones on y 401, so each differs from the one before and
  // is stored. The largest odd remainder, 299, puts the right bound at 799.
  for (int i = 1; i <= kMoves; ++i) lasso.Move(view, {500 + (i % 2) * (i % 300), 400 + i % 2});
  std::vector<ViewPoint> points;
  const DibRect bounds = lasso.Release(&points);
  // The pressed point and the closing copy of it add two to the moves.
  EXPECT_EQ(points.size(), static_cast<std::size_t>(kMoves + 2));
  EXPECT_EQ(bounds, (DibRect{500, 400, 799, 500}));
  // The press at (500, 500) less the bounds' corner (500, 400) gives (0, 100).
  EXPECT_EQ(points.front(), (ViewPoint{0, 100}));
  EXPECT_EQ(points.back(), points.front());
  for (const ViewPoint& p : points) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 299);
  }
}

TEST(TrackersTest, DragsKeepTheSelectionsSize) {
  FakeView view;
  SelectionDrag drag;
  // The grab point is 5 pixels into the selection on both axes, so a cursor at (25, 30) puts the
  // corner at (20, 25).
  drag.Press(view, {15, 15}, {10, 10, 20, 20}, true);
  EXPECT_TRUE(drag.picture_mode());
  drag.Move(view, {25, 30});
  EXPECT_EQ(drag.Current(), (DibRect{20, 25, 30, 35}));
  EXPECT_EQ(drag.Release(view), (DibRect{20, 25, 30, 35}));

  view.g.step = -2;
  drag.Press(view, {3, 3}, {1, 1, 8, 6}, false);  // 7 x 5 pixels: 3 x 2 whole cells
  EXPECT_EQ(drag.Current(), (DibRect{0, 0, 3, 2}));
  // The grab offset is (3, 3), so the corner goes to cell (10, 5), image pixel (20, 10). The
  // released size is the original 7 x 5, not the 6 x 4 pixels that the whole cells cover.
  drag.Move(view, {13, 8});
  EXPECT_EQ(drag.Release(view), (DibRect{20, 10, 27, 15}));

  view.g.step = 1;
  // A width of 900 is too large for a floating selection's picture but still within the limit for
  // one that is not floating.
  drag.Press(view, {0, 0}, {0, 0, 900, 10}, true);
  EXPECT_FALSE(drag.picture_mode());
  drag.Press(view, {0, 0}, {0, 0, 900, 10}, false);
  EXPECT_TRUE(drag.picture_mode());
}

}  // namespace
}  // namespace imageeditor
