/*
 * Drives the settings sheet of the RSET command as a user would, and checks what its pages show
 * and which profile keys are left after OK or Cancel. The fixture puts the command into its slot
 * of a command harness and replaces sound and the file choosers with recorders. A test may store
 * keys first, since the sheet reads the profile when it opens. It then calls Open, edits the
 * pages, closes with DialogOk or DialogCancel, and reads the keys back.
 */
#include "render/render_settings_sheet.h"

#include <gtest/gtest.h>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "render/render_settings.h"
#include "render/files/file_types.h"
#include "render/rset_command.h"
#include "render/tests/render_test_support.h"
#include "ui/dialog_model.h"
#include "ui/spin.h"

namespace render {
namespace {

namespace sc = settings_control;
namespace fc = files_control;
using command::testing::CommandHarness;

// Finds the slot by its keyword, so the tests do not depend on its number. The result is -1 when
// no slot carries the keyword.
int RsetSlot() {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == "RSET") return slot;
  return -1;
}

// Answers both choosers with preset values; one left unset means that the user chose nothing.
// started_at holds the start of the latest request of either kind.
class ScriptedServices : public RenderSettingsServices {
 public:
  std::optional<std::string> PickFolder(const std::string& start) override {
    started_at = start;
    return folder;
  }
  std::optional<std::string> ChooseWavFile(const std::string& start) override {
    started_at = start;
    return wav;
  }
  std::optional<std::string> folder, wav;
  std::string started_at;
};

class RsetSheet : public ::testing::Test {
 protected:
  RsetSheet() {
    platform::SetAppProfile(&h.profile());
    platform::SetSound(&sound);
    SetRenderSettingsServices(&services);
    // The associations stay out of the user's desktop.
    ::setenv("XDG_DATA_HOME", "/nonexistent/orv-data", 1);
    ::setenv("XDG_DATA_DIRS", "/nonexistent/orv-system", 1);
    ::setenv("XDG_CONFIG_HOME", "/nonexistent/orv-config", 1);
    cmd = h.Put<CRaytraceSet>(RsetSlot());
  }
  // The three hooks are global and point at members of this fixture, so they are cleared before
  // those members are destroyed.
  ~RsetSheet() override {
    SetRenderSettingsServices(nullptr);
    platform::SetSound(nullptr);
    platform::SetAppProfile(nullptr);
  }
  // A failed ASSERT leaves only this function, not the test that called it. Such asserts also
  // require it to return void.
  void Open() {
    // As the menu item starts it.
    ASSERT_TRUE(h.app().OnMenuCommand(CRaytraceSet::kCommandId));
    h.RunUntilIdle();
    h.RunUntilIdle();
    ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  }
  CRenderSettingsPage& page() { return cmd->dialog().settings_page(); }
  CRenderFilesPage& files() { return cmd->dialog().files_page(); }
  // No test here stores -99, so that result means the key is absent.
  int Int(const char* key, int absent = -99) {
    return h.profile().GetInt(kRaytraceSection, key, absent);
  }

