// The file pane of the light and material libraries: the ".lig" or ".mat"
// files of one folder, one item per file named by the file without its
// extension. Names are CP932 in the records and UTF-8 on disk; the items
// are sorted by the bytes of their CP932 names (upper case before lower).
// The list creates, deletes, renames, takes dropped files and record texts
// and builds the text a drag carries; windows show it (qt/).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/render_records.h"
#include "render/library/folder_tree.h"

namespace render::library {

struct LibraryFileItem {
  std::string name;      // the file name without extension, UTF-8
  std::string sort_key;  // the name in CP932
  // Light: the kind icon (-1 none). Material: the thumbnail slot.
  int picture = -1;
  int slot = -1;
};

// What the list needs of the desktop; the Qt side sends files to the
// freedesktop trash. An error text comes back when it cannot.
struct LibraryFileServices {
  std::function<std::optional<std::string>(const std::filesystem::path& file)> move_to_trash;
};

inline constexpr int kNewFileName = 48255, kCannotCreate = 48256;
// The longest name a record holds (31 bytes and the terminating zero).
inline constexpr std::size_t kLibraryNameBytes = 31;

class LibraryFileList {
 public:
  explicit LibraryFileList(LibraryKind kind) : kind_(kind) {}

  LibraryKind kind() const { return kind_; }
  const char* extension() const { return kind_ == LibraryKind::kLight ? ".lig" : ".mat"; }
  // The root of the library: material picture paths are relative to it.
  std::filesystem::path root;
  LibraryFileServices services;

  // Lists the folder's files (an empty path: no folder, no items). Light
  // files that do not read are left out; material files are listed unread.
  void ShowFolder(const std::filesystem::path& folder);
  const std::filesystem::path& folder() const { return folder_; }
  bool has_folder() const { return !folder_.empty(); }
  const std::vector<LibraryFileItem>& items() const { return items_; }
  int size() const { return static_cast<int>(items_.size()); }
  // The item of this name (whole name, case-insensitive), or -1.
  int Find(std::string_view name) const;
  std::filesystem::path PathOf(int item) const;

  // The first free "新規ファイル(n)", n = 0 .. 65534.
  std::optional<std::string> FreeNewName() const;
  // Saves a default record under a free name and lists it at the end; the
  // new item's index, or -1 after message 48256 (no free name, no folder,
  // or the save failed: then no item stays).
  int CreateNewFile();
  // Sends the item's file to the trash, or removes it for good; the item
  // goes only when the file went. A failure shows the system's error.
  bool Delete(int item, bool for_good);
  // A name a file of the library may have: not empty, no "/" or "\", not
  // "." or "..", CP932 of at most 31 bytes.
  static bool NameAcceptable(std::string_view utf8);
  // Renames the item's file; an existing file of the new name is never
  // replaced. The record in the file is given the new name. False (item
  // unchanged) on an unacceptable name or a failed rename, whose error is
  // shown.
  bool Rename(int item, std::string_view new_name);

  // After a save: the item of the record's name gets its picture again (a
  // material's thumbnail is drawn anew), or a new item goes to the front.
  int AddOrUpdate(const LightRecord& light);
  int AddOrUpdate(const MaterialRecord& material);

  // A record text dropped on the list: 17 cells a line for lights, 30 for
  // materials, read into a zeroed record and saved under its name (48250 /
  // 48454 before replacing a file). False when refused or not saved.
  bool DropText(std::string_view cp932_text);
  // Files dropped on the list: copied or moved into the folder; the folder
  // is shown again. A failure shows the system's error and stops there.
  bool DropFiles(const std::vector<std::filesystem::path>& files, bool copy);
  // The record text a drag of the item carries, read from its file alone
  // (empty when the file does not read).
  std::string DragText(int item) const;

  // Material slots whose thumbnail is drawn; cleared by AddOrUpdate.
  bool ThumbnailMade(int slot) const;
  void SetThumbnailMade(int slot);

 private:
  int InsertFront(const std::string& name, int picture);
  void Sort();
  LibraryKind kind_;
  std::filesystem::path folder_;
  std::vector<LibraryFileItem> items_;
  std::vector<bool> thumbnail_made_;
  int slot_count_ = 0;
};

// Moves or copies one file to `to`, never over an existing file; the
// system's error text on failure. Moving across file systems copies and
// removes.
std::optional<std::string> CopyOrMoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                                          bool copy);

}  // namespace render::library
