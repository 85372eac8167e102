/*
 * Keeps referenced drawings open and hands the same entry to later callers. Load answers from Find
 * when it can, and otherwise opens the file through the ReferenceDocumentOpener and copies its
 * records. ReloadEntry swaps in a newer version of the file, and PurgeUnused drops entries that no
 * listed document refers to. Documents are closed only through the opener, so removal goes through
 * FreeCacheEntry before the entry is erased. The schedule functions decide when a caller's reload
 * may run.
 */
#include "fileio/linked_file_cache.h"

#include <new>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/drawing_documents.h"
#include "fileio/file_hooks.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/paths.h"

namespace fileio {
namespace {

using document::LinkedFileCacheEntry;

std::filesystem::file_time_type FileTimeOf(const std::filesystem::path& file, bool* ok) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(file, error);
  *ok = !error;
  return error ? std::filesystem::file_time_type::min() : time;
}

// The records of the document as read, the end marker included.
bool CopyRecords(const document::COrvaneDoc& doc, std::vector<geometry::PrimitiveRecord>* out) {
  try {
    const int used = doc.used_count();
    out->reserve(static_cast<std::size_t>(used) + 10);
    // The extra one is the end marker, which used_count leaves out.
    out->assign(doc.records(), doc.records() + used + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

int FreeCacheEntry(ReferenceDocumentOpener* opener, LinkedFileCacheEntry* entry,
                   bool close_document) {
  if (!entry) return 0;
  // Without `close_document` the pointer is merely forgotten and the opener is not called, which
  // is how the destructor empties the cache.
  if (close_document && entry->document && opener) opener->Close(entry->document);
  entry->document = nullptr;
  entry->saved_records.clear();
  entry->path.clear();
  entry->title.clear();
  return 1;
}

LinkedFileCache::LinkedFileCache(ReferenceDocumentOpener* opener, int reference_mode, int limit)
    : opener_(opener), reference_mode_(reference_mode), limit_(limit) {}

LinkedFileCache::~LinkedFileCache() { Empty(false); }

void LinkedFileCache::Touch(LinkedFileCacheEntry* entry) {
  entry->last_use = std::chrono::system_clock::now();
  // Eviction compares this counter, not the clock, so the order of use holds even when two uses
  // share a time or the clock is set back.
  entry->use_stamp = ++stamp_;
}

LinkedFileCacheEntry* LinkedFileCache::Find(std::string_view stored_path) {
  for (const auto& entry : entries_) {
    if (platform::EqualsCp932NoCase(entry->path, stored_path)) {
      // A lookup counts as a use and so puts off the entry's eviction.
      Touch(entry.get());
      return entry.get();
    }
  }
  return nullptr;
}

void LinkedFileCache::Remove(
    std::list<std::unique_ptr<LinkedFileCacheEntry>>::iterator it, bool close_document) {
  FreeCacheEntry(opener_, it->get(), close_document);
  entries_.erase(it);
}

LinkedFileCacheEntry* LinkedFileCache::Load(std::string_view stored_path) {
  // A hit is returned without looking at the file's time; changes on disk are picked up by
  // ReloadEntry.
  if (LinkedFileCacheEntry* found = Find(stored_path)) return found;
  const std::optional<std::filesystem::path> file = document::FindStoredFile(stored_path);
  if (!file) return nullptr;
  if (limit_ > 0 && size() >= limit_) {
    // The entry used longest ago makes room; it is loaded again when needed.
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->use_stamp < (*oldest)->use_stamp) oldest = it;
    }
    // Ends the evicted entry, so pointers to it from earlier calls must not be used after a Load
    // that may make room.
    Remove(oldest, true);
  }
  auto entry = std::make_unique<LinkedFileCacheEntry>();
  entry->path = std::string(stored_path);
  entry->title = std::string(platform::StoredFileName(stored_path));
  bool ok = false;
  // Read before the file is opened: if the file is written during the open, its later time makes
  // the next ReloadEntry load it again.
  entry->file_time = FileTimeOf(*file, &ok);
  Touch(entry.get());
  // A starting value only; PurgeUnused counts afresh before it judges.
  entry->reference_count = 1;
  entry->document = opener_->OpenDetached(*file, reference_mode_);
  if (!entry->document) return nullptr;
  if (!CopyRecords(*entry->document, &entry->saved_records)) {
    opener_->Close(entry->document);
    return nullptr;
  }
  entries_.push_front(std::move(entry));
  return entries_.front().get();
}

int LinkedFileCache::ReloadEntry(LinkedFileCacheEntry* entry) {
  const std::optional<std::filesystem::path> file = document::FindStoredFile(entry->path);
  bool ok = false;
  const auto time = file ? FileTimeOf(*file, &ok) : std::filesystem::file_time_type::min();
  // Also covers a stored path that no longer leads to a file.
  if (!ok) return -1;
  if (time <= entry->file_time) return 0;
  document::COrvaneDoc* fresh = opener_->OpenDetached(*file, reference_mode_);
  if (!fresh) return -2;
  std::vector<geometry::PrimitiveRecord> records;
  if (!CopyRecords(*fresh, &records)) {
    opener_->Close(fresh);
    return -3;
  }
  // The entry changes only once the new document is open and copied, so a failure keeps the old
  // drawing and its old time, and the next call tries again. The entry's address stays the same,
  // but its document pointer does not.
  entry->file_time = time;
  if (entry->document) opener_->Close(entry->document);
  entry->document = fresh;
  entry->saved_records = std::move(records);
  return 1;
}

int LinkedFileCache::ReloadChanged() {
  int reloaded = 0;
  for (const auto& entry : entries_) {
    if (ReloadEntry(entry.get()) > 0) ++reloaded;
  }
  return reloaded;
}

int LinkedFileCache::CountReferences(const LinkedFileCacheEntry& entry) const {
  const std::uint8_t type = reference_mode_ == 1 ? geometry::OBJ_SYMBOL : geometry::OBJ_OVERLAY;
  int count = 0;
  for (const document::COrvaneDoc* doc : opener_->Documents()) {
    const geometry::PrimitiveRecord* records = doc->records();
    const int used = doc->used_count();
    for (int i = 0; records && i < used;) {
      const geometry::PrimitiveRecord& r = records[i];
      if (r.type() == geometry::EMARK) break;
      const int step = geometry::RecordStep(r);
      if (r.type() == type) {
        std::string absolute, relative;
        // The count is cut at the used records: a record with step 4 at index 98 of 100 passes 2.
        geometry::MakeLinkedFilePaths(&r, std::min(step, used - i), &absolute, &relative);
        if (platform::EqualsCp932NoCase(absolute, entry.path)) {
          ++count;
          // One match settles this document, however many more references it holds.
          break;
        }
      }
      i += step;
    }
  }
  return count;
}

int LinkedFileCache::PurgeUnused() {
  // All counts are taken before the first document is closed.
  for (const auto& entry : entries_) entry->reference_count = CountReferences(*entry);
  int removed = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if ((*it)->reference_count == 0) {
      // Taken first, because Remove erases the node that `it` points to.
      auto next = std::next(it);
      Remove(it, true);
      it = next;
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

void LinkedFileCache::Empty(bool close_documents) {
  while (!entries_.empty()) Remove(entries_.begin(), close_documents);
}

LinkedFileCacheSet::LinkedFileCacheSet(ReferenceDocumentOpener* opener)
    : symbols_(opener, 1, LinkedFileCache::kSymbolLimit), overlays_(opener, 2, 0) {}

LinkedFileCacheEntry* LinkedFileCacheSet::LoadSymbol(std::string_view stored_path) {
  return symbols_.Load(stored_path);
}

LinkedFileCacheEntry* LinkedFileCacheSet::LoadOverlay(std::string_view stored_path) {
  return overlays_.Load(stored_path);
}

int ReloadOnTimer(ReloadSchedule* schedule, double now_seconds, bool command_running,
                  const std::function<int()>& reload) {
  if (schedule->mode != 1 || command_running || SessionFlags().saves_under_way > 0 ||
      now_seconds - schedule->last_reload < schedule->interval_seconds)
    return 0;
  // A call made from within the reload finds mode 0 and returns at once, so reloads do not nest.
  schedule->mode = 0;
  const int result = reload();
  schedule->mode = 1;
  // The next interval runs from the time passed in, not from the reload's end: with 600 seconds
  // and a reload at 1000, 1599 is too early and 1600 is due.
  schedule->last_reload = now_seconds;
  return result;
}

int ReloadOnRepaint(ReloadSchedule* schedule, const std::function<int()>& reload) {
  if (schedule->mode != 2 || SessionFlags().saves_under_way > 0) return 0;
  // Keeps a repaint set off by the reload itself from starting another. No interval applies here,
  // so each permitted call runs `reload`.
  schedule->mode = 0;
  const int result = reload();
  schedule->mode = 2;
  return result;
}

int ReloadChangedImages(const std::vector<document::DocumentReferences*>& documents) {
  int sum = 0;
  for (document::DocumentReferences* references : documents) {
    // Null entries are allowed and add nothing.
    if (references) sum += references->ReloadChangedImages();
  }
  return sum;
}

int PurgeUnusedImages(const std::vector<document::DocumentReferences*>& documents) {
  int sum = 0;
  for (document::DocumentReferences* references : documents) {
    if (references) sum += references->PurgeUnusedImages();
  }
  return sum;
}

}  // namespace fileio
