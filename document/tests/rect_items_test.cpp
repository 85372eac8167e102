/*
 * Follows rectangular items through their double existence, as an object in the document's list
 * and as a placement record in the drawing, joined by the item's number. Adding assigns the
 * number, updating copies the object into its record, and syncing removes whichever side has lost
 * the other, undo included. The last test covers the zoom of an embedded drawing.
 */
#include <gtest/gtest.h>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "document/tests/doc_fakes.h"

namespace document {
namespace {

using namespace geometry;

class RectItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  // The third and fourth values are a width and a height, although the members are named x2 and
  // y2. The number is left for AddRectItemRecord to settle.
  RectItem* NewItem(double x1, double y1, double w, double h) {
    RectItem* item = doc.CreateRectItem();
    item->x1 = x1, item->y1 = y1, item->x2 = w, item->y2 = h;
    item->data = {1, 2, 3};
    return item;
  }

  FakeApplication app;
  ScopedDocumentApplication scoped{&app};
  COrvaneDoc doc;
};

TEST_F(RectItemsTest, NumbersFindAndUpdate) {
  EXPECT_EQ(doc.GetNextRectItemNumber(), 1u);
  doc.CreateRectItem()->number = 2;
  doc.CreateRectItem()->number = 7;
  // The next number is one above the largest, 7 + 1, and gaps such as 3 to 6 are not filled.
  EXPECT_EQ(doc.GetNextRectItemNumber(), 8u);

  RectItem* item = NewItem(1, 2, 3, 4);
  const int index = doc.AddRectItemRecord(item);
  ASSERT_GE(index, 0);
  EXPECT_EQ(item->number, 8u);
  EXPECT_EQ(doc.RecordAt(index)->creundo(), 1);
  EXPECT_EQ(doc.FindRectItemIndex(8), index);
  EXPECT_EQ(doc.FindRectItem(8), item);
  EXPECT_EQ(doc.FindRectItem(9), nullptr);
  item->x2 = 30;
  // The result is the record's byte offset in the drawing, with 64 bytes to a record.
  EXPECT_EQ(doc.UpdateRectItemRecord(item), index * 64LL);
  EXPECT_EQ(Get(doc.RecordAt(index), fields::rectitem::x2), 30);

  // Deleted or undone placements are not found, but are still updated.
  doc.RecordAt(index)->set_creundo(-1);
  EXPECT_EQ(doc.FindRectItemRecord(8), nullptr);
  EXPECT_EQ(doc.UpdateRectItemRecord(item), index * 64LL);

  doc.DeleteRectItem(item);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.RecordAt(index)->type(), OBJ_FREE);
  EXPECT_EQ(doc.FindRectItem(8), nullptr);
}

TEST_F(RectItemsTest, SyncDropsUnreferencedItemsAndOrphanRecords) {
  RectItem* kept = NewItem(0, 0, 1, 1);
  RectItem* lost = NewItem(0, 0, 1, 1);
  RectItem* undoable = NewItem(0, 0, 1, 1);
  doc.AddRectItemRecord(kept);
  const int lost_index = doc.AddRectItemRecord(lost);
  const int undo_index = doc.AddRectItemRecord(undoable);
  // No item has number 99, so this record has no object behind it.
  const int orphan = doc.AddRectItem(0, 0, 1, 1, 99);
  // Freeing the record by hand leaves no undo copy, so this item is lost for good.
  doc.RecordAt(lost_index)->set_type(OBJ_FREE);
  // The deletion of an item's placement that Undo can take back.
  doc.BeginUndoStep();
  ASSERT_EQ(doc.DeletePrimitive(undo_index, 1), 0);
  const int live_before = doc.live_count();

  doc.SyncRectItems();
  EXPECT_EQ(doc.FindRectItem(kept->number), kept);
  EXPECT_EQ(doc.rect_items().size(), 2u);
  EXPECT_NE(doc.FindRectItem(3), nullptr);  // its placement is in the undo buffer
  EXPECT_EQ(doc.RecordAt(orphan)->type(), OBJ_FREE);
  // Only the orphan lowers the count; the record of the lost item was freed before the count was
  // taken.
  EXPECT_EQ(doc.live_count(), live_before - 1);

  doc.UndoStep();
  const int restored = doc.FindRectItemIndex(3);
  ASSERT_GE(restored, 0);
  EXPECT_NE(doc.FindRectItem(3), nullptr);
}

TEST_F(RectItemsTest, ZoomOfAnEmbeddedDrawing) {
  RecordingDocumentView view;
  EXPECT_FALSE(doc.OnSetItemRects(200, 100).update_view);
  ServerItemState& server = doc.server_item();
  server.exists = true;
  server.pending_zoom = true;
  server.reference_width = 300;
  server.embed[2] = 50;
  ItemRectsUpdate update = doc.OnSetItemRects(200, 100);
  // 200 / 300 is rounded to two decimals.
  EXPECT_DOUBLE_EQ(server.zoom, 0.67);
  EXPECT_FALSE(server.pending_zoom);
  EXPECT_FALSE(update.update_view);  // no drawing view yet
  doc.AddView(&view);
  server.pending_zoom = true;
  server.reference_width = 0;
  update = doc.OnSetItemRects(640, 480);
  // A reference width of zero gives no ratio, so the earlier zoom stays.
  EXPECT_DOUBLE_EQ(server.zoom, 0.67);
  EXPECT_TRUE(update.update_view);
  EXPECT_EQ(update.width, 640);
  EXPECT_EQ(update.world[2], 50);
  doc.RemoveView(&view);
}

}  // namespace
}  // namespace document
