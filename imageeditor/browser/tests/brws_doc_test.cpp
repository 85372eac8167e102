#include "imageeditor/browser/brws_doc.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "imageeditor/browser/browser_dialogs.h"
#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/browser/tests/browser_test_entries.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/common/file_utilities.h"
#include "imageeditor/save_image.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;

class BrowserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("brws_doc_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A w x h picture saved as BMP (format 1) or JPEG (format 10).
  void Write(const std::string& name, std::uint32_t w, std::uint32_t h, int format) {
    HDIB image;
    ASSERT_EQ(CreateDIB(&image, w, h, 24, false, 200, 40, 10), kOk);
    EncodeRequest request;
    request.path = (folder / name).string();
    request.image = &image;
    request.save_format = format;
    request.sub_type = format == 1 ? 1 : 0;
    std::uint16_t index = 0xFFFF;
    ASSERT_EQ(EncodeImageFile(request, profile, &index), kOk) << name;
  }

  fs::path folder;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  CBrwsDoc doc{FormatRegistry::BuiltIn(), profile};
};

TEST_F(BrowserFolderTest, ScanMakesThumbnailsOfTheImageFilesOnly) {
  Write("wide.bmp", 160, 40, 1);
  Write("photo.jpg", 120, 90, 10);
  std::ofstream(folder / "notes.txt") << "not an image";
  std::ofstream(folder / "broken.bmp") << "BM but nothing more";
  fs::create_directories(folder / "sub.bmp");
  Write(".hidden.bmp", 8, 8, 1);
  profile.WriteInt("Format", "PCD_LoadSize", 2);

  std::vector<std::string> texts;
  doc.status_text = [&texts](const std::string& text) { texts.push_back(text); };
  ASSERT_TRUE(doc.OpenFolder(folder.string() + "/"));
  EXPECT_EQ(doc.folder(), folder.string());
  EXPECT_EQ(doc.title(), "参照 - " + folder.string());
  EXPECT_EQ(profile.GetString("Browser", "BrowseDir", ""), folder.string());
  // The temporary "Format" values are back.
  EXPECT_EQ(profile.GetInt("Format", "PCD_LoadSize", 0), 2);
  EXPECT_FALSE(doc.IsBusy());

  const BrowserEntryList& list = doc.entries();
  ASSERT_EQ(list.size(), 2);
  const CThumbnailEntry* photo = list.GetEntry(0);
  const CThumbnailEntry* wide = list.GetEntry(1);
  EXPECT_EQ(photo->file_name, "photo.jpg");
  EXPECT_EQ(photo->GetExtensionText(), "JPG");
  EXPECT_EQ(photo->width, 120u);
  EXPECT_EQ(photo->height, 90u);
  EXPECT_EQ(wide->file_name, "wide.bmp");
  EXPECT_EQ(wide->GetTypeCode(), FormatRegistry::BuiltIn().TypeFromExtension("wide.bmp"));
  EXPECT_EQ(wide->file_size, fs::file_size(folder / "wide.bmp"));
  ASSERT_TRUE(wide->thumbnail);
  // The 160 x 40 picture's thumbnail fits 80 x 80.
  const auto& bytes = wide->thumbnail->bytes();
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 80);
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 20);
  // The first entry is selected and current.
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(doc.SelectedPaths(), std::vector<std::string>{(folder / "photo.jpg").string()});
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "新しいﾌｧｲﾙを検出しています...");
  EXPECT_EQ(texts[1], "読み込んでいます - broken.bmp");  // in name order
  EXPECT_EQ(texts.back(), "");
}

TEST_F(BrowserFolderTest, LargeJpegsAreDecodedShrunkButKeepTheirOwnSize) {
  Write("big.jpg", 1280, 640, 10);
  Write("small.jpg", 300, 200, 10);
  struct Case {
    const char* name;
    std::uint32_t decoded_width, full_width, full_height;
  } cases[] = {
      {"big.jpg", 160, 1280, 640},    // 1/8: the longer side keeps 160
      {"small.jpg", 300, 300, 200},   // halving would leave 150: not shrunk
  };
  for (const Case& c : cases) {
    OpenedImage opened;
    std::uint32_t w = 0, h = 0;
    ASSERT_EQ(DecodeForThumbnail(FormatRegistry::BuiltIn(), profile, (folder / c.name).string(), &opened, &w, &h),
              kOk);
    EXPECT_EQ(LayoutOf(opened.image).width, c.decoded_width) << c.name;
    EXPECT_EQ(w, c.full_width);
    EXPECT_EQ(h, c.full_height);
  }
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  const CThumbnailEntry* big = doc.entries().GetEntry(0);
  ASSERT_EQ(big->file_name, "big.jpg");
  EXPECT_EQ(big->width, 1280u);
  EXPECT_EQ(big->height, 640u);
  EXPECT_EQ(big->bit_depth, 24u);
  ASSERT_TRUE(big->thumbnail);
  const auto& bytes = big->thumbnail->bytes();
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 80);
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 40);
}

