/*
 * Keeps a list of thumbnail entries in step with the image files of one folder and runs the
 * browser menu's commands on the selected ones. OpenFolder drives the loading: it saves the album
 * of the folder being left, resets the list, lets FindAlbum read a stored album, and InitialLoad
 * then checks that album through Refresh or builds the list through ScanFolder. Both decode files
 * through DecodeForThumbnail and share one inverse palette table. The loops over files clear
 * cancel_ when they start and poll it between files. The list's modified flag decides whether
 * OpenFolder and Close write the album.
 */
#include "imageeditor/browser/brws_doc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "imageeditor/browser/browser_dialogs.h"
#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/common/file_utilities.h"
#include "imageeditor/file_info_dialog.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "platform/image/jpeg_codec.h"
#include "platform/mapped_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace imageeditor {

namespace fs = std::filesystem;

namespace {

// The folder without a trailing '/' (the root keeps it).
std::string TrimFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The size test is strict, so a path that is nothing but ".qbf" does not count as an album, while
// "x.QBF" does.
bool EndsWithAlbumSuffix(const std::string& path) {
  return path.size() > 4 && EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".qbf");
}

// Raises the busy counter for a scope.
class BusyBracket {
 public:
  // A counter and not a flag, because brackets nest: InitialLoad, Refresh and ScanFolder raise it
  // to 3, and the document stays busy until the outermost one ends.
  explicit BusyBracket(int& counter) : counter_(counter) { ++counter_; }
  ~BusyBracket() { --counter_; }
  // A copy would lower the counter a second time when it is destroyed.
  BusyBracket(const BusyBracket&) = delete;
  BusyBracket& operator=(const BusyBracket&) = delete;

 private:
  int& counter_;
};

// Changes just the bytes 'a' to 'z', whatever the locale, so the bytes of multibyte characters in
// a file name pass through untouched.
std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The first bytes of a file (at most `size`); empty when it cannot be read.
std::string ReadHead(const std::string& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes(size, '\0');
  std::size_t done = 0;
  // A single read may deliver fewer bytes than asked for, so it is repeated until the buffer is
  // full. End of file and a read error both end the loop, and what arrived until then is returned.
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // Cuts off the zero bytes the buffer was filled with, so the length tells how much was really
  // read.
  bytes.resize(done);
  return bytes;
}

// stat follows links, so a link to a regular file passes, while a folder that happens to carry the
// album's name does not.
bool CanRead(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

// Relative values of either variable are passed over, since they would depend on the working
// directory. With neither usable the result is empty, and callers take that as having no album
// folder.
std::string DefaultAlbumFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return std::string(cache) + "/qrx/albums";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::string(home) + "/.cache/qrx/albums";
  return {};
}

