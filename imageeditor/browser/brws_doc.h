// The browser document: the image files of one folder as thumbnail
// entries. The program keeps one; opening another folder re-targets it.
// It scans the folder (each image decoded with the thumbnail settings and
// shrunk by MakeThumbnailDIB), keeps the selection in its entry list and
// names the files the user opens. Long loops stop when the cancel flag is
// raised (Esc in the view).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imageeditor/browser/browser_cache.h"
#include "imageeditor/browser/browser_entries.h"
#include "imageeditor/browser/brws_file_list.h"
#include "imageeditor/browser/thumbnail_sort.h"
#include "imageeditor/open_image.h"
#include "imageeditor/processing/colour/resampling.h"

namespace platform {
class Profile;
}

namespace imageeditor {

// The browser's texts used here.
constexpr const char* kBrowseTitlePrefix = "参照 - ";              // 63512
constexpr const char* kDetectingNewFiles = "新しいﾌｧｲﾙを検出しています...";  // 63509
constexpr const char* kLoadingPrefix = "読み込んでいます - ";       // 1521
constexpr const char* kUpdatingThumbnails = "ｻﾑﾈｲﾙを更新しています...";  // 63511

// Whether a file's time still matches the stored one: equal, or apart by
// exactly one or two daylight-saving steps (media written under another
// season), or under a zone 8 hours west once the zone's offset is taken
// out. Times in seconds.
bool IsSameFileTime(std::int64_t stored, std::int64_t current, std::int64_t daylight_step = 3600,
                    std::int64_t zone_offset = 0);

class CBrwsDoc {
 public:
  CBrwsDoc(const FormatRegistry& registry, platform::Profile& settings);

  BrowserEntryList& entries() { return entries_; }
  const BrowserEntryList& entries() const { return entries_; }
  const std::string& folder() const { return folder_; }
  std::string title() const { return kBrowseTitlePrefix + folder_; }

  // Shows a folder (or the folder of an album path ending in ".qbf"). False
  // when it is the folder already shown: nothing is scanned again. The
  // album of the folder left is written first ("Album"/"SaveAlbums"), the
  // new folder's album is looked up and read, and then the entries are
  // checked against the disk ("UpdateOnLoad") or the folder is scanned.
  bool OpenFolder(const std::string& path);

  // --- The album of the folder.
  // Looks for the folder's album: "qrxbrwse.qbf" in the folder, else a
  // "*.qbf" in the album folder ("Album"/"RODir") made for this folder and
  // volume label. Reads it when found (true); a damaged album counts as
  // none, so the folder is scanned and the album written anew.
  bool FindAlbum();
  // Checks a loaded album against the disk ("UpdateOnLoad") or scans a
  // folder without one; nothing for a read-only album.
  void InitialLoad();
  // Writes the album (to the folder, or the album folder when the folder
  // cannot be written, and the album path follows). 0, or the writer's
  // status, also given to `album_error`.
  Status SaveAlbum();
  // The browser closes: the album is written when "SaveAlbums" is set and
  // it changed.
  void Close();
  const std::string& album_path() const { return album_path_; }
  bool album_loaded() const { return album_loaded_; }
  const std::string& volume_label() const { return volume_label_; }
  // "Album"/"RODir", by default the per-user cache folder for albums.
  std::string AlbumFolder() const;
  // Adds an entry for every image file of the folder not listed yet, in
  // name order. Returns 100 when cancelled, else 0.
  Status ScanFolder();
  // One file: decoded and added; a file that fails to decode gets no entry.
  Status LoadThumbnail(const std::string& name);
  // Checks the entries against their files: an entry whose file is gone is
  // removed, one whose time changed gets a new thumbnail (a file that no
  // longer decodes keeps the old one), then new files are added. True when
  // an entry was removed or rebuilt. Esc ends it before the scan.
  bool Refresh();
  // Sends the selected entries' files to the trash after the question and
  // drops the entries of the files that went; refused (false) while the
  // album is read-only. False when declined or stopped.
  bool DeleteSelected(bool confirm, TrashServices services);

