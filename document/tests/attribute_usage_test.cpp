/*
 * Exercises the document's attribute services on small drawings: finding unused layer, colour and
 * other values, showing and locking layers, saving and restoring tables, recolouring the colour
 * table and counting filled primitives. The fixture gives each test a fresh document. Its helpers
 * add lines and packages whose attributes the searches then meet. Tests about redrawing attach a
 * recording view and detach it before it goes out of scope, because the document outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "platform/cp932.h"

namespace document {
namespace {

using namespace geometry;
namespace le_ = layer_entry;

class AttributeUsageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(5000), 1); }

  // Writes into the document's current attributes, which stay set afterwards, so primitives added
  // later take these values as well.
  int AddLineWith(int layer, int color = 1, int material = 0) {
    CurrentAttributes& a = doc.current_attributes();
    a.layer = static_cast<std::uint16_t>(layer);
    a.color = static_cast<std::uint8_t>(color);
    a.material = static_cast<std::uint8_t>(material);
    return doc.AddLine(0, 0, 1, 1, 0, 0);
  }

  // A package of one line member on `layer`; kind 1 makes it a block package.
  int AddPackage(int kind, int layer) {
    PrimitiveRecord r[2] = {};
    r[0].set_type(OBJ_PACKAGE);
    r[0].set_nrec(2);
    r[0].bytes[16] = static_cast<std::uint8_t>(kind);
    // The header stays on layer 1, so a search can only find `layer` by entering the package.
    r[0].set_attr(1);
    r[1].set_type(OBJ_LINE);
    r[1].set_nrec(1);
    r[1].set_attr(static_cast<std::uint16_t>(layer));
    r[1].set_material(150);
    return doc.AddPrimitive(2, r);
  }

  bool Hidden(int layer) { return doc.IsLayerHidden(layer); }

  COrvaneDoc doc;
};

TEST_F(AttributeUsageTest, FreeValues) {
  for (int layer = 1; layer <= 3; ++layer) AddLineWith(layer);
  const int deleted = AddLineWith(4);
  // A deleted line does not occupy its layer, so 4 is still reported as free below.
  doc.RecordAt(deleted)->set_delundo(1);
  EXPECT_EQ(doc.GetFreeLayer(0), 4);
  // The search starts at the given value: 2 and 3 are taken, so it ends at 4, while a start of 10
  // is free at once.
  EXPECT_EQ(doc.GetFreeLayer(2), 4);
  EXPECT_EQ(doc.GetFreeLayer(10), 10);
  EXPECT_EQ(doc.GetFreeColor(0), 2);

  // The walk enters plain packages; block packages only for block contents.
  AddPackage(1, 4);
  EXPECT_EQ(doc.GetFreeLayer(0), 4);
  // The material search does count the member of the block package, whose material is 150,
  // although the layer search above passed over its layer 4.
  EXPECT_EQ(doc.GetFreeMaterial(150), 151);
  AddPackage(0, 4);
  EXPECT_EQ(doc.GetFreeLayer(0), 5);
}

TEST_F(AttributeUsageTest, FreeValuesStayInTheirRanges) {
  // Takes every colour from 1 to 252 and every material from 1 to 199, so both searches run out
  // and give -1. From 200 on the lines get material 0.
  for (int v = 1; v <= 252; ++v) AddLineWith(1, v, v < 200 ? v : 0);
  EXPECT_EQ(doc.GetFreeColor(0), -1);
  EXPECT_EQ(doc.GetFreeMaterial(0), -1);
  EXPECT_EQ(doc.GetFreeLineType(2), 2);
  EXPECT_EQ(doc.GetFreeWidth(17), -1);
  EXPECT_EQ(doc.GetFreeGroup(0), 2);
  // MakePoint takes over the current attributes, so the point occupies value 1 and the search
  // moves on to 2.
  doc.current_attributes().svalue = 1;
  PrimitiveRecord r[1];
  doc.MakePoint(r, 0, 0, 0, 0);
  doc.AddPrimitive(1, r);
  EXPECT_EQ(doc.GetFreeSValue(0), 2);
}

TEST_F(AttributeUsageTest, ShowLayersByList) {
  RecordingDocumentView view;
  doc.AddView(&view);
  doc.ShowAllLayers(0, 0);
  const std::string full_width = platform::Utf8ToCp932("１，３，５－７");
  // Full-width digits, commas and dashes in code page 932 must select the same layers as the ASCII
  // list.
  for (const std::string& list : {std::string("1,3,5-7"), full_width}) {
    SCOPED_TRACE(list);
    doc.ShowAllLayers(0, 0);
    EXPECT_EQ(doc.ShowLayersByList(list, 1), 1);
    // Going from 1 to 9 includes the neighbours 4 and 8, which catches a range that is one layer
    // too wide.
    for (int layer = 1; layer <= 9; ++layer)
      EXPECT_EQ(Hidden(layer), !(layer == 1 || layer == 3 || (layer >= 5 && layer <= 7))) << layer;
  }
  // A list adds to what is shown and a leading minus hides. The result is 1 when a layer changed,
  // so hiding layer 4 a second time gives 0.
  EXPECT_EQ(doc.ShowLayersByList("4", 1), 1);
  EXPECT_FALSE(Hidden(4));
  EXPECT_EQ(doc.ShowLayersByList("-4", 1), 1);
  EXPECT_TRUE(Hidden(4));
  EXPECT_EQ(doc.ShowLayersByList("-4", 1), 0);
  // A piece that is not a number ends the list.
  doc.ShowAllLayers(0, 0);
  EXPECT_EQ(doc.ShowLayersByList("2,x,8", 1), 1);
  EXPECT_FALSE(Hidden(2));
  EXPECT_TRUE(Hidden(8));
  EXPECT_EQ(doc.ShowLayersByList("", 1), 0);
  // Layers above 254 are clamped to 255.
  EXPECT_EQ(doc.ShowLayersByList("300", 1), 1);
  EXPECT_FALSE(Hidden(255));
  doc.RemoveView(&view);
}

TEST_F(AttributeUsageTest, LayerSwitches) {
  RecordingDocumentView view;
  // With an off-screen copy each change is drawn twice, which the count of 2 below relies on.
  view.offscreen_copy = true;
  doc.AddView(&view);
  // The result is 1 when the layer is already as asked and 0 when it was changed. The second
  // argument is 1 to show, 0 to hide and -1 to toggle.
  EXPECT_EQ(doc.ShowLayer(3, 1, 1), 1);  // already shown
  EXPECT_EQ(view.Count("DrawLayer"), 0);
  EXPECT_EQ(doc.ShowLayer(3, 0, 1), 0);
  EXPECT_TRUE(Hidden(3));
  EXPECT_EQ(view.Count("DrawLayer"), 2);  // window and off-screen copy
  EXPECT_EQ(doc.ShowLayer(3, -1, 0), 0);
  EXPECT_FALSE(Hidden(3));
  EXPECT_EQ(doc.LockLayer(3, 1, 0), 0);
  EXPECT_TRUE(doc.IsLayerLocked(3));
  EXPECT_EQ(doc.LockLayer(3, 1, 0), 1);
  // -1 toggles each layer on its own: 3 was locked and opens, 4 was open and locks.
  doc.LockAllLayers(-1, 0);
  EXPECT_FALSE(doc.IsLayerLocked(3));
  EXPECT_TRUE(doc.IsLayerLocked(4));
  doc.ShowAllLayers(0, 0);
  EXPECT_TRUE(Hidden(1) && Hidden(255));
  // Entry 0 is no layer of the drawing, and hiding all layers leaves its flag alone.
  EXPECT_EQ(doc.layer_table()[0].bytes[le_::kFlags] & le_::kHidden, 0);
  doc.RemoveView(&view);
}

TEST_F(AttributeUsageTest, AttributeAndTableStacks) {
  EXPECT_EQ(doc.PopAttributes(), 0);
  doc.current_attributes().color = 7;
  EXPECT_EQ(doc.PushAttributes(), 1);
  doc.current_attributes().color = 9;
  EXPECT_EQ(doc.PopAttributes(), 1);
  EXPECT_EQ(doc.current_attributes().color, 7);
  EXPECT_EQ(doc.attribute_stack_depth(), 0);

  EXPECT_EQ(doc.PopLayerTable(), 0);
  // Four levels fit on the layer table stack. Each gets its own flag value so that the pops can
  // prove their order.
  for (int i = 0; i < 4; ++i) {
    doc.layer_table()[1].bytes[le_::kFlags] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(doc.PushLayerTable(), 1);
  }
  doc.layer_table()[1].bytes[le_::kFlags] = 99;
  // The fifth push is refused and must leave the stack as it is: the pops below give 3, 2, 1, 0
  // and not 99.
  EXPECT_EQ(doc.PushLayerTable(), 0);
  for (int i = 3; i >= 0; --i) {
    EXPECT_EQ(doc.PopLayerTable(), 1);
    EXPECT_EQ(doc.layer_table()[1].bytes[le_::kFlags], i);
  }
  EXPECT_EQ(doc.PopLayerTable(), 0);

  doc.color_table()[5].Set<std::uint32_t>(color_entry::kColor, 123);
  // PushState saves the tables and the current attributes together, so one pop brings back both
  // the colour entry and the layer.
  EXPECT_EQ(doc.PushState(), 1);
  doc.color_table()[5].Set<std::uint32_t>(color_entry::kColor, 456);
  doc.current_attributes().layer = 77;
  EXPECT_EQ(doc.PopState(), 1);
  EXPECT_EQ(doc.color_table()[5].Get<std::uint32_t>(color_entry::kColor), 123u);
  EXPECT_NE(doc.current_attributes().layer, 77);
}

TEST_F(AttributeUsageTest, ConvertColorTable) {
  AttributeEntry& e = doc.color_table()[1];
  // Conversions read the colour copy and write the colour in use, so they do not build on each
  // other. Mode 1 gives grey (red 255 becomes 76, as 0.299 * 255 = 76.2), mode 0 black, and mode 2
  // the copy itself.
  e.Set<std::uint32_t>(color_entry::kColorCopy, PaletteRgb(255, 0, 0));
  doc.ConvertColorTable(1);
  EXPECT_EQ(e.Get<std::uint32_t>(color_entry::kColor), PaletteRgb(76, 76, 76));
  doc.ConvertColorTable(0);
  EXPECT_EQ(e.Get<std::uint32_t>(color_entry::kColor), 0x02000000u);
  doc.ConvertColorTable(2);
  EXPECT_EQ(e.Get<std::uint32_t>(color_entry::kColor), PaletteRgb(255, 0, 0));
}

TEST_F(AttributeUsageTest, FilledPrimitivesCountReferencedDrawings) {
  const double xs[] = {0, 1, 1}, ys[] = {0, 0, 1};
  PrimitiveRecord poly[3];
  doc.MakePolyline(poly, 3, xs, ys, 0, 1, 5, 0, 0);
  doc.AddPrimitive(3, poly);
  const int filled = doc.AddCircle(0, 0, 1, 0, 0);
  Set(doc.RecordAt(filled), fields::circle::fillcolor, 3);
  doc.AddCircle(0, 0, 1, 0, 0);
  // The polyline and the first circle count; the second circle has no fill colour.
  EXPECT_EQ(doc.CountFilledPrimitives(0, 0), 2);
  EXPECT_EQ(doc.CountShownFilledPrimitives(0, 0, 0), 0);  // no tp set
  Set(doc.RecordAt(filled), fields::circle::tp, 1);
  EXPECT_EQ(doc.CountShownFilledPrimitives(0, 0, 0), 1);
  doc.ShowLayer(1, 0, 0);
  EXPECT_EQ(doc.CountShownFilledPrimitives(0, 0, 0), 0);
  // A last argument of 1 counts the circle even though its layer 1 is hidden.
  EXPECT_EQ(doc.CountShownFilledPrimitives(0, 0, 1), 1);

  COrvaneDoc other;
  ASSERT_EQ(other.InitDrawingData(100), 1);
  const int other_circle = other.AddCircle(0, 0, 1, 0, 0);
  Set(other.RecordAt(other_circle), fields::circle::fillcolor, 3);
  PrimitiveRecord symbol{};
  symbol.set_type(OBJ_SYMBOL);
  symbol.set_nrec(1);
  doc.AddPrimitive(1, &symbol);
  EXPECT_EQ(doc.CountFilledPrimitives(0, 0), 2);
  // The symbol adds nothing until the hook supplies a drawing for it; then the one filled circle
  // in that drawing makes 2 + 1 = 3. The hook refers to a local document, so it is only good
  // within this test.
  doc.SetReferencedDocumentHook([&](const PrimitiveRecord*) { return &other; });
  EXPECT_EQ(doc.CountFilledPrimitives(0, 0), 3);
}

}  // namespace
}  // namespace document