  CommandHarness h;
  platform::RecordingSound sound;
  ScriptedServices services;
  // Set from Put in the constructor; the fixture does not delete it.
  CRaytraceSet* cmd = nullptr;
};

TEST_F(RsetSheet, OpensAtTheCursorWithTheDefaults) {
  Open();
  EXPECT_EQ(cmd->dialog().caption(), "レンダリングの設定");
  EXPECT_EQ(cmd->dialog().place_at_cursor, 0);
  EXPECT_EQ(cmd->dialog().Selection(kSheetTabs), 0);
  EXPECT_EQ(page().Text(sc::kRehearsal), "64") << "the sheet's own default";
  EXPECT_EQ(page().Text(sc::kScreenWidth), "640");
  EXPECT_TRUE(page().Checked(sc::kMemoryMiddle));
  EXPECT_TRUE(page().Checked(sc::kOctree));
  EXPECT_FALSE(page().Enabled(sc::kScreenWidth)) << "no fixed size";
  EXPECT_FALSE(page().Enabled(sc::kAntiWidth)) << "no anti-aliasing";
  EXPECT_FALSE(page().Enabled(sc::kWavPath));
  // The file type controls exist on the page but are neither visible nor enabled in this setup.
  for (int id : {fc::kAssociationGroup, fc::kRenderFiles, fc::kMaterialFiles, fc::kLightFiles}) {
    EXPECT_FALSE(files().Visible(id)) << id;
    EXPECT_FALSE(files().Enabled(id)) << id;
  }
  // The key is still absent here. Had opening the sheet stored its own 64, this read would give 64
  // instead of the rehearsal command's 4.
  EXPECT_EQ(ReadRenderSettings(h.profile(), kCommandRehearsalDefault).rehearsal, 4);

  // The tab last chosen is the one shown next time.
  cmd->dialog().UserSelect(kSheetTabs, 1);
  // The chosen tab is remembered even when the sheet is cancelled, unlike the values of its
  // fields.
  h.DialogCancel();
  Open();
  EXPECT_EQ(cmd->dialog().Selection(kSheetTabs), 1);
}

TEST_F(RsetSheet, MemoryChoiceOnlyForItsOwnSizes) {
  // With ListY still at its default of 50 the sizes fit no preset: the middle one is the default
  // grid and the large one is 80 each way. No button is ticked then.
  h.profile().WriteInt(kRaytraceSection, "ListX", 64);
  Open();
  for (int id : {sc::kMemoryLarge, sc::kMemoryMiddle, sc::kMemorySmall})
    EXPECT_FALSE(page().Checked(id)) << id;
  // OK without a ticked preset must leave the user's own grid sizes as they are.
  h.DialogOk();
  EXPECT_EQ(Int("ListX"), 64);
  EXPECT_EQ(Int("ListY"), -99) << "unchanged: still absent";

  Open();
  page().UserSetChecked(sc::kMemoryLarge, true);
  h.DialogOk();
  EXPECT_EQ(Int("ListX"), 80);
  EXPECT_EQ(Int("ListY"), 80);
  EXPECT_EQ(Int("ListZ"), 80);
}

TEST_F(RsetSheet, OkWritesTheKeys) {
  Open();
  page().UserSetChecked(sc::kScreenCheck, true);
  EXPECT_TRUE(page().Enabled(sc::kScreenWidth));
  page().UserSetText(sc::kScreenWidth, "800");
  page().PressButton(sc::kCopyScreenHeight);  // the height from the width
  page().UserSetChecked(sc::kAntiMix, true);
  EXPECT_TRUE(page().Enabled(sc::kAntiWidth));
  page().UserSetText(sc::kAntiWidth, "2*3");
  // The evaluate buttons are numbered from kEvaluateFirst; the one at offset 3 works on the
  // anti-aliasing width and turns 2*3 into 6.
  page().PressButton(sc::kEvaluateFirst + 3);
  EXPECT_EQ(page().Text(sc::kAntiWidth), "6");
  page().UserSetChecked(sc::kTime, true);
  page().UserSetChecked(sc::kPriorityHighest, true);
  page().UserSetChecked(sc::kHalftone, true);
  page().UserSetChecked(sc::kWavSound, true);
  EXPECT_TRUE(page().Enabled(sc::kPlay));
  h.DialogOk();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(Int("ScreenCheck"), 1);
  EXPECT_EQ(Int("ScreenWidth"), 800);
  EXPECT_EQ(Int("ScreenHeight"), 800);
  EXPECT_EQ(Int("Anti"), 2);
  EXPECT_EQ(Int("AntiWidth"), 6);
  EXPECT_EQ(Int("Time"), 1);
  EXPECT_EQ(Int("ShowTime"), 1);
  EXPECT_EQ(Int("ThreadPriority"), 2);
  // Halftone is stored as Palette 0; an absent key reads as 1.
  EXPECT_EQ(Int("Palette"), 0);
  // The sound choice is stored as a number: 2 for the WAV file, and 0 for no sound further down.
  EXPECT_EQ(Int("Alarm"), 2);
  // The untouched rehearsal number is stored as well, at the sheet's default. It has no effect
  // while RehearsalRadio is 0, as that choice gives the divisor 4.
  EXPECT_EQ(Int("Rehearsal"), 64);
  EXPECT_EQ(Int("RehearsalRadio"), 0);

  Open();
  page().UserSetChecked(sc::kNoSound, true);
  EXPECT_FALSE(page().Enabled(sc::kWavPath));
  EXPECT_FALSE(page().Enabled(sc::kPlay));
  EXPECT_FALSE(page().Enabled(sc::kBrowseWav));
  h.DialogOk();
  EXPECT_EQ(Int("Alarm"), 0);
}

TEST_F(RsetSheet, OutOfRangeAndNonNumericValuesAreRefused) {
  struct Case {
    int id;
    const char* text;
    int message;
    const char* low;
    const char* high;
  };
  // A number outside its range is answered with the limits, such as 1 and 16384 for the width.
  // Text that is no number gets a different message without limits.
  const Case cases[] = {
      {sc::kScreenWidth, "0", ui::kMsgIntegerRange, "1", "16384"},
      {sc::kRehearsal, "0", ui::kMsgIntegerRange, "1", "4096"},
      {sc::kAntiHeight, "100000", ui::kMsgIntegerRange, "1", "64"},
      {sc::kReflexive, "abc", ui::kMsgEnterInteger, "", ""},
  };
  for (const Case& c : cases) {
    Open();
    // Drops messages of earlier rounds, so that back() belongs to this case.
    h.user().Clear();
    page().UserSetText(c.id, c.text);
    h.DialogOk();
    ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog()) << c.text << ": kept open";
    ASSERT_FALSE(h.user().messages.empty());
    EXPECT_EQ(h.user().messages.back().text, ui::FormatMessage(c.message, c.low, c.high));
    // Checked in each round, also when another field was refused: one bad value must keep the good
    // ones from being stored.
    EXPECT_EQ(Int("ScreenWidth"), -99) << "nothing written";
    // The refused OK left the sheet open, so it has to be closed before the next round opens it.
    h.DialogCancel();
  }
  EXPECT_EQ(Int("Rehearsal"), -99) << "Cancel writes nothing";
}