// A photo its camera marked as turned a quarter (Exif Orientation 6, a
// block put in behind the start of the file) shows as it opens, whether
// shrunk while decoding or not: the sides swapped in the thumbnail and in
// the entry.
TEST_F(BrowserFolderTest, TurnedPhotosShowAsTheyOpen) {
  const std::string exif("\xFF\xE1\0\x22" "Exif\0\0" "II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                         36);
  struct Case {
    const char* name;
    std::uint32_t width, height, decoded_width, decoded_height;
  } cases[] = {
      {"big.jpg", 1280, 640, 80, 160},    // shrunk to 1/8
      {"small.jpg", 300, 200, 200, 300},  // not shrunk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.width, c.height, 10);
    const fs::path path = folder / c.name;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 2) << exif << bytes.substr(2);
    OpenedImage opened;
    std::uint32_t w = 0, h = 0;
    ASSERT_EQ(DecodeForThumbnail(FormatRegistry::BuiltIn(), profile, path.string(), &opened, &w, &h), kOk);
    EXPECT_EQ(LayoutOf(opened.image).width, c.decoded_width);
    EXPECT_EQ(LayoutOf(opened.image).height, c.decoded_height);
    EXPECT_EQ(w, c.height);
    EXPECT_EQ(h, c.width);
  }
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  const CThumbnailEntry* big = doc.entries().GetEntry(0);
  ASSERT_EQ(big->file_name, "big.jpg");
  EXPECT_EQ(big->width, 640u);
  EXPECT_EQ(big->height, 1280u);
  ASSERT_TRUE(big->thumbnail);
  const auto& thumbnail = big->thumbnail->bytes();
  EXPECT_EQ(thumbnail[4] | thumbnail[5] << 8, 40);
  EXPECT_EQ(thumbnail[8] | thumbnail[9] << 8, 80);
}

TEST_F(BrowserFolderTest, TheFolderShownIsNotScannedAgainAndAnAlbumPathNamesItsFolder) {
  Write("a.bmp", 10, 10, 1);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  Write("b.bmp", 10, 10, 1);
  EXPECT_FALSE(doc.OpenFolder((folder / "qrxbrwse.qbf").string()));
  EXPECT_EQ(doc.entries().size(), 1);
  // A scan adds only the files not listed yet.
  EXPECT_EQ(doc.ScanFolder(), kOk);
  ASSERT_EQ(doc.entries().size(), 2);
  EXPECT_EQ(doc.entries().GetEntry(1)->file_name, "b.bmp");
}

TEST_F(BrowserFolderTest, NamesKeepTheirCaseAndDifferentCasesAreDifferentFiles) {
  Write("IMAGE.BMP", 10, 10, 1);
  Write("image.bmp", 12, 12, 1);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  ASSERT_EQ(doc.entries().size(), 2);
  EXPECT_EQ(doc.entries().GetEntry(0)->file_name, "IMAGE.BMP");
  EXPECT_EQ(doc.entries().GetEntry(1)->file_name, "image.bmp");
  EXPECT_TRUE(fs::exists(doc.entries().GetEntry(0)->GetFullPath(doc.folder())));
}

TEST_F(BrowserFolderTest, EscStopsTheScanAndFailuresAreReportedWhenAsked) {
  Write("a.bmp", 10, 10, 1);
  Write("b.bmp", 10, 10, 1);
  std::ofstream(folder / "c.bmp") << "broken";
  doc.status_text = [this](const std::string& text) {
    if (text == "読み込んでいます - b.bmp") doc.RequestCancel();
  };
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  EXPECT_EQ(doc.entries().size(), 2);  // b was under way when Esc came
  doc.status_text = nullptr;
  profile.WriteInt("GeneralSetup", "ErrorsWhenLoading", 1);
  std::vector<std::string> failed;
  doc.load_error = [&failed](const std::string& name, Status) { failed.push_back(name); };
  EXPECT_EQ(doc.ScanFolder(), kOk);
  EXPECT_EQ(failed, std::vector<std::string>{"c.bmp"});
  EXPECT_EQ(doc.entries().size(), 2);
}

// Sets the file's time to exactly `seconds` since 1970 (a time taken from
// the clock could land a second off the one the file was written at).
void SetFileTime(const fs::path& path, std::int64_t seconds) {
  fs::last_write_time(path, std::chrono::file_clock::from_sys(
                                std::chrono::sys_seconds(std::chrono::seconds(seconds))));
}

