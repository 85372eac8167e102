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

  // The full paths of the selected entries (the current one when none is
  // selected), in list order: what Enter and double click open.
  std::vector<std::string> SelectedPaths() const;

  bool IsBusy() const { return busy_ > 0; }
  // Esc: the running loop stops after the current file.
  void RequestCancel() { cancel_ = true; }

  // Status texts of long operations; empty text ends the operation.
  std::function<void(const std::string&)> status_text;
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
  int busy_ = 0;
  std::atomic<bool> cancel_{false};
  InverseTable inverse_{};
  bool inverse_made_ = false;
};

// The per-user folder for albums of folders that cannot be written:
// $XDG_CACHE_HOME/qrx/albums, else ~/.cache/qrx/albums.
std::string DefaultAlbumFolder();

// Decodes a file with the thumbnail's temporary "Format" values
// ("WMF_Prompt" 1, "PCD_LoadSize" 0), restored right after.
Status DecodeForThumbnail(const FormatRegistry& registry, platform::Profile& settings,
                          const std::string& path, OpenedImage* out);

}  // namespace imageeditor
