/*
 * Drives AddTextSelection from click to finished selection with a fake rasteriser and a fake
 * dialog, so no real font or dialog shapes the results. A test sets the fakes' public fields,
 * clicks on a document from the fixture, then compares the selection rectangle, mask, floating
 * image, undo or progress calls. The expected rectangles follow from the size of the lit block and
 * the click point, so a change to the defaults of `lit` moves the numbers in several tests.
 */
#include "imageeditor/paint/text_tool.h"

#include <functional>

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

// Measures to a given box and draws a block of one value at a given place.
class FakeRasteriser : public TextRasteriser {
 public:
  bool Measure(const TextFont& f, const std::string& text, int alignment, int* width, int* height,
               int* overhang) override {
    // The font is kept here and not in Draw, so a test reads the font that was measured, already
    // scaled for anti-aliasing.
    font = f;
    *width = box_width;
    *height = box_height;
    *overhang = half_widest;
    return true;
  }
  Status Draw(const TextFont&, const std::string&, int, int, int, int surface_width,
              int surface_height, HDIB* mask) override {
    // Records the surface the tool asked for, with overhang and rounding already added.
    surface = {0, 0, surface_width, surface_height};
    Status status = CreateDIB(mask, surface_width, surface_height, 8, true, 0, 0, 0);
    // The loops write straight into the rows, so `lit` must lie inside the requested surface. An
    // empty `lit` writes nothing and leaves the mask black.
    DibAccess a(*mask);
    for (int y = lit.top; y < lit.bottom; ++y)
      for (int x = lit.left; x < lit.right; ++x) a.row(y)[x] = value;
    return status;
  }
  int box_width = 50, box_height = 20, half_widest = 4;
  DibRect lit{3, 2, 43, 17};  // 40 × 15
  std::uint8_t value = 255;
  TextFont font;
  DibRect surface;
};

class FakeHost : public TextToolHost {
 public:
  bool AskText(DrawTextSettings* settings) override {
    // Taken before the fields are overwritten, so `asked` holds what the tool read from the
    // profile, even when the dialog is cancelled.
    asked = *settings;
    if (!ok) return false;
    settings->text = text;
    settings->anti_alias = anti_alias;
    settings->floating = floating;
    return true;
  }
  void ShowProgress(const std::string& text) override { progress_text = text; }
  void ShowDocumentPanes() override { ++panes; }
  bool ok = true, anti_alias = false, floating = false;
  std::string text = "Text";
  DrawTextSettings asked;
  std::string progress_text;
  int panes = 0;
};

class TextToolTest : public imageeditor::testing::QrxDocTest {
 protected:
  FakeRasteriser raster_;
  FakeHost text_;
};

TEST_F(TextToolTest, CancelAndEmptyTextChangeNothing) {
  auto doc = MakeDoc(200, 200);
  text_.ok = false;
  EXPECT_EQ(AddTextSelection(*doc, 100, 100, false, text_, raster_), kCancelled);
  // A cancelled dialog returns before the settings are written, so the fallback value comes back.
  EXPECT_EQ(profile_.GetString("AddText", "Text", "unset"), "unset");
  text_.ok = true;
  text_.text.clear();
  EXPECT_EQ(AddTextSelection(*doc, 100, 100, false, text_, raster_), kCancelled);
  EXPECT_EQ(profile_.GetInt("AddText", "AntiAlias", 9), 0);  // the settings were saved
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  // Both calls return before the progress text is shown, so there are no panes to restore.
  EXPECT_EQ(text_.panes, 0);
}

TEST_F(TextToolTest, NoLitPixelGives101AndKeepsTheDocument) {
  auto doc = MakeDoc(200, 200);
  // The mask stays all black, as it would for text without visible glyphs. The call gets as far as
  // the bounding rectangle and stops there, ahead of the undo step.
  raster_.lit = {};
  EXPECT_EQ(AddTextSelection(*doc, 100, 100, false, text_, raster_), kBadArgument);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
  EXPECT_FALSE(doc->undo().valid);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(text_.progress_text, "ﾃｷｽﾄをﾚﾝﾀﾞﾘﾝｸﾞしています");
  // The status bar is restored on the failing path too.
  EXPECT_EQ(text_.panes, 1);
}