TEST_F(RsetSheet, TypingSelectsTheChoiceWithEditCheck) {
  Open();
  page().UserSetText(sc::kRehearsal, "9");
  // Typing a number moves the choice from the fixed divisor to the user's own one. The WAV path
  // below selects its sound in the same way.
  EXPECT_TRUE(page().Checked(sc::kRehearsalN));
  EXPECT_FALSE(page().Checked(sc::kRehearsal4));
  page().UserSetText(sc::kWavPath, "/snd/end.wav");
  EXPECT_TRUE(page().Checked(sc::kWavSound));
  EXPECT_TRUE(page().Enabled(sc::kPlay));
  page().PressButton(sc::kPlay);
  EXPECT_EQ(sound.played, (std::vector<std::string>{"async:/snd/end.wav"}));
  h.DialogCancel();

  // While the key is absent the behaviour is on, as the first half shows. Stored as 0, it lets the
  // user type without changing the choice.
  h.profile().WriteInt("General", "bEditCheck", 0);
  Open();
  page().UserSetText(sc::kRehearsal, "9");
  EXPECT_TRUE(page().Checked(sc::kRehearsal4));
  h.DialogCancel();
}

TEST_F(RsetSheet, SpinStepsAreReadOnOpeningAndWrittenOnClosing) {
  h.profile().WriteInt(kRaytraceSection, "incScreenWidth", 16);
  Open();
  EXPECT_EQ(page().Spin(sc::kScreenWidth).int_step, 16);
  page().Spin(sc::kRehearsal).int_step = 4;
  // Spin steps are stored on Cancel too, unlike the field values. A step that was never set, such
  // as incAntiHeight, is written as 1.
  h.DialogCancel();
  EXPECT_EQ(Int("incScreenWidth"), 16);
  EXPECT_EQ(Int("incRehearsal"), 4);
  EXPECT_EQ(Int("incAntiHeight"), 1);
}