namespace {

// The longer side a shrunk JPEG keeps: twice the largest thumbnail, so the
// thumbnail maker still averages several pixels into each of its own.
constexpr std::uint32_t kShrunkLongerSide = 2 * kStoredThumbnailSize;

// A JPEG decoded at the smallest libjpeg scale that keeps the longer side;
// false when shrinking gains nothing or the decode fails (the file is then
// decoded the ordinary way, which also reports its errors).
bool DecodeJpegShrunk(const std::string& path, HDIB* image, std::uint32_t* full_width,
                      std::uint32_t* full_height) {
  // The header reader, the orientation reader and the decoder all work on views into this mapping,
  // so it has to live until the last row is decoded.
  platform::MappedFile file;
  if (!file.Load(path)) return false;
  platform::image::JpegInfo header;
  if (platform::image::ReadJpegInfo(file.view(), &header) != platform::image::CodecResult::kOk) return false;
  const std::uint32_t longer = std::max(header.width, header.height);
  // Doubles the divisor while the next step still leaves 160 pixels on the longer side. 4000 gives
  // 2000, 1000, 500 and stops at the limit of 8; 700 gives 350, then 175, and stops at 4 because
  // 87 is too small; 319 would drop to 159, so it stays at 1 and the function gives up.
  int denom = 1;
  while (denom < 8 && longer / static_cast<std::uint32_t>(denom * 2) >= kShrunkLongerSide) denom *= 2;
  if (denom == 1) return false;
  // A photo its camera marked as turned shows in its thumbnail as it
  // opens: turned back as the camera was held.
  if (const int orientation = platform::image::JpegExifOrientation(file.view()); orientation != 1) {
    // Turning works on a Raster, so this path decodes into one and makes the DIB last. The upright
    // case below writes its rows straight into the DIB and saves that step.
    platform::image::Raster raster;
    auto result = platform::image::DecodeJpegRowsScaled(
        file.view(), platform::image::JpegDct::kIntegerFast, false, denom,
        [&](const platform::image::JpegInfo& info) {
          return platform::image::AllocateRaster(
              &raster, info.output_width, info.output_height,
              info.components == 1 ? platform::image::PixelLayout::kGrey : platform::image::PixelLayout::kRgb);
        },
        [&](std::uint32_t y) { return raster.row(y); });
    if (result == platform::image::CodecResult::kOk) result = platform::image::OrientRaster(&raster, orientation);
    if (result != platform::image::CodecResult::kOk || Failed(RasterToDib(raster, image, nullptr))) return false;
    // EXIF orientations 5 to 8 include a quarter turn, which swaps the sides: a 4000 by 3000 file
    // with orientation 6 is reported as 3000 by 4000, matching the turned thumbnail.
    const bool quarter = orientation >= 5;
    *full_width = quarter ? header.height : header.width;
    *full_height = quarter ? header.width : header.height;
    return true;
  }
  HDIB dib;
  // Created inside the allocation callback, because the DIB's size and depth are known only once
  // the decoder has read the header. The row callback then writes through it.
  std::unique_ptr<DibAccess> access;
  const auto result = platform::image::DecodeJpegRowsScaled(
      file.view(), platform::image::JpegDct::kIntegerFast, true, denom,
      [&](const platform::image::JpegInfo& info) {
        const bool grey = info.components == 1;
        // One component becomes an 8 bit grey DIB, anything else a 24 bit one. The dimensions are
        // the scaled output size, not those in the header.
        if (Failed(CreateDIB(&dib, info.output_width, info.output_height, grey ? 8 : 24, grey, 0, 0, 0)))
          return platform::image::CodecResult::kOutOfMemory;
        access = std::make_unique<DibAccess>(dib);
        return platform::image::CodecResult::kOk;
      },
      [&](std::uint32_t y) { return access->row(y); });
  // The accessor refers to the DIB, so it is dropped before the handle is moved out or destroyed.
  access.reset();
  // Nothing has been written to the output parameters at this point, so the caller can start the
  // ordinary decode with them as they were.
  if (result != platform::image::CodecResult::kOk) return false;
  *image = std::move(dib);
  *full_width = header.width;
  *full_height = header.height;
  return true;
}

}  // namespace

// Tries the shrunk JPEG path first and falls through to the ordinary decoder for other types and
// for JPEGs that path declines. The status returned in the second case is the ordinary decoder's
// own.
Status DecodeForThumbnail(const FormatRegistry& registry, platform::Profile& settings,
                          const std::string& path, OpenedImage* out, std::uint32_t* full_width,
                          std::uint32_t* full_height) {
  std::uint32_t width = 0, height = 0;
  if (registry.TypeFromExtension(path) == kCodeJpg && DecodeJpegShrunk(path, &out->image, &width, &height)) {
    out->code = kCodeJpg;
    if (full_width) *full_width = width;
    if (full_height) *full_height = height;
    return kOk;
  }
  // The decoder takes these choices from the settings store, so they are swapped there for the
  // length of one call. If a key is absent, the fallback read here (1 or 2) is what gets written
  // back.
  const int wmf_prompt = settings.GetInt("Format", "WMF_Prompt", 1);
  const int pcd_size = settings.GetInt("Format", "PCD_LoadSize", 2);
  settings.WriteInt("Format", "WMF_Prompt", 1);
  settings.WriteInt("Format", "PCD_LoadSize", 0);
  const Status status = DecodeImageFile(registry, settings, nullptr, path, 0, out);
  // No return may be put between the decode and these two lines: they have to run after a failed
  // decode too, or the temporary values would stay in the user's settings.
  settings.WriteInt("Format", "WMF_Prompt", wmf_prompt);
  settings.WriteInt("Format", "PCD_LoadSize", pcd_size);
  // The sizes are filled in only when there is an image; after a failure the caller's variables
  // keep their old values.
  if (!Failed(status) && out->image) {
    const DibLayout layout = LayoutOf(out->image);
    if (full_width) *full_width = layout.width;
    if (full_height) *full_height = layout.height;
  }
  return status;
}

