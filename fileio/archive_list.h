// The member list of an archive as the extraction dialog shows it, and the
// extraction of chosen members with the drawings among them opened.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/archive_library.h"

namespace fileio {

// Columns: name, size, compressed size, ratio, time, folder.
constexpr int kArchiveListColumns = 6;
struct ArchiveListColumn {
  const char* heading;
  const char* width_key;  // key of the width in section "ExtrLDlg"
  int default_width;
  bool right_aligned;
};
extern const std::array<ArchiveListColumn, kArchiveListColumns> kArchiveListColumnTable;

struct ArchiveListItem {
  std::array<std::string, kArchiveListColumns> texts;
};

// The row of one member: the file name, "%d" sizes, the ratio "%d %"
// (compressed x 100 / uncompressed, computed in 64 bits; empty for an empty
// member or an unknown compressed size), "%04d/%02d/%02d %02d:%02d" and the
// stored folder with its trailing '\'.
ArchiveListItem ArchiveListItemFor(const ArchiveMemberRecord& member);

struct ArchiveMemberList {
  int kind = kArchiveLha;
  bool opened = false;  // false: "書庫ファイルが見つかりませんでした"
  std::vector<ArchiveListItem> items;
};
// Lists every member ("*.*") of the archive, with the kind its name asks
// for (LHA when it names none).
ArchiveMemberList ListArchive(const std::filesystem::path& archive);

// The sort key of a click on `column` (0-based): column + 1, negated when it
// equals the last key (a second click reverses the order).
int ArchiveSortKey(int column, int last_key);
// Sorts by the key: sizes and ratio by their leading number, the other
// columns as text without regard to case; a negative key sorts descending.
void SortArchiveItems(std::vector<ArchiveListItem>* items, int key);

// Whether an extracted member is a drawing to open (by extension, any case).
bool IsOpenedAfterExtraction(std::string_view file_name);

// Where extracted drawings go: opening one through the application's
// open-by-path, marked opened from a copy.
class ExtractedDrawingOpener {
 public:
  virtual ~ExtractedDrawingOpener() = default;
  virtual void OpenExtracted(const std::filesystem::path& file) = 0;
};

// Extracts each named member (the list's name column) into `work_folder`;
// for a drawing also its render file of the same title with ".mml" when the
// archive holds one, then opens the drawing. Failed extractions are shown
// with ShowArchiveError when `report` is set, and the member is skipped.
void ExtractArchiveMembers(const std::filesystem::path& archive, int kind,
                           const std::vector<std::string>& members,
                           const std::filesystem::path& work_folder,
                           ExtractedDrawingOpener& opener, bool report);

}  // namespace fileio
