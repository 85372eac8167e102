/*
 * Tests AddTextSelection with the real Qt text renderer. ScriptedText takes the place of the text
 * dialog and answers with preset values, and the rendered text ends up as the document's selection
 * mask, which the tests then read pixel by pixel.
 */
#include "imageeditor/paint/qt/text_rasteriser.h"

#include <set>

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

class ScriptedText : public TextToolHost {
 public:
  // Returning true counts as OK. Each test sets text and, if needed, anti_alias before the call;
  // face, size and the non-floating mode are the same for all tests.
  bool AskText(DrawTextSettings* settings) override {
    settings->text = text;
    settings->face_name = "DejaVu Sans";
    settings->size = 40;
    settings->anti_alias = anti_alias;
    settings->floating = false;
    return true;
  }
  std::string text;
  bool anti_alias = false;
};

class QtTextToolTest : public imageeditor::testing::QrxDocTest {
 protected:
  QtTextRasteriser raster_;
  ScriptedText text_;
};

TEST_F(QtTextToolTest, RendersTheTightBoxOfTheLitPixels) {
  auto doc = MakeDoc(400, 300);
  text_.text = "Hi";
  ASSERT_EQ(AddTextSelection(*doc, 200, 150, false, text_, raster_), kOk);
  const DibRect r = doc->selection_rect;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // "H" and "i" at 40 pixels: taller than wide-ish, some tens of pixels.
  EXPECT_GT(w, 15);
  EXPECT_LT(w, 80);
  EXPECT_GT(h, 20);
  EXPECT_LT(h, 45);
  // The box is centred on the given point, with the half size rounded down: a box 31 wide would
  // start at 200 − 15 = 185.
  EXPECT_EQ(r.left, 200 - w / 2);
  EXPECT_EQ(r.top, 150 - h / 2);
  // Tight: every edge row and column of the mask has a lit pixel.
  DibAccess m(doc->selection_mask);
  // The mask has the size of the selection rectangle and is indexed from its top left corner, not
  // from the image's.
  auto row_lit = [&](int y) {
    for (int x = 0; x < w; ++x)
      if (m.row(y)[x]) return true;
    return false;
  };
  auto column_lit = [&](int x) {
    for (int y = 0; y < h; ++y)
      if (m.row(y)[x]) return true;
    return false;
  };
  EXPECT_TRUE(row_lit(0));
  EXPECT_TRUE(row_lit(h - 1));
  EXPECT_TRUE(column_lit(0));
  EXPECT_TRUE(column_lit(w - 1));
  // Drawn without smoothing: only 0 and 255.
  std::set<int> values;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) values.insert(m.row(y)[x]);
  // Both values must occur: a box of 255 alone would mean that no glyph shape was drawn.
  EXPECT_EQ(values, (std::set<int>{0, 255}));
}

TEST_F(QtTextToolTest, AntiAliasGivesIntermediateValues) {
  auto doc = MakeDoc(400, 300);
  text_.text = "Qo";
  text_.anti_alias = true;
  ASSERT_EQ(AddTextSelection(*doc, 200, 150, false, text_, raster_), kOk);
  DibAccess m(doc->selection_mask);
  int between = 0;
  for (std::uint32_t y = 0; y < m.height(); ++y)
    for (std::uint32_t x = 0; x < m.width(); ++x) between += m.row(y)[x] > 0 && m.row(y)[x] < 255;
  // Curved letters are used here because their edges cross pixels at many angles and so give
  // plenty of partly covered ones.
  EXPECT_GT(between, 10);
}

TEST_F(QtTextToolTest, SpacesRenderNoLitPixel) {
  auto doc = MakeDoc(100, 100);
  text_.text = "   ";
  // Without a lit pixel there is no box to select, so the call is refused and the selection stays
  // empty.
  EXPECT_EQ(AddTextSelection(*doc, 50, 50, false, text_, raster_), kBadArgument);
  EXPECT_TRUE(IsEmptyRect(doc->selection_rect));
}

}  // namespace
}  // namespace imageeditor::paint
