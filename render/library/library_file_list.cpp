/*
 * Mirrors the record files of one folder in a list that windows can show, and carries out file
 * operations on them. Creating, renaming and deleting change an item only once the disk operation
 * has succeeded. ShowFolder reads the folder anew and numbers the thumbnail slots from 0; later
 * edits move positions in the list, while an item keeps its slot until the next ShowFolder. Paths
 * use the UTF-8 name, whereas sorting, lookup and the name stored in a record use its CP932 form.
 */
#include "render/library/library_file_list.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "render/files/library_files.h"
#include "render/library/record_lists.h"
#include "render/library/record_text.h"

namespace render::library {

namespace fs = std::filesystem;

namespace {

// A name with no CP932 form keeps its UTF-8 bytes as the key; Find converts in the same way, so
// such a file can still be found.
std::string SortKeyOf(const std::string& utf8) {
  std::string cp932;
  return platform::TryUtf8ToCp932(utf8, &cp932) ? cp932 : utf8;
}

void ShowSystemError(const std::error_code& error) {
  platform::UserServices().MessageBox(error.message(), {}, platform::kMbOk | platform::kMbIconExclamation);
}

// A rename that never replaces a file; file systems without the flag get a
// hard link and the old name's removal, which fails on an existing name
// just the same.
std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
  // The flag makes the check for an existing target and the rename one step, so a file created in
  // between is not overwritten. Only EINVAL and ENOSYS, reported where the flag or the call is not
  // supported, lead on to the link.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
  if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  // Here both names refer to the file. If the old one cannot be removed, the new one is withdrawn,
  // and the error is saved first because the second unlink can overwrite errno.
  if (::unlink(from.c_str()) != 0) {
    const std::error_code error(errno, std::generic_category());
    ::unlink(to.c_str());
    return error;
  }
  return {};
}

}  // namespace

std::optional<std::string> CopyOrMoveFile(const fs::path& from, const fs::path& to, bool copy) {
  std::error_code error;
  if (!copy) {
    error = RenameNoReplace(from, to);
    if (!error) return std::nullopt;
    // Only EXDEV, source and target on different file systems, goes on to the copy; other errors
    // end the move.
    if (error.value() != EXDEV) return error.message();
    error.clear();
  }
  // copy_file without options refuses an existing target.
  if (!fs::copy_file(from, to, fs::copy_options::none, error)) {
    if (!error) error = std::make_error_code(std::errc::file_exists);
    return error.message();
  }
  // The source is removed only after the copy is complete; if that fails, the copy is deleted
  // again so that the file does not end up in both places.
  if (!copy && !fs::remove(from, error)) {
    std::error_code ignored;
    fs::remove(to, ignored);
    return error ? error.message() : std::string("remove failed");
  }
  return std::nullopt;
}

void LibraryFileList::ShowFolder(const fs::path& folder) {
  folder_ = folder;
  items_.clear();
  thumbnail_made_.clear();
  slot_count_ = 0;
  if (folder_.empty()) return;
  std::error_code error;
  // A successful increment clears error, so a failed query of one entry skips that entry without
  // ending the loop.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (path.extension() != extension() || !it->is_regular_file(error)) continue;
    LibraryFileItem item;
    item.name = path.stem().string();
    item.sort_key = SortKeyOf(item.name);
    // The slot is taken before a light is read, so an unreadable light leaves a gap: if the second
    // of three files fails, the items have slots 0 and 2, and thumbnail_made_ still gets three
    // entries, enough for index 2.
    item.slot = slot_count_++;
    if (kind_ == LibraryKind::kLight) {
      LightRecord light{};
      // Light files that do not read are not offered.
      if (!LoadLightLibrary(path, &light, false)) continue;
      item.picture = LightKindIcon(light.Kind);
    } else {
      item.picture = item.slot;
    }
    items_.push_back(std::move(item));
  }
  thumbnail_made_.assign(slot_count_, false);
  Sort();
}

void LibraryFileList::Sort() {
  // char_traits<char> orders bytes as unsigned: CP932 code order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const LibraryFileItem& a, const LibraryFileItem& b) { return a.sort_key < b.sort_key; });
}

int LibraryFileList::Find(std::string_view name) const {
  const std::string key = SortKeyOf(std::string(name));
  for (int i = 0; i < size(); ++i)
    if (items_[i].sort_key.size() == key.size() && platform::CompareCp932NoCase(items_[i].sort_key, key) == 0)
      return i;
  return -1;
}

