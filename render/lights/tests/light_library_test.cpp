// The light library: the command's window over a temporary library folder,
// the question before a change is dropped, saving, clearing, the angle
// pick of three points, and handing a file to the opener.
#include "render/lights/light_library.h"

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
#include "render/lights/light_property.h"

namespace render::lights {
namespace {

namespace fs = std::filesystem;
using command::testing::CommandHarness;

// Scans the slots from 0 and gives the first whose keyword matches, so the tests can place
// commands by keyword without knowing slot numbers; -1 when no slot has it.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// Each test gets its own harness and its own folder on disk, so a light saved by one test is not
// listed in another. h is declared first and so destroyed last: its profile is still alive when
// the destructor's body clears the application's pointer to it.
class LightLibraryTest : public ::testing::Test {
 protected:
  LightLibraryTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CLightLibrary>(SlotOf("LIGHTLIBRARY"));
    h.Put<CLightProperty>(SlotOf("LIGHTPROPERTY"));
    std::random_device random;
    // The random number keeps test runs that overlap on one machine out of each other's folders.
    folder = fs::temp_directory_path() / ("orv_light_library_" + std::to_string(random()));
    fs::create_directories(folder);
  }
  ~LightLibraryTest() override {
    platform::SetAppProfile(nullptr);
    std::error_code ec;
    // With an error_code a failed removal is reported instead of thrown; an exception leaving the
    // destructor would end the whole test program.
    fs::remove_all(folder, ec);
  }
  // Starts the command by its menu id and lets the queued work run before asking which command is
  // current. Null when the menu command is refused or a different kind of command is current, so
  // callers assert on the result before using it.
  CLightLibrary* Open() {
    if (!h.app().OnMenuCommand(CLightLibrary::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CLightLibrary*>(h.app().current_command());
  }
  // Writes a default light with the given name and kind into the test's folder. A failed ASSERT
  // here leaves only this helper: the test is marked as failed but goes on running.
  void PutLight(const std::string& name, int kind) {
    LightRecord light{};
    InitLight(&light);
    light.Kind = kind;
    SetFieldText(light.Name, name);
    ASSERT_TRUE(SaveLightLibrary(folder, &light, false));
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& m : h.user().messages) texts.push_back(m.text);
    return texts;
  }

  CommandHarness h;
  fs::path folder;
};

constexpr const char* kAsk = "ライトライブラリが変更されています。\n保存しますか?";

TEST_F(LightLibraryTest, ClosingAsksOnlyAfterAChange) {
  CLightLibrary* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightLibraryDlg& d = cmd->dialog();
  ASSERT_TRUE(d.window_exists());
  EXPECT_FALSE(d.Visible(kLibraryApply)) << "no opener to hand a light to";
  d.PressButton(2);
  h.RunUntilIdle();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(h.app().current_command(), nullptr);

  // The same dialog reference serves both runs, so the test relies on the command object staying
  // in its slot when a run ends.
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_FALSE(LightsDiffer(d.record, d.saved)) << "every run starts with the default light";
  // The row chosen is not always the kind stored: rows 1 and 2 give kinds 1 and 2, but row 3 gives
  // kind 4.
  d.page1().UserSelect(kLightKind, 3);
  // The answer has to be queued before the button is pressed, since the question comes up while
  // the press is being handled.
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
  h.user().QueueReply(platform::kIdNo);
  d.PressButton(2);
  h.RunUntilIdle();
  EXPECT_FALSE(d.window_exists());
  EXPECT_EQ(d.record.Kind, 4) << "No keeps the values";
  EXPECT_FALSE(LightsDiffer(d.record, d.saved)) << "but no longer counts them as changed";
}

TEST_F(LightLibraryTest, SaveClearAndLoadInAFolder) {
  PutLight("lamp", 2);
  CLightLibrary* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightLibraryDlg& d = cmd->dialog();
  d.PressButton(kLibrarySave);
  EXPECT_TRUE(Messages().empty()) << "no folder selected: nothing happens";
  d.ShowFolder(folder.string());
  ASSERT_EQ(d.files.size(), 1);

  // The name goes straight into the record, past the page's edit field; saving then takes the file
  // name from it, desk.lig.
  SetFieldText(d.record.Name, "desk");
  d.page1().UserSelect(kLightKind, 3);
  d.PressButton(kLibrarySave);
  ASSERT_TRUE(fs::exists(folder / "desk.lig"));
  EXPECT_EQ(d.files.items()[0].name, "desk") << "a new item at the front";
  EXPECT_FALSE(LightsDiffer(d.record, d.saved));

  // A click on another file after a change asks first.
  d.page1().UserSelect(kLightKind, 1);
  h.user().QueueReply(platform::kIdCancel);
  // Row 1 is now lamp, because saving put desk in front of it at row 0. A cancelled question makes
  // ClickFile return false and leaves both the record and its unsaved kind alone.
  EXPECT_FALSE(d.ClickFile(1));
  EXPECT_EQ(d.record.Kind, 1);
  h.user().QueueReply(platform::kIdNo);
  ASSERT_TRUE(d.ClickFile(1));
  EXPECT_EQ(FieldText(d.record.Name), "lamp");
  EXPECT_EQ(d.record.Kind, 2);

  // A dropped text is saved but is not the dialog's record.
  d.page1().UserSelect(kLightKind, 3);
  LightRecord other{};
  InitLight(&other);
  SetFieldText(other.Name, "other");
  ASSERT_TRUE(d.files.DropText(library::LightRecordText(other)));
  // SaveRecord gets a record of its own here. If it also refreshed the dialog's saved copy, the
  // kind 4 chosen above would no longer count as a change and would be lost without a question.
  ASSERT_TRUE(d.SaveRecord(other));
  EXPECT_TRUE(LightsDiffer(d.record, d.saved)) << "the dialog's own change still counts";

  h.user().QueueReply(platform::kIdNo);
  d.PressButton(kLibraryClear);
  LightRecord fresh{};
  InitLight(&fresh);
  EXPECT_FALSE(LightsDiffer(d.record, fresh)) << "a default light after No";
  EXPECT_EQ(FieldText(d.record.Name), "");
  EXPECT_EQ(d.selected_file, -1);
  d.PressButton(2);
}

TEST_F(LightLibraryTest, ThePickedAngleGoesIntoTheLibrarysLight) {
  CLightLibrary* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightLibraryDlg& d = cmd->dialog();
  d.UserSelect(kLightLibraryTabs, 1);
  d.page1().UserSelect(kLightKind, 3);  // a change: the pick asks nothing
  d.page2().PressButton(kConeAPick);
  h.RunUntilIdle();
  ASSERT_FALSE(d.window_exists());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(h.last_prompt(), "角度の中心を指示");
  h.ClickAt(0, 0);
  h.ClickAt(0, 1);
  // The first click is the centre. The second lies at 90 degrees and the third at 0, so going
  // counterclockwise from one to the other is 270; the angle stored is the smaller one, 360 - 270
  // = 90.
  h.ClickAt(1, 0);  // 270 degrees apart
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  EXPECT_DOUBLE_EQ(d.record.ConeA, 90);
  EXPECT_EQ(d.tab, 1);
  EXPECT_FALSE(d.PickPending());
  // The kind chosen before the pick survives the closing and reopening of the window. It is still
  // unsaved, which is why the last press needs a queued answer.
  EXPECT_EQ(d.record.Kind, 4);
  h.user().QueueReply(platform::kIdNo);
  d.PressButton(2);
}

// An opener that only records what it is told. CloseLibrary counts the call and does not destroy
// the window, so the test has to do that itself.
class RecordingOwner : public LightLibraryOwner {
 public:
  void ApplyLibraryText(const std::string& text) override { texts.push_back(text); }
  void CloseLibrary() override { ++closes; }
  std::vector<std::string> texts;
  int closes = 0;
};

TEST_F(LightLibraryTest, AnOpenerGetsTheFilesTextAndItsKeys) {
  PutLight("spot", 4);
  RecordingOwner owner;
  CLightLibraryDlg d;
  // Mode and owner are set before Open, which uses them to show the apply button and to read the
  // window place from the keys starting with Set.
  d.mode = 1;
  d.owner = &owner;
  h.profile().WriteInt("LightLibrary", "Setx", 40);
  h.profile().WriteInt("LightLibrary", "Setcx", 500);
  h.profile().WriteInt("LightLibrary", "Setcy", 400);
  d.Open();
  EXPECT_TRUE(d.Visible(kLibraryApply));
  EXPECT_TRUE(d.window_place.move) << "an opener's library comes back where it was";
  EXPECT_EQ(d.window_place.x, 40);
  // The file was saved as spot; finding it as SPOT shows that the name is matched without regard
  // to case.
  d.ResetAndSelect(folder, "SPOT");
  ASSERT_EQ(d.selected_file, 0);
  EXPECT_EQ(d.record.Kind, 4);
  d.page1().UserSelect(kLightKind, 2);  // an unsaved change
  d.PressButton(kLibraryApply);
  ASSERT_EQ(owner.texts.size(), 1u);
  LightRecord handed{};
  ASSERT_TRUE(library::ReadLightRecordText(owner.texts[0], &handed));
  EXPECT_EQ(handed.Kind, 4) << "the file's light";
  EXPECT_EQ(d.record.Kind, 2) << "the change in the dialog is kept";
  h.user().QueueReply(platform::kIdNo);
  d.PressButton(2);
  EXPECT_EQ(owner.closes, 1);
  d.window_place.rect = {1, 2, 301, 202};
  d.DestroyWindow();
  // The width is taken from the edges, 301 - 1 = 300, and replaces the 500 written at the start.
  EXPECT_EQ(h.profile().GetInt("LightLibrary", "Setcx", 0), 300);
  // A missing key reads as the default passed in, so 0 here means that nothing was stored under
  // the plain name.
  EXPECT_EQ(h.profile().GetInt("LightLibrary", "cx", 0), 0) << "mode 0's keys untouched";
}

// The library opened by the light property dialog: a file handed to the
// chosen light, and a pick in the library that reopens both with the
// folder, file, light and tab it had.
TEST_F(LightLibraryTest, ThePropertyDialogsLibraryAndItsPick) {
  PutLight("spot", 4);
  const int index = h.doc().AddLight(0, 0, 0, 1, 1, -1, 3);
  h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  // The flag is set directly on the primitive, so the count of selected ones is brought up to date
  // by hand before the command starts.
  h.doc().CountSelected();
  ASSERT_TRUE(h.app().OnMenuCommand(CLightProperty::kCommandId));
  h.RunUntilIdle();
  auto* cmd = dynamic_cast<CLightProperty*>(h.app().current_command());
  ASSERT_NE(cmd, nullptr);
  CLightPropertyDlg& d = cmd->dialog();
  ASSERT_TRUE(d.window_exists());
  EXPECT_TRUE(d.Enabled(kLightLibraryButton));
  d.PressButton(kLightLibraryButton);
  CLightLibraryDlg* library = d.library();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->mode, 1);
  EXPECT_TRUE(library->Visible(kLibraryApply));
  library->ResetAndSelect(folder, "spot");
  ASSERT_EQ(library->selected_file, 0);

