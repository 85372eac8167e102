/*
 * Drives the placeholder tracker with mouse events in pixels and checks what reaches the document,
 * the host callbacks and the canvas. The fixture puts one rectangle item into a real document, and
 * a view of one pixel per unit turns mouse distances straight into record values. Tests build the
 * tracker over that document, view and host, feed it presses, moves and releases, then compare its
 * previewed rectangle, the stored record, the undo count and what the callbacks logged. Frame
 * drawing is checked apart from this, on a small canvas that remembers inked pixels.
 */
#include "view/input/placeholder_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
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
  // The vertical axis flips: an item whose top is at world y 300 and which is 50 high covers pixel
  // rows 400 - 300 = 100 to 400 - 250 = 150.
  void WorldToScreen(double x, double y, int* px, int* py) const override {
    *px = static_cast<int>(std::lround(x));
    *py = static_cast<int>(std::lround(400 - y));
  }
  // Undoes WorldToScreen exactly for whole numbers, so a drag of whole pixels gives whole world
  // distances.
  void ScreenToWorld(int px, int py, double* x, double* y) const override {
    *x = px;
    *y = 400 - py;
  }
  double PixelsPerUnitX() const override { return 1; }
  double PixelsPerUnitY() const override { return 1; }
};

// A canvas of black-and-white pixels that draws lines and fills (enough
// for the frame: axis-parallel and 45-degree lines).
class QImageLikeCanvas : public Canvas {
 public:
  QImageLikeCanvas(int w, int h) : w_(w), h_(h), ink_(static_cast<std::size_t>(w * h), false) {}
  // Pixels off the canvas count as not black, so a test may probe anywhere without a bounds check.
  bool Black(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_ && ink_[y * w_ + x]; }
  // Both start equal and SetRop changes rop_now alone, so comparing them after drawing shows
  // whether the caller restored the mode.
  int rop_before = 7, rop_now = 7;

  // Pen, brush and raster operation are stored and handed back but have no effect on the ink:
  // whatever is drawn turns pixels black, and nothing turns them white again.
  void SetPen(const PenDescription& pen) override { pen_ = pen; }
  PenDescription pen() const override { return pen_; }
  void SetBrush(const BrushDescription& b) override { brush_ = b; }
  BrushDescription brush() const override { return brush_; }
  // Hands back the mode it replaces, which a caller needs to restore it later.
  int SetRop(int rop) override {
    const int old = rop_now;
    rop_now = rop;
    return old;
  }
  int rop() const override { return rop_now; }
  void MoveTo(int x, int y) override { x_ = x, y_ = y; }
  void LineTo(int x, int y) override {
    // LineTo leaves out the end pixel.
    const int steps = std::max(std::abs(x - x_), std::abs(y - y_));
    // Walks the longer axis one pixel at a time and interpolates the other in integers. From (10,
    // 10) to (14, 10) it inks x 10 to 13. A line of no length has zero steps, so the division by
    // steps is not reached.
    for (int i = 0; i < steps; ++i)
      Set(x_ + (x - x_) * i / steps, y_ + (y - y_) * i / steps);
    // The position moves to the end pixel although it was not inked, so the next LineTo starts
    // there and inks it.
    x_ = x, y_ = y;
  }
  // The curve and polygon calls report success without inking anything; a shape drawn through them
  // would be invisible to Black.
  bool Ellipse(int, int, int, int) override { return true; }
  bool Arc(int, int, int, int, int, int, int, int) override { return true; }
  bool Polygon(const PixelPoint*, int) override { return true; }
  // Right and bottom are exclusive and the colour is ignored, so a fill in a light colour would
  // also read as black.
  void FillRect(const PixelRect& r, ColorValue) override {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Set(x, y);
  }
  PixelRect ClipBox() const override { return {0, 0, w_, h_}; }

 private:
  // Drops pixels outside the canvas, which keeps the index into ink_ in range when a frame runs
  // over the edge.
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) ink_[y * w_ + x] = true;
  }
  int w_, h_;
  std::vector<bool> ink_;
  PenDescription pen_;
  BrushDescription brush_;
  int x_ = 0, y_ = 0;
};