// An index out of range or a missing folder gives an empty path, which Delete and DragText take as
// the signal to do nothing.
fs::path LibraryFileList::PathOf(int item) const {
  if (item < 0 || item >= size() || folder_.empty()) return {};
  return folder_ / (items_[item].name + extension());
}

std::optional<std::string> LibraryFileList::FreeNewName() const {
  if (folder_.empty()) return std::nullopt;
  const std::string base(platform::MessageText(kNewFileName));
  for (int n = 0; n <= 65534; ++n) {
    std::string name = base + "(" + std::to_string(n) + ")";
    std::error_code error;
    // An error in the lookup counts as a name in use. Gaps are filled: with (0) and (2) present,
    // the result is (1).
    if (!fs::exists(folder_ / (name + extension()), error) && !error) return name;
  }
  return std::nullopt;
}

int LibraryFileList::CreateNewFile() {
  const std::optional<std::string> name = FreeNewName();
  if (!name) {
    platform::ShowMessage(kCannotCreate);
    return -1;
  }
  const std::string cp932 = platform::Utf8ToCp932(*name);
  bool saved;
  if (kind_ == LibraryKind::kLight) {
    LightRecord light{};
    InitLight(&light);
    // The save call gets the folder and the record but no file name, so the name must be in the
    // record by then.
    SetFieldText(light.Name, cp932);
    saved = SaveLightLibrary(folder_, &light, false);
  } else {
    MaterialRecord material{};
    InitMaterial(&material);
    SetFieldText(material.Name, cp932);
    saved = SaveMaterialLibrary(folder_, &material, false);
  }
  // An item without its file would be a name nothing can load.
  if (!saved) {
    platform::ShowMessage(kCannotCreate);
    return -1;
  }
  LibraryFileItem item;
  item.name = *name;
  item.sort_key = cp932;
  if (kind_ == LibraryKind::kMaterial) {
    item.slot = item.picture = slot_count_++;
    thumbnail_made_.resize(slot_count_, false);
  }
  items_.push_back(std::move(item));
  return size() - 1;
}