TEST_F(BrowserFolderTest, RefreshRebuildsChangedTimesDropsVanishedFilesAndAddsNewOnes) {
  Write("a.bmp", 10, 10, 1);
  Write("b.bmp", 20, 20, 1);
  Write("c.bmp", 30, 30, 1);
  Write("d.bmp", 40, 40, 1);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  ASSERT_EQ(doc.entries().size(), 4);
  const std::int64_t stored = doc.entries().GetEntry(0)->file_time;
  // a: the same picture size changed, written one hour later: not rebuilt.
  // b: two hours later, new content: not rebuilt. c: 10 s later: rebuilt.
  Write("a.bmp", 12, 12, 1);
  SetFileTime(folder / "a.bmp", stored + 3600);
  Write("b.bmp", 22, 22, 1);
  SetFileTime(folder / "b.bmp", doc.entries().GetEntry(1)->file_time + 7200);
  Write("c.bmp", 64, 32, 1);
  SetFileTime(folder / "c.bmp", doc.entries().GetEntry(2)->file_time + 10);
  fs::remove(folder / "d.bmp");
  Write("e.bmp", 8, 8, 1);
  std::ofstream(folder / "b.bmp", std::ios::app) << "x";  // size differs, time kept
  SetFileTime(folder / "b.bmp", doc.entries().GetEntry(1)->file_time + 7200);

  std::vector<int> percents;
  doc.progress = [&percents](int percent) { percents.push_back(percent); };
  EXPECT_TRUE(doc.Refresh());
  // Each of the four entries checked (d.bmp found gone), then e.bmp loaded.
  EXPECT_EQ(percents, (std::vector<int>{0, 25, 50, 75, 100}));
  doc.progress = nullptr;
  const BrowserEntryList& list = doc.entries();
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list.GetEntry(0)->width, 10u);
  EXPECT_EQ(list.GetEntry(1)->width, 20u);
  EXPECT_EQ(list.GetEntry(2)->width, 64u);
  EXPECT_EQ(list.GetEntry(3)->file_name, "e.bmp");
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_FALSE(doc.IsBusy());

  // A file that no longer decodes keeps its old thumbnail.
  std::ofstream(folder / "c.bmp") << "garbage";
  SetFileTime(folder / "c.bmp", list.GetEntry(2)->file_time + 100);
  doc.Refresh();
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list.GetEntry(2)->width, 64u);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(BrowserFolderTest, AlbumIsWrittenOnLeavingAndReadOnReturning) {
  const fs::path a = folder / "a", b = folder / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  Write("a/one.bmp", 10, 10, 1);
  Write("a/two.jpg", 30, 20, 10);
  ASSERT_TRUE(doc.OpenFolder(a.string()));
  EXPECT_FALSE(doc.album_loaded());
  EXPECT_EQ(doc.album_path(), (a / "qrxbrwse.qbf").string());
  EXPECT_TRUE(doc.entries().modified);
  ASSERT_TRUE(doc.OpenFolder(b.string()));

  // Leaving the folder wrote its album: the header names the folder.
  const std::string bytes = ReadBytes(a / "qrxbrwse.qbf");
  ASSERT_GE(bytes.size(), 1024u);
  EXPECT_EQ(bytes.substr(0, 15), "TARQ BROWS FILE");
  EXPECT_EQ(std::string(bytes.c_str() + 23), a.string());

  // Without "UpdateOnLoad" the stored entries are shown as they are: a
  // file removed meanwhile is still listed, nothing is decoded.
  fs::remove(a / "one.bmp");
  profile.WriteInt("Album", "UpdateOnLoad", 0);
  ASSERT_TRUE(doc.OpenFolder(a.string()));
  EXPECT_TRUE(doc.album_loaded());
  EXPECT_FALSE(doc.entries().modified);
  ASSERT_EQ(doc.entries().size(), 2);
  EXPECT_EQ(doc.entries().GetEntry(1)->file_name, "two.jpg");
  EXPECT_EQ(doc.entries().GetEntry(1)->width, 30u);
  ASSERT_TRUE(doc.entries().GetEntry(1)->thumbnail);

  // With it the album is checked against the disk on opening.
  ASSERT_TRUE(doc.OpenFolder(b.string()));
  profile.WriteInt("Album", "UpdateOnLoad", 1);
  ASSERT_TRUE(doc.OpenFolder(a.string()));
  ASSERT_EQ(doc.entries().size(), 1);
  EXPECT_EQ(doc.entries().GetEntry(0)->file_name, "two.jpg");
  EXPECT_TRUE(doc.entries().modified);
  doc.Close();
  EXPECT_FALSE(doc.entries().modified);
  BrowserEntryList reread;
  BrowserAlbum album(reread, FormatRegistry::BuiltIn());
  ASSERT_EQ(album.ReadBrowserCache((a / "qrxbrwse.qbf").string(), a.string()), kOk);
  EXPECT_EQ(reread.size(), 1);
}

TEST_F(BrowserFolderTest, WithoutSaveAlbumsNothingIsWritten) {
  Write("one.bmp", 10, 10, 1);
  profile.WriteInt("Album", "SaveAlbums", 0);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  doc.Close();
  EXPECT_FALSE(fs::exists(folder / "qrxbrwse.qbf"));
}

