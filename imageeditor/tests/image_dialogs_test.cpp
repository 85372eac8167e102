/*
 * Drives the editor's dialogs without a window. A test sets the public fields, calls Open() to
 * load them into the controls, acts through the User calls and PressButton, and reads the fields
 * back. Button 1 checks the controls first: a refused value leaves the dialog open, while accepted
 * values reach the fields and close it. Messages go to a recorder instead of the screen, so a test
 * can count them.
 */
#include <gtest/gtest.h>

#include "imageeditor/image_dialogs.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

class ImageDialogsTest : public ::testing::Test {
 protected:
  // Declared before scoped_, which takes its address: members are destroyed in reverse order, so
  // the recorder outlives its registration.
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
};

TEST_F(ImageDialogsTest, NewImageMemoryText) {
  struct Case {
    int width, height, kind;
    const char* text;
  };
  // Rows are padded to 4 bytes: ten pixels of kind 0 need 2 bytes but take 4, giving 40 for ten
  // rows, and 1023 bytes of kind 2 become 1024. Kind 4 takes 3 bytes a pixel. The one decimal is
  // cut, not rounded: 3000000 / 1048576 = 2.86 shows as 2.8, and a zero decimal is left out.
  const Case cases[] = {
      {500, 500, 4, "必要ﾒﾓﾘ: 732.4 Kﾊﾞｲﾄ"},
      {1024, 1024, 3, "必要ﾒﾓﾘ: 1 Mﾊﾞｲﾄ"},
      {10, 10, 0, "必要ﾒﾓﾘ: 40 ﾊﾞｲﾄ"},
      {1023, 1, 2, "必要ﾒﾓﾘ: 1 Kﾊﾞｲﾄ"},
      {3, 1, 1, "必要ﾒﾓﾘ: 4 ﾊﾞｲﾄ"},
      {1000, 1000, 4, "必要ﾒﾓﾘ: 2.8 Mﾊﾞｲﾄ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewImageMemoryText(c.width, c.height, c.kind), c.text) << c.width << "x" << c.height;
}

TEST_F(ImageDialogsTest, NewImageRefusesWidthsOutsideTheRange) {
  CNewImageDlg dialog;
  dialog.width = 500;
  dialog.height = 500;
  dialog.kind = 4;
  dialog.background = 0;
  dialog.Open();
  EXPECT_EQ(dialog.Text(CNewImageDlg::kMemory), "必要ﾒﾓﾘ: 732.4 Kﾊﾞｲﾄ");
  // The memory line follows the selection at once, before OK: 500 * 500 / 1024 = 244.1.
  dialog.UserSelect(CNewImageDlg::kKind, 2);
  EXPECT_EQ(dialog.Text(CNewImageDlg::kMemory), "必要ﾒﾓﾘ: 244.1 Kﾊﾞｲﾄ");
  for (const char* width : {"0", "40000", "x"}) {
    // Cleared for each try, so the count below shows that a refused width brings exactly one
    // message.
    messages_.Clear();
    dialog.UserSetText(CNewImageDlg::kWidth, width);
    dialog.PressButton(1);
    EXPECT_TRUE(dialog.is_open()) << width;
    EXPECT_EQ(messages_.messages.size(), 1u) << width;
  }
  dialog.UserSetText(CNewImageDlg::kWidth, "1");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.width, 1);
  EXPECT_EQ(dialog.kind, 2);
}

TEST_F(ImageDialogsTest, RangeDialogKeepsTheRectangleOnTheImage) {
  struct Case {
    int left, top, right, bottom, image_width, image_height;
    int out_left, out_top, out_right, out_bottom;
    const char* size_line;
  };
  // A rectangle that would fit is moved, not cut: 80 to 120 on a width of 100 shifts by 20 to 60
  // to 100 and stays 40 wide. One larger than the image shrinks to the image.
  const Case cases[] = {
      {80, 10, 120, 30, 100, 100, 60, 10, 100, 30, "選択範囲のｻｲｽﾞ: 40 x 20"},
      {0, 0, 100, 100, 50, 40, 0, 0, 50, 40, "選択範囲のｻｲｽﾞ: 50 x 40"},
      {10, 10, 20, 20, 50, 40, 10, 10, 20, 20, "選択範囲のｻｲｽﾞ: 10 x 10"},
  };
  for (const Case& c : cases) {
    CRangeSelectDlg dialog;
    dialog.left = c.left;
    dialog.top = c.top;
    dialog.right = c.right;
    dialog.bottom = c.bottom;
    dialog.image_width = c.image_width;
    dialog.image_height = c.image_height;
    dialog.Open();
    EXPECT_EQ(dialog.Text(CRangeSelectDlg::kLeft), std::to_string(c.out_left));
    EXPECT_EQ(dialog.Text(CRangeSelectDlg::kRight), std::to_string(c.out_right));
    EXPECT_EQ(dialog.Text(CRangeSelectDlg::kTop), std::to_string(c.out_top));
    EXPECT_EQ(dialog.Text(CRangeSelectDlg::kBottom), std::to_string(c.out_bottom));
    EXPECT_EQ(dialog.Text(CRangeSelectDlg::kSelectionSize), c.size_line);
  }
  CRangeSelectDlg dialog;
  dialog.image_width = 300;
  dialog.image_height = 200;
  dialog.right = 100;
  dialog.bottom = 100;
  dialog.Open();
  EXPECT_EQ(dialog.Text(CRangeSelectDlg::kImageSize), "画像ｻｲｽﾞ: 300 x 200");
  dialog.UserSetText(CRangeSelectDlg::kLeft, "500");
  EXPECT_EQ(dialog.Text(CRangeSelectDlg::kLeft), "300");
  EXPECT_EQ(dialog.Text(CRangeSelectDlg::kSelectionSize), "選択範囲のｻｲｽﾞ: 200 x 100");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  // Left was clamped to 300 and so lies beyond right, which is 100. The size line shows the
  // distance, 200, while the sides are left as typed; OK then puts them in order.
  EXPECT_EQ(dialog.rect, (DibRect{100, 0, 300, 100}));
}

TEST_F(ImageDialogsTest, RangeFieldsKeepTheirNumberWhileTyping) {
  CRangeSelectDlg dialog;
  dialog.image_width = 30;
  dialog.image_height = 30;
  dialog.top = 4;
  dialog.Open();
  // What is not a number gives the field its value back, without a message.
  dialog.UserSetText(CRangeSelectDlg::kTop, "x");
  EXPECT_EQ(dialog.Text(CRangeSelectDlg::kTop), "4");
  // A number out of range is clamped to the nearest limit, unlike text that is no number, which
  // brings the old value back.
  dialog.UserSetText(CRangeSelectDlg::kRight, "-5");
  EXPECT_EQ(dialog.Text(CRangeSelectDlg::kRight), "0");
  EXPECT_TRUE(messages_.messages.empty());
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
}

TEST_F(ImageDialogsTest, OpacityAndToleranceRanges) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // Both ends of the accepted range, 1 to 200, and the value just outside each. Tolerance below
  // also takes 0.
  for (const Case c : {Case{"0", false}, Case{"201", false}, Case{"1", true}, Case{"200", true}}) {
    CSelectionOpacityDlg dialog;
    dialog.opacity = 50;
    dialog.Open();
    dialog.UserSetText(CSelectionOpacityDlg::kOpacity, c.text);
    dialog.PressButton(1);
    EXPECT_EQ(dialog.is_open(), !c.accepted) << c.text;
    if (c.accepted) EXPECT_EQ(dialog.opacity, std::stoi(c.text));
  }
  for (const Case c : {Case{"201", false}, Case{"-1", false}, Case{"0", true}, Case{"200", true}}) {
    CTransparentColorDlg dialog;
    dialog.Open();
    EXPECT_EQ(dialog.Selection(CTransparentColorDlg::kColour), -1);
    dialog.UserSetText(CTransparentColorDlg::kTolerance, c.text);
    dialog.PressButton(1);
    EXPECT_EQ(dialog.is_open(), !c.accepted) << c.text;
    // The colour is optional: OK succeeds with nothing selected and leaves -1.
    if (c.accepted) EXPECT_EQ(dialog.colour, -1);
  }
}

