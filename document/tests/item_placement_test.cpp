/*
 * Checks how an item's place in drawing units turns into a pixel rectangle and back, and how that
 * place is stored in a document as a record that is replaced, not edited, when the item moves. The
 * tests pair a linear fake view with a fresh document: a conversion fills the pixel rectangle, the
 * test shifts it, and the moving functions turn the shift into a new record inside one undo step.
 * Further tables cover the picture size of a region, the ratio kept while dragging, and the file
 * names taken as drawings.
 */
#include "document/item_placement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

// A plan view: `k` pixels per unit, world (0, 0) at pixel (ox, oy), y up.
class FakeView : public ItemView {
 public:
  FakeView(double k, int ox, int oy) : k_(k), ox_(ox), oy_(oy) {}
  // Rounds to the nearest pixel and flips y: with k = 2 and oy = 1000, world y 20 lands on pixel
  // row 960.
  void WorldToScreen(double x, double y, int* px, int* py) const override {
    *px = ox_ + static_cast<int>(std::lround(x * k_));
    *py = oy_ - static_cast<int>(std::lround(y * k_));
  }
  // Divides without rounding, so an odd pixel offset gives a half unit at k = 2. A world point
  // that was rounded on the way to the screen does not come back exactly from here.
  void ScreenToWorld(int px, int py, double* x, double* y) const override {
    *x = (px - ox_) / k_;
    *y = (oy_ - py) / k_;
  }
  double PixelsPerUnitX() const override { return k_; }
  double PixelsPerUnitY() const override { return k_; }
  void InvalidateItem(const ItemScreenRect&) override { ++invalidated; }
  int invalidated = 0;

 private:
  double k_;
  int ox_, oy_;
};

// Steps primitive by primitive in storage order, so a record added later comes after the ones
// already there. The pointers lead into the document's own records, so the tests collect them anew
// after a change instead of keeping old ones.
std::vector<const geometry::PrimitiveRecord*> LiveItems(const COrvaneDoc& doc) {
  std::vector<const geometry::PrimitiveRecord*> items;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_RECTITEM)
      items.push_back(doc.records() + p.index);
  return items;
}

TEST(ItemPlacement, ScreenRectangleFollowsTheViewAndComesBackExactly) {
  FakeView view(2.0, 0, 1000);
  struct Case {
    double width, height;
    int screen_width, screen_height;
  } cases[] = {{100, 50, 200, 100}, {100.3, 0.7, 200, 1}, {0.2, 0.2, 0, 0}};
  // The size is cut to whole pixels, not rounded: 100.3 units at 2 pixels per unit are 200.6 and
  // give 200, 0.7 gives 1, and 0.2 gives 0. The corner is the same in each case: left 10 * 2 = 20,
  // top 1000 - 20 * 2 = 960.
  for (const Case& c : cases) {
    ItemPlacement item;
    item.x = 10;
    item.y = 20;
    item.width = c.width;
    item.height = c.height;
    SetItemVSConv(&item, view, 1.0);
    EXPECT_EQ(item.rect.left, 20);
    EXPECT_EQ(item.rect.top, 960);
    EXPECT_EQ(item.rect.right - item.rect.left, c.screen_width) << c.width;
    EXPECT_EQ(item.rect.bottom - item.rect.top, c.screen_height) << c.height;
    // Unchanged: the size is kept exactly, not rounded to the pixels.
    SetItemSVConv(&item, view);
    EXPECT_EQ(item.width, c.width);
    EXPECT_EQ(item.height, c.height);
    // Dragged by 10 pixels and widened by 4: the size follows the pixels.
    item.rect = {item.rect.left + 10, item.rect.top, item.rect.right + 14, item.rect.bottom};
    SetItemSVConv(&item, view);
    EXPECT_DOUBLE_EQ(item.x, 15);
    // Once the pixel width differs, the world width is taken from the pixels: the 100.3 case
    // becomes 204 / 2 = 102, without its old fraction.
    EXPECT_DOUBLE_EQ(item.width, c.screen_width / 2.0 + 2);
  }
}

TEST(ItemPlacement, ScaleFactorsFromTheCachedExtent) {
  FakeView view(1.0, 0, 0);
  ItemPlacement item;
  item.cached_cx = 1000;
  item.cached_cy = 500;
  item.width = 100;
  item.height = 40;
  SetItemVSConv(&item, view, 0.01);
  // The factor goes with the item's size and against the cached extent: 0.01 * 100 / 1000 * 100 =
  // 0.1 across, and 0.08 down.
  EXPECT_DOUBLE_EQ(item.x_scale, 0.01 * 100 / 1000 * 100);
  EXPECT_DOUBLE_EQ(item.y_scale, 0.01 * 100 / 500 * 40);
}

