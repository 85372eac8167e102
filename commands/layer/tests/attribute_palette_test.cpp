/*
 * Checks the palette that writes each choice straight into the current attributes of the drawing
 * attached with SetDocument. Changes made elsewhere in the drawing travel the other way, through
 * Refresh, which updates the boxes. The fixture counts the change notifications and names two
 * layers before a drawing is attached, since the layer texts are built at that point. A drawing
 * that is about to be destroyed has to be announced through DocumentClosing.
 */
#include "commands/layer/attribute_palette.h"

#include <gtest/gtest.h>

#include <memory>

#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

// The harness is declared before the palette, so the palette is destroyed first, while the drawing
// it may point to still exists.
class PaletteTest : public ::testing::Test {
 protected:
  PaletteTest() {
    platform::SetAppProfile(&harness.profile());
    harness.doc().layer_table()[1].set_name("one");
    harness.doc().layer_table()[255].set_name("top");
    palette.on_attributes_changed = [this] { ++changes; };
    palette.Open();
  }
  ~PaletteTest() override { platform::SetAppProfile(nullptr); }
  document::CurrentAttributes& current() { return harness.doc().current_attributes(); }

  command::testing::CommandHarness harness;
  CAttribPalette palette;
  int changes = 0;
};

// Attaching no drawing still returns 1, while Refresh returns 0 because there is nothing to
// compare with. The boxes accept input, but no change is reported.
TEST_F(PaletteTest, WithoutADrawingNothingHappens) {
  EXPECT_EQ(palette.SetDocument(nullptr), 1);
  EXPECT_TRUE(palette.Control(kPalLayerBox).items.empty());
  palette.UserSelect(kPalColorBox, 3);
  palette.PressButton(kPalGroupFree);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(palette.Refresh(), 0);
}

TEST_F(PaletteTest, ChoicesGoStraightIntoTheDrawing) {
  palette.SetDocument(&harness.doc());
  EXPECT_EQ(palette.Control(kPalLayerBox).items.size(), 255u);
  EXPECT_EQ(palette.Text(kPalLayerBox), "1:one");
  // Colour and layer boxes count from 0 and their values from 1: index 6 is colour 7 and index 9
  // is layer 10.
  palette.UserSelect(kPalColorBox, 6);
  EXPECT_EQ(current().color, 7);
  palette.UserSelect(kPalLayerBox, 9);
  EXPECT_EQ(current().layer, 10);
  EXPECT_EQ(palette.Text(kPalLayerBox), "10:");
  palette.UserSetText(kPalLayerBox, "0");
  // A typed layer is read when the box is left. It is clamped to 1 to 255, so 0 becomes 1 and 400
  // becomes 255, and the text is rewritten as number and name.
  palette.UserLeaveControl(kPalLayerBox);
  EXPECT_EQ(current().layer, 1);
  EXPECT_EQ(palette.Text(kPalLayerBox), "1:one");
  palette.UserSetText(kPalLayerBox, "400");
  palette.UserLeaveControl(kPalLayerBox);
  EXPECT_EQ(current().layer, 255);
  EXPECT_EQ(palette.Text(kPalLayerBox), "255:top");
  // Two selections and two typed layers make at least four notifications; the test leaves room for
  // more.
  EXPECT_GE(changes, 4);
  EXPECT_FALSE(harness.doc().IsModified());  // the palette never marks it
}

TEST_F(PaletteTest, RefreshShowsOnlyChangedValues) {
  palette.SetDocument(&harness.doc());
  current().width = 5;
  current().group = 42;
  palette.Refresh();
  EXPECT_EQ(palette.Selection(kPalWidthBox), 4);
  EXPECT_EQ(palette.Text(kPalGroupEdit), "42");
  // A fill RGB change alone is not shown until the boxes are rebuilt.
  current().fillrgb = 0x112233;
  palette.Refresh();
  // The fill box has no offset: index 253 is fill colour 253. Choosing it writes the RGB value the
  // boxes hold, still 0, over the 0x112233 set in the drawing.
  palette.UserSelect(kPalFillBox, 253);
  EXPECT_EQ(current().fillcolor, 253);
  EXPECT_EQ(current().fillrgb, 0u);
}

TEST_F(PaletteTest, FillColourButtons) {
  palette.boxes.choose_system_color = [](ui::Rgb) { return std::optional<ui::Rgb>(0x445566); };
  // An empty result means the choice was cancelled, so fill colour and change count stay at 0. A
  // real colour is stored as fill colour 253 with its RGB value beside it.
  palette.boxes.choose_list_color = [](ui::Rgb) { return std::optional<ui::Rgb>(); };
  palette.SetDocument(&harness.doc());
  palette.PressButton(kPalFillList);
  EXPECT_EQ(current().fillcolor, 0);
  EXPECT_EQ(changes, 0);
  palette.PressButton(kPalFillSystem);
  EXPECT_EQ(current().fillcolor, 253);
  EXPECT_EQ(current().fillrgb, 0x445566u);
  EXPECT_EQ(palette.Selection(kPalFillBox), 253);
}

TEST_F(PaletteTest, ClosedDrawingIsLetGo) {
  auto other = std::make_unique<document::COrvaneDoc>();
  ASSERT_EQ(other->InitDrawingData(100), 1);
  palette.SetDocument(other.get());
  // Has to come before the reset, otherwise the palette would keep a pointer to a destroyed
  // drawing.
  palette.DocumentClosing(other.get());
  other.reset();
  EXPECT_EQ(palette.document(), nullptr);
  palette.UserSelect(kPalColorBox, 2);  // nothing to write into
  EXPECT_EQ(palette.Refresh(), 0);
  EXPECT_EQ(palette.Control(kPalLayerBox).items.size(), 255u);  // the boxes stay
  palette.SetDocument(&harness.doc());
  EXPECT_EQ(palette.document(), &harness.doc());
}

// Detaching does not forget which drawing the boxes were built for. Attaching it again skips the
// rebuild, so the layer keeps its old text "1:one", but the current values are still brought up to
// date: colour 9 shows as index 8.
TEST_F(PaletteTest, SameDrawingAgainIsNotRebuilt) {
  palette.SetDocument(&harness.doc());
  palette.SetDocument(nullptr);
  harness.doc().layer_table()[1].set_name("renamed");
  current().color = 9;
  palette.SetDocument(&harness.doc());
  EXPECT_EQ(palette.Control(kPalLayerBox).items[0], "1:one");
  EXPECT_EQ(palette.Selection(kPalColorBox), 8);
}

TEST_F(PaletteTest, Position) {
  harness.profile().WriteInt("AtrPalette", "xOrg", 40);
  palette.LoadPosition();
  EXPECT_EQ(palette.x_org, 40);
  palette.y_org = 70;
  palette.SavePosition();
  EXPECT_EQ(harness.profile().GetInt("AtrPalette", "yOrg", 0), 70);
}

}  // namespace
}  // namespace commands::layer