// Handles reach a little past the item: 3 pixels right of the edge and 4 left of it still hit, 10
// pixels away misses. On the bottom edge at x 120, between the corner and the middle handle, the
// answer is the inside.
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
    // The handle is compared on a hit alone; the kInside in the rows that miss is a filler.
    if (c.hit) EXPECT_EQ(handle, c.handle) << c.x << "," << c.y;
  }
}

class PlaceholderTrackerTest : public ::testing::Test {
 protected:
  PlaceholderTrackerTest() {
    doc.InitDrawingData();
    // The callbacks write into the fixture's own counters and lists through the captured pointer,
    // so a test reads them directly after the call that should have caused them.
    host.leave_mode = [this] { ++left; };
    host.show_item_menu = [this](int x, int y) { menus.push_back({x, y}); };
    host.run_verb = [this](int verb) { verbs.push_back(verb); };
    host.invalidate = [this] { ++repaints; };
    // An item of 100 x 50 with its top-left corner at (100, 300): pixels
    // (100, 100)-(200, 150).
    record = doc.AddRectItem(100, 300, 100, 50, 0);
  }
  // Collects the rectangle items as pointers obtained from RecordAt. Call it again after a change
  // to the document, as the drag test does after its undo, instead of keeping an old list.
  std::vector<const geometry::PrimitiveRecord*> Items() {
    std::vector<const geometry::PrimitiveRecord*> out;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      if (doc.RecordAt(p.index)->type() == geometry::OBJ_RECTITEM) out.push_back(doc.RecordAt(p.index));
    return out;
  }
  document::COrvaneDoc doc;
  PlainView view;
  PlaceholderTrackerHost host;
  // The tracker reports -1 as its selection when nothing is selected, so record starts at a value
  // that names no item.
  int record = -1, left = 0, repaints = 0;
  std::vector<int> verbs;
  std::vector<std::vector<int>> menus;
};

TEST_F(PlaceholderTrackerTest, DragMovesInOneUndoStepAndNotAtAllByZero) {
  PlaceholderTracker tracker(doc, view, host);
  // Taken after the fixture added its item, so the checks below measure what the drag adds and not
  // the setup.
  const int steps = doc.undo_count();
  tracker.Press(kMkLButton, 150, 125);
  EXPECT_EQ(tracker.selected(), record);
  tracker.Release(0, 150, 125);  // no move: nothing
  EXPECT_EQ(doc.undo_count(), steps);
  EXPECT_FALSE(doc.IsModified());
  tracker.Press(kMkLButton, 150, 125);
  tracker.Move(kMkLButton, 160, 120);
  // The preview follows the pointer: 10 right and 5 up from the press shifts the rectangle from
  // (100, 100) to (110, 95) at unchanged size.
  EXPECT_EQ(tracker.shown(), (ItemScreenRect{110, 95, 210, 145}));
  // The release point decides, not the last move. 20 right and 10 up from the press gives x 100 +
  // 20 = 120 and, with y pointing up, 300 + 10 = 310.
  tracker.Release(0, 170, 115);
  EXPECT_EQ(doc.undo_count(), steps + 1);
  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  // In an item's record the doubles at bytes 16 and 24 are the left and top, those at 32 and 40
  // the width and height.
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
  // The pointer alone asks for 200 x 60. The item is 2 to 1, so the larger growth wins: width 200
  // makes the height 100, and the bottom lands at 200 instead of 160.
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
  // The menu callback receives the pixel that was pressed, not a corner of the item.
  EXPECT_EQ(menus, (std::vector<std::vector<int>>{{150, 125}}));
  // A double-click runs the primary verb, with Ctrl the open verb; away
  // from items nothing.
  tracker.DoubleClick(0, 150, 125);
  tracker.DoubleClick(kMkControl, 150, 125);
  tracker.DoubleClick(0, 10, 10);
  EXPECT_EQ(verbs, (std::vector<int>{kVerbPrimary, kVerbOpen}));
  // The item is still the last record in use, so none of these clicks changed the record count.
  EXPECT_EQ(doc.used_count(), record + 1);
}