TEST_F(BrowserFolderTest, AlbumsOfUnwritableFoldersAreFoundInTheAlbumFolderByPath) {
  const fs::path shown = folder / "shown", albums = folder / "albums";
  fs::create_directories(shown);
  fs::create_directories(albums);
  profile.WriteString("Album", "RODir", albums.string());
  Write("shown/one.bmp", 10, 10, 1);
  // An album kept in the album folder for this folder (as for a folder on
  // a medium that cannot be written), and beside it, sorted before it, one
  // for another folder and a file that is no album: both passed over.
  ASSERT_TRUE(doc.OpenFolder(shown.string()));
  const fs::path written = albums / "123.qbf";
  {
    BrowserAlbum album(doc.entries(), FormatRegistry::BuiltIn());
    album.folder_path = shown.string();
    std::ofstream(written, std::ios::binary) << album.AlbumBytes();
    BrowserEntryList other;
    BrowserAlbum other_album(other, FormatRegistry::BuiltIn());
    other_album.folder_path = (folder / "elsewhere").string();
    std::ofstream(albums / "0000.qbf", std::ios::binary) << other_album.AlbumBytes();
    std::ofstream(albums / "0001.qbf") << "no album";
  }
  profile.WriteInt("Album", "SaveAlbums", 0);
  CBrwsDoc again(FormatRegistry::BuiltIn(), profile);
  profile.WriteInt("Album", "UpdateOnLoad", 0);
  ASSERT_TRUE(again.OpenFolder(shown.string()));
  EXPECT_TRUE(again.album_loaded());
  EXPECT_EQ(again.album_path(), written.string());
  ASSERT_EQ(again.entries().size(), 1);
  EXPECT_EQ(again.entries().GetEntry(0)->file_name, "one.bmp");
}

TEST_F(BrowserFolderTest, ReadOnlyAndDamagedAlbums) {
  Write("one.bmp", 10, 10, 1);
  Write("two.bmp", 10, 10, 1);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  doc.Close();
  // An album without write permission: shown as stored, never refreshed,
  // deletion refused.
  fs::permissions(folder / "qrxbrwse.qbf", fs::perms::owner_write | fs::perms::group_write |
                                               fs::perms::others_write,
                  fs::perm_options::remove);
  fs::remove(folder / "two.bmp");
  CBrwsDoc read_only(FormatRegistry::BuiltIn(), profile);
  ASSERT_TRUE(read_only.OpenFolder(folder.string()));
  EXPECT_TRUE(read_only.entries().read_only);
  EXPECT_EQ(read_only.entries().size(), 2);
  EXPECT_FALSE(read_only.DeleteSelected(false, {}));
  EXPECT_TRUE(fs::exists(folder / "one.bmp"));

  // A damaged album counts as none: the folder is scanned and the album
  // written anew over it.
  fs::remove(folder / "qrxbrwse.qbf");
  std::string bytes(1024, '\0');
  bytes.replace(0, 15, "TARQ BROWS FILE");
  bytes[15] = 0; bytes[16] = 1; bytes[17] = 0; bytes[18] = 1;  // version 1.0.1
  bytes[19] = 5;                                               // 5 entries, none there
  std::ofstream(folder / "qrxbrwse.qbf", std::ios::binary) << bytes;
  CBrwsDoc damaged(FormatRegistry::BuiltIn(), profile);
  ASSERT_TRUE(damaged.OpenFolder(folder.string()));
  EXPECT_FALSE(damaged.album_loaded());
  ASSERT_EQ(damaged.entries().size(), 1);
  damaged.Close();
  BrowserEntryList reread;
  BrowserAlbum album(reread, FormatRegistry::BuiltIn());
  ASSERT_EQ(album.ReadBrowserCache((folder / "qrxbrwse.qbf").string(), folder.string()), kOk);
  EXPECT_EQ(reread.size(), 1);
}

// Selects the entries named, in list order, as Ctrl-clicks do.
void SelectNames(BrowserEntryList& list, const std::vector<std::string>& names) {
  list.DeselectAll();
  for (int i = 0; i < list.size(); ++i)
    for (const std::string& name : names)
      if (list.GetEntry(i)->file_name == name) {
        list.SetPendingClick(i);
        list.ApplyClick(kClickCtrl);
      }
}

std::vector<std::string> Names(const BrowserEntryList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.size(); ++i) names.push_back(list.GetEntry(i)->file_name);
  return names;
}

// Dialogs answered by a script: each runner step fills the dialog and
// returns its result.
class ScriptedDialogs {
 public:
  explicit ScriptedDialogs(std::function<int(ui::DialogModel&)> runner) { ui::SetModalRunner(std::move(runner)); }
  ~ScriptedDialogs() { ui::SetModalRunner(nullptr); }
};

