#include "imageeditor/paint/define_pattern_dialog.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

class DefinePatternTest : public imageeditor::testing::QrxDocTest {
 protected:
  // The dialog runs `choose` (an item of the list, or -1 for none) and
  // presses `button`.
  bool Define(std::vector<CQRXDoc*> documents, int choose, int button,
              std::vector<std::string>* items = nullptr) {
    ScriptDialog([&](ui::DialogModel& dialog) {
      if (items) *items = dialog.Control(CDefinePatternDlg::kSource).items;
      EXPECT_EQ(dialog.Selection(CDefinePatternDlg::kSource), 0);
      if (choose >= 0) dialog.UserSelect(CDefinePatternDlg::kSource, choose);
      dialog.PressButton(button);
      return dialog.result();
    });
    return DefinePattern(app_, documents);
  }
};

TEST_F(DefinePatternTest, OkWithoutAChoiceKeepsTheOldPattern) {
  std::vector<std::string> items;
  auto doc = MakeDoc(8, 8);
  doc->title = "Image1";
  EXPECT_FALSE(Define({doc.get()}, -1, 1, &items));
  EXPECT_EQ(items, (std::vector<std::string>{"現在のﾊﾟﾀｰﾝ", "Image1"}));
  EXPECT_FALSE(app_.fill_pattern);
  // Choosing the current pattern makes the white 200 × 200 image the pattern.
  EXPECT_TRUE(Define({}, 0, 1));
  const DibLayout white = LayoutOf(app_.fill_pattern);
  EXPECT_EQ(white.width, 200u);
  EXPECT_EQ(white.bits, 24u);
  EXPECT_EQ(GetDIBPixelColor(7, 7, app_.fill_pattern), 0xFFFFFFu);
  // With a pattern, OK without changes keeps an identical copy.
  const HDIB before = app_.fill_pattern;
  EXPECT_TRUE(Define({}, -1, 1));
  EXPECT_EQ(app_.fill_pattern, before);
  // Cancel after a choice keeps the old one.
  EXPECT_FALSE(Define({doc.get()}, 1, 2));
  EXPECT_EQ(app_.fill_pattern, before);
}

TEST_F(DefinePatternTest, ADocumentGivesItsSelectedRectangleAt24Bits) {
  auto doc = MakeDoc(10, 8, 4);
  doc->selection_rect = {2, 3, 6, 5};
  doc->selection_mask = Mask(4, 2, 0);
  ASSERT_TRUE(Define({doc.get()}, 1, 1));
  const DibLayout layout = LayoutOf(app_.fill_pattern);
  EXPECT_EQ(layout.bits, 24u);
  EXPECT_EQ(layout.width, 4u);
  EXPECT_EQ(layout.height, 2u);
  EXPECT_EQ(GetDIBPixelColor(1, 1, app_.fill_pattern), GetDIBPixelColor(3, 4, doc->image));
  // A floating selection hanging over the edge: the part on the image.
  doc->selection_rect = {-3, 6, 2, 12};
  doc->selection_mask = Mask(5, 6, 255);
  ASSERT_TRUE(Define({doc.get()}, 1, 1));
  EXPECT_EQ(LayoutOf(app_.fill_pattern).width, 2u);
  EXPECT_EQ(LayoutOf(app_.fill_pattern).height, 2u);
}

}  // namespace
}  // namespace imageeditor::paint
