/*
 * Exercises the file-name, path, volume and copy or move helpers against real files in throwaway
 * folders, and checks the order of the browser palette. Questions to the user go to a recording
 * service that answers from queued replies, so a test queues its reply before the call that asks.
 * The lookup helpers answer 0 for found and 1 for not found, and offsets count from the start of
 * the path.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "imageeditor/common/file_utilities.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart, and the counter does so for
// folders within one program. Whatever an earlier process with the same id left behind is removed
// before the folder is made.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("qrx_file_utilities_" + std::to_string(::getpid()) + "_" + std::to_string(next_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // `name` may hold a subfolder, as in "Album/Sea.BMP", but that folder must exist already: the
  // stream does not create it, and a failed open goes unreported here.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }

 private:
  static inline int next_ = 0;
  fs::path path_;
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileNamePositionTest, NameExtensionAndRoot) {
  struct Case {
    const char* path;
    std::uint32_t name, extension;
    int root;
  };
  // The extension offset points just past the last dot of the name: in "/home/a.b.c" the name
  // starts at 6 and the last dot is at 9, giving 10. A trailing dot gives the length of the path,
  // 5 for "name.", which is an empty extension and differs from kNoExtension. The root length is
  // -1 for a relative path.
  const Case cases[] = {
      {"/home/a.b.c", 6, 10, 1},
      {"a.b.c", 0, 4, -1},
      {"/photos.old/readme", 12, kNoExtension, 1},  // the only dot is a folder's
      {"", 0, kNoExtension, -1},
      {"/", 1, kNoExtension, 1},
      {"name.", 0, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileNameOffset(c.path), c.name);
    EXPECT_EQ(GetExtensionOffset(c.path), c.extension);
    EXPECT_EQ(GetPathRootLength(c.path), c.root);
  }
}

// One small letter anywhere, as in "Photo.JPG", keeps the name as it is. Digits and underscores do
// not count as small letters, and a name without Latin letters still has its extension lowered.
TEST(FileNameCaseTest, OnlyNamesWhollyInCapitalsChange) {
  EXPECT_EQ(NormalizeFileNameCase("PHOTO.JPG"), "Photo.jpg");
  EXPECT_EQ(NormalizeFileNameCase("Photo.JPG"), "Photo.JPG");
  EXPECT_EQ(NormalizeFileNameCase("IMG_01.BMP"), "Img_01.bmp");
  EXPECT_EQ(NormalizeFileNameCase("写真.JPG"), "写真.jpg");
}

// The time is built with mktime from local fields, so the expected text holds in whichever time
// zone the test runs. A one-digit day is padded with a space, not a zero, which keeps the length
// at 23.
TEST(FileTimeTest, EnglishMonthsInTwentyThreeCharacters) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 5;
  local.tm_hour = 9;
  local.tm_min = 3;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  const std::string text = FormatFileTime(std::mktime(&local));
  EXPECT_EQ(text, "Jan  5, 2024 - 09:03:07");
  local.tm_mon = 11;
  local.tm_mday = 25;
  EXPECT_EQ(FormatFileTime(std::mktime(&local)), "Dec 25, 2024 - 09:03:07");
}

TEST(ListedNameTest, NamesMatchWithoutCaseAndComeBackAsListed) {
  TempFolder folder;
  folder.Write("Holiday Photo.jpeg", "x");
  fs::create_directories(folder.path() / "Album");
  folder.Write("Album/Sea.BMP", "y");
  std::string name;
  EXPECT_EQ(FindListedName(folder.path().string(), "HOLIDAY PHOTO.JPEG", &name), 0);
  EXPECT_EQ(name, "Holiday Photo.jpeg");
  EXPECT_EQ(FindListedName(folder.path().string(), "missing", &name), 1);
  EXPECT_EQ(FindFirstFileName(folder.path().string(), "*.JPEG", &name), 0);
  EXPECT_EQ(name, "Holiday Photo.jpeg");

  std::string long_path;
  // Two components are spelled in the wrong case here, so the lookup has to correct the folder as
  // well as the file.
  ASSERT_EQ(GetLongPathNameOf((folder.path() / "ALBUM/sea.bmp").string(), &long_path), 0);
  EXPECT_EQ(long_path, (folder.path() / "Album/Sea.BMP").string());
  std::string short_path;
  ASSERT_EQ(GetShortPathNameOf((folder.path() / "Album/Sea.BMP").string(), &short_path), 0);
  EXPECT_EQ(short_path, long_path);
  EXPECT_EQ(GetLongPathNameOf((folder.path() / "Album/none.bmp").string(), &long_path), 1);
  EXPECT_EQ(GetLongPathNameOf("relative/path", &long_path), 1);
  ASSERT_EQ(GetLongPathNameOf("/", &long_path), 0);
  EXPECT_EQ(long_path, "/");
}

TEST(VolumeTest, ComponentLengthLabelAndDriveType) {
  TempFolder folder;
  EXPECT_GE(GetVolumeMaxComponentLength(folder.path().string()), 255);
  EXPECT_EQ(GetVolumeMaxComponentLength("relative"), 0);
  EXPECT_EQ(GetVolumeLabelOfPath(folder.path().string()), "");
  // This source answers PHOTOS whatever it is asked, so the empty label for "relative" below shows
  // that such a path does not get the source's answer.
  SetVolumeLabelSource([](const std::string&) { return std::string("PHOTOS"); });
  EXPECT_EQ(GetVolumeLabelOfPath(folder.path().string()), "PHOTOS");
  EXPECT_EQ(GetVolumeLabelOfPath("relative"), "");
  // The source outlives the call that sets it, so it is taken away again before other tests run.
  SetVolumeLabelSource(nullptr);
  EXPECT_NE(GetPathDriveType(folder.path().string()), kDriveUnknown);
  EXPECT_EQ(GetPathDriveType("relative"), kDriveUnknown);
  EXPECT_EQ(GetFileModifyTime((folder.path() / "none").string()), 0);
}

// `user` is declared before `scope`, which holds a pointer to it: members are destroyed in reverse
// order, so the scope ends while the service still exists.
class CopyMoveTest : public ::testing::Test {
 protected:
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  TempFolder folder;
};

TEST_F(CopyMoveTest, NoLeavesBothFilesAndYesReplacesTheTarget) {
  const std::string source = folder.Write("a.bmp", "new");
  const std::string target = folder.Write("b.bmp", "old");
  // Both helpers must treat a refusal alike, so the same checks run for the copy and then the
  // move, with one reply queued per round.
  for (bool move : {false, true}) {
    user.QueueReply(platform::kIdNo);
    const Status status = move ? MoveFileWithPrompt(source, target, "上書きしますか?", "QRX")
                               : CopyFileWithPrompt(source, target, "上書きしますか?", "QRX");
    EXPECT_EQ(status, kCancelled);
    EXPECT_EQ(Read(source), "new");
    EXPECT_EQ(Read(target), "old");
  }
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0].text, "上書きしますか?\n" + target);
  EXPECT_EQ(user.messages[0].caption, "QRX");
  EXPECT_EQ(user.messages[0].style, platform::kMbYesNo | platform::kMbIconQuestion);

  user.QueueReply(platform::kIdYes);
  EXPECT_EQ(CopyFileWithPrompt(source, target, "?", "QRX"), kOk);
  EXPECT_EQ(Read(target), "new");
  // The copy has just made both files equal; writing "old" again lets the next check show that the
  // move really replaced the target.
  folder.Write("b.bmp", "old");
  user.QueueReply(platform::kIdYes);
  EXPECT_EQ(MoveFileWithPrompt(source, target, "?", "QRX"), kOk);
  EXPECT_EQ(Read(target), "new");
  EXPECT_FALSE(fs::exists(source));
  // Only the two files are left: no temporary copy beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// The target must survive a failure even though the user agreed to replace it. A missing source
// reports a different status for copy and move, and a target that cannot be removed has a third.
TEST_F(CopyMoveTest, FailedCopyKeepsTheOldTarget) {
  const std::string target = folder.Write("b.bmp", "old");
  user.QueueReply(platform::kIdYes);
  EXPECT_EQ(CopyFileWithPrompt((folder.path() / "missing.bmp").string(), target, "?", "QRX"),
            kCopyFailed);
  EXPECT_EQ(Read(target), "old");
  user.QueueReply(platform::kIdYes);
  EXPECT_EQ(MoveFileWithPrompt((folder.path() / "missing.bmp").string(), target, "?", "QRX"),
            kMoveFailed);
  EXPECT_EQ(Read(target), "old");
  // A folder in the target's place cannot be replaced.
  fs::create_directories(folder.path() / "dir.bmp");
  const std::string source = folder.Write("a.bmp", "new");
  user.QueueReply(platform::kIdYes);
  EXPECT_EQ(CopyFileWithPrompt(source, (folder.path() / "dir.bmp").string(), "?", "QRX"),
            kCannotDelete);
  // Without a target nothing is asked.
  const std::size_t asked = user.messages.size();
  EXPECT_EQ(CopyFileWithPrompt(source, (folder.path() / "c.bmp").string(), "?", "QRX"), kOk);
  EXPECT_EQ(user.messages.size(), asked);
  EXPECT_EQ(Read(folder.path() / "c.bmp"), "new");
}

// The palette has 256 entries but 255 different colours, so exactly one entry repeats another.
TEST(BrowserPaletteTest, NamedColoursFirstAnd255Distinct) {
  const RgbColour* c = BrowserPaletteColours();
  const RgbColour named[] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                             {0, 0, 255},   {255, 255, 0},   {255, 0, 255}, {0, 255, 255},
                             {16, 16, 16},  {24, 24, 24},    {32, 32, 32},  {40, 40, 40},
                             {56, 56, 56},  {64, 64, 64},    {72, 72, 72},  {80, 80, 80},
                             {96, 96, 96},  {104, 104, 104}, {112, 112, 112}, {128, 128, 128}};
  for (std::size_t i = 0; i < std::size(named); ++i) EXPECT_EQ(c[i], named[i]) << i;
  std::set<std::uint32_t> distinct;
  for (int i = 0; i < 256; ++i) distinct.insert(c[i].red << 16 | c[i].green << 8 | c[i].blue);
  EXPECT_EQ(distinct.size(), 255u);
  const ColourTable& table = BrowserPaletteTable();
  // Entry 2 is pure red; its four bytes start at 8, with red at offset 2 and blue at offset 0.
  EXPECT_EQ(table[4 * 2 + 2], 255);  // red in the table's blue, green, red order
  EXPECT_EQ(table[4 * 2], 0);
}

}  // namespace
}  // namespace imageeditor