TEST_F(BrowserFolderTest, CopyAndMoveAskBeforeReplacingAndMovedEntriesLeave) {
  const fs::path shown = folder / "shown", target = folder / "target";
  fs::create_directories(shown);
  fs::create_directories(target);
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) Write(std::string("shown/") + name, 10, 10, 1);
  std::ofstream(target / "b.bmp") << "already there";
  profile.WriteInt("Album", "SaveAlbums", 0);
  ASSERT_TRUE(doc.OpenFolder(shown.string()));
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};

  // Copy: the chooser starts at the folder shown and the target is kept.
  std::string asked_start;
  doc.choose_folder = [&](const std::string& title, const std::string& start) {
    EXPECT_EQ(title, "ﾌｫﾙﾀﾞの選択");
    asked_start = start;
    return target.string() + "/";
  };
  SelectNames(doc.entries(), {"a.bmp", "b.bmp"});
  user.QueueReply(platform::kIdYes);  // replace b.bmp
  EXPECT_TRUE(doc.OnCopyOrMove(false));
  EXPECT_EQ(asked_start, shown.string());
  EXPECT_EQ(profile.GetString("ImageFile", "Copy", ""), target.string());
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "このﾌｧｲﾙ名はすでに使用されています。 存在するﾌｧｲﾙに上書きしますか?\n" +
                                       (target / "b.bmp").string());
  EXPECT_EQ(fs::file_size(target / "b.bmp"), fs::file_size(shown / "b.bmp"));
  EXPECT_EQ(doc.entries().size(), 3);

  // Move: No at the second file ends the whole move; the first file moved
  // and its entry left the list, the rest stay.
  std::ofstream(target / "c.bmp") << "keep me";
  fs::remove(target / "a.bmp");
  SelectNames(doc.entries(), {"a.bmp", "c.bmp"});
  user.messages.clear();
  user.QueueReply(platform::kIdNo);
  EXPECT_EQ(doc.CopyOrMoveFiles(true, target.string()), kCancelled);
  EXPECT_EQ(Names(doc.entries()), (std::vector<std::string>{"b.bmp", "c.bmp"}));
  EXPECT_TRUE(fs::exists(target / "a.bmp"));
  EXPECT_FALSE(fs::exists(shown / "a.bmp"));
  EXPECT_TRUE(fs::exists(shown / "c.bmp"));
  EXPECT_EQ(fs::file_size(target / "c.bmp"), 7u);
  EXPECT_TRUE(doc.entries().modified);
  EXPECT_EQ(doc.entries().GetSelectedCount(), 1);
  EXPECT_FALSE(doc.IsBusy());

  // Into the folder shown: each file is its own target, nothing is asked,
  // replaced or removed.
  user.messages.clear();
  SelectNames(doc.entries(), {"b.bmp", "c.bmp"});
  const auto size = fs::file_size(shown / "b.bmp");
  EXPECT_EQ(doc.CopyOrMoveFiles(false, shown.string()), kOk);
  EXPECT_EQ(doc.CopyOrMoveFiles(true, shown.string() + "/"), kOk);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(fs::file_size(shown / "b.bmp"), size);
  EXPECT_EQ(Names(doc.entries()), (std::vector<std::string>{"b.bmp", "c.bmp"}));
}

TEST_F(BrowserFolderTest, RenameKeepsTheEntryAndReplacesOnlyAfterTheQuestion) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) Write(name, 10, 10, 1);
  profile.WriteInt("Album", "SaveAlbums", 0);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::vector<std::string> trashed;
  TrashServices trash;
  trash.move_to_trash = [&trashed](const std::string& path) {
    trashed.push_back(path);
    fs::remove(path);
    return Status{kOk};
  };

  // A change of case alone renames the file and keeps its entry.
  SelectNames(doc.entries(), {"a.bmp"});
  {
    ScriptedDialogs script([](ui::DialogModel& dialog) {
      auto& rename = dynamic_cast<CRenameDlg&>(dialog);
      EXPECT_EQ(rename.name, "a.bmp");
      rename.name = "A.BMP";
      return 1;
    });
    EXPECT_TRUE(doc.OnRename(trash));
  }
  EXPECT_TRUE(fs::exists(folder / "A.BMP"));
  EXPECT_FALSE(fs::exists(folder / "a.bmp"));
  EXPECT_EQ(Names(doc.entries()), (std::vector<std::string>{"A.BMP", "b.bmp", "c.bmp"}));

  // Onto another file: No keeps everything; Yes sends it to the trash and
  // its entry leaves.
  SelectNames(doc.entries(), {"c.bmp"});
  user.QueueReply(platform::kIdNo);
  EXPECT_FALSE(doc.RenameEntry("b.bmp", trash));
  EXPECT_TRUE(trashed.empty());
  user.QueueReply(platform::kIdYes);
  EXPECT_TRUE(doc.RenameEntry("b.bmp", trash));
  EXPECT_EQ(trashed, std::vector<std::string>{(folder / "b.bmp").string()});
  EXPECT_EQ(Names(doc.entries()), (std::vector<std::string>{"A.BMP", "b.bmp"}));
  EXPECT_FALSE(fs::exists(folder / "c.bmp"));

  // A folder of the new name is never replaced.
  fs::create_directories(folder / "sub.bmp");
  user.messages.clear();
  EXPECT_FALSE(doc.RenameEntry("sub.bmp", trash));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_TRUE(fs::is_directory(folder / "sub.bmp"));
  EXPECT_EQ(trashed.size(), 1u);

  // A path is no name: refused with the rename message, nothing moves.
  user.messages.clear();
  EXPECT_FALSE(doc.RenameEntry("../escape.bmp", trash));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "ﾌｧｲﾙの名前を変更している時にｴﾗｰが発生しました。");
  EXPECT_TRUE(fs::exists(folder / "b.bmp"));

  // Read-only albums refuse.
  doc.entries().read_only = true;
  EXPECT_FALSE(doc.IsCommandEnabled(kCmdBrowserRename));
  EXPECT_FALSE(doc.RenameEntry("z.bmp", trash));
}