bool IsSameFileTime(std::int64_t stored, std::int64_t current, std::int64_t daylight_step,
                    std::int64_t zone_offset) {
  // The sign of the step does not matter, as the lambda compares absolute distances. With a step
  // of 3600, times 0, 3600 or 7200 seconds apart match, and 1800 or 10800 do not.
  const std::int64_t d = daylight_step < 0 ? -daylight_step : daylight_step;
  const auto matches = [d](std::int64_t apart) {
    if (apart < 0) apart = -apart;
    return apart == 0 || apart == d || apart == 2 * d;
  };
  // The second test shifts by 28800 seconds, which is 8 hours. With a zone offset of 0 it accepts
  // a current time 28800 before the stored one; with an offset of 32400 it accepts one 3600 after
  // it. The daylight steps apply on top in both tests.
  return matches(stored - current) || matches(current - stored - zone_offset + 28800);
}

CBrwsDoc::CBrwsDoc(const FormatRegistry& registry, platform::Profile& settings)
    : registry_(registry), settings_(settings) {}

bool CBrwsDoc::OpenFolder(const std::string& path) {
  // "/pics/a.qbf", "/pics/" and "/pics" all lead to "/pics", so the comparison below sees them as
  // the same folder.
  std::string folder = path;
  if (EndsWithAlbumSuffix(folder)) folder = fs::path(folder).parent_path().string();
  folder = TrimFolder(folder);
  // Names are compared as the file system compares them: exactly.
  if (folder == folder_) return false;
  // Has to come before the reset: SaveAlbum works from folder_, album_path_ and entries_, which
  // still describe the folder being left. A failed save is reported through album_error and does
  // not keep the new folder from opening.
  if (!folder_.empty() && entries_.modified && settings_.GetInt("Album", "SaveAlbums", 1) != 0)
    SaveAlbum();
  entries_.Clear();
  entries_.read_only = false;
  entries_.modified = false;
  album_path_.clear();
  album_loaded_ = false;
  folder_ = folder;
  settings_.WriteString("Browser", "BrowseDir", folder_);
  // A folder has no volume label of its own here: albums match by path.
  volume_label_.clear();
  // The return value is not needed, since the outcome is also left in album_loaded_, which the
  // next two steps read.
  FindAlbum();
  // Without an album the one the scan builds must be written.
  if (!album_loaded_) entries_.modified = true;
  InitialLoad();
  return true;
}

std::string CBrwsDoc::AlbumFolder() const {
  std::string folder = settings_.GetString("Album", "RODir", "");
  if (folder.empty()) folder = DefaultAlbumFolder();
  return folder;
}

