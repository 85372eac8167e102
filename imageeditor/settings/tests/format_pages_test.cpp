/*
 * Drives the file-format sheet without a screen, pressing its buttons and setting its controls as
 * a user would. A fake document stands for the open image, so the tests can see how a transparency
 * preview changes its palette and how leaving the page or closing the sheet puts the image back.
 * The settings live in a store made afresh for each test, and messages and beeps are recorded
 * instead of shown. The last test follows values from their defaults through the pages into the
 * "Format" keys.
 */
#include <gtest/gtest.h>

#include "imageeditor/settings/format_pages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

// Stands for the active image document. The tests set `file_index` and `working` directly, also
// while a sheet is open, and `replaced` counts how often a page reported a changed image.
struct Document : TransparencyPreviewTarget {
  HDIB& image() override { return picture; }
  int transparent_index() const override { return file_index; }
  bool busy() const override { return working; }
  void ImageReplaced() override { ++replaced; }
  HDIB picture;
  int file_index = -1;
  bool working = false;
  int replaced = 0;
};

// An 8-bit 4 x 1 image of the cube's palette with pixels 5, 5, 0, 215.
HDIB EightBits() {
  HDIB image;
  CreateDIB(&image, 4, 1, 8, false, 0, 0, 0);
  DibAccess a(image);
  a.row(0)[0] = 5;
  a.row(0)[1] = 5;
  a.row(0)[3] = 215;
  return image;
}

