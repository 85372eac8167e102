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

class DrawingDocuments;
struct OpenedDrawing;

// Opens an extracted drawing through the document set's open-by-path
// (interactive, visible, not in the recent files, a user's drawing) and
// marks it opened from a copy, so that saving it asks for a place. Null
// when it could not be read.
OpenedDrawing* OpenExtractedDrawing(DrawingDocuments& documents, const std::filesystem::path& file);

// The extraction dialog ("解凍読込") without its window: the widths and size
// kept in section "ExtrLDlg", the list, the title, sorting, OK, Cancel and
// double-click.
class ArchiveListDialogModel {
 public:
  explicit ArchiveListDialogModel(std::filesystem::path archive);

  // Reads the widths and size (the template's size by default) and lists
  // the archive; one that cannot be read is reported and lists nothing.
  void Open(int template_width, int template_height);
  const std::array<int, kArchiveListColumns>& widths() const { return widths_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::string Title() const;
  int kind() const { return list_.kind; }
  const std::vector<ArchiveListItem>& items() const { return list_.items; }

  // A click on a column heading: sorts, a second click on the same column
  // reverses. The last key is shared by every list of the run.
  void SortByColumn(int column);
  static int& LastSortKey();

  // OK: extracts the selected items (indices into items(), in list order)
  // into "TmpExtra" of `temporary_folder`, opens the drawings, and keeps the
  // list's widths and the dialog's size.
  void Ok(const std::vector<int>& selected, const std::array<int, kArchiveListColumns>& widths,
          int width, int height, const std::filesystem::path& temporary_folder,
          ExtractedDrawingOpener& opener);
  // Double-click: the first selected item only, failures not reported.
  void Extract(int item, const std::filesystem::path& temporary_folder,
               ExtractedDrawingOpener& opener);
  // Cancel: writes back the widths read at opening, not the size.
  void Cancel();

 private:
  void WriteWidths(const std::array<int, kArchiveListColumns>& widths);

  std::filesystem::path archive_;
  ArchiveMemberList list_;
  std::array<int, kArchiveListColumns> widths_{};
  int width_ = 0, height_ = 0;
};

}  // namespace fileio
