/*
 * Turns the member records of an archive into rows of display text, sorts those rows, and unpacks
 * chosen members into a work folder, handing the drawings among them to an opener.
 * ArchiveListDialogModel joins these steps: Open fills the list, SortByColumn reorders it in
 * place, and Ok and Extract index into it, so Open comes first and a row index holds only until
 * the next sort. The column order is shared by the heading table, the row texts and the numeric
 * test in the sort. Column widths and dialog size pass through the application profile between
 * runs.
 */
#include "fileio/archive_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {

// The position here is the index into ArchiveListItem::texts. Moving a column also means changing
// the fixed indices in ArchiveListItemFor, the numeric range in SortArchiveItems and the texts[0]
// that Ok and Extract read.
const std::array<ArchiveListColumn, kArchiveListColumns> kArchiveListColumnTable = {{
    {"名前", "Column1", 100, false},
    {"サイズ", "Column2", 70, true},
    {"圧縮サイズ", "Column3", 70, true},
    {"圧縮率", "Column4", 70, true},
    {"更新日時", "Column5", 120, false},
    {"フォルダ", "Column6", 200, false},
}};

namespace {

constexpr char kNoArchive[] = "書庫ファイルが見つかりませんでした";

const char* const kOpenedExtensions[] = {".mpz", ".mpw", ".mpp", ".mpx", ".mdl",
                                         ".dwg", ".dxf", ".jwc", ".sfc", ".p21"};

// Parsing stops at the first character that is no digit, so "25 %" gives 25; a blank cell gives 0
// and sorts with the zeros.
long long LeadingNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

ArchiveListItem ArchiveListItemFor(const ArchiveMemberRecord& member) {
  ArchiveListItem item;
  // "A\B\plan.mpz" splits into "plan.mpz" and "A\B\"; a path without a backslash is all name and
  // leaves the folder blank.
  const std::size_t cut = member.path_name.find_last_of('\\');
  item.texts[0] = cut == std::string::npos ? member.path_name : member.path_name.substr(cut + 1);
  item.texts[5] = cut == std::string::npos ? std::string() : member.path_name.substr(0, cut + 1);
  item.texts[1] = std::to_string(member.original_size);
  if (member.compressed_size) {
    // The division drops the fraction: 2 bytes out of 3 shows "66 %".
    item.texts[2] = std::to_string(*member.compressed_size);
    // 64-bit arithmetic: in 32 bits the product overflows above about 42.9 MB.
    if (member.original_size > 0)
      item.texts[3] = std::to_string(*member.compressed_size * 100 / member.original_size) + " %";
  }
  char when[32];
  // DOS packed fields: the time 0x6BC0 gives 13 from its top five bits and 30 from the next six,
  // shown as 13:30. The seconds in the low bits are dropped. Zero padding with the year first lets
  // this column sort correctly as plain text.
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
  // Set before the search, so an archive without members still counts as opened and differs from
  // one that could not be read.
  list.opened = true;
  ArchiveMemberRecord record;
  // Zero means a member was found. Any other result ends the list, and the rows gathered up to
  // then are kept.
  for (int r = FindFirstArchiveMember(handle, "*.*", &record, list.kind); r == 0;
       r = FindNextArchiveMember(handle, &record, list.kind))
    list.items.push_back(ArchiveListItemFor(record));
  CloseArchiveHandle(handle, list.kind);
  return list;
}

int ArchiveSortKey(int column, int last_key) {
  // Keys start at 1 because 0 has no negative. Clicking column 2 repeatedly gives 3, then -3, then
  // 3 again, since 3 no longer equals the stored -3.
  const int key = column + 1;
  return key == last_key ? -key : key;
}

void SortArchiveItems(std::vector<ArchiveListItem>* items, int key) {
  const int column = std::abs(key) - 1;
  // Key 0, the value before any click, gives column -1 and leaves the order alone.
  if (column < 0 || column >= kArchiveListColumns) return;
  const bool numeric = column >= 1 && column <= 3;
  auto compare = [&](const ArchiveListItem& a, const ArchiveListItem& b) {
    if (numeric) {
      const long long x = LeadingNumber(a.texts[column]), y = LeadingNumber(b.texts[column]);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    // The rows hold UTF-8 while the comparison takes CP932, so both sides are converted each time.
    return platform::CompareCp932NoCase(platform::Utf8ToCp932(a.texts[column]),
                                        platform::Utf8ToCp932(b.texts[column]));
  };
  std::stable_sort(items->begin(), items->end(), [&](const auto& a, const auto& b) {
    // Descending order flips the test instead of reversing the result, so equal rows keep their
    // relative order either way. Both tests must stay strict, as stable_sort requires.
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
    // One failed member does not stop the rest of the batch.
    if (int result = UnpackArchiveMember(archive, work_folder, member, kind); result != 0) {
      if (report) ShowArchiveError(result);
      continue;
    }
    const std::optional<std::string> name = SafeArchiveMemberName(member);
    if (!name || !IsOpenedAfterExtraction(*name)) continue;
    // The render file of the drawing comes along when the archive has one.
    const std::string render = std::string(platform::StoredTitle(*name)) + ".mml";
    // This handle serves only the search for the render file and is closed before unpacking, which
    // takes the archive by path.
    ArchiveHandle handle = OpenArchiveHandle(archive, kind);
    if (!handle) {
      if (report) platform::UserServices().MessageBox(kNoArchive, {}, platform::kMbOk);
    } else {
      ArchiveMemberRecord record;
      // Searching first keeps a missing render file from being reported as a failed extraction:
      // "plan.mpz" looks for "plan.mml", and finding none is normal.
      const bool found = FindFirstArchiveMember(handle, render, &record, kind) == 0;
      CloseArchiveHandle(handle, kind);
      if (found) {
        if (int result = UnpackArchiveMember(archive, work_folder, render, kind);
            result != 0 && report)
          ShowArchiveError(result);
      }
    }
    // Opening comes last so that the render file is already in the folder. It goes ahead even when
    // that file is absent or failed to unpack.
    opener.OpenExtracted(work_folder / *name);
  }
}

namespace {

constexpr char kListSection[] = "ExtrLDlg";

std::optional<std::filesystem::path> ExtractionFolder(const std::filesystem::path& temporary_folder) {
  return ArchiveWorkFolder(temporary_folder, "TmpExtra");
}

}  // namespace

OpenedDrawing* OpenExtractedDrawing(DrawingDocuments& documents, const std::filesystem::path& file) {
  OpenedDrawing* drawing = documents.OpenDocumentByPath(file, true, true, false, 0);
  // The mark can only be set once the drawing exists; a failed open passes its null on to the
  // caller.
  if (drawing) drawing->state->opened_from_copy = true;
  return drawing;
}

ArchiveListDialogModel::ArchiveListDialogModel(std::filesystem::path archive)
    : archive_(std::move(archive)) {}

void ArchiveListDialogModel::Open(int template_width, int template_height) {
  platform::Profile& profile = platform::AppProfile();
  for (int i = 0; i < kArchiveListColumns; ++i)
    widths_[i] = profile.GetInt(kListSection, kArchiveListColumnTable[i].width_key,
                                kArchiveListColumnTable[i].default_width);
  width_ = profile.GetInt(kListSection, "cx", template_width);
  height_ = profile.GetInt(kListSection, "cy", template_height);
  list_ = ListArchive(archive_);
  if (!list_.opened) platform::UserServices().MessageBox(kNoArchive, {}, platform::kMbOk);
}

std::string ArchiveListDialogModel::Title() const { return "解凍読込 --- " + archive_.string(); }

int& ArchiveListDialogModel::LastSortKey() {
  // Starts at 0, so the first click sorts ascending. Since the key outlives a dialog, the first
  // click in a new one can sort descending if it hits the column last sorted before.
  static int last_key = 0;
  return last_key;
}

void ArchiveListDialogModel::SortByColumn(int column) {
  LastSortKey() = ArchiveSortKey(column, LastSortKey());
  SortArchiveItems(&list_.items, LastSortKey());
}

void ArchiveListDialogModel::Ok(const std::vector<int>& selected,
                                const std::array<int, kArchiveListColumns>& widths, int width,
                                int height, const std::filesystem::path& temporary_folder,
                                ExtractedDrawingOpener& opener) {
  // Without a work folder nothing is extracted, but the widths and size below are still saved.
  if (const auto folder = ExtractionFolder(temporary_folder)) {
    std::vector<std::string> members;
    for (int index : selected)
      if (index >= 0 && static_cast<std::size_t>(index) < list_.items.size())
        members.push_back(list_.items[index].texts[0]);
    ExtractArchiveMembers(archive_, list_.kind, members, *folder, opener, true);
  } else if (!selected.empty()) {
    ShowArchiveError(0x8012);  // the work folder cannot be made (or is not ours)
  }
  WriteWidths(widths);
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(kListSection, "cx", width);
  profile.WriteInt(kListSection, "cy", height);
}

void ArchiveListDialogModel::Extract(int item, const std::filesystem::path& temporary_folder,
                                     ExtractedDrawingOpener& opener) {
  if (item < 0 || static_cast<std::size_t>(item) >= list_.items.size()) return;
  // A missing work folder ends this silently, and unlike Ok no widths or size are stored.
  if (const auto folder = ExtractionFolder(temporary_folder))
    ExtractArchiveMembers(archive_, list_.kind, {list_.items[item].texts[0]}, *folder, opener,
                          false);
}

// Needs Open first: until then widths_ is all zeros, and those would be stored.
void ArchiveListDialogModel::Cancel() { WriteWidths(widths_); }

void ArchiveListDialogModel::WriteWidths(const std::array<int, kArchiveListColumns>& widths) {
  platform::Profile& profile = platform::AppProfile();
  for (int i = 0; i < kArchiveListColumns; ++i)
    profile.WriteInt(kListSection, kArchiveListColumnTable[i].width_key, widths[i]);
}

}  // namespace fileio
