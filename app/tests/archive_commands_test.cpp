/*
 * Runs the archive save and load commands through the command harness, with the file dialogs, the
 * window frames and the check for available packers replaced by fakes. A test adopts drawings into
 * the application's document list, starts a command, works its option dialog and then looks at
 * what the fakes recorded and at the archives written to a scratch folder. The fakes are installed
 * through global setters and the document list, so the fixture has to unhook them after each test.
 */
#include "app/archive_commands.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "fileio/archive_library.h"
#include "fileio/archive_list.h"
#include "fileio/drawing_documents.h"
#include "platform/settings_store.h"

namespace {

namespace fs = std::filesystem;
using command::testing::CommandHarness;
using command::testing::FakeView;

// Finds a command's slot by its keyword, so the tests do not depend on slot numbers; -1 when no
// slot has it.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// Stands in for the file dialogs. What was offered is recorded before the answer is looked at, so
// cancelled dialogs are counted too.
class FakeHost : public ArchiveCommandHost {
 public:
  bool ChooseArchiveToSave(const std::string& proposed, int* filter_index,
                           fs::path* archive) override {
    offered_names.push_back(proposed);
    offered_filters.push_back(*filter_index);
    if (answer.empty()) return false;
    *archive = answer;
    // With 0 the index stays as the command offered it, like a user who does not touch the filter.
    if (chosen_filter) *filter_index = chosen_filter;
    return true;
  }
  bool ChooseArchiveToOpen(fs::path* archive) override {
    ++open_dialogs;
    if (answer.empty()) return false;
    *archive = answer;
    return true;
  }
  fs::path answer;  // empty: the user cancels
  int chosen_filter = 0;
  std::vector<std::string> offered_names;
  std::vector<int> offered_filters;
  int open_dialogs = 0;
};

// Keeps the archive paths handed to the window side instead of showing a list.
class RecordingFrames : public fileio::DrawingFrames {
 public:
  void OpenArchive(const fs::path& path) override { archives.push_back(path); }
  std::vector<fs::path> archives;
};

// A machine that cannot pack some kinds.
class LackingProbe : public fileio::ArchiveLibraryProbe {
 public:
  explicit LackingProbe(int missing) : missing_(missing) {}
  bool CanPack(int kind) const override { return kind != missing_; }

 private:
  int missing_;
};

class ArchiveCommands : public ::testing::Test {
 protected:
  // Installs the fakes before the commands are put in their slots, and gives the document list a
  // work folder inside the scratch folder so that nothing is left elsewhere.
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "orv_archive_cmd_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `name` is a real folder only after this call.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    scratch = name;
    platform::SetAppProfile(&h.profile());
    SetArchiveCommandHost(&host);
    documents().set_frames(&frames);
    documents().set_temporary_folder(scratch / "tmp");
    fs::create_directories(scratch / "tmp");
    // Replaces the mode with owner-only access, whatever the umask gave the new folder.
    fs::permissions(scratch / "tmp", fs::perms::owner_all, fs::perm_options::replace);
    compsave = h.Put<CCompSave>(SlotOf("COMPSAVE"));
    h.Put<CExtrLoad>(SlotOf("EXTRLOAD"));
  }
  // Clears each pointer to a fixture member before those members are destroyed. The error code
  // keeps a failed cleanup from throwing.
  void TearDown() override {
    SetArchiveLibraryProbe(nullptr);
    SetArchiveCommandHost(nullptr);
    documents().set_frames(nullptr);
    platform::SetAppProfile(nullptr);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }
  fileio::DrawingDocuments& documents() { return h.app().drawing_documents(); }