TEST_F(ImageDialogsTest, FeatherAmountStaysWithinZeroToForty) {
  struct Case {
    const char* text;
    bool accepted;
  };
  for (const Case c : {Case{"41", false}, Case{"-1", false}, Case{"0", true}, Case{"40", true}}) {
    CFeatherDlg dialog;
    dialog.amount = 1;
    dialog.Open();
    EXPECT_EQ(dialog.Text(CFeatherDlg::kAmount), "1");
    dialog.UserSetText(CFeatherDlg::kAmount, c.text);
    dialog.PressButton(1);
    EXPECT_EQ(dialog.is_open(), !c.accepted) << c.text;
    if (c.accepted) EXPECT_EQ(dialog.amount, std::stoi(c.text));
  }
}

TEST_F(ImageDialogsTest, FindIsOnlyConfirmedWithText) {
  CFindFileDlg dialog;
  dialog.Open();
  EXPECT_FALSE(dialog.Enabled(1));
  dialog.UserSetText(CFindFileDlg::kText, "a");
  EXPECT_TRUE(dialog.Enabled(1));
  dialog.UserSetText(CFindFileDlg::kText, "");
  EXPECT_FALSE(dialog.Enabled(1));
  // Text set before Open() has to enable the button too, not just text typed later.
  CFindFileDlg again;
  again.text = "last";
  again.match_case = 1;
  again.Open();
  EXPECT_TRUE(again.Enabled(1));
  EXPECT_TRUE(again.Checked(CFindFileDlg::kMatchCase));
  // The access key is stripped first, so the comparison covers the caption alone.
  EXPECT_EQ(ui::StripMnemonic(again.dialog_template().Find(1)->text), "先頭を検索");
}

