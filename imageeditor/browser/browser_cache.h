// The browser's album file: for every folder shown, its thumbnails and file
// facts, so that a folder opens without decoding every image again. The
// file is "qrxbrwse.qbf" in the folder itself, or, where the folder cannot
// be written, an album file named by the time in the album folder.
//
// Layout (little-endian): a 1024-byte header ("TARQ BROWS FILE", 0, version
// 1.0.1, the entry count, the folder's path in 256 bytes, the volume label
// in 32, the long-names flag at 311), then one record per entry: name length
// and name (1.0.0: 13 bytes, zero-terminated), packed extension, width,
// height, bits per pixel, file size, file time, thumbnail number
// (0xFFFFFFFF none), and with a thumbnail its 40-byte header and its pixels
// run-length coded. Texts are CP932.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "imageeditor/browser/browser_entries.h"
#include "imageeditor/engine_progress.h"
#include "platform/atomic_file.h"

namespace imageeditor {

constexpr const char* kBrowserCacheName = "qrxbrwse.qbf";
constexpr std::size_t kAlbumHeaderSize = 1024;
constexpr std::size_t kAlbumScratchSize = 16384;
// Albums are read into this many windows of this size by turns: the
// thumbnails of the earlier ones are decoded while the records of the next
// are read, and a window is read over only when its turn comes again, so
// a decoding thread the system holds back seldom holds up the reading.
// Large windows keep the calls into the system few.
constexpr int kAlbumReadWindows = 4;
constexpr std::size_t kAlbumReadWindow = std::size_t{1} << 20;
constexpr std::uint32_t kAlbumVersion100 = 0x00000100;
constexpr std::uint32_t kAlbumVersion101 = 0x01000100;
constexpr std::uint32_t kAlbumVersion102 = 0x02000100;
constexpr std::uint32_t kNoThumbnail = 0xFFFFFFFF;

enum AlbumStatus : std::uint32_t {
  kAlbumReadOnly = 150,  // nothing to write: the album is read-only
  kAlbumNotAnAlbum = 321,
  kAlbumBadVersion = 542,
};

// Codes bytes: a run of equal bytes as (0xC0 + n, value) for n up to 63; a
// single byte below 0xC0 as itself.
void AppendRunLengthBytes(std::string& out, const std::uint8_t* bytes, std::size_t count);

// Albums are coded and read with byte shuffles where the processor has
// them; tests turn them off (false) to check the plain way as well.
void CodeAlbumsWithShuffles(bool use);

// The folder path and volume label an album names (the browser looks for
// the album of a folder by them); false when the bytes are no album.
bool AlbumHeaderPlace(std::string_view bytes, std::string* folder, std::string* label);

// How reading and writing report and learn that Esc was pressed.
struct AlbumProgress {
  EngineProgress* progress = nullptr;   // percentages, the text, Esc
  std::function<void()> on_end;         // the end of the progress display
};

// What the browser document keeps of its album beside its entries.
class AlbumReader;

class BrowserAlbum {
 public:
  explicit BrowserAlbum(BrowserEntryList& list, const FormatRegistry& registry)
      : list_(list), registry_(registry) {}

  std::string folder_path;   // UTF-8
  std::string volume_label;  // UTF-8
  std::string cache_path;    // the file read from or to be written to
  std::string album_folder;  // "Album"/"RODir"

  // Appends the file's entries to the list. 0; 100 Esc, 102, 201 cannot
  // open, 202 a damaged record, 321 not an album, 542 another version.
  // Entries read before a stop or an error stay in the list.
  Status ReadBrowserCache(const std::string& path, const std::string& folder,
                          const AlbumProgress& progress = {});
  // The same from bytes already read (`path` only names the file).
  Status ParseBrowserCache(std::string_view bytes, const std::string& folder,
                           const AlbumProgress& progress = {});
  // Writes the whole list: 0 (also for a read-only album: nothing is
  // written); 100 Esc, 200 no file can be made, 203 a short write. The file
  // is written beside its place and renamed over it only when complete, so
  // an error or Esc keeps the album that was there.
  Status WriteBrowserCache(const std::string& path, const AlbumProgress& progress = {});
  // The album's bytes for the list as it is.
  std::string AlbumBytes() const;
  // The same a run of records at a time: 0; 100 Esc, 203 when the sink
  // refuses a piece.
  Status EmitAlbum(const std::function<bool(std::string_view)>& sink,
                   const AlbumProgress& progress = {}) const;
  // Which file the next write goes to: the cache path when its folder can
  // be written, else a free album name in the album folder ("%s%u%u%u.qbf"
  // of hour, minute and second, the second counted up while the name is
  // taken). 0, 150 read-only, 200 none free.
  // The writer is opened on the chosen file and the cache path becomes it.
  Status CreateBrowserCacheFile(const std::string& path, platform::AtomicFileWriter* writer);

  // The local time album names are made from (tests set their own).
  std::function<std::tm()> clock;

 private:
  Status ParseAlbum(AlbumReader& in, const std::string& folder, const AlbumProgress& progress);
  BrowserEntryList& list_;
  const FormatRegistry& registry_;
};

}  // namespace imageeditor
