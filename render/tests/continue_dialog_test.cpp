/*
 * Drives the continue dialog through its model, by setting controls and pressing buttons as a user
 * would, and checks the outcome in the dialog, the profile and the recorded messages. The fixture
 * installs a profile and a folder picker as process-wide pointers before a dialog is made, and
 * each test starts from a fresh settings store. A choice travels from the controls to the dialog's
 * settings and the profile on OK, and a second dialog reads it back from there.
 */
#include "render/continue_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/render_dialogs.h"
#include "render/render_settings_sheet.h"

namespace render {
namespace {

namespace fs = std::filesystem;
namespace rc = render_color_control;

class PickedFolder : public RenderSettingsServices {
 public:
  // Notes where browsing was asked to begin; an empty answer stands for a cancelled picker.
  std::optional<std::string> PickFolder(const std::string& start) override {
    started_at = start;
    return folder;
  }
  std::optional<std::string> folder;
  std::string started_at;
};

class ContinueDialogTest : public ::testing::Test {
 protected:
  ContinueDialogTest() : profile(store, "test") {
    platform::SetAppProfile(&profile);
    SetRenderSettingsServices(&picker);
    folder = fs::temp_directory_path() / "orv_continue_dialog";
    fs::create_directories(folder);
  }
  // The installed pointers refer to members, so they are cleared here, before the members are
  // destroyed.
  ~ContinueDialogTest() override {
    SetRenderSettingsServices(nullptr);
    platform::SetAppProfile(nullptr);
    fs::remove_all(folder);
  }
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  platform::SettingsStore store;
  platform::Profile profile;
  PickedFolder picker;
  fs::path folder;
};

TEST_F(ContinueDialogTest, OpensWithTheStoredChoicesAndOkWritesThemWithASeparator) {
  CRenderContinueDlg d;
  d.Open();
  EXPECT_EQ(d.Text(kContinueFolder), "");
  EXPECT_TRUE(d.Checked(rc::k24Bit));
  EXPECT_TRUE(d.Checked(rc::kOctree));
  d.UserSetText(kContinueFolder, folder.string());
  // Both buttons of each pair are set, so the test does not lean on the model clearing the other
  // one.
  d.UserSetChecked(rc::k8Bit, true);
  d.UserSetChecked(rc::k24Bit, false);
  d.UserSetChecked(rc::kHalftone, true);
  d.UserSetChecked(rc::kOctree, false);
  d.PressButton(1);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.settings.folder, folder.string() + "/");
  const SeriesSettings stored = ReadSeriesSettings(profile);
  EXPECT_EQ(stored.folder, folder.string() + "/");
  EXPECT_EQ(stored.bit_count, 8);
  EXPECT_EQ(stored.palette, 0);
  // Opened again: the stored choices, the separator not doubled.
  CRenderContinueDlg again;
  again.Open();
  EXPECT_TRUE(again.Checked(rc::k8Bit));
  EXPECT_TRUE(again.Checked(rc::kHalftone));
  again.PressButton(1);
  EXPECT_EQ(again.settings.folder, folder.string() + "/");
}

TEST_F(ContinueDialogTest, AnEmptyOrMissingFolderIsRefusedAndTheDialogStays) {
  for (const std::string& typed : {std::string(), (folder / "missing").string()}) {
    CRenderContinueDlg d;
    d.Open();
    d.UserSetText(kContinueFolder, typed);
    // Emptied after opening, so the count below covers this press alone.
    services.messages.clear();
    d.PressButton(1);
    EXPECT_TRUE(d.is_open()) << typed;
    EXPECT_EQ(d.focus_request(), kContinueFolder);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find("が不正です"), std::string::npos);
  }
  // The fallback text comes back only if neither refused press wrote a path.
  EXPECT_EQ(profile.GetString("RayTraceContinue", "Path", "unset"), "unset");
}

TEST_F(ContinueDialogTest, BrowseReplacesTheFolderUnlessCancelled) {
  CRenderContinueDlg d;
  d.Open();
  d.UserSetText(kContinueFolder, "/start");
  picker.folder = folder.string();
  d.PressButton(kContinueBrowse);
  // The typed text reaches the picker unchanged; it is not checked against the disk first.
  EXPECT_EQ(picker.started_at, "/start");
  EXPECT_EQ(d.Text(kContinueFolder), folder.string());
  picker.folder.reset();
  d.PressButton(kContinueBrowse);
  EXPECT_EQ(d.Text(kContinueFolder), folder.string());
}

}  // namespace
}  // namespace render
