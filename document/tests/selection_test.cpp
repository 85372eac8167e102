#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "document/tests/doc_fakes.h"

namespace document {
namespace {

using namespace geometry;

// A drawing of: 0 line on layer 1, 1 line on locked layer 2, 2 generated
// polyline (polyid 1) with one segment, 4 deleted line, 5 line on hidden
// layer 3, 6 package of kind 3 holding one point, 8 package of kind 1
// holding one point.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    doc.AddView(&view);
    doc.layer_table()[2].bytes[layer_entry::kFlags] = layer_entry::kLocked;
    doc.layer_table()[3].bytes[layer_entry::kFlags] = layer_entry::kHidden;
    line = doc.AddLine(0, 0, 1, 1, 0, 0);
    doc.current_attributes().layer = 2;
    locked = doc.AddLine(0, 0, 1, 1, 0, 0);
    doc.current_attributes().layer = 1;
    const double xs[] = {0, 1}, ys[] = {0, 1};
    PrimitiveRecord poly[2];
    doc.MakePolyline(poly, 2, xs, ys, 1, 0, 0, 0, 0);
    generated = doc.AddPrimitive(2, poly);
    deleted = doc.AddLine(0, 0, 1, 1, 0, 0);
    doc.RecordAt(deleted)->set_delundo(1);
    doc.current_attributes().layer = 3;
    hidden = doc.AddLine(0, 0, 1, 1, 0, 0);
    doc.current_attributes().layer = 1;
    dimension = AddPackage(3);
    block_package = AddPackage(1);
  }

  int AddPackage(int kind) {
    PrimitiveRecord pack[2]{};
    doc.GetCurrentAttributes(pack);
    pack[0].set_type(OBJ_PACKAGE);
    pack[0].set_nrec(2);
    pack[0].bytes[16] = static_cast<std::uint8_t>(kind);
    doc.MakePoint(pack + 1, 0, 0, 0, 0);
    return doc.AddPrimitive(2, pack);
  }

  bool Selected(int index) const { return doc.RecordAt(index)->flag() & kFlagSelected; }

  FakeApplication app;
  ScopedDocumentApplication scoped{&app};
  COrvaneDoc doc;
  RecordingDocumentView view;
  int line, locked, generated, deleted, hidden, dimension, block_package;
};

TEST_F(SelectionTest, SelectAllCountsWhatUsersSee) {
  EXPECT_EQ(doc.SelectAll(1, 0, 0), 1);
  EXPECT_TRUE(view.calls.empty());  // no redraw asked
  EXPECT_TRUE(Selected(line));
  EXPECT_FALSE(Selected(locked));
  EXPECT_TRUE(Selected(generated));   // selected, not counted
  EXPECT_FALSE(Selected(deleted));
  EXPECT_TRUE(Selected(hidden));
  EXPECT_TRUE(Selected(block_package));  // selected, not counted
  // line, hidden and the dimension package
  EXPECT_EQ(doc.selected_count(), 3);
  EXPECT_EQ(doc.FindFirstSelected(), line);
  EXPECT_EQ(doc.FindNextSelected(line), hidden);  // the generated polyline is never found
  EXPECT_EQ(doc.FindNextSelected(hidden), dimension);
  EXPECT_EQ(doc.FindNextSelected(dimension), block_package);
  EXPECT_EQ(doc.FindNextSelected(block_package), -1);

  // With locked layers and redraw: only newly selected visible primitives
  // are highlighted.
  EXPECT_EQ(doc.SelectAll(1, 1, 1), 1);
  EXPECT_EQ(view.Names(), std::vector<std::string>{"DrawSelectedAt"});
  EXPECT_EQ(view.calls[0].index, locked);
  EXPECT_EQ(view.calls[0].rop, kR2CopyPen);
  EXPECT_EQ(doc.selected_count(), 4);
}

TEST_F(SelectionTest, ClearingKeepsLockedLayersAndModesByTheRules) {
  doc.SelectAll(1, 0, 1);
  doc.RecordAt(deleted)->set_flag(kFlagSelected);  // a deleted primitive carrying the bit
  app.selection_marks = true;
  EXPECT_EQ(doc.SelectAll(0, 1, 0), 0);
  EXPECT_TRUE(Selected(locked));
  EXPECT_FALSE(Selected(deleted));
  EXPECT_FALSE(Selected(line));
  EXPECT_EQ(doc.selected_count(), 0);
  EXPECT_EQ(app.modes_cleared, 1);
  // Visible live ones: the highlight and marks are erased, then drawn plainly.
  int erased = 0, drawn = 0;
  for (const auto& call : view.calls) {
    EXPECT_NE(call.index, hidden);
    EXPECT_NE(call.index, deleted);
    erased += call.name == "DrawSelectedAt" && call.on == 0;
    drawn += call.name == "DrawOrEraseAt" && call.on == 1;
  }
  EXPECT_EQ(erased, 4);  // line, generated, dimension, block package
  EXPECT_EQ(drawn, 4);

  app.keep_option_select = true;
  doc.SelectAll(0, 0, 1);
  EXPECT_FALSE(Selected(locked));
  EXPECT_EQ(app.modes_cleared, 1);
}