  // Rows count from 0 and lights from 1, so row 5 is light 6. The lights array is indexed by light
  // number, not by row.
  d.ChooseItem(5);  // light 6
  library->PressButton(kLibraryApply);
  EXPECT_EQ(d.lights[6].Kind, 4);
  EXPECT_EQ(d.list().Label(5), "6 : spot");

  // A pick in the library window.
  library->UserSelect(kLightLibraryTabs, 1);
  library->page2().PressButton(kConeBPick);
  h.RunUntilIdle();
  EXPECT_EQ(d.library(), nullptr);
  EXPECT_FALSE(d.window_exists()) << "the property dialog closed for the points";
  EXPECT_EQ(h.last_prompt(), "角度の中心を指示");
  h.ClickAt(0, 0);
  h.ClickAt(1, 0);
  h.ClickAt(0, 1);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  // The library went away during the pick, so the old pointer must not be used again; the new
  // window is fetched from the dialog.
  library = d.library();
  ASSERT_NE(library, nullptr) << "the library opens again with the dialog";
  EXPECT_DOUBLE_EQ(library->record.ConeB, 90);
  EXPECT_EQ(library->tab, 1);
  EXPECT_EQ(library->files.folder(), folder);
  EXPECT_EQ(library->selected_file, 0);
  EXPECT_NE(d.lights[3].ConeB, 90) << "the drawing's light is not the one picked for";

  // Closing with the library open opens it next time with a default light.
  h.DialogCancel();
  EXPECT_EQ(h.profile().GetInt("LightProperty", "Library", 0), 1);
  h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  h.doc().CountSelected();
  // Hands the finished selection to the same command directly, which opens its dialog again
  // without going through the menu.
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  ASSERT_NE(d.library(), nullptr);
  LightRecord fresh{};
  InitLight(&fresh);
  EXPECT_FALSE(LightsDiffer(d.library()->record, fresh));
  d.library()->PressButton(2);
  EXPECT_EQ(d.library(), nullptr);
  h.DialogCancel();
  // The default is 1 this time, so reading 0 proves that the key was written and is not just
  // missing.
  EXPECT_EQ(h.profile().GetInt("LightProperty", "Library", 1), 0);
}

}  // namespace
}  // namespace render::lights