TEST_F(RsetSheet, BrowsingForTheWavFile) {
  // AlarmPath is the folder where the chooser starts; the file it returns is stored under
  // AlarmWav.
  h.profile().WriteString(kRaytraceSection, "AlarmPath", "/snd");
  services.wav = "/snd/chime.wav";
  Open();
  page().UserSetChecked(sc::kWavSound, true);
  page().PressButton(sc::kBrowseWav);
  EXPECT_EQ(services.started_at, "/snd");
  EXPECT_EQ(page().Text(sc::kWavPath), "/snd/chime.wav");
  h.DialogOk();
  EXPECT_EQ(h.profile().GetString(kRaytraceSection, "AlarmWav"), "/snd/chime.wav");
}

TEST_F(RsetSheet, LibraryRootsCompareWithoutCase) {
  h.profile().WriteString(kMaterialLibrarySection, "Root", "C:\\A");
  h.profile().WriteString(kMaterialLibrarySection, "Path", "C:\\A\\wood");
  Open();
  EXPECT_EQ(files().Text(fc::kMaterialRoot), "C:\\A");
  // The new text differs in case alone, so it is no change of root: the stored spelling stays and
  // Path is kept.
  files().UserSetText(fc::kMaterialRoot, "c:\\a");
  h.DialogOk();
  EXPECT_EQ(h.profile().GetString(kMaterialLibrarySection, "Root"), "C:\\A");
  EXPECT_EQ(h.profile().GetString(kMaterialLibrarySection, "Path"), "C:\\A\\wood");

  services.folder = "C:\\B";
  Open();
  files().PressButton(fc::kBrowseMaterial);
  EXPECT_EQ(files().Text(fc::kMaterialRoot), "C:\\B");
  files().UserSetChecked(fc::kNoVersionWarning, true);
  h.DialogOk();
  EXPECT_EQ(h.profile().GetString(kMaterialLibrarySection, "Root"), "C:\\B");
  // A different root empties Path, which lay under the old one. The fallback x shows that the key
  // is present and empty rather than absent.
  EXPECT_EQ(h.profile().GetString(kMaterialLibrarySection, "Path", "x"), "");
  // The ticked box is stored as 1, so 1 means that the version warning is off.
  EXPECT_EQ(h.profile().GetInt(kRenderSection, "DiffDlg", 0), 1);
  EXPECT_EQ(h.profile().GetString(kLightLibrarySection, "Root"), "")
      << "a root left at its default is not written";
}

TEST_F(RsetSheet, FileTypesAskBeforeTakingAnotherProgramsType) {
  // The test relies on this tool for registering types and is skipped where the shell cannot find
  // it.
  if (std::system("command -v update-mime-database >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no update-mime-database";
  testing::TempFolder folder;
  ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (folder.path() / "system").c_str(), 1);
  std::filesystem::create_directories(folder.path() / "system" / "mime");
  // Another program's type already claims *.mml system-wide. A line of globs2 holds weight, type
  // and pattern.
  platform::WriteFileAtomically(folder.path() / "system" / "mime" / "globs2",
                                "50:text/x-other-mml:*.mml\n");

  // CheckFileType gives -1 while the pattern belongs to the other program and 1 once it is ours.
  struct Case {
    int answer;
    int after;  // CheckFileType of the render file afterwards
  };
  // No has to come first: it leaves the type with the other program, so the second round is asked
  // again. The Yes then leaves our registration in place for the last part.
  for (const Case& c : {Case{platform::kIdNo, -1}, Case{platform::kIdYes, 1}}) {
    Open();
    EXPECT_FALSE(files().Checked(fc::kRenderFiles));
    files().SetChecked(fc::kRenderFiles, true);
    h.user().Clear();
    // Queued before OK, because the question comes up while OK is being handled.
    h.user().QueueReply(c.answer);
    h.DialogOk();
    ASSERT_EQ(h.user().messages.size(), 1u);
    EXPECT_EQ(h.user().messages[0].text, platform::MessageText(48225));
    EXPECT_EQ(CheckFileType(RenderFileType::kRenderFile), c.after);
  }
  // Unticked, our registration goes and the other program's stays.
  Open();
  EXPECT_TRUE(files().Checked(fc::kRenderFiles));
  files().SetChecked(fc::kRenderFiles, false);
  h.DialogOk();
  EXPECT_EQ(CheckFileType(RenderFileType::kRenderFile), -1);
}

}  // namespace
}  // namespace render