TEST_F(BrowserFolderTest, SortSheetSelectAndFind) {
  Write("b.bmp", 30, 10, 1);   // 300 pixels
  Write("a.bmp", 100, 10, 1);  // 1000
  Write("c.bmp", 50, 30, 1);   // 1500
  profile.WriteInt("Album", "SaveAlbums", 0);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  doc.entries().SetCacheModified(false);
  {
    // Pixel count, descending.
    ScriptedDialogs script([](ui::DialogModel& dialog) {
      auto& sheet = dynamic_cast<CSortPropertySheet&>(dialog);
      EXPECT_EQ(sheet.primary.key, 0);
      EXPECT_EQ(sheet.primary.order, 0);
      sheet.primary.key = 8;
      sheet.primary.order = 1;
      return 1;
    });
    EXPECT_TRUE(doc.OnSort());
  }
  EXPECT_EQ(Names(doc.entries()), (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp"}));
  EXPECT_EQ(doc.sort_keys().primary_order, 2);
  EXPECT_TRUE(doc.entries().modified);
  EXPECT_EQ(doc.entries().GetSelectedCount(), 1);
  {
    // The sheet opens with the last keys; Cancel changes nothing.
    ScriptedDialogs script([](ui::DialogModel& dialog) {
      auto& sheet = dynamic_cast<CSortPropertySheet&>(dialog);
      EXPECT_EQ(sheet.primary.key, 8);
      EXPECT_EQ(sheet.primary.order, 1);
      return 2;
    });
    EXPECT_FALSE(doc.OnSort());
  }
  {
    ScriptedDialogs script([](ui::DialogModel& dialog) {
      auto& select = dynamic_cast<CSelectCriteriaDlg&>(dialog);
      select.criterion = 2;  // width
      select.text = "100";
      return 1;
    });
    EXPECT_TRUE(doc.OnSelect());
  }
  EXPECT_EQ(doc.entries().GetSelectedCount(), 1);
  EXPECT_EQ(doc.entries().GetEntry(doc.entries().current())->file_name, "a.bmp");
  EXPECT_FALSE(doc.IsCommandEnabled(kCmdBrowserFindNext));
  {
    ScriptedDialogs script([](ui::DialogModel& dialog) {
      auto& find = dynamic_cast<CFindFileDlg&>(dialog);
      find.text = "BMP";
      find.match_case = 1;
      return 1;
    });
    EXPECT_FALSE(doc.OnFind());  // no name holds "BMP" in capitals
  }
  EXPECT_EQ(profile.GetInt("Browser", "FindMatchCase", 0), 1);
}

TEST(FileTimeTest, DaylightStepsAndTheWesternZone) {
  struct Case {
    std::int64_t stored, current;
    bool same;
  } cases[] = {
      {1000, 1000, true},  {1000, 4600, true},  {4600, 1000, true},  {1000, 8200, true},
      {1000, 1001, false}, {1000, 11800, false}, {28800 + 5, 5, true}, {1000, 1000 + 3599, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameFileTime(c.stored, c.current), c.same) << c.stored << " " << c.current;
  EXPECT_TRUE(IsSameFileTime(0, 1800, 1800));
  EXPECT_TRUE(IsSameFileTime(100, 100 + 18000 - 28800, 3600, 18000));  // the zone taken out
}

TEST(BrowserGridTest, CellsHitsAndVisibleRanges) {
  BrowserGrid grid;
  grid.SetStampSize(80, 12);
  EXPECT_EQ(grid.cell_width(), 91);
  EXPECT_EQ(grid.cell_height(), 102);
  // A window narrower than a cell shows one column.
  grid.RecalcGrid(50, 50);
  EXPECT_EQ(grid.columns(), 1);
  EXPECT_EQ(grid.visible_rows(), 1);
  EXPECT_TRUE(grid.RecalcGrid(4 * 94 + 10, 2 * 105 + 1));
  EXPECT_EQ(grid.columns(), 4);
  EXPECT_EQ(grid.visible_rows(), 2);
  EXPECT_FALSE(grid.RecalcGrid(4 * 94 + 12, 2 * 105 + 2));
  EXPECT_EQ(grid.RowsNeeded(9), 3);
  EXPECT_EQ(grid.RowsNeeded(8), 2);
  EXPECT_EQ(grid.HighestTopRow(9), 1);
  EXPECT_EQ(grid.HighestTopRow(3), 0);

  EXPECT_EQ(grid.GetCellRect(5, kCellOuter), (CellRect{97, 108, 92, 103}));
  EXPECT_EQ(grid.GetCellRect(5, 0), (CellRect{100, 111, 86, 97}));
  EXPECT_EQ(grid.GetCellRect(5, kCellOuter | kCellScrolled, 105), (CellRect{97, 3, 92, 103}));

  struct Hit {
    int x, y, scroll_y, index;
  } hits[] = {
      {2, 50, 0, -1},      // left of the margin
      {3, 3, 0, 0},        // the first cell's corner
      {94, 50, 0, 0},      // the gap right next to the cell's edge
      {95, 50, 0, -1},     // further into the gap
      {97, 108, 0, 5},     // the second row
      {97, 3, 105, 5},     // the same cell scrolled up by one row
      {3 + 94 * 4, 3, 0, -1},  // past the last column
      {3, 3 + 105 * 2, 0, 8},  // the last entry
      {3 + 94, 3 + 105 * 2, 0, -1},  // past the list
  };
  for (const Hit& h : hits) EXPECT_EQ(grid.HitTest(h.x, h.y, 0, h.scroll_y, 9), h.index) << h.x << "," << h.y;

  int first = 0, last = 0;
  grid.GetVisibleRange(0, 210, 9, &first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 8);
  grid.GetVisibleRange(105, 100, 30, &first, &last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 7);

  // At stamp size 120 the 80-pixel thumbnails are enlarged by 3/2; at 60
  // reduced by 3/4.
  int w = 0, h = 0;
  grid.SetStampSize(120, 12);
  EXPECT_EQ(grid.cell_width(), 131);
  grid.ScaledThumbnailSize(80, 20, &w, &h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 30);
  grid.SetStampSize(60, 12);
  grid.ScaledThumbnailSize(80, 20, &w, &h);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 15);
}

TEST(BrowserGridTest, MovementKeys) {
  BrowserGrid grid;
  grid.SetStampSize(80, 12);
  grid.RecalcGrid(4 * 94 + 3, 2 * 105 + 3);  // 4 columns, 2 rows
  using Key = BrowserGrid::MoveKey;
  struct Case {
    Key key;
    int current, target;
  } cases[] = {{Key::kRight, 5, 6}, {Key::kLeft, 0, 0},     {Key::kDown, 5, 9},    {Key::kDown, 17, 19},
               {Key::kUp, 2, 0},    {Key::kPageDown, 1, 9}, {Key::kPageUp, 9, 1},  {Key::kPageUp, 3, 0},
               {Key::kEnd, 3, 19},  {Key::kHome, 12, 0}};
  for (const Case& c : cases) EXPECT_EQ(grid.MoveTarget(c.key, c.current, 20), c.target) << c.current;
  EXPECT_EQ(grid.MoveTarget(Key::kEnd, 0, 0), -1);
}

TEST(BrowserGridTest, FittingTheWindowAndFullScreenFrames) {
  BrowserGrid grid;
  grid.SetStampSize(80, 12);                 // cells 91 x 102, pitch 94 x 105
  grid.RecalcGrid(4 * 94 + 3, 3 * 105 + 3);  // 4 columns, 3 rows
  struct Case {
    int count, scroll_bar, width, height;
  } cases[] = {
      {0, 0, 91 + 6, 102 + 6},                   // one empty cell
      {2, 0, 2 * 91 + 3 + 6, 102 + 6},           // fewer than a row: one row of two
      {6, 0, 4 * 91 + 9 + 6, 2 * 102 + 3 + 6},   // two rows
      {30, 16, 4 * 91 + 9 + 6 + 16, 3 * 102 + 6 + 6},  // more than shown: the rows stay
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    grid.FitClientSize(c.count, c.scroll_bar, &w, &h);
    EXPECT_EQ(w, c.width) << c.count;
    EXPECT_EQ(h, c.height) << c.count;
  }
  FrameMetrics metrics;
  metrics.desktop_width = 1280;
  metrics.desktop_height = 1024;
  metrics.menu_height = 20;
  metrics.caption_height = 18;
  metrics.border_width = metrics.border_height = 4;
  int w = 0, h = 0;
  EXPECT_FALSE(FullScreenFrameSize(FullScreenMode::kNone, metrics, &w, &h));
  ASSERT_TRUE(FullScreenFrameSize(FullScreenMode::kEdit, metrics, &w, &h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1042);
  ASSERT_TRUE(FullScreenFrameSize(FullScreenMode::kView, metrics, &w, &h));
  EXPECT_EQ(w, 1290);
  EXPECT_EQ(h, 1052);
}

TEST(BrowserDragTest, DownwardsAfterTheTargetUpwardsBeforeIt) {
  using testing::Click;
  using testing::Fill;
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  CBrwsDoc doc(FormatRegistry::BuiltIn(), profile);
  BrowserEntryList& list = doc.entries();
  Fill(list, {"a", "b", "c", "d", "e"});
  // b and c dragged down onto e: after it.
  Click(list, 1, 0);
  Click(list, 2, kClickCtrl);
  list.set_current(1);
  list.SetCacheModified(false);
  ASSERT_TRUE(doc.MoveSelectionTo(4));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d", "e", "b", "c"}));
  EXPECT_EQ(testing::Selection(list), "...xx");
  EXPECT_EQ(list.current(), 3);
  EXPECT_TRUE(list.modified);
  // Back up onto a: before it.
  ASSERT_TRUE(doc.MoveSelectionTo(0));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "a", "d", "e"}));
  EXPECT_EQ(testing::Selection(list), "xx...");
  // Onto a selected entry or nowhere: no move (a plain click).
  EXPECT_FALSE(doc.MoveSelectionTo(1));
  EXPECT_FALSE(doc.MoveSelectionTo(5));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "a", "d", "e"}));
}