  // A user drawing (reference mode 0) or a cached reference copy.
  fileio::OpenedDrawing* Add(const char* file, const char* title, int reference_mode = 0) {
    auto drawing = std::make_unique<fileio::OpenedDrawing>();
    // InitDrawingData reports success as 1.
    EXPECT_EQ(drawing->doc->InitDrawingData(100), 1);
    if (*file) drawing->state->path = scratch / file;
    drawing->state->title = title;
    drawing->state->reference_mode = reference_mode;
    // The document list takes ownership; the returned pointer is for the test to use while the
    // drawing stays open.
    return documents().Adopt(std::move(drawing));
  }
  // COMPSAVE with `active`'s view in front, up to its option dialog.
  void Start(fileio::OpenedDrawing* active) {
    // Kept in the fixture because the application receives only a raw pointer to the view.
    view = std::make_unique<FakeView>(active->doc.get());
    h.app().SetActiveCommandView(view.get());
    ASSERT_TRUE(h.app().StartCommand(CCompSave::kCommandId, "COMPSAVE", 0, false));
    // Lets the command run on until it waits at its option dialog, which the next check relies on.
    h.RunUntilIdle();
    ASSERT_EQ(h.app().CurrentOptionDialog(), compsave->dialog());
  }
  CCompSaveDlg& dialog() { return *compsave->dialog(); }
  // Reads the archive back and returns the first column of its list, the member names, in archive
  // order.
  std::vector<std::string> Members(const fs::path& archive) {
    std::vector<std::string> names;
    for (const fileio::ArchiveListItem& item : fileio::ListArchive(archive).items)
      names.push_back(item.texts[0]);
    return names;
  }

  // Declared first and so destroyed last: the application inside still exists while the view,
  // frames and host go.
  CommandHarness h;
  FakeHost host;
  RecordingFrames frames;
  fs::path scratch;
  // One command object serves all starts within a test, which is how a choice can carry over from
  // one run to the next.
  CCompSave* compsave = nullptr;
  std::unique_ptr<FakeView> view;
};

// The check mark has to move off a kind that cannot be packed: without LHA the dialog opens with
// ZIP checked, otherwise with LHA.
TEST_F(ArchiveCommands, OptionDialogGreysAKindThatCannotBePacked) {
  fileio::OpenedDrawing* plan = Add("plan.mpz", "plan");
  struct Case {
    int missing;  // 0: every kind can be packed
    bool lha_enabled, zip_enabled, lha_checked, zip_checked;
  } cases[] = {
      {0, true, true, true, false},
      {fileio::kArchiveLha, false, true, false, true},
      {fileio::kArchiveZip, true, false, true, false},
  };
  for (const Case& c : cases) {
    LackingProbe probe(c.missing);
    SetArchiveLibraryProbe(&probe);
    Start(plan);
    EXPECT_EQ(dialog().caption(), "圧縮保存");
    EXPECT_EQ(dialog().place_at_cursor, 0);
    EXPECT_FALSE(dialog().Visible(CCompSaveDlg::kCab));
    EXPECT_EQ(dialog().Enabled(CCompSaveDlg::kLha), c.lha_enabled) << c.missing;
    EXPECT_EQ(dialog().Enabled(CCompSaveDlg::kZip), c.zip_enabled) << c.missing;
    EXPECT_EQ(dialog().Checked(CCompSaveDlg::kLha), c.lha_checked) << c.missing;
    EXPECT_EQ(dialog().Checked(CCompSaveDlg::kZip), c.zip_checked) << c.missing;
    // Ends the command so that the next case can start it afresh with another probe.
    h.DialogCancel();
    EXPECT_EQ(h.app().current_command(), nullptr);
    // The probe lives only for this round of the loop, so the global pointer is cleared before it
    // goes.
    SetArchiveLibraryProbe(nullptr);
  }
  EXPECT_TRUE(host.offered_names.empty());  // Cancel asks for no archive
}

