// The library file lists on temporary folders: listing order, new names,
// renames that keep file and stored name together, deletes, and drops of
// texts and files.
#include "render/library/library_file_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/cp932.h"
#include "render/files/library_files.h"
#include "render/library/record_lists.h"
#include "render/library/record_text.h"
#include "render/preview/tests/editor_test_support.h"

namespace render::library {
namespace {

namespace fs = std::filesystem;

class LibraryFileListTest : public render::testing::EditorTest {
 protected:
  LibraryFileListTest() {
    std::random_device random;
    base = fs::temp_directory_path() / ("orv_library_files_" + std::to_string(random()));
    fs::create_directories(base / "lights");
    fs::create_directories(base / "other");
  }
  ~LibraryFileListTest() override {
    // Errors during removal are ignored, since a destructor must not throw.
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  // A light file named `name` (UTF-8) of `kind` in `folder`.
  void PutLight(const fs::path& folder, const std::string& name, int kind = 2) {
    LightRecord light{};
    InitLight(&light);
    light.Kind = kind;
    SetFieldText(light.Name, platform::Utf8ToCp932(name));
    // The file takes its name from the record: a light called "desk" is saved as desk.lig. An
    // ASSERT here leaves only this helper, so the calling test goes on.
    ASSERT_TRUE(SaveLightLibrary(folder, &light, false));
  }
  LightRecord ReadLight(const fs::path& file) {
    LightRecord light{};
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(LoadLightLibrary(file, &light, false)) << file;
    return light;
  }
  std::vector<std::string> Names(const LibraryFileList& list) {
    std::vector<std::string> names;
    for (const LibraryFileItem& item : list.items()) names.push_back(item.name);
    return names;
  }
  std::string LastMessage() { return services.messages.empty() ? "" : services.messages.back().text; }

  fs::path base;
};

// Order follows byte values: "B2" starts with 0x42, "a" is 0x61, "b" is 0x62 and the kana starts
// with 0x83. Upper case therefore comes before lower case.
TEST_F(LibraryFileListTest, ListsByCp932BytesAndLeavesOutUnreadableLights) {
  for (const char* name : {"b", "B2", "a"}) PutLight(base / "lights", name);
  PutLight(base / "lights", "ア");  // CP932 0x83 0x41: after ASCII
  // An empty .lig can't be read as a light, and the .txt has the wrong extension; neither may
  // appear.
  std::ofstream(base / "lights" / "broken.lig") << "";
  std::ofstream(base / "lights" / "note.txt") << "x";
  LibraryFileList list(LibraryKind::kLight);
  list.ShowFolder(base / "lights");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B2", "a", "b", "ア"}));
  EXPECT_EQ(list.items()[0].picture, LightKindIcon(2));
  // Lookup ignores case although the sort order does not.
  EXPECT_EQ(list.Find("b2"), 0) << "whole name, any case";
  EXPECT_EQ(list.Find("b2x"), -1);

  // Material files are listed unread, each with a thumbnail slot.
  std::ofstream(base / "lights" / "m.mat") << "garbage";
  LibraryFileList materials(LibraryKind::kMaterial);
  materials.ShowFolder(base / "lights");
  // The .lig files are still in this folder, so a size of 1 also shows that the list filters by
  // its kind.
  ASSERT_EQ(materials.size(), 1);
  EXPECT_EQ(materials.items()[0].slot, 0);
  // Listing only assigns the slot; the picture itself is not made at that point.
  EXPECT_FALSE(materials.ThumbnailMade(0));
}

TEST_F(LibraryFileListTest, NewFilesTakeTheFirstFreeNumber) {
  LibraryFileList list(LibraryKind::kLight);
  list.ShowFolder(base / "lights");
  // The return value is the new item's index. It equals n here because the numbered names sort in
  // the order they are made.
  for (int n = 0; n < 3; ++n) EXPECT_EQ(list.CreateNewFile(), n);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"新規ファイル(0)", "新規ファイル(1)", "新規ファイル(2)"}));
  EXPECT_EQ(FieldText(ReadLight(list.PathOf(1)).Name), platform::Utf8ToCp932("新規ファイル(1)"))
      << "the file holds a default light of that name";
  // True as the second argument removes the file for good instead of using the trash.
  ASSERT_TRUE(list.Delete(1, true));
  EXPECT_FALSE(fs::exists(base / "lights" / "新規ファイル(1).lig"));
  // With 0 and 2 still present, the lowest free number is 1, so the gap is filled before 3 is
  // used.
  EXPECT_EQ(list.items()[list.CreateNewFile()].name, "新規ファイル(1)");

