/*
 * Walks the listed names once, taking each drawing's entry and picture either from the folder's
 * cache or from the source, and then writes a new cache from the result. A cached entry has to
 * pass several checks in turn: the cache was read, the drawing is not open, name and time match,
 * and the picture decodes. Names that fail to yield an entry are skipped without leaving a gap in
 * the numbering.
 */
#include "fileio/browser/thumbnail_build.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/cp932.h"

namespace fileio::browser {

bool ReadFileStatus(const std::filesystem::path& path, std::uint64_t* size, FileTimes* times) {
  struct statx st {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  // Directories and other non-regular files are refused; a symbolic link is judged by its target,
  // since statx follows links here.
  if (!S_ISREG(st.stx_mode)) return false;
  *size = st.stx_size;
  times->modified = st.stx_mtime.tv_sec;
  // Not every file system reports a creation time; the mask tells whether the field was filled,
  // and 0 stands for unknown.
  times->created = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : 0;
  return true;
}

ThumbnailBuildResult BuildThumbnails(const std::filesystem::path& folder,
                                     const std::vector<std::string>& names,
                                     const ThumbnailBuildOptions& options,
                                     ThumbnailSource* source, ThumbnailProgress* progress) {
  ThumbnailProgress quiet;
  if (!progress) progress = &quiet;
  ThumbnailBuildResult result;
  const ThumbnailGeometry& g = options.geometry;
  std::optional<BrowserCacheFile> cache;
  if (!options.rebuild) cache = ReadBrowserCache(folder, options.types, g.width, g.height);
  if (!cache) progress->SetStatus(kMakingCacheStatus);
  const std::vector<BrowserCacheEntry> no_entries;
  const CachedEntryIndex index(cache ? cache->entries : no_entries);

  // The range is one more than the highest position shown: four names give a range of 5 and end at
  // position 4.
  progress->Begin(static_cast<int>(names.size()) + 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i >= 2) progress->Show(static_cast<int>(i) + 1);
    const std::filesystem::path path = folder / names[i];
    const bool borrowed = source->IsOpen(path);
    std::uint64_t size = 0;
    FileTimes times;
    // This applies to an open drawing as well: without a file on disk it gets no entry.
    if (!ReadFileStatus(path, &size, &times)) continue;

    // A cached entry serves only an unopened drawing whose picture decodes.
    const BrowserCacheEntry* cached = nullptr;
    std::string* cached_image = nullptr;
    if (cache && !borrowed) {
      const int at =
          index.Find(platform::Utf8ToCp932(BrowserNameText(path)), ModifiedTimeText(times));
      if (at >= 0) {
        const int image = cache->entries[at].image_index;
        // The index comes from the cache file, so its bounds are checked before it is used to
        // reach a picture.
        if (image >= 0 && image < static_cast<int>(cache->images.size()) &&
            source->Decodes(cache->images[image], g.image_width(), g.image_height())) {
          cached = &cache->entries[at];
          cached_image = &cache->images[image];
        }
      }
    }

    BrowserCacheEntry entry;
    std::string png;
    if (cached) {
      entry.texts = cached->texts;
      // The picture moves out of the cache read for this pass: a name that
      // met the same entry again would find no picture that decodes there
      // and be described afresh.
      png = std::move(*cached_image);
    } else {
      DrawingFacts facts;
      if (!source->Describe(path, g.image_width(), g.image_height(), &facts, &png)) {
        // Cancel is asked on this path too, so it also works during a run of drawings that cannot
        // be opened.
        if (progress->Cancelled()) {
          result.cancelled = true;
          break;
        }
        continue;
      }
      entry = MakeBrowserEntry(path, size, times, facts);
    }
    // Taken before the picture is added, so entry and image share one index; a cached entry's old
    // index is not carried over.
    entry.image_index = static_cast<std::int32_t>(result.images.size());
    result.images.push_back(std::move(png));
    result.entries.push_back(std::move(entry));
    result.from_cache.push_back(cached != nullptr);
    if (progress->Cancelled()) {
      result.cancelled = true;
      break;
    }
  }
  progress->End();
  progress->SetStatus("");

  // An empty result leaves an existing cache file as it is, while a cancelled pass writes what it
  // has, so the next one can go on from there.
  if (!result.entries.empty() && options.write_cache) {
    BrowserCacheFile out;
    out.filter_word = FilterWord(options.types);
    out.geometry = g;
    // Copied rather than moved, because the caller gets the same entries and images.
    out.entries = result.entries;
    out.images = result.images;
    result.cache_written = WriteBrowserCache(folder, out);
  }
  return result;
}

}  // namespace fileio::browser
