/*
 * Checks that SetFileComment changes a drawing's comment where the drawing currently lives: in the
 * file when it is closed, in memory when it is open. The fixture gives each test a folder named
 * after it, holding two native drawings whose comment is "old" and a DXF stub. CommentOf reads a
 * file back from disk for the closed case, while the open case looks at the document's state and
 * compares the file's raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "fileio/browser/file_comment.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/native_files.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio::browser {
namespace {

class FileComment : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    SessionFlags() = {};
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SetProgramFolder(folder / "program");
    for (const char* name : {"plan.mpz", "flat.mpx"}) {
      document::COrvaneDoc doc;
      DrawingFileState state;
      ASSERT_TRUE(NewDrawing(&doc, &state));
      std::strcpy(state.settings.comment.data(), "old");
      ASSERT_TRUE(SaveDrawing(folder / name, &doc, &state, false));
    }
    std::ofstream(folder / "other.dxf") << "0\nSECTION\n";
  }
  // The profile is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override { platform::SetAppProfile(nullptr); }
  std::optional<std::string> CommentOf(const char* name) {
    NativeFileContent content;
    // An unreadable file gives nullopt, which compares unequal to any string and so cannot pass
    // for an empty comment.
    if (!ReadNativeFileQuietly(folder / name, &content)) return std::nullopt;
    return std::string(content.drawing.settings.comment.data());
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  // Declared after `user`, so it is destroyed before the recorder it points to.
  platform::ScopedUserServices scope{&user};
  DrawingDocuments documents;
  std::filesystem::path folder;
};

TEST_F(FileComment, ClosedNativeFilesAreRewrittenOthersRefused) {
  EXPECT_TRUE(SetFileComment(folder / "plan.mpz", "new", &documents));
  EXPECT_EQ(CommentOf("plan.mpz"), "new");
  EXPECT_TRUE(SetFileComment(folder / "flat.mpx", std::string(300, 'x'), &documents));
  // 300 bytes go in and 255 come back: a comment that is too long is cut, not refused.
  EXPECT_EQ(CommentOf("flat.mpx"), std::string(255, 'x'));
  EXPECT_TRUE(documents.drawings().empty());

  // A vanished file and a foreign type are refused and left alone.
  EXPECT_FALSE(SetFileComment(folder / "gone.mpz", "x", &documents));
  EXPECT_FALSE(std::filesystem::exists(folder / "gone.mpz"));
  const std::string dxf = testing::ReadBytes(folder / "other.dxf");
  EXPECT_FALSE(SetFileComment(folder / "other.dxf", "x", &documents));
  EXPECT_EQ(testing::ReadBytes(folder / "other.dxf"), dxf);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(FileComment, AnOpenDrawingTakesItInMemory) {
  OpenedDrawing* open = documents.OpenDocumentByPath(folder / "plan.mpz", false, false, false, 0);
  ASSERT_NE(open, nullptr);
  const std::string bytes = testing::ReadBytes(folder / "plan.mpz");
  // "old" is what SetUp saved, so the call succeeds without marking the document modified.
  EXPECT_TRUE(SetFileComment(folder / "plan.mpz", "old", &documents));
  EXPECT_FALSE(open->doc->IsModified());
  EXPECT_TRUE(SetFileComment(folder / "plan.mpz", "changed", &documents));
  EXPECT_TRUE(open->doc->IsModified());
  EXPECT_STREQ(open->state->settings.comment.data(), "changed");
  // The new comment stays in memory; the file keeps its bytes until the drawing is saved.
  EXPECT_EQ(testing::ReadBytes(folder / "plan.mpz"), bytes);
}

}  // namespace
}  // namespace fileio::browser
