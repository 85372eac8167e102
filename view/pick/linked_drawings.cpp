/*
 * Hands out the drawing that a symbol or overlay record refers to. Symbol and Overlay both go
 * through Fetch, which builds the paths from the record, has the file found, loads it through the
 * matching cache and resets the cached records before it returns the document. The first step that
 * fails gives null.
 */
#include "view/pick/linked_drawings.h"

#include <string>

#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/linked_file_paths.h"

namespace view::pick {

const document::COrvaneDoc* LinkedFileDrawings::Fetch(const PrimitiveRecord* reference, int count,
                                                      bool symbol) {
  if (caches_ == nullptr || reference == nullptr || count < 1) return nullptr;
  std::string absolute, relative, found;
  if (!geometry::MakeLinkedFilePaths(reference, count, &absolute, &relative)) return nullptr;
  const int ok = symbol ? references_.FindSymbolFile(nullptr, absolute, relative, &found)
                        : references_.FindOverlayFile(nullptr, absolute, relative, &found);
  if (!ok) return nullptr;
  document::LinkedFileCacheEntry* entry =
      symbol ? caches_->LoadSymbol(found) : caches_->LoadOverlay(found);
  if (entry == nullptr || entry->document == nullptr) return nullptr;
  // Put back the records as read: expansion and painting change them.
  document::COrvaneDoc* cached = entry->document;
  const int n = static_cast<int>(entry->saved_records.size());
  if (n < 1 || cached->capacity() < n) return nullptr;
  cached->SetRecords(0, n, entry->saved_records.data());
  // One less than were saved: 10 saved records give a used count of 9, with the last one lying
  // just past it.
  cached->set_used_count(n - 1);
  return cached;
}

const document::COrvaneDoc* LinkedFileDrawings::Symbol(const PrimitiveRecord* reference,
                                                       int count) {
  return Fetch(reference, count, true);
}

const document::COrvaneDoc* LinkedFileDrawings::Overlay(const PrimitiveRecord* reference,
                                                        int count) {
  return Fetch(reference, count, false);
}

}  // namespace view::pick
