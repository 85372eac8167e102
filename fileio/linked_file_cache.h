// The application's caches of referenced drawings: one of symbol drawings
// (at most 50 entries; the entry used longest ago makes room) and one of
// overlay drawings (no limit). Each referenced file is opened once, hidden
// and detached, and its records are kept for painting and exploding.
//
// Paths are the stored (CP932) full paths that references give; they are
// the keys, compared without regard to case, and reach the disk only
// through the path mapping.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "document/linked_files.h"

namespace document {
class DocumentReferences;
}

namespace fileio {

class ReferenceDocumentOpener;

class LinkedFileCache {
 public:
  // reference_mode 1 for symbols (the referenced type 23), 2 for overlays
  // (type 24); limit 0 for none.
  LinkedFileCache(ReferenceDocumentOpener* opener, int reference_mode, int limit);
  ~LinkedFileCache();
  LinkedFileCache(const LinkedFileCache&) = delete;
  LinkedFileCache& operator=(const LinkedFileCache&) = delete;

  document::LinkedFileCacheEntry* Load(std::string_view stored_path);
  document::LinkedFileCacheEntry* Find(std::string_view stored_path);
  // 1 reloaded, 0 not changed, -1 file status unreadable (the entry stays),
  // -2 the open failed and -3 no memory (both keep the old drawing).
  int ReloadEntry(document::LinkedFileCacheEntry* entry);
  // The number of entries reloaded.
  int ReloadChanged();
  // The documents whose records (deleted ones kept for undo included)
  // reference the entry's path.
  int CountReferences(const document::LinkedFileCacheEntry& entry) const;
  // Removes every entry no document references; the number removed.
  int PurgeUnused();
  // Frees every entry; their documents are closed when asked (at shutdown
  // the documents are closed anyway).
  void Empty(bool close_documents);

  int size() const { return static_cast<int>(entries_.size()); }
  // Head first: the most recently loaded entry.
  const std::list<std::unique_ptr<document::LinkedFileCacheEntry>>& entries() const {
    return entries_;
  }

  static constexpr int kSymbolLimit = 50;

 private:
  void Remove(std::list<std::unique_ptr<document::LinkedFileCacheEntry>>::iterator it,
              bool close_document);
  void Touch(document::LinkedFileCacheEntry* entry);

  ReferenceDocumentOpener* opener_;
  int reference_mode_;
  int limit_;
  std::uint64_t stamp_ = 0;
  std::list<std::unique_ptr<document::LinkedFileCacheEntry>> entries_;
};

// Frees an entry's texts and records and, when asked, empties and closes its
// document; 0 for a null entry, else 1.
int FreeCacheEntry(ReferenceDocumentOpener* opener, document::LinkedFileCacheEntry* entry,
                   bool close_document);

// The two caches, reached by the documents through the LinkedFileCaches
// interface: one cache of each kind for the whole program.
class LinkedFileCacheSet : public document::LinkedFileCaches {
 public:
  explicit LinkedFileCacheSet(ReferenceDocumentOpener* opener);
  document::LinkedFileCacheEntry* LoadSymbol(std::string_view stored_path) override;
  document::LinkedFileCacheEntry* LoadOverlay(std::string_view stored_path) override;
  LinkedFileCache& symbols() { return symbols_; }
  LinkedFileCache& overlays() { return overlays_; }

 private:
  LinkedFileCache symbols_;
  LinkedFileCache overlays_;
};

// When reloads run: mode 1 from the timer once `interval` seconds have
// passed since the last reload of the kind and no command runs; mode 2 at
// the next full repaint of a view; 0 and other values never. The mode reads
// 0 while the reload runs. Neither runs while a save is being written
// (the writer may be reading the linked drawings); the timer's reload is
// then still due at its next tick. Each returns what `reload` returned, or
// 0.
struct ReloadSchedule {
  int mode = 2;
  double interval_seconds = 600;
  double last_reload = 0;  // seconds on the caller's clock
};
int ReloadOnTimer(ReloadSchedule* schedule, double now_seconds, bool command_running,
                  const std::function<int()>& reload);
int ReloadOnRepaint(ReloadSchedule* schedule, const std::function<int()>& reload);

// Image reloads and purges, summed over the documents' own image lists.
int ReloadChangedImages(const std::vector<document::DocumentReferences*>& documents);
int PurgeUnusedImages(const std::vector<document::DocumentReferences*>& documents);

}  // namespace fileio
