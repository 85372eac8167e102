// An archive chosen for extraction: listed as LHA, ZIP and CAB in turn, as
// the member list does, and every listed member extracted into a private
// folder as OK in that list does. The bytes go through a file because the
// archive layer reads archives by path. An extracted member never holds
// more than its listed size, and never lands outside the folder.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/archive_library.h"
#include "fuzz/fuzz_input.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/testing/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder for the run, removed at exit.
const fs::path& Scratch() {
  static const platform::testing::ScratchFolder folder("orv_fuzz_archive");
  if (folder.path().empty()) std::abort();
  return folder.path();
}

void CheckExtraction(const fs::path& archive, int kind) {
  std::vector<fileio::ArchiveMemberRecord> members;
  fileio::ArchiveHandle handle = fileio::OpenArchiveHandle(archive, kind);
  if (!handle) return;
  fileio::ArchiveMemberRecord record;
  for (int r = fileio::FindFirstArchiveMember(handle, "*.*", &record, kind); r == 0;
       r = fileio::FindNextArchiveMember(handle, &record, kind))
    members.push_back(record);
  fileio::CloseArchiveHandle(handle, kind);

  const fs::path out = Scratch() / "out";
  for (const fileio::ArchiveMemberRecord& member : members) {
    const std::optional<std::string> name = fileio::SafeArchiveMemberName(member.path_name);
    if (!name) continue;
    std::error_code ignored;
    fs::remove_all(out, ignored);
    fs::create_directory(out);
    if (fileio::UnpackArchiveMember(archive, out, *name, kind) != 0) continue;
    // The first member of that name (any case) was extracted: no larger
    // than the largest listed size of the name, unless a size is unknown.
    std::uint64_t largest = 0;
    bool sizes_known = true;
    for (const fileio::ArchiveMemberRecord& other : members) {
      const std::optional<std::string> other_name = fileio::SafeArchiveMemberName(other.path_name);
      if (!other_name || !platform::EqualsPathNoCase(*other_name, *name)) continue;
      largest = std::max(largest, other.original_size);
      if (other.original_size == 0) sizes_known = false;
    }
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
      ++files;
      if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) std::abort();
      if (!platform::EqualsPathNoCase(entry.path().filename().string(), *name)) std::abort();
      if (sizes_known && entry.file_size() > largest) std::abort();
    }
    if (files != 1) std::abort();
    // Nothing was written beside the folder either.
    if (std::distance(fs::directory_iterator(Scratch()), fs::directory_iterator()) != 2) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path archive = Scratch() / "input.arc";
  if (!platform::WriteFileAtomically(archive, fuzz::BytesView(data, size))) std::abort();
  for (int kind : {fileio::kArchiveLha, fileio::kArchiveZip, fileio::kArchiveCab})
    CheckExtraction(archive, kind);
  return 0;
}
