#include "render/render_dialogs.h"

#include <gtest/gtest.h>

#include "fileio/drawing_documents.h"

namespace render {
namespace {

namespace rc = render_color_control;

TEST(RenderColorDialog, PaletteButtonsFollowTheDepth) {
  CRenderColorDlg dialog;
  dialog.bit_count = 24;
  dialog.palette = 1;
  dialog.Open();
  EXPECT_TRUE(dialog.Checked(rc::k24Bit));
  EXPECT_TRUE(dialog.Checked(rc::kOctree));
  EXPECT_FALSE(dialog.Enabled(rc::kHalftone));
  EXPECT_FALSE(dialog.Enabled(rc::kOctree));

  dialog.UserSetChecked(rc::k8Bit, true);
  EXPECT_FALSE(dialog.Checked(rc::k24Bit));
  EXPECT_TRUE(dialog.Enabled(rc::kHalftone));
  EXPECT_TRUE(dialog.Checked(rc::kOctree)) << "the palette choice is kept";
  dialog.UserSetChecked(rc::kHalftone, true);

  // Cancel still stores the changed choices; callers look only after OK.
  dialog.PressButton(2);
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_EQ(dialog.bit_count, 8);
  EXPECT_EQ(dialog.palette, 0);
}

TEST(RenderColorDialog, UnknownValuesSelectNothingAndStayAsTheyWere) {
  CRenderColorDlg dialog;
  dialog.bit_count = 16;
  dialog.palette = 5;
  dialog.Open();
  for (int id : {rc::k24Bit, rc::k8Bit, rc::kHalftone, rc::kOctree})
    EXPECT_FALSE(dialog.Checked(id)) << id;
  dialog.PressButton(1);
  EXPECT_EQ(dialog.bit_count, 16);
  EXPECT_EQ(dialog.palette, 5);
}

TEST(SelectDocumentDialog, ListsTheOpenDrawingsByTitle) {
  fileio::DrawingDocuments documents;
  for (const char* title : {"plan-b.mpz", "Ground.mpz", "annex.mpz"}) {
    auto drawing = std::make_unique<fileio::OpenedDrawing>();
    drawing->doc = std::make_unique<document::COrvaneDoc>();
    drawing->state = std::make_unique<fileio::DrawingFileState>();
    drawing->state->title = title;
    drawing->visible = std::string(title) != "annex.mpz";  // a hidden reference drawing
    documents.Adopt(std::move(drawing));
  }
  CSelectDocumentDlg dialog(documents);
  dialog.Open();
  EXPECT_EQ(dialog.Control(kSelectDocumentList).items,
            (std::vector<std::string>{"Ground.mpz", "plan-b.mpz"}));
  dialog.UserSelect(kSelectDocumentList, 1);
  dialog.PressButton(1);
  ASSERT_NE(dialog.selected(), nullptr);
  EXPECT_EQ(dialog.selected(), documents.drawings()[0]->doc.get());

  CSelectDocumentDlg nothing(documents);
  nothing.Open();
  nothing.PressButton(1);
  EXPECT_EQ(nothing.selected(), nullptr);
}

TEST(RenderErrorLogDialog, ButtonsByTheContinueFlag) {
  struct Case {
    int flag;
    const char* first;
    bool second_visible;
  };
  for (const Case& c : {Case{0, "OK", false}, Case{1, "続行(&C)", true}}) {
    CRenderErrorLogDlg dialog;
    dialog.log = "C:\\pics\\wood.bmp\r\n";
    dialog.continue_flag = c.flag;
    dialog.Open();
    EXPECT_EQ(dialog.Text(kErrorLogText), "C:\\pics\\wood.bmp\r\n");
    EXPECT_EQ(dialog.Text(1), c.first);
    EXPECT_EQ(dialog.Visible(2), c.second_visible);
  }
}

}  // namespace
}  // namespace render