// Stores save type 1, overrides it in the dialog and starts again. The stored 1 must still be
// there and must win over the last choice, while the archive kind comes from the last run.
TEST_F(ArchiveCommands, SaveTypeIsReadOnEveryStartAndNeverWritten) {
  fileio::OpenedDrawing* plan = Add("plan.mpz", "plan");
  h.profile().WriteInt("CompSave", "SaveType", 1);
  Start(plan);
  EXPECT_TRUE(dialog().Checked(CCompSaveDlg::kAllDrawings));
  EXPECT_FALSE(dialog().Checked(CCompSaveDlg::kActiveDrawing));
  dialog().UserSetChecked(CCompSaveDlg::kActiveDrawing, true);
  EXPECT_FALSE(dialog().Checked(CCompSaveDlg::kAllDrawings));
  dialog().UserSetChecked(CCompSaveDlg::kZip, true);
  EXPECT_FALSE(dialog().Checked(CCompSaveDlg::kLha));
  h.DialogOk();  // the file dialog is cancelled: nothing packed
  EXPECT_EQ(h.app().current_command(), nullptr);
  // The name and filter entry offered follow the dialog's choice.
  ASSERT_EQ(host.offered_names.size(), 1u);
  EXPECT_EQ(host.offered_names[0], (scratch / "plan.zip").string());
  EXPECT_EQ(host.offered_filters[0], 2);
  // The dialog's choices reach the command even though no archive was chosen: active drawing is 0
  // and ZIP is 1.
  EXPECT_EQ(compsave->save_kind(), 0);
  EXPECT_EQ(compsave->archive_choice(), 1);
  EXPECT_EQ(h.profile().GetInt("CompSave", "SaveType", -1), 1);
  // The archive choice is kept for the next run; the save kind is read again.
  Start(plan);
  EXPECT_TRUE(dialog().Checked(CCompSaveDlg::kZip));
  EXPECT_TRUE(dialog().Checked(CCompSaveDlg::kAllDrawings));
  dialog().UserSetChecked(CCompSaveDlg::kLha, true);
  h.DialogOk();
  ASSERT_EQ(host.offered_names.size(), 2u);
  // The proposed name is the drawing's own path with the extension of the chosen kind, and the
  // filter entry is 1 for LHA and 2 for ZIP.
  EXPECT_EQ(host.offered_names[1], (scratch / "plan.lzh").string());
  EXPECT_EQ(host.offered_filters[1], 1);
  EXPECT_FALSE(fs::exists(scratch / "plan.zip"));
}

// Packs first one drawing and then all of them, with three adopted: a saved one, one with only a
// title, and a reference copy.
TEST_F(ArchiveCommands, OkPacksTheActiveDrawingOrEveryUserDrawing) {
  fileio::OpenedDrawing* plan = Add("plan.mpz", "plan");
  Add("", "Drawing2");
  Add("symbol.mpz", "symbol", 1);  // a hidden reference copy
  // The LHA entry stays chosen but the typed name says ZIP.
  host.answer = scratch / "one.zip";
  host.chosen_filter = 1;
  Start(plan);
  h.DialogOk();
  // The kind is read from the finished archive, which shows that the typed extension won over
  // filter entry 1.
  EXPECT_EQ(fileio::ListArchive(host.answer).kind, fileio::kArchiveZip);
  EXPECT_EQ(Members(host.answer), std::vector<std::string>{"plan.mpz"});

  host.answer = scratch / "all.lzh";
  Start(plan);
  dialog().UserSetChecked(CCompSaveDlg::kAllDrawings, true);
  h.DialogOk();
  // The drawing without a path is stored under its title plus the extension, and the copy with
  // reference mode 1 is left out.
  EXPECT_EQ(Members(host.answer), (std::vector<std::string>{"plan.mpz", "Drawing2.mpz"}));
  EXPECT_TRUE(h.user().messages.empty());
  // The copies stay in the private work folder.
  EXPECT_TRUE(fs::exists(scratch / "tmp" / "TmpComp" / "Drawing2.mpz"));
}

// Starts the command twice, first cancelled and then answered. The chosen archive is never
// created, so only the passing on of its path is tested.
TEST_F(ArchiveCommands, ExtrLoadShowsTheListOfTheChosenArchive) {
  ASSERT_TRUE(h.app().StartCommand(CExtrLoad::kCommandId, "EXTRLOAD", 0, false));
  h.RunUntilIdle();
  EXPECT_EQ(host.open_dialogs, 1);
  EXPECT_TRUE(frames.archives.empty());  // cancelled
  EXPECT_EQ(h.app().current_command(), nullptr);

  host.answer = scratch / "floor.lzh";
  ASSERT_TRUE(h.app().StartCommand(CExtrLoad::kCommandId, "EXTRLOAD", 0, false));
  h.RunUntilIdle();
  EXPECT_EQ(frames.archives, std::vector<fs::path>{scratch / "floor.lzh"});
  EXPECT_EQ(h.app().current_command(), nullptr);
}

}  // namespace
