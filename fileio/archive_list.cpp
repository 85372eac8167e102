#include "fileio/archive_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace fileio {

const std::array<ArchiveListColumn, kArchiveListColumns> kArchiveListColumnTable = {{
    {"名前", "Column1", 100, false},
    {"サイズ", "Column2", 70, true},
    {"圧縮サイズ", "Column3", 70, true},
    {"圧縮率", "Column4", 70, true},
    {"更新日時", "Column5", 120, false},
    {"フォルダ", "Column6", 200, false},
}};

namespace {

const char* const kOpenedExtensions[] = {".mpz", ".mpw", ".mpp", ".mpx", ".mdl",
                                         ".dwg", ".dxf", ".jwc", ".sfc", ".p21"};

long long LeadingNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

ArchiveListItem ArchiveListItemFor(const ArchiveMemberRecord& member) {
  ArchiveListItem item;
  const std::size_t cut = member.path_name.find_last_of('\\');
  item.texts[0] = cut == std::string::npos ? member.path_name : member.path_name.substr(cut + 1);
  item.texts[5] = cut == std::string::npos ? std::string() : member.path_name.substr(0, cut + 1);
  item.texts[1] = std::to_string(member.original_size);
  if (member.compressed_size) {
    item.texts[2] = std::to_string(*member.compressed_size);
    // 64-bit arithmetic: in 32 bits the product overflows above about 42.9 MB.
    if (member.original_size > 0)
      item.texts[3] = std::to_string(*member.compressed_size * 100 / member.original_size) + " %";
  }
  char when[32];
  std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d", (member.dos_date >> 9) + 1980,
                (member.dos_date >> 5) & 0x0F, member.dos_date & 0x1F, member.dos_time >> 11,
                (member.dos_time >> 5) & 0x3F);
  item.texts[4] = when;
  return item;
}

ArchiveMemberList ListArchive(const std::filesystem::path& archive) {
  ArchiveMemberList list;
  list.kind = ArchiveKindFromPath(archive, kArchiveLha);
  ArchiveHandle handle = OpenArchiveHandle(archive, list.kind);
  if (!handle) return list;
  list.opened = true;
  ArchiveMemberRecord record;
  for (int r = FindFirstArchiveMember(handle, "*.*", &record, list.kind); r == 0;
       r = FindNextArchiveMember(handle, &record, list.kind))
    list.items.push_back(ArchiveListItemFor(record));
  CloseArchiveHandle(handle, list.kind);
  return list;
}

int ArchiveSortKey(int column, int last_key) {
  const int key = column + 1;
  return key == last_key ? -key : key;
}

void SortArchiveItems(std::vector<ArchiveListItem>* items, int key) {
  const int column = std::abs(key) - 1;
  if (column < 0 || column >= kArchiveListColumns) return;
  const bool numeric = column >= 1 && column <= 3;
  auto compare = [&](const ArchiveListItem& a, const ArchiveListItem& b) {
    if (numeric) {
      const long long x = LeadingNumber(a.texts[column]), y = LeadingNumber(b.texts[column]);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    return platform::CompareCp932NoCase(platform::Utf8ToCp932(a.texts[column]),
                                        platform::Utf8ToCp932(b.texts[column]));
  };
  std::stable_sort(items->begin(), items->end(), [&](const auto& a, const auto& b) {
    return key > 0 ? compare(a, b) < 0 : compare(a, b) > 0;
  });
}

bool IsOpenedAfterExtraction(std::string_view file_name) {
  const std::string_view extension = platform::StoredExtension(file_name);
  for (const char* opened : kOpenedExtensions)
    if (platform::EqualsPathNoCase(extension, opened)) return true;
  return false;
}

void ExtractArchiveMembers(const std::filesystem::path& archive, int kind,
                           const std::vector<std::string>& members,
                           const std::filesystem::path& work_folder,
                           ExtractedDrawingOpener& opener, bool report) {
  for (const std::string& member : members) {
    if (int result = UnpackArchiveMember(archive, work_folder, member, kind); result != 0) {
      if (report) ShowArchiveError(result);
      continue;
    }
    const std::optional<std::string> name = SafeArchiveMemberName(member);
    if (!name || !IsOpenedAfterExtraction(*name)) continue;
    // The render file of the drawing comes along when the archive has one.
    const std::string render = std::string(platform::StoredTitle(*name)) + ".mml";
    ArchiveHandle handle = OpenArchiveHandle(archive, kind);
    if (!handle) {
      if (report) platform::UserServices().MessageBox("書庫ファイルが見つかりませんでした", {}, platform::kMbOk);
    } else {
      ArchiveMemberRecord record;
      const bool found = FindFirstArchiveMember(handle, render, &record, kind) == 0;
      CloseArchiveHandle(handle, kind);
      if (found) {
        if (int result = UnpackArchiveMember(archive, work_folder, render, kind);
            result != 0 && report)
          ShowArchiveError(result);
      }
    }
    opener.OpenExtracted(work_folder / *name);
  }
}

}  // namespace fileio