  // A save that fails leaves no item behind.
  LibraryFileList gone(LibraryKind::kLight);
  gone.ShowFolder(base / "missing");
  // Clears earlier messages, so LastMessage can only show what this failure reported.
  services.Clear();
  EXPECT_EQ(gone.CreateNewFile(), -1);
  EXPECT_EQ(gone.size(), 0);
  EXPECT_EQ(LastMessage(), "作成できません");
  LibraryFileList none(LibraryKind::kLight);
  EXPECT_EQ(none.CreateNewFile(), -1) << "no folder selected";
}

TEST_F(LibraryFileListTest, RenameKeepsFileAndStoredNameTogether) {
  PutLight(base / "lights", "desk");
  PutLight(base / "lights", "lamp");
  LibraryFileList list(LibraryKind::kLight);
  list.ShowFolder(base / "lights");
  ASSERT_EQ(list.Find("desk"), 0);
  ASSERT_TRUE(list.Rename(0, "机"));
  // Still index 0, although its CP932 lead byte sorts after "lamp": a rename changes the item in
  // place and does not sort the list again.
  EXPECT_EQ(list.items()[0].name, "机");
  EXPECT_FALSE(fs::exists(base / "lights" / "desk.lig"));
  EXPECT_EQ(FieldText(ReadLight(base / "lights" / "机.lig").Name), platform::Utf8ToCp932("机"));

  // An existing name is never replaced; the label goes back.
  services.Clear();
  EXPECT_FALSE(list.Rename(0, "lamp"));
  EXPECT_EQ(list.items()[0].name, "机");
  EXPECT_FALSE(services.messages.empty()) << "the system's error is shown";
  // The name inside lamp.lig shows that the other light's file was not overwritten.
  EXPECT_EQ(FieldText(ReadLight(base / "lights" / "lamp.lig").Name), "lamp");

  // Names that would leave the folder, or not fit the record, are refused.
  for (const char* bad : {"../x", "a/b", "a\\b", "..", "", "0123456789012345678901234567890X"}) {
    EXPECT_FALSE(list.Rename(0, bad)) << bad;
    EXPECT_EQ(list.items()[0].name, "机") << bad;
  }
  EXPECT_TRUE(LibraryFileList::NameAcceptable("0123456789012345678901234567890"));
  EXPECT_FALSE(LibraryFileList::NameAcceptable("あいうえおかきくけこさしすせそた")) << "32 CP932 bytes";
  // This is where "../x" would have ended up.
  EXPECT_FALSE(fs::exists(base / "x.lig"));
}

