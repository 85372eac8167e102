/*
 * Checks what the user is told, and what is left on disk and in the session, when saving or
 * loading a drawing fails. Errors go in through ReportSaveLoadException; the results are read from
 * the recorded messages and from the hooks that stand in for the main window. Hooks and session
 * flags are global, so the fixture sets them before each test and puts them back afterwards. The
 * closing tests need neither: they cover numbered input variables, the search for the package
 * around a record, and the queries for ray-trace views.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "document/expanded_copy.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/file_errors.h"
#include "fileio/file_hooks.h"
#include "fileio/tests/test_drawings.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

// Keeps what the file code reports to its main window: the paths for the recent list and the last
// drawing to open read-only. A test can switch main_window off to act as a run without one.
class MainFrameHooks : public DrawingFileHooks {
 public:
  void AddJumpEntry(const std::filesystem::path& path) override { recent.push_back(path); }
  std::vector<std::filesystem::path> recent;
  void OpenReadOnlyCopy(const std::filesystem::path& path) override { opened = path.string(); }
  bool HasMainWindow() override { return main_window; }
  std::string opened;
  bool main_window = true;
};

// Starts each test as a session that already has a drawing open and may ask questions. A test that
// needs another state changes the flags itself.
class FileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileHooks(&hooks_);
    // The flags are saved before they are changed, so that TearDown restores what was there before
    // the test.
    saved_flags_ = SessionFlags();
    SessionFlags().drawing_opened = true;
    SessionFlags().quiet_open = false;
  }
  void TearDown() override {
    SetFileHooks(nullptr);
    SessionFlags() = saved_flags_;
  }
  platform::RecordingUserServices user_;
  platform::ScopedUserServices scoped_{&user_};
  MainFrameHooks hooks_;
  FileSessionFlags saved_flags_;
};

// The number shown as ErrType depends on the source and on the direction: an unknown class gives 0
// when saving and 10 when loading. ErrNo is printed in hexadecimal without a prefix, so 0x0B
// appears as b. A memory error carries 0 but shows 1, and a file that is not found has a sentence
// of its own without numbers.
TEST_F(FileErrors, MessagesByKindAndNumber) {
  struct Case {
    const char* name;
    FileErrorSource source;
    std::uint32_t number;
    bool saving;
    std::string text;
  };
  const Case cases[] = {
      {"save, file", FileErrorSource::kFile, 0x0B, true,
       "ファイルの書き込みエラーです。\n\nErrType=2 : ErrNo=b"},
      {"save, archive", FileErrorSource::kArchive, 3, true,
       "ファイルの書き込みエラーです。\n\nErrType=1 : ErrNo=3"},
      {"save, unknown class", FileErrorSource::kOther, 7, true,
       "ファイルの書き込みエラーです。\n\nErrType=0 : ErrNo=7"},
      {"load, compound", FileErrorSource::kOle, 0x80030050, false,
       "ファイルの読み込みエラーです。\n\nErrType=13 : ErrNo=80030050"},
      {"load, memory", FileErrorSource::kMemory, 0, false,
       "ファイルの読み込みエラーです。\n\nErrType=14 : ErrNo=1"},
      {"load, unknown class", FileErrorSource::kOther, 2, false,
       "ファイルの読み込みエラーです。\n\nErrType=10 : ErrNo=2"},
      {"not found", FileErrorSource::kOle, kFileNotFoundStatus, false, "ファイルが見つかりません。"},
  };
  for (const Case& c : cases) {
    user_.Clear();
    FileError error{c.source, c.number, ""};
    ReportSaveLoadException("/tmp/a.mpz", &error, c.saving, 0);
    ASSERT_EQ(user_.messages.size(), 1u) << c.name;
    EXPECT_EQ(user_.messages[0].text, c.text) << c.name;
  }
  // A failure with a text of its own shows that text.
  user_.Clear();
  FileError own{FileErrorSource::kFile, 5, "disk full"};
  ReportSaveLoadException("/tmp/a.mpz", &own, true, 0);
  ASSERT_EQ(user_.messages.size(), 1u);
  // The error's own text replaces the whole message, so neither the general sentence nor the
  // ErrType line appears.
  EXPECT_EQ(user_.messages[0].text, "disk full");
}

// Reporting a failed save must leave the target alone: the earlier content has to be there byte
// for byte.
TEST_F(FileErrors, FailedSaveKeepsThePreviousFile) {
  const std::filesystem::path folder = testing::TestFolder("file_errors_keep");
  const std::filesystem::path target = folder / "plan.mpz";
  ASSERT_TRUE(platform::WriteFileAtomically(target, "previous drawing"));
  FileError error{FileErrorSource::kFile, 0x1C, ""};
  ReportSaveLoadException(target.string(), &error, true, 0);
  EXPECT_EQ(testing::ReadBytes(target), "previous drawing");
}

TEST_F(FileErrors, ShareViolationsWhileLoading) {
  FileError busy{FileErrorSource::kOle, kShareViolationStatus, ""};
  // After the first drawing: the question; OK opens a read-only copy.
  user_.QueueReply(platform::kIdOk);
  // The reply is queued first because the question is answered inside this call.
  ReportSaveLoadException("/d/plan.mpz", &busy, false, 0);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].caption, kShareViolationCaption);
  EXPECT_EQ(hooks_.opened, "/d/plan.mpz");
  // The framework's not-registered message is one too; Cancel opens nothing.
  user_.Clear();
  hooks_.opened.clear();
  user_.QueueReply(platform::kIdCancel);
  // With no error object, the message number alone marks the failure as a share violation.
  ReportSaveLoadException("/d/plan.mpz", nullptr, false, kDocumentNotRegisteredMessage);
  EXPECT_EQ(user_.messages.size(), 1u);
  EXPECT_TRUE(hooks_.opened.empty());
  // Before the first drawing: message 40086 with the path.
  user_.Clear();
  // With no drawing opened yet, the same error gives a plain message that names the path and says
  // the program ends, instead of the question.
  SessionFlags().drawing_opened = false;
  ReportSaveLoadException("/d/plan.mpz", &busy, false, 0);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text,
            "共有違反が発生しました。\n/d/plan.mpzは開くことができません。\nVEL-MOR for "
            "Windowsを終了します。");
  // While a drawing is opened quietly for reference use: nothing.
  user_.Clear();
  SessionFlags().quiet_open = true;
  ReportSaveLoadException("/d/plan.mpz", &busy, false, 0);
  EXPECT_TRUE(user_.messages.empty());
  // Saving is never a share violation: the default message shows.
  SessionFlags().quiet_open = false;
  // The direction decides before the cause does. The quiet flag is cleared first, or the silence
  // tested above could hide the message.
  ReportSaveLoadException("/d/plan.mpz", nullptr, true, 40103);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "ファイルがオープンできません。");
  // Without a main window the question cannot be asked.
  hooks_.main_window = false;
  // No reply is queued here: the answer 0 comes back without a question.
  EXPECT_EQ(AskOpenReadOnly("/d/plan.mpz"), 0);
}

TEST_F(FileErrors, SavingWhileTheExpandedCopyIsActiveWritesTheRealRecords) {
  const std::filesystem::path folder = testing::TestFolder("file_errors_expanded");
  document::COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.AddText("PLAN", 0, 0, 0);
  doc.AddLine(0, 0, 10, 0, 0, 0);
  const int live = doc.live_count();
  ASSERT_EQ(doc.BeginReferenceExpansion(0, 0, 0, 0), 1);
  // The copy must differ in its count, or the comparison with the reopened file would prove
  // nothing.
  ASSERT_NE(doc.live_count(), live);
  ASSERT_TRUE(SaveDrawing(folder / "PLAN.MPZ", &doc, &state));
  EXPECT_TRUE(doc.IsReferenceExpansionActive());  // the copy still stands in
  EXPECT_EQ(doc.records()[0].type(), geometry::OBJ_3DLINE);
  EXPECT_EQ(doc.EndReferenceExpansion(0), 1);
  document::COrvaneDoc back;
  DrawingFileState back_state;
  ASSERT_TRUE(OpenDrawing(folder / "PLAN.MPZ", &back, &back_state));
  EXPECT_EQ(back.live_count(), live);
  EXPECT_EQ(back.records()[0].type(), geometry::OBJ_TEXT);
}

// Of the three calls only the first adds to the recent list: the second passes false, and the
// third passes true but has an empty path.
TEST_F(FileErrors, EmptyPathClearsPathAndTitle) {
  DrawingFileState state;
  SetPathName(&state, "/d/plan.mpz", true);
  EXPECT_EQ(state.path, "/d/plan.mpz");
  EXPECT_EQ(state.title, "plan.mpz");
  SetPathName(&state, "/d/other.mpz", false);
  ASSERT_EQ(hooks_.recent.size(), 1u);
  SetPathName(&state, "", true);
  EXPECT_TRUE(state.path.empty());
  EXPECT_TRUE(state.title.empty());
  EXPECT_EQ(hooks_.recent.size(), 1u);
}

// Both functions return 0 for a known variable and 1 otherwise. A name needs the @ sign and a
// known number, so 1001 and #1001 are refused just as @1004 is.
TEST(DocumentVariables, NumberedVariablesOfTheDrawing) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  EXPECT_EQ(SetInputVariable(doc, "@1001", 5), 0);
  EXPECT_EQ(doc.page_settings().origin_x, 5);
  EXPECT_EQ(SetInputVariable(doc, "@1002", 6), 0);
  EXPECT_EQ(SetInputVariable(doc, "@1003", 7), 0);
  EXPECT_EQ(SetInputVariable(doc, "@1011", 0.6), 0);
  const struct {
    const char* name;
    int result;
    double value;
  } cases[] = {{"@1001", 0, 5}, {"@1002", 0, 6}, {"@1003", 0, 7}, {"@1011", 0, 0.6},
               {"@1004", 1, -1}, {"@", 1, -1},   {"1001", 1, -1}, {"#1001", 1, -1}};
  for (const auto& c : cases) {
    // Starts at -1 to show that a refused name leaves the caller's value untouched.
    double value = -1;
    EXPECT_EQ(GetInputVariable(doc, c.name, &value), c.result) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  EXPECT_EQ(SetInputVariable(doc, "@1004", 1), 1);
}

TEST(DocumentServices, GroupOfARecordAndRayTraceViews) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.AddLine(0, 0, 1, 1, 0, 0);
  std::vector<geometry::PrimitiveRecord> package(3);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(3);
  doc.MakeLine(&package[1], 0, 0, 1, 0, 0, 0);
  doc.MakeLine(&package[2], 0, 0, 0, 1, 0, 0);
  const int p = doc.AddPrimitive(3, package.data());
  // The first line is record 0, so the package has its head at p = 1 and its members at 2 and 3.
  // The search for record 3 from record 0 returns the head; record 0 itself lies in no package and
  // gives -1.
  EXPECT_EQ(FindGroupOf(doc, 0, p + 2), p);
  EXPECT_EQ(FindGroupOf(doc, 0, 0), -1);
  EXPECT_EQ(FindGroupOf(doc, p + 1, p + 2), -1);  // the package lies before the start

  struct RayTraceView : document::RecordingDocumentView {
    bool IsRenderingContinuously() const override { return continuous; }
    bool continuous = false;
  } view;
  // The view must not count as a drawing view. After that, rendering decides the first query, and
  // the second also needs the continuous flag.
  view.drawing_view = false;
  view.rendering = false;
  doc.AddView(&view);
  EXPECT_FALSE(HasActiveRayTraceView(doc));
  view.rendering = true;
  EXPECT_TRUE(HasActiveRayTraceView(doc));
  EXPECT_FALSE(HasContinuousRayTraceView(doc));
  view.continuous = true;
  EXPECT_TRUE(HasContinuousRayTraceView(doc));
  // The view is destroyed before the document, which must not keep a pointer to it.
  doc.RemoveView(&view);
}

}  // namespace
}  // namespace fileio