TEST_F(PlaceholderTrackerTest, SelectionRepaintsOnlyWhenItChanges) {
  PlaceholderTracker tracker(doc, view, host);
  tracker.UpdateItemRects();
  ASSERT_EQ(tracker.items().size(), 1u);
  EXPECT_EQ(tracker.items()[0].record, record);
  EXPECT_EQ(tracker.items()[0].rect, (ItemScreenRect{100, 100, 200, 150}));
  tracker.SetSelection(record);
  const int after_first = repaints;
  // How many repaints a change of selection asks for is left open; it must be at least one, while
  // selecting the same item again must add none.
  EXPECT_GT(after_first, 0);
  tracker.SetSelection(record);
  EXPECT_EQ(repaints, after_first) << "already selected: nothing";
  tracker.SetSelection(-1);
  EXPECT_EQ(tracker.selected(), -1);
  EXPECT_GT(repaints, after_first);
}

TEST_F(PlaceholderTrackerTest, PressesFindItemsWhereTheViewShowsThemNow) {
  PlaceholderTracker tracker(doc, view, host);
  tracker.UpdateItemRects();
  // A second item added after the rectangles were taken is found by the
  // next press, which takes them again.
  const int second = doc.AddRectItem(300, 300, 50, 50, 0);
  // The second item covers pixels (300, 100) to (350, 150), so this press falls inside it and must
  // not count as a press away from items.
  tracker.Press(kMkLButton, 320, 120);
  EXPECT_EQ(tracker.selected(), second);
  EXPECT_EQ(left, 0);
}

// The rectangles taken again on each activation follow the view as it is
// now and the records as they are now, as a tracker made afresh takes them:
// the view zoomed with the records unchanged, an item added, an item freed.
TEST_F(PlaceholderTrackerTest, RectanglesTakenAgainFollowTheViewAndTheRecords) {
  // Scales about world (0, 0). At zoom 2.5 the first item spans x 250 to 500, at 0.5 x 50 to 100,
  // so a rectangle kept from an earlier zoom cannot match.
  struct ZoomedView : PlainView {
    double zoom = 1;
    void WorldToScreen(double x, double y, int* px, int* py) const override {
      *px = static_cast<int>(std::lround(x * zoom));
      *py = static_cast<int>(std::lround(400 - y * zoom));
    }
    double PixelsPerUnitX() const override { return zoom; }
    double PixelsPerUnitY() const override { return zoom; }
  } zoomed;
  PlaceholderTracker tracker(doc, zoomed, host);
  // Flattens the items into plain integers, which compare as a whole and print readably when a
  // check fails.
  auto taken = [](const PlaceholderTracker& t) {
    std::vector<std::vector<int>> out;
    for (const document::ItemPlacement& item : t.items())
      out.push_back({item.record, item.rect.left, item.rect.top, item.rect.right, item.rect.bottom});
    return out;
  };
  int second = -1;
  struct Row {
    const char* what;
    std::function<void()> step;
    std::size_t items;
  };
  // The rows build on one another: the last frees the first item while the second, added two rows
  // earlier, remains. Reordering them changes the expected counts.
  const Row rows[] = {
      {"taken", [] {}, 1},
      {"zoomed in", [&] { zoomed.zoom = 2.5; }, 1},
      {"an item added", [&] { second = doc.AddRectItem(300, 300, 50, 50, 0); }, 2},
      {"zoomed out", [&] { zoomed.zoom = 0.5; }, 2},
      {"the first freed", [&] { doc.RecordAt(record)->set_type(geometry::OBJ_FREE); }, 1},
  };
  std::vector<std::vector<int>> before;
  for (const Row& row : rows) {
    row.step();
    tracker.UpdateItemRects();
    // Built after the step, so it has no rectangles of its own from before and serves as the
    // reference.
    PlaceholderTracker fresh(doc, zoomed, host);
    fresh.UpdateItemRects();
    EXPECT_EQ(tracker.items().size(), row.items) << row.what;
    EXPECT_EQ(taken(tracker), taken(fresh)) << row.what;
    // Matching the fresh tracker is not enough; the step must also have altered the result,
    // otherwise the row would prove nothing. The first row compares with an empty list.
    EXPECT_NE(taken(tracker), before) << row.what;
    before = taken(tracker);
  }
  ASSERT_EQ(tracker.items().size(), 1u);
  EXPECT_EQ(tracker.items()[0].record, second);
}

