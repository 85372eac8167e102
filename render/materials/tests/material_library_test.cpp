// The material library: the command's window over a temporary library
// folder, the question before a change is dropped, saving and loading, the
// length pick of two points, the preview following the tabs, and handing
// a file to the opener.
#include "render/materials/material_library.h"

#include <gtest/gtest.h>

#include <random>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/files/library_files.h"
#include "render/library/record_text.h"
#include "render/materials/material_property.h"

namespace render::materials {
namespace {

namespace fs = std::filesystem;
using command::testing::CommandHarness;

// Finds a command's slot by its keyword, so the tests do not depend on slot numbers; -1 means that
// no slot has it.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// Gives each test a command harness with the library and property commands in their slots, and a
// temporary folder for material files. The commands run as in the program: started from the menu,
// driven by the harness's idle loop and answered through queued replies.
class MaterialLibraryTest : public ::testing::Test {
 protected:
  MaterialLibraryTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CMaterialLibrary>(SlotOf("MATERIALLIBRARY"));
    h.Put<CMaterialProperty>(SlotOf("MATERIALPROPERTY"));
    // The random suffix keeps test runs on one machine out of each other's folders.
    std::random_device random;
    folder = fs::temp_directory_path() / ("orv_material_library_" + std::to_string(random()));
    fs::create_directories(folder);
  }
  ~MaterialLibraryTest() override {
    // The profile belongs to the harness, which is destroyed after this body, so the global
    // pointer is cleared while it still points to a live object.
    platform::SetAppProfile(nullptr);
    std::error_code ec;
    // With an error code a failed removal does not throw, which inside a destructor would end the
    // program.
    fs::remove_all(folder, ec);
  }
  // Starts the library from the menu and lets the harness run until idle before asking for the
  // current command. Null means that the start was refused or another command is current, so
  // callers check it before use.
  CMaterialLibrary* Open() {
    if (!h.app().OnMenuCommand(CMaterialLibrary::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CMaterialLibrary*>(h.app().current_command());
  }
  // Writes a default material with the given name and exponent into the folder. The exponent is
  // the mark by which a test sees that the file was really read.
  void PutMaterial(const std::string& name, double exponent) {
    MaterialRecord m{};
    InitMaterial(&m);
    m.SpecularExponent = exponent;
    SetFieldText(m.Name, name);
    ASSERT_TRUE(SaveMaterialLibrary(folder, &m, false));
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& m : h.user().messages) texts.push_back(m.text);
    return texts;
  }

  CommandHarness h;
  fs::path folder;
};

constexpr const char* kAsk = "材質ライブラリが変更されています。\n保存しますか?";

TEST_F(MaterialLibraryTest, ClosingAsksOnlyAfterAChange) {
  CMaterialLibrary* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialLibraryDlg& d = cmd->dialog();
  ASSERT_TRUE(d.window_exists());
  EXPECT_FALSE(d.Visible(kMatLibraryApply)) << "no opener to hand a material to";
  // Nothing was edited, so closing needs no reply and ends the command as well.
  d.PressButton(2);
  h.RunUntilIdle();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(h.app().current_command(), nullptr);

  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_FALSE(MaterialsDiffer(d.record, d.saved)) << "every run starts with the default material";
  d.page(0).UserSetText(kMatName, "brick");
  ASSERT_EQ(FieldText(d.record.Name), "brick");
  // The reply is queued before the press, because the question is asked and answered while the
  // button is handled.
  h.user().QueueReply(platform::kIdCancel);
  d.PressButton(2);
  h.RunUntilIdle();
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), kAsk);
  EXPECT_TRUE(d.window_exists()) << "Cancel keeps the window open";
  h.user().QueueReply(platform::kIdYes);
  d.PressButton(2);
  h.RunUntilIdle();
  EXPECT_TRUE(d.window_exists()) << "Yes without a folder: the save fails and the window stays";
  // With No the window can close although nothing was saved; the record then becomes the new state
  // to compare against.
  h.user().QueueReply(platform::kIdNo);
  d.PressButton(2);
  h.RunUntilIdle();
  EXPECT_FALSE(d.window_exists());
  EXPECT_EQ(FieldText(d.record.Name), "brick") << "No keeps the values";
  EXPECT_FALSE(MaterialsDiffer(d.record, d.saved)) << "but no longer counts them as changed";
}

