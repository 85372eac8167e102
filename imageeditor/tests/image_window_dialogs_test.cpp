/*
 * Tests the thumbnail buffer and the dialogs for image information, raw files and capture
 * settings. Dialogs are either opened directly or reached through the code that shows them
 * (DialogRawOptionsPrompt, EditCaptureSettings). For the latter a test installs a modal runner,
 * which plays the user: it opens the model it is given, changes controls, presses a button and
 * returns the result. The runner and the help viewer are shared by the whole process, so each has
 * to be reset after use.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "imageeditor/image_dialogs.h"
#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/thumbnail_image.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"

namespace imageeditor {
namespace {

class ImageWindowDialogsTest : public ::testing::Test {
 protected:
  // Runners capture locals of the test body by reference; one left installed would refer to dead
  // variables when a later test shows a dialog.
  ~ImageWindowDialogsTest() override { ui::SetModalRunner({}); }
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
};

// A block of `size` bytes whose byte i is i % 251, standing for a DIB.
HDIB Block(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // 251 rather than 256 keeps the pattern from repeating at the table's size: 1024 % 251 = 20, so
  // bytes read from behind the table differ from those read 1024 bytes earlier. With 256 they
  // would be equal.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
  return HDIB(bytes);
}

TEST_F(ImageWindowDialogsTest, ThumbnailTakesHeaderAndPixelsButNeverReadsPastTheBlock) {
  struct Case {
    std::size_t block;
    bool table;
    std::size_t pixel_bytes;  // copied behind the header; 0 with `kept`
    bool kept;                // the buffer is left as it was
  };
  // The header needs 40 bytes, and with a table the pixels begin at 40 + 1024 = 1064. A block of
  // 1063 bytes is thus one too short and changes nothing, while 1164 bytes still give 100 pixel
  // bytes. Exactly 40 bytes without a table is enough: the header is taken and no pixels.
  const Case cases[] = {
      {40 + 1024 + 6400, true, 6400, false},  // an 80 x 80 thumbnail with its table
      {40 + 1024 + 100, true, 100, false},
      {9000, false, 6400, false},             // larger blocks are cut at 6,440 bytes
      {40, false, 0, false},
      {39, false, 0, true},                   // too short for the header
      {500, true, 0, true},                   // the table would lie past the block
      {1063, true, 0, true},
  };
  for (const Case& c : cases) {
    CThumbnailImage thumbnail;
    const HDIB before = Block(CThumbnailImage::kBytes + 1024);
    thumbnail.LoadFromDIB(before, false);
    // A copy, unlike the reference `b` below, since the next load changes the buffer.
    const auto previous = thumbnail.bytes();
    const HDIB dib = Block(c.block);
    thumbnail.LoadFromDIB(dib, c.table);
    const auto& b = thumbnail.bytes();
    if (c.kept) {
      EXPECT_EQ(b, previous) << c.block;
      continue;
    }
    EXPECT_EQ(std::memcmp(b.data(), dib.data(), 40), 0) << c.block;
    // Only the source offset moves past the table; in the buffer the pixels follow the header
    // directly.
    const std::size_t skip = c.table ? 1024 : 0;
    EXPECT_EQ(std::memcmp(b.data() + 40, dib.data() + 40 + skip, c.pixel_bytes), 0) << c.block;
    // Bytes after the copied ones keep what the buffer held.
    EXPECT_EQ(std::memcmp(b.data() + 40 + c.pixel_bytes, previous.data() + 40 + c.pixel_bytes,
                          CThumbnailImage::kBytes - 40 - c.pixel_bytes),
              0)
        << c.block;
  }
}

TEST_F(ImageWindowDialogsTest, ThumbnailStoresAsMuchAsTheBlockHoldsAndCopies) {
  CThumbnailImage thumbnail;
  thumbnail.LoadFromDIB(Block(8000), false);
  // The 0xEE filling marks bytes that were not written: in the larger block the first byte after
  // the thumbnail must still hold it.
  HDIB small(std::vector<std::uint8_t>(100, 0xEE));
  thumbnail.StoreToDIB(small);
  EXPECT_EQ(std::memcmp(small.data(), thumbnail.bytes().data(), 100), 0);
  HDIB large(std::vector<std::uint8_t>(7000, 0xEE));
  thumbnail.StoreToDIB(large);
  EXPECT_EQ(std::memcmp(large.data(), thumbnail.bytes().data(), CThumbnailImage::kBytes), 0);
  EXPECT_EQ(large.data()[CThumbnailImage::kBytes], 0xEE);
  HDIB empty;
  // A handle without a block has to be accepted, with nothing to write to.
  thumbnail.StoreToDIB(empty);
  CThumbnailImage copy;
  copy.CopyFrom(thumbnail);
  EXPECT_EQ(copy.bytes(), thumbnail.bytes());
}

TEST_F(ImageWindowDialogsTest, ImageInformationShowsTheDocumentsTextsAndItsHelpSaysNoHelpFile) {
  ImageInformation info;
  info.width = "640";
  info.height = "480";
  info.bits = "24";
  info.colours = "1677 万";
  info.path = "/home/user/pictures/photo.bmp";
  info.format = "Windows ﾋﾞｯﾄﾏｯﾌﾟ";
  info.compression = "なし";
  info.transparent_index = "なし";
  info.modified = "はい";
  info.selection = "ﾌﾛｰﾃｨﾝｸﾞ";
  info.mask_channel = "いいえ";
  info.total_memory = "900 K";
  CImageInfoDlg dialog(info);
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "画像情報");
  // Only the last part of the path is shown.
  EXPECT_EQ(dialog.Text(CImageInfoDlg::kFileName), "photo.bmp");
  EXPECT_EQ(dialog.Text(CImageInfoDlg::kWidth), "640");
  EXPECT_EQ(dialog.Text(CImageInfoDlg::kFileType), "Windows ﾋﾞｯﾄﾏｯﾌﾟ");
  EXPECT_EQ(dialog.Text(CImageInfoDlg::kSelection), "ﾌﾛｰﾃｨﾝｸﾞ");
  EXPECT_EQ(dialog.Text(CImageInfoDlg::kTotalMemory), "900 K");
  // Relies on no help viewer being installed: the topic number then appears in a message, and the
  // dialog stays open.
  dialog.PressButton(kHelpButtonId);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_NE(messages_.messages[0].text.find("131293"), std::string::npos);  // 0x20000 + 221
  EXPECT_TRUE(dialog.is_open());
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
}

TEST_F(ImageWindowDialogsTest, HelpGoesToTheInstalledViewer) {
  int shown = 0;
  // Returning true tells the caller that the topic was shown, so no message follows.
  SetHelpViewer([&shown](int topic) {
    shown = topic;
    return true;
  });
  CFeatherDlg feather;
  feather.Open();
  feather.PressButton(kHelpButtonId);
  // Removed before the checks, because the viewer refers to the local `shown` and would also
  // answer the help buttons of later tests.
  SetHelpViewer({});
  EXPECT_EQ(shown, 0x20000 + 30750);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ImageWindowDialogsTest, RawOptionsGiveTypeAndOrderCodes) {
  struct Case {
    int channel_button, structure_button, order_button;
    int type_code, order_code;
  };
  // The type code joins two groups of buttons: planar gives the channel number alone (grey 1, CMYK
  // 4), interleaved adds 10 (RGB 12, CMY 13). The order code is 1 for RGB and 2 for BGR.
  const Case cases[] = {
      {CRawOptionsDlg::kGrey, CRawOptionsDlg::kPlanar, CRawOptionsDlg::kRgbOrder, 1, 1},
      {CRawOptionsDlg::kRgb, CRawOptionsDlg::kInterleaved, CRawOptionsDlg::kBgrOrder, 12, 2},
      {CRawOptionsDlg::kCmyk, CRawOptionsDlg::kPlanar, CRawOptionsDlg::kBgrOrder, 4, 2},
      {CRawOptionsDlg::kCmy, CRawOptionsDlg::kInterleaved, CRawOptionsDlg::kRgbOrder, 13, 1},
  };
  for (const Case& c : cases) {
    CRawOptionsDlg dialog;
    EXPECT_EQ(dialog.type_code, -1);
    dialog.Open();
    // Each button is set or cleared explicitly, which leaves exactly one checked in each of the
    // three groups whatever the defaults are.
    for (int id : {CRawOptionsDlg::kGrey, CRawOptionsDlg::kRgb, CRawOptionsDlg::kCmy,
                   CRawOptionsDlg::kCmyk, CRawOptionsDlg::kPlanar, CRawOptionsDlg::kInterleaved,
                   CRawOptionsDlg::kRgbOrder, CRawOptionsDlg::kBgrOrder})
      dialog.SetChecked(id, id == c.channel_button || id == c.structure_button ||
                                id == c.order_button);
    dialog.UserSetText(CRawOptionsDlg::kWidth, "640");
    dialog.PressButton(1);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.width, 640);
    EXPECT_EQ(dialog.type_code, c.type_code) << c.channel_button;
    EXPECT_EQ(dialog.order_code, c.order_code) << c.order_button;
  }
}

TEST_F(ImageWindowDialogsTest, RawOptionsRefuseValuesOutsideTheirRanges) {
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {{CRawOptionsDlg::kWidth, "0"},
                        {CRawOptionsDlg::kHeight, "16385"},
                        {CRawOptionsDlg::kHeaderSize, "32769"},
                        {CRawOptionsDlg::kHeaderSize, "-1"}};
  for (const Case& c : cases) {
    messages_.Clear();
    CRawOptionsDlg dialog;
    dialog.Open();
    dialog.UserSetText(c.id, c.text);
    dialog.PressButton(1);
    EXPECT_TRUE(dialog.is_open()) << c.id << " " << c.text;
    // The code is still at its starting value, because a refused OK must not set it.
    EXPECT_EQ(dialog.type_code, -1);
    EXPECT_EQ(messages_.messages.size(), 1u);
  }
}

TEST_F(ImageWindowDialogsTest, RawPromptFillsTheDialogAndTakesItsValues) {
  RawOpenOptions options;
  options.header_size = 128;
  options.channel = 1;
  options.planar_mode = 1;
  options.colour_order = 1;
  int shown_channel = -1, shown_structure = -1;
  // The cast holds because the prompt shows no other dialog than CRawOptionsDlg. Checks inside the
  // runner see what the options put into the controls.
  ui::SetModalRunner([&](ui::DialogModel& model) {
    auto& dialog = static_cast<CRawOptionsDlg&>(model);
    dialog.Open();
    shown_channel = dialog.Checked(CRawOptionsDlg::kRgb) ? 1 : 0;
    shown_structure = dialog.Checked(CRawOptionsDlg::kInterleaved) ? 1 : 0;
    EXPECT_EQ(dialog.Text(CRawOptionsDlg::kHeaderSize), "128");
    dialog.UserSetText(CRawOptionsDlg::kHeight, "50");
    dialog.UserSetChecked(CRawOptionsDlg::kFlip, true);
    dialog.PressButton(1);
    return dialog.result();
  });
  DialogRawOptionsPrompt prompt;
  ASSERT_TRUE(prompt.Ask(&options));
  EXPECT_EQ(shown_channel, 1);
  // A planar_mode of 1 selects the interleaved button, despite the name.
  EXPECT_EQ(shown_structure, 1);
  EXPECT_EQ(options.height, 50);
  EXPECT_TRUE(options.flip);
  EXPECT_EQ(options.channel, 1);
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    dialog.Open();
    dialog.PressButton(2);
    return dialog.result();
  });
  // Cancel makes Ask return false and must leave the caller's options as they were.
  options.height = 7;
  EXPECT_FALSE(prompt.Ask(&options));
  EXPECT_EQ(options.height, 7);
}

TEST_F(ImageWindowDialogsTest, CaptureHotKeyNamesInListOrder) {
  // The index is 12 * modifier + key, with the modifiers in the order none, Shift, Alt, Ctrl: 27 =
  // 2 * 12 + 3 is Alt+F4. Indexes outside 0 to 47 give an empty name.
  const std::pair<int, const char*> cases[] = {
      {0, "F1"}, {11, "F12"}, {12, "Shift+F1"}, {27, "Alt+F4"}, {36, "Ctrl+F1"}, {47, "Ctrl+F12"},
      {48, ""}, {-1, ""}};
  for (const auto& [index, name] : cases) EXPECT_EQ(CaptureHotKeyName(index), name) << index;
}

TEST_F(ImageWindowDialogsTest, CaptureDialogStartsWithAreaAndHotKeyAndFollowsTheTriggers) {
  CCaptureSettingsDlg dialog;
  dialog.Open();
  EXPECT_TRUE(dialog.Checked(CCaptureSettingsDlg::kArea));
  EXPECT_TRUE(dialog.Checked(CCaptureSettingsDlg::kHotKey));
  EXPECT_FALSE(dialog.Enabled(CCaptureSettingsDlg::kIncludeCursor));
  EXPECT_TRUE(dialog.Enabled(CCaptureSettingsDlg::kHotKeyList));
  EXPECT_FALSE(dialog.Enabled(CCaptureSettingsDlg::kSeconds));
  EXPECT_EQ(dialog.Text(CCaptureSettingsDlg::kSeconds), "2");
  struct Step {
    int click;
    bool cursor, list, seconds;
  };
  // The steps build on each other, as a click changes only its own group. The cursor box depends
  // on the target (off for an area, on for a window), the key list and the seconds on the trigger.
  // So after kWindow the seconds stay enabled from the kDelay before it.
  const Step steps[] = {
      {CCaptureSettingsDlg::kDelay, false, false, true},
      {CCaptureSettingsDlg::kWindow, true, false, true},
      {CCaptureSettingsDlg::kRightClick, true, false, false},
      {CCaptureSettingsDlg::kArea, false, false, false},
      {CCaptureSettingsDlg::kHotKey, false, true, false},
  };
  for (const Step& s : steps) {
    dialog.UserSetChecked(s.click, true);
    EXPECT_EQ(dialog.Enabled(CCaptureSettingsDlg::kIncludeCursor), s.cursor) << s.click;
    EXPECT_EQ(dialog.Enabled(CCaptureSettingsDlg::kHotKeyList), s.list) << s.click;
    EXPECT_EQ(dialog.Enabled(CCaptureSettingsDlg::kSeconds), s.seconds) << s.click;
  }
  // A delay below 2 seconds becomes 2 when the field is left.
  dialog.UserSetText(CCaptureSettingsDlg::kSeconds, "1");
  dialog.UserLeaveControl(CCaptureSettingsDlg::kSeconds);
  EXPECT_EQ(dialog.Text(CCaptureSettingsDlg::kSeconds), "2");
  dialog.UserSetChecked(CCaptureSettingsDlg::kObject, true);
  dialog.PressButton(CCaptureSettingsDlg::kStart);
  // The result is the id of the button pressed, so starting a capture can be told from a plain OK,
  // which gives 1.
  EXPECT_EQ(dialog.result(), CCaptureSettingsDlg::kStart);
  EXPECT_EQ(dialog.target, 4);
  EXPECT_EQ(dialog.trigger, CCaptureSettingsDlg::kTriggerHotKey);
}

TEST_F(ImageWindowDialogsTest, CaptureSettingsRoundTripThroughTheProfile) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  // Keys are stored from 0, so 3 is F4; with Alt this becomes list index 24 + 3 = 27.
  profile.WriteInt("Capture", "Key", 3);
  profile.WriteInt("Capture", "Alt", 1);
  profile.WriteInt("Capture", "Activation", CCaptureSettingsDlg::kTriggerDelay);
  profile.WriteInt("Capture", "Seconds", 5);
  std::string shown_key;
  bool seconds_enabled = false;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    model.Open();
    const int index = model.Selection(CCaptureSettingsDlg::kHotKeyList);
    // at() throws if nothing is selected, as -1 turns into a huge index, instead of reading
    // outside the list.
    shown_key = model.Control(CCaptureSettingsDlg::kHotKeyList).items.at(index);
    seconds_enabled = model.Enabled(CCaptureSettingsDlg::kSeconds);
    model.UserSelect(CCaptureSettingsDlg::kHotKeyList, 37);  // Ctrl+F2
    model.UserSetChecked(CCaptureSettingsDlg::kFullScreen, true);
    model.PressButton(1);
    return model.result();
  });
  EXPECT_EQ(EditCaptureSettings(profile), 1);
  EXPECT_EQ(shown_key, "Alt+F4");
  EXPECT_TRUE(seconds_enabled);
  // 37 = 36 + 1 splits into Ctrl and key 1. The default of -1 tells a missing entry from a stored
  // 0, so the old Alt flag must really have been overwritten.
  EXPECT_EQ(profile.GetInt("Capture", "Ctrl", -1), 1);
  EXPECT_EQ(profile.GetInt("Capture", "Alt", -1), 0);
  EXPECT_EQ(profile.GetInt("Capture", "Shift", -1), 0);
  EXPECT_EQ(profile.GetInt("Capture", "Key", -1), 1);
  EXPECT_EQ(profile.GetInt("Capture", "CaptureType", -1), 1);
  EXPECT_EQ(profile.GetInt("Capture", "Seconds", -1), 5);
  // Cancel writes nothing.
  ui::SetModalRunner([](ui::DialogModel& model) {
    model.Open();
    model.UserSelect(CCaptureSettingsDlg::kHotKeyList, 0);
    model.PressButton(2);
    return model.result();
  });
  EXPECT_EQ(EditCaptureSettings(profile), 2);
  // Index 0 is F1 without a modifier, so saving it would have cleared this flag.
  EXPECT_EQ(profile.GetInt("Capture", "Ctrl", -1), 1);
}

// Shift and Alt both stored: Shift wins when the code is made, and OK writes
// back only the Shift flag.
TEST_F(ImageWindowDialogsTest, CaptureHotKeyWithShiftAndAltStoredTakesShift) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  profile.WriteInt("Capture", "Key", 4);
  profile.WriteInt("Capture", "Shift", 1);
  profile.WriteInt("Capture", "Alt", 1);
  int shown_code = -1;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    model.Open();
    shown_code = model.Selection(CCaptureSettingsDlg::kHotKeyList);
    model.PressButton(1);
    return model.result();
  });
  EXPECT_EQ(EditCaptureSettings(profile), 1);
  // Key 4 in the Shift group: index 16, Shift+F5.
  EXPECT_EQ(shown_code, 4 + 12);
  EXPECT_EQ(profile.GetInt("Capture", "Shift", -1), 1);
  EXPECT_EQ(profile.GetInt("Capture", "Alt", -1), 0);
  EXPECT_EQ(profile.GetInt("Capture", "Ctrl", -1), 0);
  EXPECT_EQ(profile.GetInt("Capture", "Key", -1), 4);
}

}  // namespace
}  // namespace imageeditor