TEST_F(ImageDialogsTest, SelectCriteriaExchangesIndexAndText) {
  CSelectCriteriaDlg dialog;
  dialog.criterion = 0;
  dialog.Open();
  EXPECT_EQ(dialog.Control(CSelectCriteriaDlg::kCriterion).items.size(), 5u);
  dialog.UserSelect(CSelectCriteriaDlg::kCriterion, 4);
  dialog.UserSetText(CSelectCriteriaDlg::kText, "24");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.criterion, 4);
  EXPECT_EQ(dialog.text, "24");
}

TEST_F(ImageDialogsTest, MaskSourceListsTheCurrentImageOnce) {
  // Made-up addresses, never to be dereferenced: the dialog may only compare them and hand them
  // back.
  auto* current = reinterpret_cast<CQRXDoc*>(0x10);
  auto* other = reinterpret_cast<CQRXDoc*>(0x20);
  CMaskFromImageDlg alone(current, {{"Image1", current}});
  alone.Open();
  // The current document is also in the list passed in, yet it appears once, under the fixed
  // caption and not as Image1.
  EXPECT_EQ(alone.Control(CMaskFromImageDlg::kSource).items, std::vector<std::string>{"現在の画像"});
  alone.PressButton(1);
  EXPECT_EQ(alone.document, current);
  CMaskFromImageDlg two(current, {{"Image1", current}, {"photo.jpg", other}});
  two.method = 1;
  two.Open();
  EXPECT_TRUE(two.Checked(CMaskFromImageDlg::kNonZero));
  EXPECT_EQ(two.Control(CMaskFromImageDlg::kSource).items.size(), 2u);
  // Item 0 stands for the current image, so the other document is item 1; the choice has to map
  // back to both its pointer and its title.
  two.UserSelect(CMaskFromImageDlg::kSource, 1);
  two.PressButton(1);
  EXPECT_EQ(two.document, other);
  EXPECT_EQ(two.chosen_title, "photo.jpg");
  EXPECT_EQ(two.method, 1);
}

TEST_F(ImageDialogsTest, TemplatesDeclareTheirControls) {
  for (int id : {kNewImageTemplate, kRangeSelectTemplate, kTransparentColourTemplate,
                 kMaskFromImageTemplate, kSelectCriteriaTemplate, kFindFileTemplate,
                 kSelectionOpacityTemplate}) {
    const ui::DialogTemplate& t = ImageDialogTemplateOf(id);
    EXPECT_EQ(t.id, id);
    // The other tests press 1 to confirm, so a template without that control could not be
    // accepted.
    EXPECT_NE(t.Find(1), nullptr);
    EXPECT_NE(t.Find(2), nullptr);
    EXPECT_NE(t.Find(57670), nullptr);
  }
}

}  // namespace
}  // namespace imageeditor
