/*
 * Checks the model behind the layer preview on small drawings: listing and scrolling, selecting
 * cells, the validity of stored pictures and the way back into the document. The model edits its
 * own copy of the layer table, and WriteBack carries the differences over and returns how many
 * layers differed. The tests call RefreshListing before they ask for cells, scroll range or
 * neighbours, since those depend on the listing. The grid test at the end needs no document and
 * checks that window size and fitting are inverse to one another.
 */
#include "commands/layer/layer_preview.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document/orvane_doc.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

class LayerPreviewTest : public ::testing::Test {
 protected:
  LayerPreviewTest() { doc.InitDrawingData(); }
  void LinesOnLayers(int first, int last) {
    for (int layer = first; layer <= last; ++layer) {
      doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
      doc.AddLine(0, 0, 1, 1, 0, 0);
    }
    // Back to layer 1, so that the current layer does not depend on the last line drawn.
    doc.current_attributes().layer = 1;
  }
  document::COrvaneDoc doc;
};

TEST_F(LayerPreviewTest, ScrollRangeFromListedLayersAndGrid) {
  const struct {
    int layers;
    bool list_all;
    int scroll_max;
  } cases[] = {{0, false, 0}, {10, false, 0}, {13, false, 1}, {0, true, 61}};
  for (const auto& c : cases) {
    document::COrvaneDoc fresh;
    fresh.InitDrawingData();
    for (int layer = 1; layer <= c.layers; ++layer) {
      fresh.current_attributes().layer = static_cast<std::uint16_t>(layer);
      fresh.AddLine(0, 0, 1, 1, 0, 0);
    }
    CLayerPreviewModel model(fresh, 4, 3);
    model.RefreshListing(c.list_all);
    EXPECT_EQ(model.ScrollMax(), c.scroll_max) << c.layers;
    if (c.layers == 0 && !c.list_all) {
      for (int cell = 0; cell < 12; ++cell) EXPECT_EQ(model.LayerInCell(cell), 0);
    }
  }
}

TEST_F(LayerPreviewTest, CellsFollowTheScrollPositionAndListedNeighbours) {
  LinesOnLayers(3, 15);  // 13 layers
  CLayerPreviewModel model(doc, 4, 3);
  model.RefreshListing(false);
  EXPECT_EQ(model.LayerInCell(0), 3);
  model.ScrollTo(5);  // clamped to the last position
  EXPECT_EQ(model.scroll(), 1);
  // One row of scrolling skips the four layers 3 to 6. Cell 8 then holds the thirteenth and last
  // layer, and the cells after it report 0.
  EXPECT_EQ(model.LayerInCell(0), 7);
  EXPECT_EQ(model.LayerInCell(8), 15);
  EXPECT_EQ(model.LayerInCell(9), 0);
  EXPECT_EQ(model.NextListedLayer(15), 0);
  EXPECT_EQ(model.NextListedLayer(0), 3);
  EXPECT_EQ(model.PreviousListedLayer(3), 0);
  // The starting layer need not be listed itself: from 200 the search goes down to 15. A result of
  // 0 means there is no neighbour on that side.
  EXPECT_EQ(model.PreviousListedLayer(200), 15);
  // Layer 14 is the twelfth listed layer, index 11, and 11 / 4 gives row 2. The row counts from
  // the top of the list, not from the scroll position.
  EXPECT_EQ(model.RowOfLayer(14), 2);
}

TEST_F(LayerPreviewTest, ShiftClickSelectsABlockAlsoOutOfView) {
  LinesOnLayers(1, 12);
  CLayerPreviewModel model(doc, 4, 1);
  model.RefreshListing(false);
  EXPECT_FALSE(model.SelectionClick(4, false, false));   // row 0, column 3
  EXPECT_FALSE(model.SelectionClick(10, true, false));  // row 2, column 1
  std::vector<int> selected;
  const LayerSelection s = model.Selection();
  for (int layer = 1; layer <= 255; ++layer)
    if (s[layer]) selected.push_back(layer);
  // The block spans rows 0 to 2 and columns 1 to 3 between the two clicked corners, although the
  // grid shows a single row. Column 0, with layers 1, 5 and 9, stays out.
  EXPECT_EQ(selected, (std::vector<int>{2, 3, 4, 6, 7, 8, 10, 11, 12}));
  EXPECT_EQ(model.anchor(), 4);

  // Without Shift or Ctrl: an unselected layer is the move target, a
  // selected one is deselected; Ctrl adds.
  EXPECT_TRUE(model.SelectionClick(1, false, false));
  EXPECT_FALSE(model.Selection()[1]);
  EXPECT_FALSE(model.SelectionClick(2, false, false));
  EXPECT_FALSE(model.Selection()[2]);
  // Deselecting a layer also drops the anchor, and 0 stands for no anchor.
  EXPECT_EQ(model.anchor(), 0);
  EXPECT_FALSE(model.SelectionClick(1, false, true));
  EXPECT_TRUE(model.Selection()[1]);
  model.ClearSelection();
  EXPECT_FALSE(model.AnySelected());
}