  // --- The browser menu's commands. Dialogs run through ui::RunModalDialog,
  // questions and messages through platform::UserServices().
  // "並べ替え(&S)...": the sort sheet filled with the keys of the last
  // sort; on OK the list is sorted (album modified, the selection collapses
  // to the current entry). False when cancelled or refused.
  bool OnSort();
  // Sorts by `keys` and keeps them for the next sheet: 0 or 101.
  Status Sort(const SortKeys& keys);
  const SortKeys& sort_keys() const { return sort_keys_; }
  // "選択(&L)...", "ﾌｧｲﾙ名(&F)..." and "検索の繰り返し(&R)": the select
  // and find dialogs, then the list's selection and search. False when
  // cancelled or nothing matched.
  bool OnSelect();
  bool OnFind();
  bool OnFindNext();
  // "ｺﾋﾟｰ(&C)..." / "移動(&M)...": the target folder is asked through
  // `choose_folder` starting at "ImageFile"/"Copy" or "Move" (stored back
  // unless on a removable drive); then CopyOrMoveFiles.
  bool OnCopyOrMove(bool move);
  // Copies or moves each selected file into `target`, asking before an
  // existing file is replaced. Moved files lose their entries. 0; 100 when
  // No was answered or Esc pressed, or the failing file's status (shown).
  Status CopyOrMoveFiles(bool move, const std::string& target);
  // "名前の変更(&R)...": the rename dialog for the selected entry, then
  // RenameEntry.
  bool OnRename(const TrashServices& trash);
  // Gives the one selected entry's file `new_name`. A different existing
  // file of that name goes to the trash after the question (its entry
  // leaves the list). False when refused, declined or failed (shown).
  bool RenameEntry(const std::string& new_name, const TrashServices& trash);
  // "情報(&I)...": the file information dialog of the current entry.
  Status OnInfo();
  // Drag and drop inside the view: the selected entries move next to the
  // entry at `target`, after it when the drag went downwards (the current
  // entry stood before the target), else before it. They stay selected,
  // the first becomes current, the album is modified. False (a plain
  // click) when the target is selected or out of the list.
  bool MoveSelectionTo(int target);
  // What the menu enables (the command ids of the browser menu).
  bool IsCommandEnabled(int id) const;

  // Asks for a folder (title, start); empty when cancelled.
  std::function<std::string(const std::string& title, const std::string& start)> choose_folder;

  // The full paths of the selected entries (the current one when none is
  // selected), in list order: what Enter and double click open.
  std::vector<std::string> SelectedPaths() const;

  // Thumbnails map to the browser palette through this table (the one the
  // program loaded from its colour data); without it the document makes
  // its own from the palette on first use.
  void UseInverseTable(const InverseTable& table) {
    inverse_ = table;
    inverse_made_ = true;
  }

  bool IsBusy() const { return busy_ > 0; }
  // Esc: the running loop stops after the current file.
  void RequestCancel() { cancel_ = true; }
  // For loops run outside the document (printing): clear, then poll.
  void ClearCancel() { cancel_ = false; }
  bool cancel_requested() const { return cancel_; }

  // Status texts of long operations; empty text ends the operation.
  std::function<void(const std::string&)> status_text;
  // Percentages of long operations (refresh, copy, move); 100 after each
  // thumbnail of a scan.
  std::function<void(int percent)> progress;
  // Reports of files that failed to load ("GeneralSetup"/"ErrorsWhenLoading").
  std::function<void(const std::string& name, Status status)> load_error;
  // Reports an album that could not be written.
  std::function<void(Status status)> album_error;

 private:
  const FormatRegistry& registry_;
  platform::Profile& settings_;
  BrowserEntryList entries_;
  std::string folder_;
  std::string volume_label_;
  std::string album_path_;
  bool album_loaded_ = false;
  SortKeys sort_keys_;
  int busy_ = 0;
  std::atomic<bool> cancel_{false};
  InverseTable inverse_{};
  bool inverse_made_ = false;
};

// The browser menu's commands.
enum BrowserCommand : int {
  kCmdBrowseFolder = 33300,
  kCmdBrowse = 32808,
  kCmdBrowserClose = 33301,
  kCmdBrowserSort = 33302,
  kCmdBrowserSelect = 33303,
  kCmdBrowserRefresh = 33304,
  kCmdBrowserFind = 33305,
  kCmdBrowserFindNext = 33306,
  kCmdBrowserCopy = 33307,
  kCmdBrowserDelete = 33308,
  kCmdBrowserMove = 33309,
  kCmdBrowserRename = 33310,
  kCmdBrowserInfo = 33311,
  kCmdBrowserOpen = 33312,
  kCmdFitToThumbnails = 33313,
  kCmdBrowserPreferences = 32805,
  kCmdBrowserSave = 57603,
  kCmdPageSetup = 57605,
  kCmdPrint = 57607,
  kCmdPrintPreview = 57609,
  kCmdContextInfo = 63524,
  kCmdContextOpen = 63525,
};

// The per-user folder for albums of folders that cannot be written:
// $XDG_CACHE_HOME/qrx/albums, else ~/.cache/qrx/albums.
std::string DefaultAlbumFolder();

// Decodes a file with the thumbnail's temporary "Format" values
// ("WMF_Prompt" 1, "PCD_LoadSize" 0), restored right after. A JPEG file is
// decoded shrunk by libjpeg's scaling (1/2 to 1/8) as long as its longer
// side keeps 160 pixels, twice the largest thumbnail; `full_width` and
// `full_height` (when given) receive the picture's own size either way.
Status DecodeForThumbnail(const FormatRegistry& registry, platform::Profile& settings,
                          const std::string& path, OpenedImage* out, std::uint32_t* full_width = nullptr,
                          std::uint32_t* full_height = nullptr);

}  // namespace imageeditor
