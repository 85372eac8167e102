/*
 * Checks what happens when the program starts: the version number and the clean-up of older stored
 * settings, the choice of what to open from the command line, and the values settings take when
 * they are missing or out of range. Most tests walk a table of cases. Those that touch settings
 * build a new store and a profile over it, so no stored value carries over from one case to the
 * next.
 */
#include <gtest/gtest.h>

#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_startup.h"

namespace imageeditor {
namespace {

// Serves as the profile's root and as the prefix for direct access to the store, so both reach the
// same keys.
constexpr const char* kAppKey = "Software\\TARQ\\Pixmere";

TEST(QrxStartupTest, VersionTextAndNumber) {
  EXPECT_EQ(QrxVersionText(), "4.20");
  EXPECT_EQ(kQrxVersionNumber, 0x04020004u);
}

TEST(QrxStartupTest, MigrationDeletesOldBarLayoutsOnlyBeforeTheCurrentBars) {
  // An absent version is a case of its own and keeps the layouts. The limit lies at 0x04010200:
  // the number just below it, 0x040101FF, loses them and the limit itself does not.
  struct Case {
    std::optional<std::uint32_t> stored;
    bool kept;
  };
  const Case cases[] = {
      {0x040101FFu, false}, {0x04010000u, false}, {0x04010200u, true},
      {0x04020004u, true},  {std::nullopt, true},
  };
  for (const Case& c : cases) {
    platform::SettingsStore store;
    platform::Profile profile(store, kAppKey);
    if (c.stored) profile.WriteInt("General", "Version", static_cast<int>(*c.stored));
    // Writes a value two levels down, in Bar0, while the check looks at the key above it.
    // Migration therefore has to remove the whole key with what lies under it, not just a value.
    store.SetValue(std::string(kAppKey) + "\\ToolBarState-Summary\\Bar0", "BarID",
                   platform::SettingValue::OfNumber(59397));
    MigrateQrxSettings(profile);
    EXPECT_EQ(store.KeyExists(std::string(kAppKey) + "\\ToolBarState-Summary"), c.kept)
        << (c.stored ? *c.stored : 0);
    // The current version is stored in every case, whether or not layouts were deleted or a
    // version was there before.
    EXPECT_EQ(static_cast<std::uint32_t>(profile.GetInt("General", "Version", 0)),
              kQrxVersionNumber);
  }
}

TEST(QrxStartupTest, MigrationWithoutOldLayoutsStoresTheVersion) {
  platform::SettingsStore store;
  platform::Profile profile(store, kAppKey);
  // Old enough for the deletion, but there are no layouts to delete; the version must be brought
  // up to date all the same.
  profile.WriteInt("General", "Version", 0x03000000);
  MigrateQrxSettings(profile);
  EXPECT_EQ(static_cast<std::uint32_t>(profile.GetInt("General", "Version", 0)),
            kQrxVersionNumber);
}

// Stands in for the file system, so the cases do not depend on real folders. Only these two paths
// count as folders.
bool IsFolderFake(const std::string& path) { return path == "/photos" || path == "/"; }

TEST(QrxStartupTest, CommandLineDecidesWhatTheStartOpens) {
  using Action = QrxCommandLine::Action;
  // The cases fix the precedence: New beats Browse, and Browse beats plain files. After the Browse
  // flag the last plain argument is the folder, so "/a", "/b" gives "/b", and it is taken without
  // being a known folder.
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    const char* target;
  };
  const Case cases[] = {
      {{}, Action::kNothing, ""},
      {{"/photos/a.bmp"}, Action::kOpenFile, "/photos/a.bmp"},
      {{"/photos"}, Action::kOpenFolder, "/photos"},
      {{"/"}, Action::kOpenFolder, "/"},
      {{"-Browse", "/photos"}, Action::kBrowse, "/photos"},
      {{"--Browse", "/a", "/b"}, Action::kBrowse, "/b"},
      {{"-Browse"}, Action::kBrowse, ""},
      {{"-New"}, Action::kNewImage, ""},
      {{"-New", "-Browse", "/photos"}, Action::kNewImage, ""},
      // Flags compare exactly: other spellings are ignored.
      {{"-browse", "/photos/a.bmp"}, Action::kOpenFile, "/photos/a.bmp"},
      {{"-NEW"}, Action::kNothing, ""},
      // A plain argument before the flag is a file, not the browse folder.
      {{"/photos/a.bmp", "-Browse"}, Action::kBrowse, ""},
  };
  for (const Case& c : cases) {
    // Begins with leftover text to show that Decide overwrites the target even when there is
    // nothing to open; the cases with an empty target would fail otherwise.
    std::string target = "stale";
    const QrxCommandLine line = ParseQrxCommandLine(c.arguments);
    EXPECT_EQ(line.Decide(&IsFolderFake, &target), c.action) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(target, c.target) << ::testing::PrintToString(c.arguments);
  }
}

TEST(QrxStartupTest, EveryPlainArgumentOpensInItsOrder) {
  // The first plain argument settles the action, while files keeps all three in order, the folder
  // among them. The unknown flag is dropped without taking the argument after it.
  const QrxCommandLine line = ParseQrxCommandLine({"/photos/a.bmp", "-Unknown", "/photos", "/photos/b.png"});
  std::string target;
  EXPECT_EQ(line.Decide(&IsFolderFake, &target), QrxCommandLine::Action::kOpenFile);
  EXPECT_EQ(line.files, (std::vector<std::string>{"/photos/a.bmp", "/photos", "/photos/b.png"}));
}

TEST(QrxStartupTest, ToolSettingsAndDefaults) {
  platform::SettingsStore store;
  platform::Profile profile(store, kAppKey);
  QrxAppState state(profile);
  // Loading must overwrite what the state already holds: with nothing stored, 7 becomes the
  // default of 1.
  state.save_format = 7;
  LoadToolSettings(profile, state);
  EXPECT_EQ(state.undo_mode, kUndoMemory);
  EXPECT_EQ(state.colours.foreground, (RgbColour{255, 255, 255}));
  EXPECT_EQ(state.colours.background, (RgbColour{0, 0, 0}));
  EXPECT_EQ(state.save_format, 1);
  EXPECT_FALSE(state.tools.view_grid);

  profile.WriteInt("General", "UndoMode", 2);
  // Only green is stored, so red and blue keep their default of 255 and the colour is 255, 12,
  // 255. The grid setting below is 5 to show that a number other than 1 also counts as on.
  profile.WriteInt("Palette", "ForegroundGreen", 12);
  profile.WriteInt("General", "ViewGrid", 5);
  profile.WriteInt("General", "SelectionFeather", 3);
  LoadToolSettings(profile, state);
  EXPECT_EQ(state.undo_mode, kUndoDisk);
  EXPECT_EQ(state.colours.foreground, (RgbColour{255, 12, 255}));
  EXPECT_TRUE(state.tools.view_grid);
  EXPECT_EQ(state.tools.selection_feather, 3);

  // A damaged undo mode falls back to memory.
  profile.WriteInt("General", "UndoMode", 9);
  LoadToolSettings(profile, state);
  EXPECT_EQ(state.undo_mode, kUndoMemory);
}

TEST(QrxStartupTest, CaptureSecondsNeverBelowTwo) {
  struct Case {
    std::optional<int> stored;
    int seconds;
  };
  // Missing, zero, one and negative values are all raised to 2, while 2 and 9 pass unchanged.
  const Case cases[] = {{std::nullopt, 2}, {0, 2}, {1, 2}, {-5, 2}, {2, 2}, {9, 9}};
  for (const Case& c : cases) {
    platform::SettingsStore store;
    platform::Profile profile(store, kAppKey);
    if (c.stored) profile.WriteInt("Capture", "Seconds", *c.stored);
    EXPECT_EQ(ReadCaptureSettings(profile).seconds, c.seconds);
  }
  platform::SettingsStore store;
  platform::Profile profile(store, kAppKey);
  const CaptureSettings defaults = ReadCaptureSettings(profile);
  EXPECT_EQ(defaults.key, 10);
  EXPECT_EQ(defaults.activation, 0);
  EXPECT_FALSE(defaults.multiple_captures);
}

}  // namespace
}  // namespace imageeditor