TEST_F(LayerPreviewTest, PicturesStayValidUntilLockFrameExtentsOrSizeChange) {
  LinesOnLayers(1, 3);
  CLayerPreviewModel model(doc);
  model.StorePicture(2, true, false, 120, 70);
  EXPECT_TRUE(model.PictureValid(2, true, false, 120, 70));
  EXPECT_FALSE(model.PictureValid(2, false, false, 120, 70));
  EXPECT_FALSE(model.PictureValid(2, true, true, 120, 70));
  EXPECT_FALSE(model.PictureValid(2, true, false, 121, 70));
  // Hiding leaves the stored picture valid, whereas the lock bit counts as part of what was drawn.
  model.ToggleHidden(2);
  EXPECT_TRUE(model.PictureValid(2, true, false, 120, 70));
  model.ToggleLock(2);
  EXPECT_FALSE(model.PictureValid(2, true, false, 120, 70));
  model.StorePicture(2, true, false, 120, 70);
  // Both pictures are stored again first, so the check can tell the picture of the changed layer
  // from one that must survive.
  model.StorePicture(3, true, false, 120, 70);
  model.SelectionClick(3, false, false);
  model.ApplyFlagAction(CLayerPreviewModel::FlagAction::kLockAll, true);  // layer 3 only
  EXPECT_TRUE(model.PictureValid(2, true, false, 120, 70));
  EXPECT_FALSE(model.PictureValid(3, true, false, 120, 70));
  EXPECT_FALSE(model.table()[1].bytes[le::kFlags] & le::kLocked);
  EXPECT_TRUE(model.table()[3].bytes[le::kFlags] & le::kLocked);
}

TEST_F(LayerPreviewTest, ClosingWritesBackFlagsNamesAndCurrentLayer) {
  LinesOnLayers(1, 5);
  // Without this the in-use bits of the drawing would be outdated, and even an untouched model
  // would have differences to write.
  doc.MarkUsedLayers(1);
  doc.SetModifiedFlag(false);
  {
    CLayerPreviewModel untouched(doc);
    untouched.RefreshListing(false);
    EXPECT_EQ(untouched.WriteBack(), 0);
    EXPECT_FALSE(doc.IsModified());
  }
  CLayerPreviewModel model(doc);
  model.RefreshListing(false);
  model.ToggleHidden(2);
  model.SetName(3, "壁");
  // A change after the 30th byte of the name is not written back.
  std::memset(model.table()[4].bytes + 32, 'x', 30);
  std::memset(doc.layer_table()[4].bytes + 32, 'x', 30);
  // The name occupies bytes 32 to 61, made equal on both sides above, so byte 62 is the sole
  // difference left in this record.
  model.table()[4].bytes[32 + 30] = 'y';
  model.SetCurrentLayer(5);
  // Layers 2 and 3 are counted. The change of the current layer is carried over as well but does
  // not add to the count.
  EXPECT_EQ(model.WriteBack(), 2);
  EXPECT_TRUE(doc.IsLayerHidden(2));
  EXPECT_EQ(doc.layer_table()[3].name(), "\x95\xc7");  // CP932
  EXPECT_NE(doc.layer_table()[4].bytes[32 + 30], 'y');
  EXPECT_EQ(doc.current_attributes().layer, 5);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(LayerPreviewTest, OpeningAndClosingWritesOutdatedInUseBits) {
  LinesOnLayers(6, 6);  // the drawing's table does not know layer 6 is used
  // Drawing the line may have set the flag; clearing it ties the check at the end to WriteBack.
  doc.SetModifiedFlag(false);
  CLayerPreviewModel model(doc);
  model.RefreshListing(false);
  EXPECT_EQ(model.ListedLayers(), std::vector<int>{6});
  EXPECT_EQ(model.WriteBack(), 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST(LayerGrid, WindowSizeAndFittingAgree) {
  LayerGridMetrics m;
  int width = 0, height = 0, columns = 0, rows = 0;
  LayerGridWindowSize(m, 133, 98, 4, 3, &width, &height);
  FitLayerGrid(m, 133, 98, width, height, &columns, &rows);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(rows, 3);
  // A column takes 138, the cell width of 133 plus 5. Adding 133 to the window width still gives
  // four columns, adding 134 gives five.
  FitLayerGrid(m, 133, 98, width + 138 - 5, height, &columns, &rows);
  EXPECT_EQ(columns, 4);  // one more column only from its whole width less 4
  FitLayerGrid(m, 133, 98, width + 138 - 4, height, &columns, &rows);
  EXPECT_EQ(columns, 5);
  FitLayerGrid(m, 133, 98, 10, 10, &columns, &rows);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(rows, 1);
  FitLayerGrid(m, 133, 98, 100000, 100000, &columns, &rows);
  // The width is limited to 1920 before dividing: 1891 / 138 gives 13 columns, however wide the
  // window asks to be.
  EXPECT_EQ(columns, (1920 - 8 - 5 - 16) / 138);
}

}  // namespace
}  // namespace commands::layer