bool CBrwsDoc::FindAlbum() {
  BusyBracket busy(busy_);
  // The root already ends in '/', so adding another would give "//".
  const std::string candidate = (folder_ == "/" ? folder_ : folder_ + "/") + kBrowserCacheName;
  std::string found;
  // An album in the folder itself wins; the album folder is searched only when there is none that
  // can be read.
  if (CanRead(candidate)) {
    found = candidate;
  } else if (const std::string album_folder = AlbumFolder(); !album_folder.empty()) {
    // Albums of folders that cannot be written: the first whose header
    // names this folder (exactly, as the file system compares) and label.
    std::vector<std::string> names;
    // A missing or unreadable album folder sets the error and ends the loop with the names found
    // so far, which is the same as finding no album there.
    std::error_code error;
    for (fs::directory_iterator it(album_folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      std::error_code kind_error;
      if (name.empty() || name[0] == '.' || !EndsWithAlbumSuffix(name) || !it->is_regular_file(kind_error))
        continue;
      names.push_back(it->path().string());
    }
    // Directory order is arbitrary. Sorting makes the choice repeatable when several albums name
    // the same folder.
    std::sort(names.begin(), names.end());
    for (const std::string& path : names) {
      std::string stored_folder, stored_label;
      // Only the header is read here, so albums of other folders are ruled out without loading
      // their thumbnails. A file whose header cannot be understood is passed over.
      if (!AlbumHeaderPlace(ReadHead(path, kAlbumHeaderSize), &stored_folder, &stored_label)) continue;
      if (TrimFolder(stored_folder) == folder_ && EqualsNoCase(stored_label, volume_label_)) {
        found = path;
        break;
      }
    }
  }
  // The path is kept although no album exists there yet: it tells SaveAlbum where to write the one
  // the scan is about to build.
  if (found.empty()) {
    album_path_ = candidate;
    album_loaded_ = false;
    return false;
  }
  // The album reads directly into entries_, not into a copy, which is why the failure branch has
  // to clear the list and reset read_only before a scan can use it.
  BrowserAlbum album(entries_, registry_);
  const Status status = album.ReadBrowserCache(found, folder_);
  if (Failed(status)) {
    // A damaged or foreign album is not used: the scan builds the entries
    // again and the next save replaces it.
    entries_.Clear();
    entries_.read_only = false;
    album_path_ = found;
    album_loaded_ = false;
    return false;
  }
  album_path_ = found;
  album_loaded_ = true;
  return true;
}

void CBrwsDoc::InitialLoad() {
  // Both branches below may add or remove entries, which a read-only list must not have happen.
  if (entries_.read_only) return;
  BusyBracket busy(busy_);
  // A freshly loaded album needs no scan of its own after Refresh, because Refresh ends by calling
  // ScanFolder for the new files.
  if (!album_loaded_) {
    ScanFolder();
  } else if (settings_.GetInt("Album", "UpdateOnLoad", 1) != 0) {
    Refresh();
  }
}

Status CBrwsDoc::SaveAlbum() {
  if (folder_.empty()) return kOk;
  BusyBracket busy(busy_);
  BrowserAlbum album(entries_, registry_);
  album.folder_path = folder_;
  album.volume_label = volume_label_;
  album.album_folder = AlbumFolder();
  // The album folder is made when the browsed folder cannot take its album.
  if (::access(folder_.c_str(), W_OK) != 0 && !album.album_folder.empty()) {
    // The error is dropped on purpose: if the folder could not be made, the write below fails and
    // its status is what gets reported.
    std::error_code ignored;
    fs::create_directories(album.album_folder, ignored);
  }
  const std::string path = album_path_.empty() ? (folder_ == "/" ? folder_ : folder_ + "/") + kBrowserCacheName
                                               : album_path_;
  const Status status = album.WriteBrowserCache(path);
  if (Failed(status)) {
    if (album_error) album_error(status);
    return status;
  }
  // The writer may have put the album somewhere other than the path it was given. Following it
  // makes the next save go to the same file.
  if (!album.cache_path.empty()) album_path_ = album.cache_path;
  // Cleared only after a successful write. A failed one leaves the flag set, so the next
  // OpenFolder or Close tries again.
  entries_.modified = false;
  album_loaded_ = true;
  return kOk;
}

// Once a save has succeeded the flag is clear, so a second call writes nothing. The status is not
// returned; a failure reaches the user through album_error.
void CBrwsDoc::Close() {
  if (entries_.modified && settings_.GetInt("Album", "SaveAlbums", 1) != 0) SaveAlbum();
}

Status CBrwsDoc::ScanFolder() {
  BusyBracket busy(busy_);
  cancel_ = false;
  if (status_text) status_text(kDetectingNewFiles);
  // Names are gathered and sorted before the first decode, so entries are appended in byte order
  // ("B.jpg" before "a.jpg") and not in the order the directory happens to give.
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files
    // A separate error variable, so that one file whose type cannot be read is skipped without
    // ending the walk, which stops on `error`.
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error)) continue;
    if (registry_.TypeFromExtension(name) == kCodeNone) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  Status result = kOk;
  for (const std::string& name : names) {
    if (cancel_) {
      result = kCancelled;
      break;
    }
    // This check lets Refresh call the scan on a list that is already filled: listed files are not
    // decoded again.
    if (entries_.ContainsFileName(name)) continue;  // exact: "a.bmp" is not "A.BMP"
    const Status status = LoadThumbnail(name);
    // Only a cancel or a lack of memory ends the scan. LoadThumbnail returns kOk for a file that
    // does not decode, so one bad picture does not hide those after it.
    if (status == kCancelled || status == kOutOfMemory) {
      result = status;
      break;
    }
  }
  if (status_text) status_text(std::string());
  return result;
}

Status CBrwsDoc::LoadThumbnail(const std::string& name) {
  if (status_text) status_text(kLoadingPrefix + name);
  const std::string path = folder_ == "/" ? "/" + name : folder_ + "/" + name;
  OpenedImage opened;
  std::uint32_t full_width = 0, full_height = 0;
  const Status status = DecodeForThumbnail(registry_, settings_, path, &opened, &full_width, &full_height);
  const bool report = settings_.GetInt("GeneralSetup", "ErrorsWhenLoading", 0) == 1;
  if (Failed(status) || !opened.image) {
    if (report && load_error) load_error(name, status);
    // Every decode failure except a cancel becomes kOk, so the scan goes on; the failure itself is
    // told only through load_error, and only when the setting asks for it.
    return status == kCancelled ? kCancelled : kOk;
  }
  // The table is the same for every thumbnail, so it is built once and kept. One handed in through
  // UseInverseTable sets the same flag and is used instead.
  if (!inverse_made_) {
    inverse_ = MakeInverseTable(BrowserPaletteTable(), 256);
    inverse_made_ = true;
  }
  auto entry = std::make_shared<CThumbnailEntry>();
  entry->file_name = name;  // kept as the file system has it
  entry->text = name;
  // The extension is raised to upper case just for the type lookup; file_name and text keep the
  // case on disk, which is needed to find the file again.
  const std::uint32_t dot = GetExtensionOffset(name);
  entry->SetExtensionFromText(dot == kNoExtension ? std::string() : AsciiUpper(name.substr(dot)),
                              registry_);
  // The picture handed over may be shrunk: a 4000 by 3000 JPEG arrives here as 500 by 375. Width
  // and height are therefore set after this call, from the full size.
  const Status made = entry->SetFromImage(opened.image, path, BrowserPaletteTable(), inverse_);
  if (Failed(made)) {
    if (report && load_error) load_error(name, made);
    return made == kOutOfMemory ? kOutOfMemory : kOk;
  }
  if (progress) progress(100);
  // A shrunk decode: the entry tells the picture's own size.
  entry->width = full_width;
  entry->height = full_height;
  entries_.Append(entry);
  entries_.SetCacheModified(true);
  return kOk;
}