class FormatPagesTest : public ::testing::Test {
 protected:
  FormatPagesTest() {
    document.picture = EightBits();
    // Kept for comparison: a preview must change only the document's picture, and a restore must
    // make the two equal again.
    original = document.picture;
    colours.foreground = {250, 10, 10};
    colours.background = {0, 0, 0};
    sheet.gif.target = &document;
    sheet.gif.colours = &colours;
    sheet.png.target = &document;
    sheet.png.colours = &colours;
  }
  RgbColour Entry(int index) {
    DibAccess a(document.picture);
    // A palette entry takes four bytes in the order blue, green, red, unused, so entry 5 starts at
    // byte 20 and the bytes are turned round for RgbColour.
    const std::uint8_t* e = a.table() + 4 * index;
    return {e[2], e[1], e[0]};
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "QRX"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  Document document;
  HDIB original;
  DrawColours colours;
  CFormatPropertySheet sheet;
};

// Leaving the page must both end the preview and take its fields, so the mode and index are still
// there when OK is pressed from another page.
TEST_F(FormatPagesTest, PreviewOfAnIndexAndRestoreOnLeaving) {
  ReadFormatOptions(profile, sheet);
  sheet.Open();
  CTransparencyPage& gif = sheet.gif;
  EXPECT_TRUE(gif.Enabled(CTransparencyPage::kPreview));
  EXPECT_FALSE(gif.Enabled(CTransparencyPage::kIndexEdit));
  gif.UserSetChecked(CTransparencyPage::kIndex, true);
  EXPECT_TRUE(gif.Enabled(CTransparencyPage::kIndexEdit));
  EXPECT_TRUE(gif.Enabled(CTransparencyPage::kIndexSpin));
  EXPECT_FALSE(gif.Checked(CTransparencyPage::kKeep));
  gif.UserSetText(CTransparencyPage::kIndexEdit, "5");
  gif.PressButton(CTransparencyPage::kPreview);
  EXPECT_TRUE(gif.preview_shown());
  // Index 5 shows the palette colour nearest to the foreground: pure red.
  EXPECT_EQ(Entry(5), (RgbColour{255, 0, 0}));
  EXPECT_EQ(document.replaced, 1);
  // Pixel 0 has index 5, so it follows the changed entry; the value has red in its low byte.
  EXPECT_EQ(GetDIBPixelColor(0, 0, document.picture), 0x0000FFu);
  // A second preview starts again from the saved image.
  gif.UserSetChecked(CTransparencyPage::kNone, true);
  EXPECT_FALSE(gif.Enabled(CTransparencyPage::kIndexEdit));
  gif.PressButton(CTransparencyPage::kPreview);
  // With no transparent colour there is nothing to mark, so this preview equals the saved image
  // and the red of the first one is gone.
  EXPECT_EQ(document.picture, original);
  gif.UserSetChecked(CTransparencyPage::kIndex, true);
  gif.PressButton(CTransparencyPage::kPreview);
  EXPECT_FALSE(document.picture == original);
  // The JIF/JPG page: the image is itself again.
  ASSERT_TRUE(sheet.SetActivePage(1));
  EXPECT_EQ(document.picture, original);
  EXPECT_FALSE(gif.preview_shown());
  sheet.PressButton(1);
  EXPECT_EQ(sheet.result(), 1);
  EXPECT_EQ(sheet.gif.mode, 3);
  EXPECT_EQ(sheet.gif.index, 5u);
}

TEST_F(FormatPagesTest, BackgroundAndFileIndexAndCancel) {
  ReadFormatOptions(profile, sheet);
  sheet.start_page = 4;  // PNG
  sheet.Open();
  CTransparencyPage& png = sheet.png;
  // Set after the sheet is open, so the page has to ask the document for its index when the button
  // is pressed.
  document.file_index = 215;  // white in the cube
  png.PressButton(CTransparencyPage::kPreview);  // keep: the file's index
  EXPECT_EQ(Entry(215), (RgbColour{255, 0, 0}));
  png.UserSetChecked(CTransparencyPage::kBackground, true);
  png.PressButton(CTransparencyPage::kPreview);  // black is entry 0
  EXPECT_EQ(Entry(0), (RgbColour{255, 0, 0}));
  // Entry 215 is white again because the second preview did not build on the first.
  EXPECT_EQ(Entry(215), (RgbColour{255, 255, 255}));
  sheet.PressButton(2);
  EXPECT_EQ(document.picture, original);
  EXPECT_EQ(sheet.result(), 2);
}

TEST_F(FormatPagesTest, NoPreviewOfTrueColourOrBusyImages) {
  // A 24-bit image has no palette entry that a preview could recolour.
  HDIB rgb;
  CreateDIB(&rgb, 2, 2, 24, false, 1, 2, 3);
  document.picture = rgb;
  sheet.Open();
  EXPECT_FALSE(sheet.gif.Enabled(CTransparencyPage::kPreview));
  sheet.PressButton(2);

  document.picture = EightBits();
  document.working = true;
  CFormatPropertySheet busy;
  busy.gif.target = &document;
  busy.gif.colours = &colours;
  busy.Open();
  EXPECT_FALSE(busy.gif.Enabled(CTransparencyPage::kPreview));
  busy.PressButton(2);
  // A job that starts while the page is open: the button refuses.
  document.working = false;
  CFormatPropertySheet later;
  later.gif.target = &document;
  later.gif.colours = &colours;
  later.Open();
  EXPECT_TRUE(later.gif.Enabled(CTransparencyPage::kPreview));
  // The button was enabled when the page opened and stays so, which is why the press itself has to
  // check again. It answers with a beep and leaves the image alone.
  document.working = true;
  later.gif.PressButton(CTransparencyPage::kPreview);
  EXPECT_FALSE(later.gif.preview_shown());
  // Counts over all three sheets, as they share the one document.
  EXPECT_EQ(document.replaced, 0);
  EXPECT_EQ(user.beeps.size(), 1u);
}

TEST_F(FormatPagesTest, DefaultsRangesAndStoredOptions) {
  ReadFormatOptions(profile, sheet);
  EXPECT_EQ(sheet.jpeg.dpi, 300);
  EXPECT_EQ(sheet.jpeg.compression, 15);
  EXPECT_EQ(sheet.pcd.load_size, 2);
  EXPECT_EQ(sheet.wmf.prompt, 1);
  EXPECT_EQ(sheet.wmf.width, 100);
  sheet.start_page = 1;
  sheet.Open();
  EXPECT_EQ(sheet.caption(), "ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定");
  EXPECT_EQ(sheet.Control(kSheetTabControl).items.size(), 9u);
  // One above the highest value accepted below: OK shows one message and the sheet stays open, so
  // the same sheet can go on with 99.
  sheet.jpeg.UserSetText(CFormatPropertyPage2::kCompression, "100");
  sheet.PressButton(1);
  EXPECT_TRUE(sheet.is_open());
  EXPECT_EQ(user.messages.size(), 1u);
  sheet.jpeg.UserSetText(CFormatPropertyPage2::kCompression, "99");
  // Leaving the page takes the 99 into its field; a refused value would make this call fail.
  ASSERT_TRUE(sheet.SetActivePage(5));
  sheet.raw.UserSetText(CFormatPropertyPage6::kHeaderSize, "128");
  sheet.raw.UserSetChecked(1077, true);
  sheet.raw.UserSetChecked(CFormatPropertyPage6::kPlanar, true);
  ASSERT_TRUE(sheet.SetActivePage(2));
  sheet.pcd.UserSetChecked(1152, true);
  // 1078 is the button of the default load size 2. It goes out although 1152 is far from it in
  // number, so the group is not a plain run of ids.
  EXPECT_FALSE(sheet.pcd.Checked(1078));
  sheet.PressButton(1);
  ASSERT_EQ(sheet.result(), 1);
  WriteFormatOptions(profile, sheet);
  EXPECT_EQ(profile.GetInt("Format", "JpegCompression", 0), 99);
  EXPECT_EQ(profile.GetInt("Format", "RAW_SAVE_HdrSize", 0), 128);
  EXPECT_EQ(profile.GetInt("Format", "RAW_SAVE_ColorOrder", 0), 1);
  EXPECT_EQ(profile.GetInt("Format", "RAW_SAVE_PlanarMode", 0), 1);
  EXPECT_EQ(profile.GetInt("Format", "PCD_LoadSize", 0), 5);
  // Only the JPEG, RAW and PCD pages were opened. This 300 is the default from ReadFormatOptions,
  // written without its page ever being shown.
  EXPECT_EQ(profile.GetInt("Format", "WPGDPI", 0), 300);
}

}  // namespace
}  // namespace imageeditor