TEST_F(MaterialLibraryTest, SaveClearAndLoadInAFolder) {
  PutMaterial("wood", 7);
  CMaterialLibrary* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialLibraryDlg& d = cmd->dialog();
  d.PressButton(kMatLibrarySave);
  EXPECT_TRUE(Messages().empty()) << "no folder selected: nothing happens";
  // The file written before the start appears in the list now, so saving one more makes two.
  d.ShowFolder(folder.string());

  d.page(0).UserSetText(kMatName, "stone");
  d.PressButton(kMatLibrarySave);
  ASSERT_TRUE(fs::exists(folder / "stone.mat"));
  EXPECT_EQ(d.files.size(), 2);
  EXPECT_FALSE(MaterialsDiffer(d.record, d.saved));

  // The save just made record and saved copy equal, so loading another file asks nothing and needs
  // no queued reply.
  ASSERT_TRUE(d.ClickFile(d.files.Find("wood")));
  EXPECT_EQ(FieldText(d.record.Name), "wood");
  EXPECT_DOUBLE_EQ(d.record.SpecularExponent, 7);

  d.page(0).UserSetText(kMatName, "changed");
  // Cancel stops the load: the click reports false and the edited name stays.
  h.user().QueueReply(platform::kIdCancel);
  EXPECT_FALSE(d.ClickFile(d.files.Find("stone")));
  EXPECT_EQ(FieldText(d.record.Name), "changed");
  h.user().QueueReply(platform::kIdNo);
  // Clearing drops the edit after No, deselects the file and writes nothing to the folder.
  d.PressButton(kMatLibraryClear);
  MaterialRecord fresh{};
  InitMaterial(&fresh);
  EXPECT_FALSE(MaterialsDiffer(d.record, fresh)) << "a default material after No";
  EXPECT_EQ(d.selected_file, -1);
  EXPECT_FALSE(fs::exists(folder / "changed.mat"));
  d.PressButton(2);
  h.RunUntilIdle();

  // The folder is put into the profile before the start, since the window reads it on opening.
  h.profile().WriteString("MaterialLibrary", "Path", folder.string());
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().files.size(), 2) << "the folder of \"Path\" is shown";
  cmd->dialog().PressButton(2);
  h.RunUntilIdle();
}

TEST_F(MaterialLibraryTest, ThePickedLengthGoesIntoTheTileSizeEvenForTheSphere) {
  for (bool sphere : {false, true}) {
    SCOPED_TRACE(sphere ? "sphere mapping" : "plain mapping");
    CMaterialLibrary* cmd = Open();
    ASSERT_NE(cmd, nullptr);
    CMaterialLibraryDlg& d = cmd->dialog();
    // Bit 0x80 switches the texture to sphere mapping, which has its own pair of values, the
    // repeats. The picked length must still go to the tile width.
    if (sphere) d.record.Texture.MapFlags = 0x80;
    // This also makes the record differ from the saved one, so a question would be due if the pick
    // counted as closing.
    d.record.Texture.RepeatsAcross = 2;
    // Messages pile up over both rounds of the loop, so the count is compared rather than tested
    // for zero.
    const size_t asked = Messages().size();
    d.UserSelect(kMaterialLibraryTabs, 2);
    d.page(2).PressButton(kPictureWidthPick);
    h.RunUntilIdle();
    ASSERT_FALSE(d.window_exists());
    EXPECT_EQ(Messages().size(), asked) << "a changed record: the pick still asks nothing";
    EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
    h.ClickAt(0, 0);
    // The distance from (0, 0) to (5, 12) is the root of 25 + 144, which is 13.
    h.ClickAt(5, 12);
    h.RunUntilIdle();
    ASSERT_TRUE(d.window_exists()) << "the window opens again";
    EXPECT_DOUBLE_EQ(d.record.Texture.TileWidth, 13);
    EXPECT_DOUBLE_EQ(d.record.Texture.RepeatsAcross, 2) << "the sphere pair is never the target";
    EXPECT_EQ(d.tab, 2);
    EXPECT_FALSE(d.PickPending());
    // The picked length is an unsaved change, so this close does ask.
    h.user().QueueReply(platform::kIdNo);
    d.PressButton(2);
    h.RunUntilIdle();
  }
}

TEST_F(MaterialLibraryTest, ThePreviewFollowsTheTabsAndRepaintsOnlyOnAModeChange) {
  CMaterialLibrary* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialLibraryDlg& d = cmd->dialog();
  int repaints = 0;
  d.repaint_preview = [&] { ++repaints; };
  // Tabs 0 and 1 both show the ball. The mode stays the same, so no repaint is requested.
  d.UserSelect(kMaterialLibraryTabs, 1);
  EXPECT_EQ(repaints, 0) << "tab 0 to 1 keeps the ball";
  d.UserSelect(kMaterialLibraryTabs, 4);
  EXPECT_EQ(d.preview().mode, preview::kPreviewBump);
  EXPECT_EQ(repaints, 1);
  d.UserSelect(kMaterialLibraryTabs, 3);
  EXPECT_EQ(d.preview().mode, preview::kPreviewAlpha);
  d.PressButton(2);
  h.RunUntilIdle();
}

// Stands in for the window that opened the library and records the texts handed over and the
// number of closes.
class RecordingOwner : public MaterialLibraryOwner {
 public:
  void ApplyLibraryText(const std::string& text) override { texts.push_back(text); }
  void CloseLibrary() override { ++closes; }
  std::vector<std::string> texts;
  int closes = 0;
};

