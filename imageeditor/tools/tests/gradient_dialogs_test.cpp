/*
 * Drives the two gradient dialogs through their models, then the function that opens the right one
 * for a fill style and stores its result. Typed text, dial and sliders act on the same direction
 * or origin fields, and a test checks that the controls agree with them. Button 1 is OK and button
 * 2 is Cancel. The dialog tests open a model directly; the options tests script the user's answers
 * beforehand, because the dialog runs inside the call.
 */
#include "imageeditor/tools/gradient_dialogs.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"
#include "imageeditor/tools/fill_style_options.h"
#include "imageeditor/tools/flood_fill.h"
#include "imageeditor/tools/style_bar_model.h"

namespace imageeditor {
namespace {

using testing::QrxDocTest;

// Splits the pixel value into channels, red in the low byte.
RgbColour PreviewPixel(const CPreviewDlg& d, int x, int y) {
  const std::uint32_t c = GetDIBPixelColor(x, y, d.preview_image());
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c >> 16)};
}

TEST(GradientDirectionDialog, TheEditAndTheDialSetTheDirection) {
  CGradientDirectionDlg d;
  d.first = {255, 0, 0};
  d.second = {0, 0, 255};
  d.direction = 90;
  d.dial_width = d.dial_height = 81;
  d.Open();
  EXPECT_EQ(d.Text(CGradientDirectionDlg::kDirection), "90");
  // The direction is held to 359 at once, but the text stays as typed so that the user can go on
  // editing.
  d.UserSetText(CGradientDirectionDlg::kDirection, "400");
  EXPECT_EQ(d.direction, 359);  // the knob at 359
  EXPECT_EQ(d.Text(CGradientDirectionDlg::kDirection), "400");
  int x = 0, y = 0;
  d.HandEnd(&x, &y);
  EXPECT_EQ(x, 40);  // just left of straight up
  EXPECT_EQ(y, 7);
  d.UserSetText(CGradientDirectionDlg::kDirection, "abc");
  EXPECT_EQ(d.direction, 0);
  // A point right of the centre points at 90; outside the dial while the
  // mouse is held counts too.
  d.PointDial(200, 40);
  EXPECT_EQ(d.direction, 90);
  EXPECT_EQ(d.Text(CGradientDirectionDlg::kDirection), "90");
  EXPECT_TRUE(d.preview_stale());
  // Stands in for the timer: a change only marks the preview as stale, and it is drawn by a later
  // tick.
  while (d.timer_running() && !d.Tick()) {
  }
  // The preview: the first colour on the left at 90 degrees.
  const DibLayout l = LayoutOf(d.preview_image());
  ASSERT_TRUE(l.valid);
  EXPECT_EQ(PreviewPixel(d, 0, 0), d.first);
  EXPECT_EQ(PreviewPixel(d, l.width - 1, l.height - 1), d.second);
  d.PressButton(1);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.direction, 90);
}

// The stored origin counts upwards in percent, while the edit and slider count down from the top:
// an origin of 10 shows as 90, and typing 30 stores 100 - 30 = 70.
TEST(GradientOriginDialog, TheVerticalEditCountsFromTheTop) {
  CGradientOriginDlg d;
  d.origin_x = 20;
  d.origin_y = 10;
  d.Open();
  using D = CGradientOriginDlg;
  EXPECT_EQ(d.Text(D::kHorizontalEdit), "20");
  EXPECT_EQ(d.Text(D::kVerticalEdit), "90");
  EXPECT_EQ(d.Control(D::kVerticalSlider).position, 90);
  d.UserSetText(D::kVerticalEdit, "30");
  EXPECT_EQ(d.origin_y, 70);
  EXPECT_EQ(d.Control(D::kVerticalSlider).position, 30);
  // While typing, a value below the range is held to 0 in the field.
  d.UserSetText(D::kHorizontalEdit, "-4");
  EXPECT_EQ(d.origin_x, 0);
  d.UserSetPosition(D::kHorizontalSlider, 75);
  EXPECT_EQ(d.origin_x, 75);
  EXPECT_EQ(d.Text(D::kHorizontalEdit), "75");
  d.UserSetPosition(D::kVerticalSlider, 100);
  EXPECT_EQ(d.origin_y, 0);
  EXPECT_EQ(d.Text(D::kVerticalEdit), "100");
  // Out of range on OK keeps the dialog open.
  d.UserSetText(D::kHorizontalEdit, "150");
  d.PressButton(1);
  EXPECT_TRUE(d.is_open());
}

// Gives the suite its own name and takes the application, profile and messages from the document
// fixture.
class FillStyleOptionsTest : public QrxDocTest {};

TEST_F(FillStyleOptionsTest, EachStyleOpensItsOptionsAndOkStoresThem) {
  // No dialog is scripted for a solid fill, as it has no options and only shows a message.
  RunFillStyleOptions(app_, kFillSolid, {}, nullptr);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, kNoStyleOptionsMessage);

  ScriptDialog([](ui::DialogModel& dialog) {
    EXPECT_EQ(dialog.template_id(), CGradientDirectionDlg::kTemplate);
    dialog.UserSetText(CGradientDirectionDlg::kDirection, "135");
    dialog.PressButton(1);
    return dialog.result();
  });
  RunFillStyleOptions(app_, kFillLinear, {}, nullptr);
  EXPECT_EQ(profile_.GetInt("FloodFill", "Direction", 0), 135);

  ScriptDialog([](ui::DialogModel& dialog) {
    // The cast to a reference throws if another kind of dialog was opened, so it also checks the
    // type.
    auto& origin = dynamic_cast<CGradientOriginDlg&>(dialog);
    EXPECT_EQ(origin.style, kFillRadial);
    dialog.UserSetText(CGradientOriginDlg::kVerticalEdit, "30");
    dialog.UserSetText(CGradientOriginDlg::kHorizontalEdit, "10");
    dialog.PressButton(1);
    return dialog.result();
  });
  RunFillStyleOptions(app_, kFillRadial, {}, nullptr);
  EXPECT_EQ(profile_.GetInt("FloodFill", "OriginX", 0), 10);
  EXPECT_EQ(profile_.GetInt("FloodFill", "OriginY", 0), 70);

  // Cancel stores nothing.
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.UserSetText(CGradientOriginDlg::kHorizontalEdit, "90");
    dialog.PressButton(2);
    return dialog.result();
  });
  RunFillStyleOptions(app_, kFillCircular, {}, nullptr);
  // The value 10 is left from the radial case above; the 90 typed before Cancel must not replace
  // it.
  EXPECT_EQ(profile_.GetInt("FloodFill", "OriginX", 0), 10);
}

}  // namespace
}  // namespace imageeditor