TEST_F(TextToolTest, TheTightBoxIsCentredOnTheClick) {
  auto doc = MakeDoc(200, 200);
  ASSERT_EQ(AddTextSelection(*doc, 100, 100, false, text_, raster_), kOk);
  // The block is 40 × 15, so left is 100 - 20 = 80 and top is 100 - 7 = 93; its position (3, 2) on
  // the surface plays no part.
  EXPECT_EQ(doc->selection_rect, (DibRect{80, 93, 120, 108}));
  const DibLayout mask = LayoutOf(doc->selection_mask);
  EXPECT_EQ(mask.width, 40u);
  EXPECT_EQ(mask.height, 15u);
  // The surface leaves room for overhanging glyphs.
  EXPECT_EQ(raster_.surface, (DibRect{0, 0, 54, 20}));
  EXPECT_FALSE(doc->floating);
  EXPECT_TRUE(doc->undo().parts & kUndoSelection);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(TextToolTest, AntiAliasDrawsFourTimesLargerAndReduces) {
  auto doc = MakeDoc(200, 200);
  // Size 30 gives a 30 × 15 font, drawn four times larger as 120 × 60.
  profile_.WriteInt("AddText", "Size", 30);
  text_.anti_alias = true;
  raster_.box_width = 161;
  raster_.box_height = 62;
  // Multiples of four, so the reduced mask is exactly 40 × 15 and lands at 50 - 20 = 30 and 50 - 7
  // = 43.
  raster_.lit = {8, 4, 168, 64};  // 160 × 60
  ASSERT_EQ(AddTextSelection(*doc, 50, 50, false, text_, raster_), kOk);
  EXPECT_EQ(raster_.font.height, 120);
  EXPECT_EQ(raster_.font.width, 60);
  EXPECT_EQ(raster_.surface, (DibRect{0, 0, 168, 64}));  // 165 × 62 rounded up
  EXPECT_EQ(doc->selection_rect, (DibRect{30, 43, 70, 58}));
}

TEST_F(TextToolTest, ShiftJoinsTheSelections) {
  auto doc = MakeDoc(200, 200);
  doc->selection_rect = {70, 90, 90, 100};
  doc->selection_mask = Mask(20, 10, 128);
  raster_.value = 128;
  ASSERT_EQ(AddTextSelection(*doc, 100, 100, true, text_, raster_), kOk);
  EXPECT_EQ(doc->selection_rect, (DibRect{70, 90, 120, 108}));
  // The second fill covers 128/255 of what the first left: 128 + 127 × 128 / 255 is about 191.7,
  // cut to 191. A plain maximum would give 128 and a sum 255.
  EXPECT_EQ(doc->GetSelectionMaskAt(85, 95), 191);  // both 128
  EXPECT_EQ(doc->GetSelectionMaskAt(75, 95), 128);  // old only
  EXPECT_EQ(doc->GetSelectionMaskAt(110, 105), 128);  // text only
  // Inside the joined rectangle but in neither part: right of the old selection and above the
  // text's top at 93.
  EXPECT_EQ(doc->GetSelectionMaskAt(110, 91), 0);
  // Shift without a selection is a plain click.
  auto plain = MakeDoc(200, 200);
  ASSERT_EQ(AddTextSelection(*plain, 100, 100, true, text_, raster_), kOk);
  EXPECT_EQ(plain->selection_rect, (DibRect{80, 93, 120, 108}));
}

TEST_F(TextToolTest, FloatingTextTakesTheForegroundColour) {
  app_.colours.foreground = {250, 10, 10};
  text_.floating = true;
  struct Case {
    std::uint32_t bits;
    std::uint32_t colour;
  } cases[] = {{24, 0x0A0AFA}, {4, 0x0000FF}};  // 16 colours: the nearest, red
  for (const Case& c : cases) {
    auto doc = MakeDoc(200, 200, c.bits);
    const HDIB before = doc->image;
    ASSERT_EQ(AddTextSelection(*doc, 100, 100, false, text_, raster_), kOk);
    ASSERT_TRUE(doc->floating);
    const DibLayout floating = LayoutOf(doc->floating_image);
    EXPECT_EQ(floating.bits, c.bits);
    EXPECT_EQ(floating.width, 40u);
    EXPECT_EQ(GetDIBPixelColor(5, 5, doc->floating_image), c.colour) << c.bits;
    // The text floats above the picture; the document must still hold the same image handle.
    EXPECT_EQ(doc->image, before);
  }
}

TEST_F(TextToolTest, AnEarlierFloatingSelectionIsPutDownFirst) {
  auto doc = MakeDoc(200, 200);
  doc->selection_rect = {0, 0, 4, 4};
  doc->selection_mask = Mask(4, 4, 255);
  ASSERT_EQ(CreateDIB(&doc->floating_image, 4, 4, 24, false, 1, 2, 3), kOk);
  doc->floating = true;
  ASSERT_EQ(AddTextSelection(*doc, 100, 100, false, text_, raster_), kOk);
  // The old floating block of colour 1, 2, 3 has been written into the image at its own place
  // before the text took over the selection.
  EXPECT_EQ(GetDIBPixelColor(1, 1, doc->image), 0x030201u);
  EXPECT_FALSE(doc->floating);
  EXPECT_EQ(doc->selection_rect, (DibRect{80, 93, 120, 108}));
}

TEST_F(TextToolTest, TextAtTheEdgeIsCutToTheImage) {
  auto doc = MakeDoc(100, 100);
  ASSERT_EQ(AddTextSelection(*doc, 95, 2, false, text_, raster_), kOk);
  // Uncut, the box would be 75, -5 to 115, 10; the 100 × 100 image leaves 25 × 10 of it.
  EXPECT_EQ(doc->selection_rect, (DibRect{75, 0, 100, 10}));
  EXPECT_EQ(LayoutOf(doc->selection_mask).width, 25u);
}

}  // namespace
}  // namespace imageeditor::paint