bool CBrwsDoc::Refresh() {
  BusyBracket busy(busy_);
  cancel_ = false;
  bool changed = false;
  bool removed = false;
  if (status_text) status_text(kUpdatingThumbnails);
  // The index advances only at the end of the body. After a removal the following entry has moved
  // to the same index, and the size is read anew on each pass.
  for (int index = 0; index < entries_.size() && !cancel_;) {
    if (progress) progress(index * 100 / entries_.size());
    CThumbnailEntry* entry = entries_.GetEntry(index);
    const std::string path = entry->GetFullPath(folder_);
    struct stat st {};
    // ENOTDIR is treated like ENOENT: part of the path is no longer a folder, so the file is gone
    // just the same.
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
      // Only a file that is gone loses its entry; one that cannot be read
      // just now (locked, no permission) keeps it.
      entries_.RemoveEntryAt(index);
      changed = removed = true;
      continue;
    }
    const std::int64_t now = GetFileModifyTime(path);
    // A negative time means it could not be read; the entry then stays as it is. The default
    // arguments apply, so a difference of exactly one or two hours does not cause a new decode.
    if (now >= 0 && !IsSameFileTime(entry->file_time, now)) {
      if (status_text) status_text(kLoadingPrefix + entry->file_name);
      OpenedImage opened;
      std::uint32_t full_width = 0, full_height = 0;
      const Status status = DecodeForThumbnail(registry_, settings_, path, &opened, &full_width, &full_height);
      if (status == kCancelled) break;
      if (!Failed(status) && opened.image) {
        if (!inverse_made_) {
          inverse_ = MakeInverseTable(BrowserPaletteTable(), 256);
          inverse_made_ = true;
        }
        // The size is updated and the list marked only if the new thumbnail could be made, so a
        // failure here does not count as a change.
        if (!Failed(entry->SetFromImage(opened.image, path, BrowserPaletteTable(), inverse_))) {
          entry->width = full_width;
          entry->height = full_height;
          entries_.SetCacheModified(true);
          changed = true;
        }
      }
      if (status_text) status_text(kUpdatingThumbnails);
    }
    ++index;
  }
  // Removal can leave the current index past the end: with current 5 and four entries left, the
  // click goes to index 3. An empty list has nothing to click.
  if (removed && entries_.size() > 0) {
    // The selection collapses to one entry.
    entries_.SetPendingClick(std::min(entries_.current(), entries_.size() - 1));
    entries_.ApplyClick(0);
  }
  // Must be tested before ScanFolder, which clears cancel_ at its start and would otherwise run in
  // spite of the cancel.
  if (cancel_) {
    if (status_text) status_text(std::string());
    return changed;
  }
  // Files added here are not part of the return value, which speaks only of removed and rebuilt
  // entries.
  ScanFolder();
  return changed;
}