// A move replaces the placement record in one undo step; undo brings the
// old one back. Placeholders (number 0) are told apart by their index.
TEST(ItemPlacement, MoveReplacesThePlacementRecordInOneUndoStep) {
  COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  FakeView view(2.0, 0, 1000);
  ItemPlacement other, item;
  ASSERT_GE(PlaceAt(&doc, &other, view, 1.0, 0, 0, 10, 10), 0);
  ASSERT_GE(PlaceAt(&doc, &item, view, 1.0, 50, 60, 100, 40), 0);
  ASSERT_EQ(LiveItems(doc).size(), 2u);

  // The test opens the step itself, so the removal and the new placement below fall into the same
  // one and a single undo reverses both.
  doc.BeginUndoStep();
  ASSERT_TRUE(RemovePrimitive(&doc, &item, {&view}));
  EXPECT_EQ(view.invalidated, 1);
  ItemScreenRect moved = item.rect;
  // Both edges shift by 20 pixels, which is 10 units at 2 pixels per unit, so left goes from 50 to
  // 60 and the width stays.
  moved.left += 20;
  moved.right += 20;
  ASSERT_GE(MoveToRect(&doc, &item, view, 1.0, moved), 0);
  auto items = LiveItems(doc);
  ASSERT_EQ(items.size(), 2u);
  const geometry::PrimitiveRecord* placed = items[1];
  EXPECT_DOUBLE_EQ(placed->Get<double>(16), 60);   // left
  EXPECT_DOUBLE_EQ(placed->Get<double>(24), 60);   // top
  EXPECT_DOUBLE_EQ(placed->Get<double>(32), 100);  // width unchanged by a move
  // The new record still carries number 0, as the other placeholder does, so the number cannot
  // tell the two apart.
  EXPECT_EQ(placed->Get<std::uint32_t>(48), 0u);
  // The other placeholder stayed where it was.
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(16), 0);

  doc.UndoStep();
  items = LiveItems(doc);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_DOUBLE_EQ(items[1]->Get<double>(16), 50);

  // A placeholder whose record is gone is not looked up by its number 0.
  ItemPlacement lost;
  EXPECT_FALSE(RemovePrimitive(&doc, &lost, {}));
  EXPECT_EQ(LiveItems(doc).size(), 2u);
}

TEST(ItemPlacement, RegionPictureSizeStepsTheFactorDown) {
  struct Case {
    double width, height, plot_scale;
    double factor;
    int cx, cy;
  } cases[] = {
      {500, 400, 1, 60, 30000, 24000},  // 100 gives 50000 x 40000
      {100, 50, 1, 100, 10000, 5000},
      {320, 10, 1, 100, 32000, 1000},     // exactly the limit stays
      {5000, 10, 1, 1, 5000, 10},         // ..., 20, 10, then 1
      {500, 400, 0.01, 100, 500, 400},
  };
  for (const Case& c : cases) {
    // A width of 500 would need 35000 at factor 70, past the limit of 32000, and 60 gives 30000.
    // The plot scale counts as well: 500 * 0.01 * 100 is 500, so the full factor stays.
    const RegionPictureSize size =
        ComputeRegionPictureSize(10, 20, 10 + c.width, 20 + c.height, c.plot_scale, false, 0);
    EXPECT_DOUBLE_EQ(size.factor, c.factor) << c.width;
    EXPECT_EQ(size.cx, c.cx) << c.width;
    EXPECT_EQ(size.cy, c.cy) << c.width;
  }
  // Unusable input gives nothing and ends.
  EXPECT_EQ(ComputeRegionPictureSize(0, 0, HUGE_VAL, 1, 1, false, 0).cx, 0);
  EXPECT_EQ(ComputeRegionPictureSize(0, 0, 10, 10, 0, false, 0).factor, 0);
  // Finite but far beyond the range of int; the size has to be limited before it is converted, as
  // converting such a double to int is undefined.
  const RegionPictureSize huge = ComputeRegionPictureSize(0, 0, 1e300, 1e300, 1, false, 0);
  EXPECT_LE(huge.cx, 32000);
}