TEST_F(LibraryFileListTest, DeleteGoesToTheTrashUnlessForGood) {
  PutLight(base / "lights", "a");
  PutLight(base / "lights", "b");
  LibraryFileList list(LibraryKind::kLight);
  list.ShowFolder(base / "lights");
  std::vector<fs::path> trashed;
  // The callback returns an error text, or nullopt on success. On an error the list shows the text
  // and keeps the item.
  list.services.move_to_trash = [&](const fs::path& file) -> std::optional<std::string> {
    trashed.push_back(file);
    return "trash full";
  };
  EXPECT_FALSE(list.Delete(0, false));
  EXPECT_EQ(list.size(), 2) << "a failed delete keeps the item";
  EXPECT_EQ(LastMessage(), "trash full");
  // This one really moves the file and reports success, so now the item goes too.
  list.services.move_to_trash = [&](const fs::path& file) -> std::optional<std::string> {
    fs::rename(file, base / "other" / file.filename());
    return std::nullopt;
  };
  EXPECT_TRUE(list.Delete(0, false));
  EXPECT_TRUE(fs::exists(base / "other" / "a.lig"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b"}));
  // With no callback set, Delete fails; it does not fall back to removing the file.
  list.services.move_to_trash = nullptr;
  EXPECT_FALSE(list.Delete(0, false)) << "no trash: nothing removed for good";
  EXPECT_TRUE(fs::exists(base / "lights" / "b.lig"));
}

TEST_F(LibraryFileListTest, DroppedTextsAndFiles) {
  LibraryFileList list(LibraryKind::kLight);
  list.ShowFolder(base / "lights");
  LightRecord light{};
  InitLight(&light);
  light.Kind = 4;
  SetFieldText(light.Name, "spot");
  const std::string text = LightRecordText(light);
  ASSERT_EQ(RecordTextCells(text), 17);
  std::string longer = text;
  // Inserted before the last character, so the ending of the text stays in place and just one cell
  // is added: 17 becomes 18.
  longer.insert(longer.size() - 1, "\t1");
  EXPECT_FALSE(list.DropText(longer)) << "18 cells";
  EXPECT_EQ(list.size(), 0);
  ASSERT_TRUE(list.DropText(text));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"spot"}));
  EXPECT_EQ(ReadLight(base / "lights" / "spot.lig").Kind, 4);

  // Over an existing file only after the question.
  services.QueueReply(platform::kIdNo);
  light.Kind = 1;
  EXPECT_FALSE(list.DropText(LightRecordText(light)));
  EXPECT_EQ(LastMessage(), "同名のライトライブラリが存在します。\n上書きしますか?");
  EXPECT_EQ(ReadLight(base / "lights" / "spot.lig").Kind, 4);
  services.QueueReply(platform::kIdYes);
  EXPECT_TRUE(list.DropText(LightRecordText(light)));
  EXPECT_EQ(ReadLight(base / "lights" / "spot.lig").Kind, 1);
  // Overwriting reuses the item already listed, so the count stays at 1.
  EXPECT_EQ(list.size(), 1);

  // A name leaving the folder is refused by the save.
  SetFieldText(light.Name, "../out");
  EXPECT_FALSE(list.DropText(LightRecordText(light)));
  // The place "../out" points to, seen from "lights".
  EXPECT_FALSE(fs::exists(base / "out.lig"));

  // Files: moved with no Ctrl, copied with it; an existing name is kept.
  PutLight(base / "other", "moved");
  PutLight(base / "other", "copied");
  ASSERT_TRUE(list.DropFiles({base / "other" / "moved.lig"}, false));
  EXPECT_FALSE(fs::exists(base / "other" / "moved.lig"));
  ASSERT_TRUE(list.DropFiles({base / "other" / "copied.lig"}, true));
  EXPECT_TRUE(fs::exists(base / "other" / "copied.lig"));
  // "moved" was dropped before "copied", so dropped files are put in sorted order, not appended.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"copied", "moved", "spot"}));
  // The copy left its source in "other", so the same path can be dropped again and now meets an
  // existing name.
  EXPECT_FALSE(list.DropFiles({base / "other" / "copied.lig"}, true)) << "no file is replaced";
  EXPECT_FALSE(list.DropFiles({base / "other" / "none.lig"}, false));
  EXPECT_EQ(list.size(), 3);
}

TEST_F(LibraryFileListTest, TheDragTextComesFromTheFile) {
  PutLight(base / "lights", "desk", 4);
  LibraryFileList list(LibraryKind::kLight);
  list.ShowFolder(base / "lights");
  LightRecord dropped{};
  ASSERT_TRUE(ReadLightRecordText(list.DragText(0), &dropped));
  EXPECT_EQ(dropped.Kind, 4);
  EXPECT_EQ(FieldText(dropped.Name), "desk");
  // The item stays in the list while its file disappears, which shows that the text is read from
  // disk when the drag asks for it. An index past the end also gives an empty text.
  fs::remove(base / "lights" / "desk.lig");
  EXPECT_EQ(list.DragText(0), "") << "a file that is gone carries nothing";
  EXPECT_EQ(list.DragText(5), "");
}

}  // namespace
}  // namespace render::library