TEST_F(MaterialLibraryTest, AnOpenerGetsTheFilesTextAndTheSetKeys) {
  PutMaterial("glass", 40);
  RecordingOwner owner;
  CMaterialLibraryDlg d;
  // Mode and owner are set before Open, which decides by them whether the apply button shows and
  // which profile keys give the window's place.
  d.mode = 1;
  d.owner = &owner;
  h.profile().WriteInt("MaterialLibrary", "Setx", 40);
  h.profile().WriteInt("MaterialLibrary", "Setcx", 500);
  h.profile().WriteInt("MaterialLibrary", "Setcy", 400);
  d.Open();
  EXPECT_TRUE(d.Visible(kMatLibraryApply));
  EXPECT_TRUE(d.window_place.move) << "an opener's library comes back where it was";
  EXPECT_EQ(d.window_place.x, 40);
  d.ResetAndSelect(folder, "glass");
  // The folder holds one file, so its index is 0, and the exponent shows that it was loaded.
  ASSERT_EQ(d.selected_file, 0);
  EXPECT_DOUBLE_EQ(d.record.SpecularExponent, 40);
  d.page(0).UserSetText(kMatName, "edited");  // an unsaved change
  // Applying hands over the selected file's material and not the edited record, and it leaves the
  // edit in place.
  d.PressButton(kMatLibraryApply);
  ASSERT_EQ(owner.texts.size(), 1u);
  MaterialRecord handed{};
  ASSERT_TRUE(library::ReadMaterialRecordText(owner.texts[0], &handed));
  EXPECT_EQ(FieldText(handed.Name), "glass") << "the file's material";
  EXPECT_EQ(FieldText(d.record.Name), "edited") << "the change in the dialog is kept";
  // The edit is still unsaved, so closing asks; after No the owner is told once.
  h.user().QueueReply(platform::kIdNo);
  d.PressButton(2);
  EXPECT_EQ(owner.closes, 1);
  // The rectangle holds edges, not a size: 301 - 1 = 300 is the width that DestroyWindow stores.
  d.window_place.rect = {1, 2, 301, 202};
  d.DestroyWindow();
  EXPECT_EQ(h.profile().GetInt("MaterialLibrary", "Setcx", 0), 300);
  EXPECT_EQ(h.profile().GetInt("MaterialLibrary", "cx", 0), 0) << "mode 0's keys untouched";
}

// The library opened by the material property dialog: a file handed to
// the chosen material, and a length pick in the library that reopens both
// with the folder, file, material and tab it had.
TEST_F(MaterialLibraryTest, ThePropertyDialogsLibraryAndItsPick) {
  PutMaterial("glass", 40);
  const int line = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  // The line was marked selected through its flags, so the document's count is brought up to date
  // before the command starts.
  h.doc().CountSelected();
  ASSERT_TRUE(h.app().OnMenuCommand(CMaterialProperty::kCommandId));
  h.RunUntilIdle();
  auto* cmd = dynamic_cast<CMaterialProperty*>(h.app().current_command());
  ASSERT_NE(cmd, nullptr);
  CMaterialPropertyDlg& d = cmd->dialog();
  ASSERT_TRUE(d.window_exists());
  EXPECT_TRUE(d.Enabled(kMaterialLibraryButton));
  d.PressButton(kMaterialLibraryButton);
  CMaterialLibraryDlg* library = d.library();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->mode, 1);
  EXPECT_TRUE(library->Visible(kMatLibraryApply));
  library->ResetAndSelect(folder, "glass");
  ASSERT_EQ(library->selected_file, 0);

  // The chosen item is the target of the next apply: the file goes into material 6 and its label
  // changes with it.
  d.ChooseItem(6);
  library->PressButton(kMatLibraryApply);
  EXPECT_EQ(FieldText(d.materials[6].Name), "glass");
  EXPECT_DOUBLE_EQ(d.materials[6].SpecularExponent, 40);
  EXPECT_EQ(d.list().Label(6), "6 : glass");

  // A pick in the library window.
  library->UserSelect(kMaterialLibraryTabs, 4);
  library->page(4).PressButton(kPictureHeightPick);
  h.RunUntilIdle();
  // The pick closes both windows and the library object is gone, so the old pointer must not be
  // used; it is fetched again after the two points.
  EXPECT_EQ(d.library(), nullptr);
  EXPECT_FALSE(d.window_exists()) << "the property dialog closed for the points";
  EXPECT_EQ(h.profile().GetInt("MaterialProperty", "Library", 0), 1);
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  h.ClickAt(0, 0);
  // The distance from (0, 0) to (30, 40) is 50, and it goes into the bump picture's height because
  // tab 4 asked for it.
  h.ClickAt(30, 40);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  library = d.library();
  ASSERT_NE(library, nullptr) << "the library opens again with the dialog";
  EXPECT_DOUBLE_EQ(library->record.Bump.TileHeight, 50);
  EXPECT_EQ(FieldText(library->record.Name), "glass");
  EXPECT_EQ(library->tab, 4);
  EXPECT_EQ(library->files.folder(), folder);
  EXPECT_EQ(library->selected_file, 0);
  EXPECT_NE(d.materials[6].Bump.TileHeight, 50) << "the table's material is not the one picked for";

  // Closed from the property dialog: "Library" remembers it was open.
  h.DialogCancel();
  EXPECT_EQ(h.profile().GetInt("MaterialProperty", "Library", 0), 1);
}

}  // namespace
}  // namespace render::materials