// Shift keeps the starting ratio (here height / width = 1/2) by the handle
// dragged; a rectangle of no size is left alone.
TEST(ItemPlacement, TrackerKeepsTheStartingRatio) {
  const ItemScreenRect start{0, 0, 100, 50};
  struct Case {
    const char* what;
    ItemScreenRect last, rect;
    TrackerHandle handle;
    ItemScreenRect want;
  } cases[] = {
      {"bottom handle sets the width", start, {0, 0, 100, 80}, TrackerHandle::kBottom,
       {0, 0, 160, 80}},
      {"right handle sets the height", start, {0, 0, 140, 50}, TrackerHandle::kRight,
       {0, 0, 140, 70}},
      {"corner, too high: the right edge follows", start, {0, 0, 120, 90},
       TrackerHandle::kBottomRight, {0, 0, 180, 90}},
      {"corner, too high, left edge moved: the left edge follows", start, {-10, 0, 100, 90},
       TrackerHandle::kBottomLeft, {-80, 0, 100, 90}},
      {"corner, too wide: the bottom edge follows", start, {0, 0, 200, 60},
       TrackerHandle::kBottomRight, {0, 0, 200, 100}},
      {"corner, too wide, top edge moved: the top edge follows", start, {0, -10, 200, 50},
       TrackerHandle::kTopRight, {0, -50, 200, 50}},
      {"fractions dropped", start, {0, 0, 100, 33}, TrackerHandle::kTop, {0, 0, 66, 33}},
      {"no height: left alone", start, {0, 10, 100, 10}, TrackerHandle::kRight, {0, 10, 100, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the corner cases the side that is too short grows, and the other keeps its dragged
    // length: 120 x 90 needs a width of 180. The edge that moves is the dragged one: with the
    // right edge fixed at 100, the left goes to 100 - 180 = -80.
    const ItemScreenRect got = AdjustTrackerRect(start, c.last, c.rect, c.handle);
    EXPECT_EQ(got.left, c.want.left);
    EXPECT_EQ(got.top, c.want.top);
    EXPECT_EQ(got.right, c.want.right);
    EXPECT_EQ(got.bottom, c.want.bottom);
  }
}

// A placeholder dragged by the tracker: one undo step with the record's own
// attributes; a drag of 0 pixels changes nothing and takes no step.
TEST(ItemPlacement, TrackerMoveIsOneUndoStepAndAZeroDragNone) {
  COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  FakeView view(2.0, 0, 1000);
  const int record = doc.AddRectItem(50, 60, 100, 40, 0);
  ASSERT_GE(record, 0);
  // Colour and attribute are set on the record alone, so the values found after the move must come
  // from the old record and not from the document's current attributes.
  doc.RecordAt(record)->set_color(5);
  doc.RecordAt(record)->set_attr(7);
  const CurrentAttributes before = doc.current_attributes();
  ItemPlacement shown;
  shown.x = 50, shown.y = 60, shown.width = 100, shown.height = 40;
  SetItemVSConv(&shown, view, 1.0);
  const int steps = doc.undo_count();
  // Equal start and end rectangles give a negative result, and the undo count must stay as it was.
  EXPECT_LT(MoveItemRecord(&doc, record, view, 1.0, shown.rect, shown.rect), 0);
  EXPECT_EQ(doc.undo_count(), steps);
  ItemScreenRect to = shown.rect;
  to.left += 20, to.right += 20;
  const int moved = MoveItemRecord(&doc, record, view, 1.0, shown.rect, to);
  ASSERT_GE(moved, 0);
  EXPECT_EQ(doc.undo_count(), steps + 1);
  const auto items = LiveItems(doc);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_DOUBLE_EQ(items[0]->Get<double>(16), 60);
  EXPECT_EQ(items[0]->color(), 5);
  EXPECT_EQ(items[0]->layer(), 7);
  // The current colour must be the same after the move, or the next thing drawn would take on the
  // moved item's colour.
  EXPECT_EQ(doc.current_attributes().color, before.color);
  EXPECT_TRUE(doc.IsModified());
  doc.UndoStep();
  ASSERT_EQ(LiveItems(doc).size(), 1u);
  EXPECT_DOUBLE_EQ(LiveItems(doc)[0]->Get<double>(16), 50);
  // Not a live placement record: nothing.
  EXPECT_LT(MoveItemRecord(&doc, moved, view, 1.0, shown.rect, to), 0);
}

TEST(ItemPlacement, DroppedDrawingFilesGoToTheMainWindow) {
  // Case does not matter, and what counts is the extension of the last path part: the dot in "a.b"
  // does no harm, while "dxf" without a dot and a directory named "dxf.dir" do not qualify.
  for (const char* drawing : {"plan.DXF", "/tmp/a.b/plan.dxf", "x.mpz", "old.MPW", "c:\\d\\e.dwg",
                              "m.mdl", "p.mpp", "p.mppx"})
    EXPECT_TRUE(DroppedFileIsDrawing(drawing)) << drawing;
  for (const char* other : {"photo.png", "notes.txt", "dxf", "/tmp/dxf.dir/readme", ""})
    EXPECT_FALSE(DroppedFileIsDrawing(other)) << other;
}

}  // namespace
}  // namespace document