// Taking the items' rectangles (on each focus change of the view),
// selecting one and a press let go where it was only read the records: the
// records' stamp stays, so nothing kept of the drawing is built again; an
// item moved changes it.
TEST_F(PlaceholderTrackerTest, OnlyAPlacedItemChangesTheRecords) {
  // The line and the text give the document records that are not items; the count of one at the
  // end shows that the tracker passes over them.
  doc.AddLine(10.5, 20.25, 300.75, 40.5, 0, 0);
  doc.AddText("文字", 50, 60, 3.5);
  PlaceholderTracker tracker(doc, view, host);
  struct Row {
    const char* what;
    std::function<void()> step;
    bool changes;
  };
  const Row rows[] = {
      {"the rectangles taken", [&] { tracker.UpdateItemRects(); }, false},
      {"taken again", [&] { tracker.UpdateItemRects(); }, false},
      {"selected", [&] { tracker.SetSelection(record); }, false},
      {"pressed and let go in place",
       [&] {
         tracker.Press(kMkLButton, 150, 125);
         tracker.Release(0, 150, 125);
       },
       false},
      {"moved",
       [&] {
         tracker.Press(kMkLButton, 150, 125);
         tracker.Move(kMkLButton, 160, 120);
         tracker.Release(0, 160, 120);
       },
       true},
  };
  for (const Row& row : rows) {
    // Read anew for each row, so a change made by one step is not charged to the next.
    const std::uint64_t before = doc.records_stamp();
    row.step();
    EXPECT_EQ(doc.records_stamp() != before, row.changes) << row.what;
  }
  EXPECT_EQ(tracker.items().size(), 1u);
}

// Frames: selected items get handles, linked ones a dotted border, open
// ones hatching; a plain solid border is not drawn at all.
TEST(PlaceholderTracker, FrameStylesAndTheirDrawing) {
  EXPECT_FALSE(SetupTrackerStyle(false, false, false).Shows());
  EXPECT_TRUE(SetupTrackerStyle(true, false, false).Shows());
  EXPECT_TRUE(SetupTrackerStyle(false, true, false).dotted_border);
  EXPECT_FALSE(SetupTrackerStyle(false, true, false).solid_border);
  EXPECT_TRUE(SetupTrackerStyle(false, false, true).hatch_inside);
  // Swapping the sides gives x 10 to 50 and y 38 to 40, only 2 high. The top stays and the bottom
  // moves to 38 + 8 = 46.
  EXPECT_EQ(TrackerFrameRect({50, 40, 10, 38}), (ItemScreenRect{10, 38, 50, 46}))
      << "turned right way round, at least 8 high";

  struct Case {
    TrackerStyle style;
    bool border, handles, hatching;
  } cases[] = {
      {SetupTrackerStyle(true, false, false), true, true, false},
      {SetupTrackerStyle(false, false, true), true, false, true},
  };
  for (const Case& c : cases) {
    // A new canvas for each style, because ink is never erased and would carry over.
    QImageLikeCanvas canvas(60, 60);
    DrawTrackerFrame(canvas, {10, 10, 50, 40}, c.style, 0);
    EXPECT_EQ(canvas.Black(30, 10), c.border) << "top side";
    EXPECT_EQ(canvas.Black(49, 25), c.border) << "right side on the last pixel inside";
    EXPECT_FALSE(canvas.Black(30, 9)) << "nothing outside";
    EXPECT_FALSE(canvas.Black(50, 25)) << "nothing outside";
    // The probes lie 3 pixels in from the corner pixels (10, 10) and (49, 39), clear of the border
    // line itself.
    EXPECT_EQ(canvas.Black(13, 13), c.handles) << "the top-left handle";
    EXPECT_EQ(canvas.Black(46, 36), c.handles) << "the bottom-right handle";
    int inside = 0;
    // This window stays 8 pixels clear of the frame on each side, away from border and handles, so
    // ink found here comes from the hatching.
    for (int y = 18; y < 32; ++y)
      for (int x = 18; x < 42; ++x) inside += canvas.Black(x, y);
    EXPECT_EQ(inside > 0, c.hatching);
    EXPECT_EQ(canvas.rop_now, canvas.rop_before) << "the raster operation is put back";
  }
}

}  // namespace
}  // namespace view::input
