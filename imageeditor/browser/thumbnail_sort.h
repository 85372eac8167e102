// Sorting the browser's entries by a primary key and an optional secondary
// key that decides ties. Keys: 0 name, 1 extension, 2 date, 3 file size,
// 4 type, 5 width, 6 height, 7 bits per pixel, 8 pixel count. Names,
// extensions and types compare without regard to case; numbers are
// compared, never subtracted, so sizes over 2 GB and large pixel counts
// keep their order.
#pragma once

#include "imageeditor/browser/browser_entries.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {

struct SortKeys {
  int primary_order = 1;    // 1 ascending, 2 descending (0 refused)
  int primary_key = 0;
  int secondary_order = 0;  // 0 none, 1 ascending, 2 descending
  int secondary_key = 0;
};

// <0, 0 or >0 as `a` sorts before, with or after `b` ascending by `key`; a
// key outside 0-8 finds every pair equal.
int CompareThumbnails(const CThumbnailEntry& a, const CThumbnailEntry& b, int key);

// Reorders the list: 0, or 101 for primary order 0. Entries equal in both
// keys keep their order.
Status SortThumbnails(BrowserEntryList& list, const SortKeys& keys);

}  // namespace imageeditor