TEST(BrowserGridTest, CaptionsLongerThanTheCellAreCut) {
  bool dots = false;
  EXPECT_EQ(FitCaptionLength(50, 10, 80, &dots), 10);
  EXPECT_FALSE(dots);
  EXPECT_EQ(FitCaptionLength(200, 40, 80, &dots), 13);  // 80*40/200 - 3
  EXPECT_TRUE(dots);
  EXPECT_EQ(FitCaptionLength(200, 10, 80, &dots), 10);  // 4 - 3 is not above 3
  EXPECT_FALSE(dots);
}

}  // namespace
}  // namespace imageeditor

#include "platform/user_services.h"

namespace imageeditor {
namespace {

TEST_F(BrowserFolderTest, DeletingAsksOnceSendsToTheTrashAndEscKeepsTheRest) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) Write(name, 8, 8, 1);
  ASSERT_TRUE(doc.OpenFolder(folder.string()));
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::vector<std::string> trashed;
  TrashServices trash;
  trash.move_to_trash = [&trashed](const std::string& path) {
    trashed.push_back(path);
    fs::remove(path);
    return kOk;
  };
  BrowserEntryList& list = doc.entries();

  // One file: its path in the question; No keeps everything.
  user.QueueReply(platform::kIdNo);
  EXPECT_FALSE(doc.DeleteSelected(true, trash));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "'" + (folder / "a.bmp").string() + "' をごみ箱に送りますか?");
  EXPECT_EQ(list.size(), 4);

  // Three files, Esc after the first: two stay listed, FALSE.
  for (int i : {1, 2}) {
    list.SetPendingClick(i);
    list.ApplyClick(kClickCtrl);
  }
  ASSERT_EQ(list.GetSelectedCount(), 3);
  user.QueueReply(platform::kIdYes);
  trash.cancelled = [&trashed] { return trashed.size() == 1; };
  EXPECT_FALSE(doc.DeleteSelected(true, trash));
  EXPECT_EQ(user.messages.back().text, "選択したｻﾑﾈｲﾙに関連付けられているﾌｧｲﾙをすべてごみ箱に送りますか?");
  EXPECT_EQ(trashed, std::vector<std::string>{(folder / "a.bmp").string()});
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.GetEntry(0)->file_name, "b.bmp");
  EXPECT_EQ(list.GetSelectedCount(), 1);

  // Without a trash nothing is deleted: 204 is reported.
  user.QueueReply(platform::kIdYes);
  EXPECT_FALSE(doc.DeleteSelected(true, TrashServices{}));
  EXPECT_TRUE(fs::exists(folder / "b.bmp"));
  EXPECT_EQ(list.size(), 3);
  EXPECT_GE(user.messages.size(), 4u);

  // A failing move ends the walk; the file keeps its entry.
  list.SetPendingClick(2);
  list.ApplyClick(kClickCtrl);
  trash.cancelled = nullptr;
  trash.move_to_trash = [](const std::string&) { return kCannotDelete; };
  EXPECT_TRUE(doc.DeleteSelected(false, trash));
  EXPECT_EQ(list.size(), 3);
}

TEST(BrowserFileListTest, EachPathOnceComparedExactly) {
  CBrwsFileList files;
  EXPECT_TRUE(files.Add("/p/a.bmp"));
  EXPECT_FALSE(files.Add("/p/a.bmp"));
  EXPECT_TRUE(files.Add("/p/A.bmp"));  // another file on a case-sensitive system
  EXPECT_EQ(files.size(), 2);
  EXPECT_FALSE(files.IsDone("/p/a.bmp"));
  EXPECT_TRUE(files.IsDone("/p/b.bmp"));
}

}  // namespace
}  // namespace imageeditor