TEST_F(SelectionTest, InvertCountsOnlyPlainPackages) {
  EXPECT_EQ(doc.OnInvertSelection(0, 1), 1);
  // line, locked, hidden; not the generated polyline nor packages of kind 3 or 1
  EXPECT_EQ(doc.selected_count(), 3);
  EXPECT_TRUE(Selected(dimension));
  doc.OnInvertSelection(1, 0);
  EXPECT_TRUE(Selected(locked));
  EXPECT_FALSE(Selected(line));
  EXPECT_EQ(doc.selected_count(), 0);  // only visited primitives are counted
  EXPECT_EQ(view.Count("DrawOrEraseAt"), 4);  // line, generated, dimension, block package
  EXPECT_EQ(doc.CountSelected(), 1);
}

TEST_F(SelectionTest, FlagsAndFrames) {
  doc.SetPrimitiveFlags(line, kFlagReversed, 1);
  EXPECT_EQ(doc.RecordAt(line)->flag(), kFlagReversed);
  doc.SetPrimitiveFlags(line, kFlagReversed, 0);
  EXPECT_EQ(doc.RecordAt(line)->flag(), 0);
  EXPECT_EQ(doc.FindFirstSelected(), -1);

  doc.DrawSelectionFrame(1);  // nothing selected: nothing drawn
  EXPECT_TRUE(view.calls.empty());
  doc.SelectAll(1, 0, 0);
  doc.ResetSelectionBox();
  doc.ExtendSelectionBox();
  doc.DrawSelectionFrame(1);
  EXPECT_EQ(view.Names(), std::vector<std::string>{"DrawBoxMarker"});
  EXPECT_EQ(doc.selection_box()[3], 1.0);
}

TEST(DrawInViews, FanOutSkipsRayTraceViewsAndUsesOffscreenCopies) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  RecordingDocumentView plain, copy, raytrace;
  copy.offscreen_copy = true;
  copy.work_plane_shown = true;
  raytrace.drawing_view = false;
  doc.AddView(&plain);
  doc.AddView(&raytrace);
  doc.AddView(&copy);
  int notified = 0;
  doc.SetServerItemsChangedHook([&] { ++notified; });

  const int index = doc.AddLine(0, 0, 1, 0, 0, 0);
  doc.DrawPrimitive(index, 1);
  doc.DrawRecord(doc.RecordAt(index), 0);
  doc.DrawPrimitiveMarks(index, 1, kR2XorPen);
  doc.DrawSelection(1, 1, 0, kR2XorPen);
  doc.DrawSelection(0, 0, 0, kR2CopyPen);
  doc.DrawLayer(4, 1);
  doc.DrawWorkPlane(1, 0);
  doc.DrawPrimitiveRop(index, ViewDrawArgs{5, 0}, kR2NotXorPen);
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(raytrace.calls.empty());
  EXPECT_EQ(plain.Names(),
            (std::vector<std::string>{"DrawOrEraseAt", "DrawOrErase", "DrawMarksAt",
                                      "DrawSelection", "DrawSelection", "DrawLayer",
                                      "DrawPrimitiveAt"}));
  EXPECT_EQ(copy.Names(),
            (std::vector<std::string>{"DrawOrEraseAt", "DrawOrErase", "DrawMarksAt",
                                      "DrawMarksAt", "DrawSelection", "DrawSelection",
                                      "DrawSelection", "DrawLayer", "DrawLayer", "DrawGrid",
                                      "DrawPrimitiveAt"}));
  EXPECT_EQ(copy.calls[3].target, 1);
  EXPECT_EQ(copy.calls.back().rop, kR2NotXorPen);
  EXPECT_EQ(copy.calls.back().value, 5);

  // A document whose only view is a ray-trace view still notifies.
  COrvaneDoc lonely;
  ASSERT_EQ(lonely.InitDrawingData(), 1);
  lonely.AddView(&raytrace);
  lonely.SetServerItemsChangedHook([&] { ++notified; });
  lonely.DrawPrimitive(0, 1);
  EXPECT_EQ(notified, 3);
  raytrace.rendering = true;
  lonely.set_undo_count(1);
  EXPECT_FALSE(lonely.OnUpdateEditUndo());
}

}  // namespace
}  // namespace document