bool CBrwsDoc::DeleteSelected(bool confirm, TrashServices services) {
  if (entries_.read_only || entries_.GetSelectedCount() == 0) return false;
  BusyBracket busy(busy_);
  cancel_ = false;
  CBrwsFileList files;
  // The entries are held by pointer and not by index, because each removal further down shifts the
  // indices behind it.
  std::vector<EntryPtr> selected;
  for (int i = entries_.GetFirstSelected(); i >= 0; i = entries_.GetNextSelected(i)) {
    selected.push_back(entries_.GetEntryPtr(i));
    files.Add(entries_.GetEntry(i)->GetFullPath(folder_));
  }
  // A caller's own cancel test is kept; without one, Esc reaches the deletion through cancel_.
  if (!services.cancelled) services.cancelled = [this] { return cancel_.load(); };
  const bool result = files.DeleteFiles(confirm, services);
  bool removed = false;
  // Asks for each file whether it went, whatever the overall result: when the run stops after two
  // of five files, those two still lose their entries although false is returned.
  for (const EntryPtr& entry : selected)
    if (files.IsDone(entry->GetFullPath(folder_))) {
      entries_.RemoveEntry(entry.get());
      removed = true;
    }
  if (removed && entries_.size() > 0) {
    entries_.DeselectAll();
    entries_.SetPendingClick(std::min(entries_.current(), entries_.size() - 1));
    entries_.ApplyClick(0);
  }
  return result;
}

std::vector<std::string> CBrwsDoc::SelectedPaths() const {
  std::vector<std::string> paths;
  for (int i = entries_.GetFirstSelected(); i >= 0; i = entries_.GetNextSelected(i))
    paths.push_back(entries_.GetEntry(i)->GetFullPath(folder_));
  // With nothing selected the current entry stands in. The result is empty when there is no
  // current entry either, so callers must allow for that.
  if (paths.empty())
    if (const CThumbnailEntry* current = entries_.GetEntry(entries_.current()))
      paths.push_back(current->GetFullPath(folder_));
  return paths;
}

}  // namespace imageeditor