bool LibraryFileList::Delete(int item, bool for_good) {
  const fs::path path = PathOf(item);
  if (path.empty()) return false;
  std::error_code error;
  if (for_good) {
    if (!fs::remove(path, error)) {
      ShowSystemError(error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
      return false;
    }
  } else {
    std::optional<std::string> failed =
        services.move_to_trash ? services.move_to_trash(path)
                               : std::optional<std::string>(std::make_error_code(std::errc::not_supported).message());
    if (failed) {
      platform::UserServices().MessageBox(*failed, {}, platform::kMbOk | platform::kMbIconExclamation);
      return false;
    }
  }
  // Later items move down by one position, but their slots do not change, so thumbnail_made_ stays
  // as it is.
  items_.erase(items_.begin() + item);
  return true;
}

bool LibraryFileList::NameAcceptable(std::string_view utf8) {
  if (utf8.empty() || utf8.find_first_of("/\\") != std::string_view::npos || utf8.find("..") != std::string_view::npos ||
      utf8 == ".")
    return false;
  std::string cp932;
  if (!platform::TryUtf8ToCp932(utf8, &cp932)) return false;
  // The limit counts CP932 bytes, not characters: 15 two-byte characters and one ASCII letter make
  // 31 and fit, 16 two-byte characters make 32 and do not. A zero byte would end the stored name
  // early.
  return cp932.size() <= kLibraryNameBytes && cp932.find('\0') == std::string::npos;
}

bool LibraryFileList::Rename(int item, std::string_view new_name) {
  if (item < 0 || item >= size() || folder_.empty() || !NameAcceptable(new_name)) return false;
  const std::string name(new_name);
  if (name == items_[item].name) return true;
  const fs::path from = PathOf(item);
  const fs::path to = folder_ / (name + extension());
  if (const std::error_code error = RenameNoReplace(from, to)) {
    ShowSystemError(error);
    return false;
  }
  items_[item].name = name;
  // Renewed before the record is touched, because these bytes are what goes into its name field
  // below. The list is not sorted again, so the caller's index still fits.
  items_[item].sort_key = SortKeyOf(name);
  // The stored name follows the file name.
  if (kind_ == LibraryKind::kLight) {
    LightRecord light{};
    if (LoadLightLibrary(to, &light, false)) {
      SetFieldText(light.Name, items_[item].sort_key);
      SaveLightLibrary(folder_, &light, false);
    }
  } else {
    MaterialRecord material{};
    if (LoadMaterialLibrary(to, folder_, &material, false)) {
      SetFieldText(material.Name, items_[item].sort_key);
      SaveMaterialLibrary(folder_, &material, false);
    }
    if (items_[item].slot >= 0) thumbnail_made_[items_[item].slot] = false;
  }
  return true;
}

// For a material the picture argument is replaced by a fresh slot. The other items move up by one
// position, so indexes taken before the call no longer fit.
int LibraryFileList::InsertFront(const std::string& name, int picture) {
  LibraryFileItem item;
  item.name = name;
  item.sort_key = SortKeyOf(name);
  item.picture = picture;
  if (kind_ == LibraryKind::kMaterial) {
    item.slot = item.picture = slot_count_++;
    thumbnail_made_.resize(slot_count_, false);
  }
  items_.insert(items_.begin(), std::move(item));
  return 0;
}

int LibraryFileList::AddOrUpdate(const LightRecord& light) {
  const std::string name = platform::Cp932ToUtf8(FieldText(light.Name));
  const int found = Find(name);
  if (found >= 0) {
    items_[found].picture = LightKindIcon(light.Kind);
    return found;
  }
  return InsertFront(name, LightKindIcon(light.Kind));
}

int LibraryFileList::AddOrUpdate(const MaterialRecord& material) {
  const std::string name = platform::Cp932ToUtf8(FieldText(material.Name));
  const int found = Find(name);
  if (found >= 0) {
    // Only the flag is reset; the item keeps its slot, so the new thumbnail takes the place of the
    // old one.
    if (items_[found].slot >= 0) thumbnail_made_[items_[found].slot] = false;
    return found;
  }
  return InsertFront(name, -1);
}

bool LibraryFileList::DropText(std::string_view cp932_text) {
  if (folder_.empty()) return false;
  if (kind_ == LibraryKind::kLight) {
    LightRecord light{};
    if (!ReadLightRecordText(cp932_text, &light)) return false;
    if (!SaveLightLibrary(folder_, &light, true)) return false;
    AddOrUpdate(light);
  } else {
    MaterialRecord material{};
    if (!ReadMaterialRecordText(cp932_text, &material)) return false;
    if (!SaveMaterialLibrary(folder_, &material, true)) return false;
    AddOrUpdate(material);
  }
  return true;
}

bool LibraryFileList::DropFiles(const std::vector<fs::path>& files, bool copy) {
  if (folder_.empty() || files.empty()) return false;
  bool all = true;
  for (const fs::path& file : files) {
    const fs::path to = folder_ / file.filename();
    std::error_code error;
    // A file dropped on its own folder stays where it is.
    if (fs::equivalent(file.parent_path(), folder_, error)) continue;
    if (std::optional<std::string> failed = CopyOrMoveFile(file, to, copy)) {
      platform::UserServices().MessageBox(*failed, {}, platform::kMbOk | platform::kMbIconExclamation);
      all = false;
      break;
    }
  }
  // Done after a failure too, since earlier files may have arrived. ShowFolder assigns folder_, so
  // it is given a copy instead of a reference to that same member.
  ShowFolder(fs::path(folder_));
  return all;
}

std::string LibraryFileList::DragText(int item) const {
  const fs::path path = PathOf(item);
  if (path.empty()) return {};
  if (kind_ == LibraryKind::kLight) {
    LightRecord light{};
    return LoadLightLibrary(path, &light, false) ? LightRecordText(light) : std::string();
  }
  MaterialRecord material{};
  return LoadMaterialLibrary(path, folder_, &material, false) ? MaterialRecordText(material) : std::string();
}

bool LibraryFileList::ThumbnailMade(int slot) const {
  return slot >= 0 && slot < static_cast<int>(thumbnail_made_.size()) && thumbnail_made_[slot];
}

void LibraryFileList::SetThumbnailMade(int slot) {
  if (slot >= 0 && slot < static_cast<int>(thumbnail_made_.size())) thumbnail_made_[slot] = true;
}

}  // namespace render::library
