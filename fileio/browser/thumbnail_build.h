// The pass that turns a folder's listed drawings into entries and
// thumbnails: a drawing whose name and modification minute match the
// folder's cache is taken from it, every other one is described and drawn
// from the drawing itself (borrowed when it is open in a window, else opened
// hidden and closed again), and the cache is written afresh.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/browser/browser_cache.h"

namespace fileio::browser {

// What the pass needs of the program: the drawings and their pictures.
class ThumbnailSource {
 public:
  virtual ~ThumbnailSource() = default;
  // Whether a drawing of this path is open in a window of the program.
  virtual bool IsOpen(const std::filesystem::path& path) = 0;
  // Describes and draws the drawing (the open one as it is, with unsaved
  // changes; any other opened hidden and released at once) into a PNG of
  // image width × height. False when it cannot be opened: the name gets no
  // entry and no message.
  virtual bool Describe(const std::filesystem::path& path, int image_width, int image_height,
                        DrawingFacts* facts, std::string* png) = 0;
  // Whether cached picture bytes decode to a picture of that size.
  virtual bool Decodes(const std::string& png, int image_width, int image_height) = 0;
};

// The progress window (dialog 323) while the pass runs.
class ThumbnailProgress {
 public:
  virtual ~ThumbnailProgress() = default;
  virtual void Begin(int range) {}
  // From the third name on: show the window at this position.
  virtual void Show(int position) {}
  // Takes one pending message; true when it was the window's Cancel.
  virtual bool Cancelled() { return false; }
  virtual void End() {}
  // The status bar of the browser window ("キャッシュ作成中" while the cache
  // is made, empty at the end).
  virtual void SetStatus(const std::string& utf8) {}
};

inline constexpr char kMakingCacheStatus[] = "キャッシュ作成中";

struct ThumbnailBuildOptions {
  BrowserTypeSwitches types;
  ThumbnailGeometry geometry;
  bool rebuild = false;        // the cache is not read
  bool write_cache = true;     // "General"/"bMakeThumbNailSaveAs"
};

struct ThumbnailBuildResult {
  // Current entries, numbered contiguously; entry i has image i.
  std::vector<BrowserCacheEntry> entries;
  std::vector<std::string> images;
  // Which entries came from the cache.
  std::vector<bool> from_cache;
  bool cancelled = false;
  bool cache_written = false;
};

// The pass over `names` of `folder` in order.
ThumbnailBuildResult BuildThumbnails(const std::filesystem::path& folder,
                                     const std::vector<std::string>& names,
                                     const ThumbnailBuildOptions& options,
                                     ThumbnailSource* source, ThumbnailProgress* progress);

// A file's size and times, or false when its status cannot be read.
bool ReadFileStatus(const std::filesystem::path& path, std::uint64_t* size, FileTimes* times);

}  // namespace fileio::browser
