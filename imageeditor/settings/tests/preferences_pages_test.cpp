/*
 * Takes the preferences sheet from stored settings through its pages and back, without a screen.
 * ReadPreferences fills the sheet, the tests act on its controls, and WritePreferences stores the
 * fields and reports which groups differ from what was stored before. Folder and colour choices
 * come from a scripted chooser that is installed for the length of each test. The settings store
 * is new for every test, so a test without its own writes sees the defaults.
 */
#include <gtest/gtest.h>

#include "imageeditor/settings/preferences_pages.h"
#include "imageeditor/settings/settings_services.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace imageeditor {
namespace {

// Answers with whatever the test put in `folder` and `colour`; left empty, they act as Cancel. The
// start folders and titles are kept so that a test can check what the page asked for.
struct ScriptedChoosers : SettingsChoosers {
  std::optional<std::string> PickFolder(const std::string& start, const std::string& title) override {
    starts.push_back(start);
    titles.push_back(title);
    return folder;
  }
  std::optional<std::uint32_t> PickColour(std::uint32_t start, CustomColours& custom) override {
    // Changes a custom colour as a user of the dialog might, so a test can see whether the page
    // keeps it.
    custom[0] = 0x123456;
    return colour;
  }
  std::optional<std::string> folder;
  std::optional<std::uint32_t> colour;
  std::vector<std::string> starts, titles;
};

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { SetSettingsChoosers(&choosers); }
  // The registered chooser is a member of this fixture, so the global pointer must be cleared
  // before it dies.
  ~PreferencesTest() override { SetSettingsChoosers(nullptr); }
  platform::SettingsStore store;
  platform::Profile profile{store, "QRX"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  ScriptedChoosers choosers;
};

TEST_F(PreferencesTest, DefaultsRoundTripThroughTheSheet) {
  CPreferences sheet;
  ReadPreferences(profile, 1, sheet);
  sheet.Open();
  EXPECT_EQ(sheet.Selection(kSheetTabControl), 0);
  EXPECT_EQ(sheet.Control(kSheetTabControl).items.size(), 6u);
  EXPECT_EQ(sheet.caption(), "QRX の環境設定");
  EXPECT_TRUE(sheet.page1.Checked(1050));
  sheet.PressButton(1);
  EXPECT_EQ(sheet.result(), 1);
  const PreferenceChanges changes = WritePreferences(profile, sheet);
  // The defaults that were read count as the old values, so storing them for the first time is no
  // change.
  EXPECT_FALSE(changes.plugins || changes.import_filters || changes.colour_format ||
               changes.style_bar || changes.mask_view);
  EXPECT_EQ(profile.GetInt("General", "UndoMode", -1), 1);
  EXPECT_EQ(profile.GetString("ImageProcessingFilter", "Directory", ""), DefaultPluginFolder());
  EXPECT_EQ(profile.GetString("ImportFilters", "INISection", ""), "MS Graphic Import Filters");
  EXPECT_EQ(profile.GetInt("Album", "StampSize", 0), 80);
  EXPECT_EQ(profile.GetInt("Album", "SelectionBlue", 0), 255);
  EXPECT_EQ(profile.GetInt("Selections", "PasteTransTolerance", 0), 10);
  // The recent-file count is written only when it changed.
  EXPECT_EQ(profile.GetInt("General", "MRUSize", -1), -1);
}

TEST_F(PreferencesTest, StoredValuesShowAndChangesAreReported) {
  profile.WriteInt("Album", "StampSize", 90);
  // A bare drive root is not taken as the plug-in folder: reading puts the default in its place,
  // as checked below.
  profile.WriteString("ImageProcessingFilter", "Directory", "C:\\");
  profile.WriteInt("ImageProcessingFilter", "Enable", 0);
  CPreferences sheet;
  ReadPreferences(profile, 2, sheet);
  sheet.start_page = 4;
  sheet.Open();
  // 90 is none of the offered sizes.
  EXPECT_TRUE(sheet.page5.Checked(1077));  // 90: the 80 button
  EXPECT_EQ(sheet.page2.plugin_folder, DefaultPluginFolder());

  // The plug-in page: folder and button follow the check box.
  ASSERT_TRUE(sheet.SetActivePage(1));
  EXPECT_FALSE(sheet.page2.Enabled(CPreferencesPage2::kFolder));
  EXPECT_FALSE(sheet.page2.Enabled(CPreferencesPage2::kBrowse));
  sheet.page2.UserSetChecked(CPreferencesPage2::kEnable, true);
  EXPECT_TRUE(sheet.page2.Enabled(CPreferencesPage2::kFolder));
  EXPECT_TRUE(sheet.page2.Enabled(CPreferencesPage2::kBrowse));
  choosers.folder = "/srv/filters";
  sheet.page2.PressButton(CPreferencesPage2::kBrowse);
  // The dialog starts from the folder on the page, which is still the default here.
  EXPECT_EQ(choosers.starts, std::vector<std::string>{DefaultPluginFolder()});
  EXPECT_EQ(choosers.titles, std::vector<std::string>{"ﾌｫﾙﾀﾞの選択"});
  EXPECT_EQ(sheet.page2.Text(CPreferencesPage2::kFolder), "/srv/filters");

  ASSERT_TRUE(sheet.SetActivePage(3));
  sheet.page4.UserSetChecked(1077, true);  // HSL
  EXPECT_FALSE(sheet.page4.Checked(1076));
  ASSERT_TRUE(sheet.SetActivePage(4));
  choosers.colour = 0x00112233;
  sheet.page5.PressButton(CPreferencesPage5::kChangeColour);
  EXPECT_EQ(sheet.page5.selection_colour, 0x00112233u);
  EXPECT_EQ(sheet.page5.swatch_changes, 1);
  CustomColours custom{};
  // Read before OK is pressed: the custom colours are stored as soon as the colour dialog is done,
  // not with the sheet.
  LoadCustomColors(profile, custom);
  EXPECT_EQ(custom[0], 0x123456u);

  sheet.PressButton(1);
  ASSERT_EQ(sheet.result(), 1);
  const PreferenceChanges changes = WritePreferences(profile, sheet);
  EXPECT_TRUE(changes.plugins);
  EXPECT_TRUE(changes.colour_format);
  EXPECT_FALSE(changes.import_filters);
  // The 90 is replaced by the size of the button it was shown on, though nobody touched that
  // choice.
  EXPECT_EQ(profile.GetInt("Album", "StampSize", 0), 80);
  EXPECT_EQ(profile.GetInt("ColorPalette", "ColorMode", 0), 1);
  EXPECT_EQ(profile.GetString("ImageProcessingFilter", "Directory", ""), "/srv/filters");
  // 0x00112233 has red in the low byte, so red is 0x33 and blue 0x11.
  EXPECT_EQ(profile.GetInt("Album", "SelectionRed", 0), 0x33);
  EXPECT_EQ(profile.GetInt("Album", "SelectionBlue", 0), 0x11);
  // The first page was never opened, so this is the mode handed to ReadPreferences.
  EXPECT_EQ(profile.GetInt("General", "UndoMode", 0), 2);

  // A folder compared without case is no change.
  CPreferences again;
  ReadPreferences(profile, 2, again);
  again.page2.plugin_folder = "/SRV/FILTERS";
  // The enable flag was read back unchanged, so the folder's case is the only difference.
  EXPECT_FALSE(WritePreferences(profile, again).plugins);
}

// Tries values at and just outside the limits. A refused value must give one message, keep the
// sheet open and also block a change of page.
TEST_F(PreferencesTest, ValuesOutOfRangeKeepTheSheetOpen) {
  struct Case {
    int id;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {CPreferencesPage6::kRecentFiles, "11", false},
      {CPreferencesPage6::kRecentFiles, "0", false},
      {CPreferencesPage6::kRecentFiles, "10", true},
      {CPreferencesPage6::kTolerance, "201", false},
      {CPreferencesPage6::kTolerance, "-1", false},
      {CPreferencesPage6::kTolerance, "200", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new sheet for each case, since an accepted value closes it. Nothing is written to the
    // profile, so every case starts from the same defaults.
    CPreferences sheet;
    ReadPreferences(profile, 1, sheet);
    sheet.start_page = 5;
    sheet.Open();
    EXPECT_EQ(sheet.page6.Spin(CPreferencesPage6::kRecentFiles).maximum, 10);
    EXPECT_EQ(sheet.page6.Spin(CPreferencesPage6::kTolerance).maximum, 200);
    // Drops messages of earlier cases, so the count below belongs to this one.
    user.Clear();
    sheet.page6.UserSetText(c.id, c.text);
    sheet.PressButton(1);
    EXPECT_EQ(sheet.is_open(), !c.accepted);
    EXPECT_EQ(user.messages.size(), c.accepted ? 0u : 1u);
    // Another page cannot come in front either.
    if (!c.accepted) {
      EXPECT_FALSE(sheet.SetActivePage(0));
    }
  }
}

TEST(ThumbnailSizeTest, StoredSizesAndButtons) {
  EXPECT_EQ(ThumbnailSizeButton(60), 0);
  EXPECT_EQ(ThumbnailSizeButton(120), 3);
  // A size without a button falls back to button 1, which stands for 80.
  EXPECT_EQ(ThumbnailSizeButton(90), 1);
  EXPECT_EQ(ThumbnailSizeOfButton(2), 100);
  // No button selected also gives 80, so the two directions agree on the fallback.
  EXPECT_EQ(ThumbnailSizeOfButton(-1), 80);
}

}  // namespace
}  // namespace imageeditor