namespace imageeditor {

// The command handlers use this as their own guard too, so a rule changed here changes what they
// refuse and not just how the menu looks.
bool CBrwsDoc::IsCommandEnabled(int id) const {
  const int count = entries_.size();
  const int selected = entries_.GetSelectedCount();
  const bool writable = !entries_.read_only;
  switch (id) {
    case kCmdBrowserSort: return count > 1;
    case kCmdBrowserSelect:
    case kCmdBrowserFind: return count > 0;
    case kCmdBrowserFindNext: return !entries_.search_text().empty();
    case kCmdBrowserRefresh: return writable && !folder_.empty();
    case kCmdBrowserCopy: return count > 0 && selected > 0;
    case kCmdBrowserDelete:
    case kCmdBrowserMove: return count > 0 && selected > 0 && writable;
    case kCmdBrowserRename: return count > 0 && selected == 1 && writable;
    case kCmdBrowserInfo: return count > 0 && selected == 1;
    case kCmdBrowserOpen:
    case kCmdContextInfo:
    case kCmdContextOpen: return entries_.IsValidIndex(entries_.current());
    // Always off, whatever the state of the list; ids not named in this switch are always on.
    case kCmdBrowserSave: return false;
    default: return true;
  }
}

bool CBrwsDoc::MoveSelectionTo(int target) {
  if (!entries_.IsValidIndex(target) || entries_.IsEntrySelected(target) ||
      entries_.GetSelectedCount() == 0)
    return false;
  // Has to be read before the cut, which changes the list that current() refers to.
  const bool downwards = entries_.current() < target;
  // The target is remembered as an entry because its index shifts. With A B C D E, B and C
  // selected and E as target, the cut leaves A D E, E is found again at index 2, and inserting
  // after it gives A D E B C. The target is known to be unselected, so it survives the cut.
  const CThumbnailEntry* anchor = entries_.GetEntry(target);
  TransferList moving;
  entries_.CopySelectedToTransfer(moving, 0);
  entries_.CutSelectedEntries(0);
  entries_.InsertTransferEntries(moving, entries_.GetIndexOfEntry(anchor), downwards ? kInsertAfter : 0);
  entries_.SetCacheModified(true);
  return true;
}

Status CBrwsDoc::Sort(const SortKeys& keys) {
  const Status status = SortThumbnails(entries_, keys);
  if (Failed(status)) return status;
  // Kept only after a successful sort, so the sheet opens next time with keys that really were
  // applied.
  sort_keys_ = keys;
  entries_.SetCacheModified(true);
  // The selection collapses to the current entry.
  if (entries_.size() > 0) {
    entries_.DeselectAll();
    entries_.SetPendingClick(entries_.current());
    entries_.ApplyClick(0);
  }
  return kOk;
}

bool CBrwsDoc::OnSort() {
  if (!IsCommandEnabled(kCmdBrowserSort)) return false;
  CSortPropertySheet sheet;
  sheet.primary.key = sort_keys_.primary_key;
  // The primary order is 1 or 2 in SortKeys but 0 or 1 in the sheet: 2 becomes 1, anything else 0,
  // and 1 is added on the way back. The secondary order has the same values on both sides.
  sheet.primary.order = sort_keys_.primary_order == 2 ? 1 : 0;
  sheet.secondary.key = sort_keys_.secondary_key;
  sheet.secondary.order = sort_keys_.secondary_order;
  if (ui::RunModalDialog(sheet) != 1) return false;
  SortKeys keys;
  keys.primary_key = sheet.primary.key;
  keys.primary_order = sheet.primary.order + 1;
  keys.secondary_key = sheet.secondary.key;
  keys.secondary_order = sheet.secondary.order;
  const Status status = Sort(keys);
  if (Failed(status)) {
    ReportError(status);
    return false;
  }
  return true;
}

bool CBrwsDoc::OnSelect() {
  if (!IsCommandEnabled(kCmdBrowserSelect)) return false;
  CSelectCriteriaDlg dialog;
  dialog.criterion = 0;
  if (ui::RunModalDialog(dialog) != 1) return false;
  return entries_.SelectByCriterion(dialog.criterion, dialog.text);
}

bool CBrwsDoc::OnFind() {
  if (!IsCommandEnabled(kCmdBrowserFind)) return false;
  CFindFileDlg dialog;
  dialog.text = entries_.search_text();
  dialog.match_case = settings_.GetInt("Browser", "FindMatchCase", 0) != 0 ? 1 : 0;
  if (ui::RunModalDialog(dialog) != 1) return false;
  // Stored only after OK, so cancelling the dialog leaves the remembered choice alone.
  settings_.WriteInt("Browser", "FindMatchCase", dialog.match_case != 0 ? 1 : 0);
  entries_.StartFind(dialog.text, dialog.match_case != 0);
  return entries_.last_found() >= 0;
}

bool CBrwsDoc::OnFindNext() {
  if (!IsCommandEnabled(kCmdBrowserFindNext)) return false;
  return entries_.FindNext();
}

bool CBrwsDoc::OnCopyOrMove(bool move) {
  if (!IsCommandEnabled(move ? kCmdBrowserMove : kCmdBrowserCopy) || !choose_folder) return false;
  const char* key = move ? "Move" : "Copy";
  std::string start = settings_.GetString("ImageFile", key, "");
  if (start.empty()) start = folder_;
  std::string target = choose_folder(BrowserString(kChooseFolderTitle), start);
  if (target.empty()) return false;
  target = TrimFolder(target);
  // A folder on a removable drive may be absent next time, so it is used once but not kept as the
  // next starting point.
  if (GetPathDriveType(target) != kDriveRemovable) settings_.WriteString("ImageFile", key, target);
  return !Failed(CopyOrMoveFiles(move, target));
}

Status CBrwsDoc::CopyOrMoveFiles(bool move, const std::string& target) {
  if (move && entries_.read_only) return kOk;
  BusyBracket busy(busy_);
  cancel_ = false;
  if (status_text) status_text(BrowserString(move ? kMovingFiles : kCopyingFiles));
  const std::string folder = target == "/" ? target : TrimFolder(target) + "/";
  const std::string question = BrowserString(kMsgFileNameInUse);
  // Taken before the loop, because a move removes entries and so shrinks the selection the
  // percentage is based on. The minimum of 1 keeps the divisor from being zero.
  const int total = std::max(entries_.GetSelectedCount(), 1);
  int done = 0;
  Status result = kOk;
  bool moved = false;
  for (int index = entries_.GetFirstSelected(); index >= 0;) {
    if (cancel_) {
      result = kCancelled;
      break;
    }
    if (progress) progress(done * 100 / total);
    CThumbnailEntry* entry = entries_.GetEntry(index);
    const std::string source = entry->GetFullPath(folder_);
    const std::string destination = folder + entry->file_name;
    // The file itself as the target (the folder shown, or a link to it):
    // nothing to copy or move, and no question that could replace it.
    std::error_code same_error;
    // When the destination does not exist, the call sets the error and returns false, and the
    // ordinary copy or move goes ahead.
    if (std::filesystem::equivalent(source, destination, same_error)) {
      ++done;
      index = entries_.GetNextSelected(index);
      continue;
    }
    const Status status = move ? MoveFileWithPrompt(source, destination, question, "")
                               : CopyFileWithPrompt(source, destination, question, "");
    // The first failure ends the run. Files already copied or moved stay where they are, and the
    // entries of moved ones are already gone.
    if (Failed(status)) {
      ReportError(status);
      result = status;
      break;
    }
    ++done;
    if (move && source != destination) {
      // The entry goes with its file; the next selected one is now here.
      entries_.RemoveEntryAt(index);
      moved = true;
      // With 2, 3 and 5 selected, removing 2 brings the old 3 to index 2, which is selected and
      // taken next. Removing that brings the old 4 there, which is not, so the search goes on and
      // finds the old 5 at index 3.
      index = entries_.IsEntrySelected(index) ? index : entries_.GetNextSelected(index);
      continue;
    }
    index = entries_.GetNextSelected(index);
  }
  if (moved && entries_.size() > 0) {
    entries_.DeselectAll();
    entries_.SetPendingClick(std::min(entries_.current(), entries_.size() - 1));
    entries_.ApplyClick(0);
  }
  if (status_text) status_text(std::string());
  return result;
}

bool CBrwsDoc::OnRename(const TrashServices& trash) {
  if (!IsCommandEnabled(kCmdBrowserRename)) return false;
  const CThumbnailEntry* entry = entries_.GetEntry(entries_.GetFirstSelected());
  if (!entry) return false;
  CRenameDlg dialog;
  dialog.name = entry->file_name;
  if (ui::RunModalDialog(dialog) != 1) return false;
  return RenameEntry(dialog.name, trash);
}

bool CBrwsDoc::RenameEntry(const std::string& new_name, const TrashServices& trash) {
  if (entries_.read_only || entries_.GetSelectedCount() != 1) return false;
  const int index = entries_.GetFirstSelected();
  CThumbnailEntry* entry = entries_.GetEntry(index);
  if (!entry) return false;
  auto& user = platform::UserServices();
  // A name, not a path: no folder separator and no "." or "..".
  if (new_name.empty() || new_name == "." || new_name == ".." ||
      new_name.find('/') != std::string::npos || new_name.find('\0') != std::string::npos) {
    user.MessageBox(BrowserString(kMsgCannotRename), "", platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  // An unchanged name counts as success, but nothing is touched and the album is not marked as
  // modified.
  if (new_name == entry->file_name) return true;
  const std::string old_path = entry->GetFullPath(folder_);
  const std::string new_path = (folder_ == "/" ? folder_ : folder_ + "/") + new_name;
  // Names differing only in case are different files here: another file
  // of the new name is replaced only after the question, through the trash.
  struct stat st {};
  // rename() would replace an existing file without asking, so the name is looked up first. lstat
  // does not follow links: a link of that name, even a dangling one, counts as existing and is
  // then refused as not being a regular file.
  if (::lstat(new_path.c_str(), &st) == 0) {
    // Only a file is replaced; a folder of that name stays.
    if (!S_ISREG(st.st_mode)) {
      user.MessageBox(BrowserString(kMsgCannotRename), "", platform::kMbOk | platform::kMbIconExclamation);
      return false;
    }
    const std::string question = BrowserString(kMsgFileNameInUse) + "\n" + new_path;
    if (user.MessageBox(question, "", platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes)
      return false;
    CBrwsFileList files;
    // Passes false for the confirmation, since the question was just answered. Whether the file
    // really went is asked through IsDone, and the rename is given up if it did not.
    files.Add(new_path);
    files.DeleteFiles(false, trash);
    if (!files.IsDone(new_path)) {
      user.MessageBox(BrowserString(kMsgCannotDeleteFile), "",
                      platform::kMbOk | platform::kMbIconExclamation);
      return false;
    }
    // The replaced file's entry leaves before this one takes over the name, or two entries would
    // stand for the same file.
    if (const CThumbnailEntry* replaced = entries_.FindEntryByName(new_name)) entries_.RemoveEntry(replaced);
  }
  if (std::rename(old_path.c_str(), new_path.c_str()) != 0) {
    user.MessageBox(BrowserString(kMsgCannotRename), "", platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  // The entry changes only after the rename on disk has succeeded, because its full path is built
  // from file_name and would otherwise point to no file.
  entry->file_name = new_name;
  entry->text = new_name;
  const std::uint32_t dot = GetExtensionOffset(new_name);
  entry->SetExtensionFromText(dot == kNoExtension ? std::string() : AsciiUpper(new_name.substr(dot)),
                              registry_);
  entries_.SetCacheModified(true);
  return true;
}

Status CBrwsDoc::OnInfo() {
  // Works on the current entry, not on the selection, so it serves the context menu as well.
  // Without a current entry it does nothing and returns kOk.
  const CThumbnailEntry* entry = entries_.GetEntry(entries_.current());
  if (!entry) return kOk;
  const Status status = ShowFileInfoDialog(registry_, entry->GetFullPath(folder_), 0);
  if (Failed(status)) ReportError(status);
  return status;
}

}  // namespace imageeditor
