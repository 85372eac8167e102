/*
 * Checks the rules behind the save and open dialogs without a window: renaming by file type, the
 * recent table list, the options dialog and the comment of a selected drawing. The options tests
 * press buttons on the dialog model, with a recording service in place of the file chooser and the
 * editor. The comment tests read real files written by their fixture, and a counting hook tells
 * whether a drawing was loaded. Stored text is CP932, while text in the dialog controls is UTF-8.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "fileio/dialogs/comment_dialogs.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

// The index counts the file types from 1. Entry 11 and index 0 leave the name alone. Only the last
// extension is replaced, so "x.y.MPZ" becomes "x.y.dwg", and a dot in a folder name does not
// count: "/a.b/plan" gets ".p21" added.
TEST(SaveDialogRules, FilterEntryRenamesTheTypedName) {
  const struct {
    const char* name;
    int index;
    const char* result;
  } cases[] = {
      {"plan.mpz", 7, "plan.dxf"},  {"plan.mpz", 11, "plan.mpz"}, {"plan.mpz", 0, "plan.mpz"},
      {"plan", 2, "plan.mpx"},      {"/a.b/plan", 10, "/a.b/plan.p21"},
      {"x.y.MPZ", 6, "x.y.dwg"},    {"plan.dxf", 1, "plan.mpz"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameForSaveFilter(c.name, c.index), c.result) << c.name;
}

TEST(SaveDialogRules, RecentTables) {
  RecentTables tables;
  for (int i = 1; i <= 11; ++i) PushRecentTable(&tables, "t" + std::to_string(i) + ".ini");
  // The eleventh pushes the oldest out.
  EXPECT_EQ(tables[0], "t11.ini");
  // Ten places hold t11 down to t2 after eleven pushes, so t1 has dropped out.
  EXPECT_EQ(tables[9], "t2.ini");
  // A listed one moves to the front without a duplicate.
  PushRecentTable(&tables, "T5.INI");
  // The match ignores case and the new spelling wins. t5 leaves its old place, so the list stays
  // at ten names and t2 keeps the last place.
  EXPECT_EQ(tables[0], "T5.INI");
  EXPECT_EQ(std::count_if(tables.begin(), tables.end(),
                          [](const std::string& t) { return platform::EqualsCp932NoCase(t, "t5.ini"); }),
            1);
  EXPECT_EQ(tables[9], "t2.ini");
  // An empty name is not pushed, so the front entry stays.
  PushRecentTable(&tables, "");
  EXPECT_EQ(tables[0], "T5.INI");

  // An empty place between two names is skipped in the combo list but does not end it.
  RecentTables few{"a.ini", "", "b.ini"};
  SaveOptionsModel model(SaveDialogChoice{}, few);
  EXPECT_EQ(model.ComboList(), (std::vector<std::string>{"a.ini", "b.ini"}));
  EXPECT_TRUE(model.FileToEdit().empty());
  // Browsing to a table also ticks the conversion box. The table enters the recent list only with
  // Accept.
  model.Browsed("/x/c.ini");
  EXPECT_TRUE(model.choice().conversion_table);
  model.Accept();
  EXPECT_EQ(model.recent()[0], "/x/c.ini");
  EXPECT_EQ(model.recent()[1], "a.ini");
}

// Stands in for the file chooser and the editor. An empty chosen acts as Cancel: the call returns
// false and leaves the path untouched.
class RecordingOptionServices : public SaveOptionsServices {
 public:
  bool ChooseTableFile(std::string* path) override {
    if (chosen.empty()) return false;
    *path = chosen;
    return true;
  }
  void OpenWithAssociatedProgram(const std::string& path) override { opened.push_back(path); }
  std::string chosen;
  std::vector<std::string> opened;
};

TEST(SaveOptionsDialog, ButtonsAndRecentList) {
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  namespace c = save_options_control;
  RecordingOptionServices services;
  RecentTables recent{"a.ini", "", "変換.ini"};
  // The recent list holds CP932, so the name is converted here; the combo must show it again as
  // UTF-8.
  recent[2] = platform::Utf8ToCp932("変換.ini");
  CSaveOptionsDlg dialog(SaveDialogChoice{}, recent, &services);
  dialog.Open();
  EXPECT_EQ(dialog.Control(c::kTableFile).items, (std::vector<std::string>{"a.ini", "変換.ini"}));
  EXPECT_FALSE(dialog.Checked(c::kConversionTable));

  // Edit without a file beeps; Browse with Cancel changes nothing.
  dialog.PressButton(c::kEdit);
  EXPECT_EQ(user.beeps.size(), 1u);
  EXPECT_TRUE(services.opened.empty());
  dialog.PressButton(c::kBrowse);
  EXPECT_FALSE(dialog.Checked(c::kConversionTable));

  services.chosen = "/t/新.ini";
  dialog.PressButton(c::kBrowse);
  EXPECT_TRUE(dialog.Checked(c::kConversionTable));
  EXPECT_EQ(dialog.Text(c::kTableFile), "/t/新.ini");
  dialog.PressButton(c::kEdit);
  EXPECT_EQ(services.opened, (std::vector<std::string>{"/t/新.ini"}));

  // Button 1 is OK. It ends the dialog with result 1, and the choice and the recent list then hold
  // the table name in CP932.
  dialog.UserSetChecked(c::kContinue, true);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  const SaveDialogChoice& choice = dialog.model().choice();
  EXPECT_TRUE(choice.conversion_table);
  EXPECT_TRUE(choice.continue_options);
  EXPECT_EQ(choice.table_file, platform::Utf8ToCp932("/t/新.ini"));
  EXPECT_EQ(dialog.model().recent()[0], platform::Utf8ToCp932("/t/新.ini"));
  EXPECT_EQ(dialog.model().recent()[1], "a.ini");
}

// Counts the native reads (each asks for the main view's values).
class CountingHooks : public DrawingFileHooks {
 public:
  MainViewValues* MainView(document::COrvaneDoc&) override {
    ++reads;
    return nullptr;
  }
  int reads = 0;
};

// Gives each test a folder of its own with two native drawings, a file that only has a drawing's
// extension and a DXF file. The profile, the hooks and the session flags are global, so SetUp sets
// them before the first drawing is saved and TearDown takes the first two away.
class OpenComment : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    SetFileHooks(&hooks);
    SessionFlags() = {};
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SetProgramFolder(folder / "program");
    Save("plan.mpz", "一階平面図");
    Save("flat.MPX", "flat");
    std::ofstream(folder / "broken.mpz") << "not a drawing";
    std::ofstream(folder / "other.dxf") << "0\nSECTION\n";
    // Cleared last, so that hook calls made while the drawings were saved do not count.
    hooks.reads = 0;
  }
  void TearDown() override {
    SetFileHooks(nullptr);
    platform::SetAppProfile(nullptr);
  }
  void Save(const std::string& name, const std::string& comment) {
    document::COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    const std::string cp = platform::Utf8ToCp932(comment);
    std::memcpy(state.settings.comment.data(), cp.data(), cp.size());
    ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state));
  }

  // The order of these members matters: profile refers to store and scope points to user, so each
  // is built after the object it needs and destroyed before it.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  CountingHooks hooks;
  DrawingDocuments documents;
  std::filesystem::path folder;
};

// The extension is matched without regard to case, as flat.MPX shows. A damaged, foreign or
// missing file gives no comment at all, which differs from an empty one. The two session flags
// must be off again afterwards, or the next ordinary open would be affected.
TEST_F(OpenComment, ShowsTheCommentOfNativeDrawingsOnly) {
  const struct {
    const char* name;
    std::optional<std::string> comment;
  } cases[] = {
      {"plan.mpz", platform::Utf8ToCp932("一階平面図")},
      {"flat.MPX", "flat"},
      {"broken.mpz", std::nullopt},
      {"other.dxf", std::nullopt},
      {"vanished.mpz", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommentForOpenDialog(folder / c.name, &documents), c.comment) << c.name;
    // Nothing stays open, nothing is said.
    EXPECT_TRUE(documents.drawings().empty()) << c.name;
  }
  for (const auto& m : user.messages) ADD_FAILURE() << m.text;
  EXPECT_FALSE(SessionFlags().settings_only);
  EXPECT_FALSE(SessionFlags().quiet_open);
}

TEST_F(OpenComment, AnOpenDrawingShowsItsUnsavedComment) {
  OpenedDrawing* open = documents.OpenDocumentByPath(folder / "plan.mpz", false, false, false, 0);
  ASSERT_NE(open, nullptr);
  std::strcpy(open->state->settings.comment.data(), "edited");
  // Taken after the drawing was opened, since that open may have called the hook itself. An
  // unchanged count then proves that the comment came from memory and not from the file.
  const int reads = hooks.reads;
  EXPECT_EQ(CommentForOpenDialog(folder / "plan.mpz", &documents), "edited");
  EXPECT_EQ(hooks.reads, reads);
  EXPECT_EQ(documents.drawings().size(), 1u);
}

// With the switch off a new selection must not cost a file read. Once it is on, the next selection
// reads the comment, and a file without one clears the text.
TEST_F(OpenComment, TheSwitchOffReadsNothing) {
  OpenCommentModel model(false, &documents);
  for (const char* name : {"plan.mpz", "flat.MPX", "plan.mpz"}) model.CurrentChanged(folder / name);
  EXPECT_EQ(hooks.reads, 0);
  EXPECT_EQ(model.text(), "");
  model.SetShow(true);
  EXPECT_EQ(model.CurrentChanged(folder / "flat.MPX"), "flat");
  EXPECT_EQ(model.CurrentChanged(folder / "other.dxf"), "");
}

}  // namespace
}  // namespace fileio
