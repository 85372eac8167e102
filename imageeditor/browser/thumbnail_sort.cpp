/*
 * Sorts a vector of shared pointers taken from the list and hands it back through Reorder, so no
 * entry is copied. Both keys go through CompareThumbnails, which knows only ascending order; the
 * direction is applied afterwards by changing the sign.
 */
#include "imageeditor/browser/thumbnail_sort.h"

#include <algorithm>

namespace imageeditor {

namespace {

template <typename T>
int Compare(T a, T b) {
  // The result is exactly -1, 0 or 1, so it can be negated for descending order.
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareText(const std::string& a, const std::string& b) {
  return Compare(AsciiLower(a), AsciiLower(b));
}

}  // namespace

int CompareThumbnails(const CThumbnailEntry& a, const CThumbnailEntry& b, int key) {
  switch (key) {
    case 0: return CompareText(a.file_name, b.file_name);
    case 1: return CompareText(a.GetExtension(), b.GetExtension());
    case 2: return Compare(a.file_time, b.file_time);
    case 3: return Compare(a.file_size, b.file_size);
    // This uses the three packed characters, while key 1 reads the extension from the file name.
    case 4: return CompareText(a.GetExtensionText(), b.GetExtensionText());
    case 5: return Compare(a.width, b.width);
    case 6: return Compare(a.height, b.height);
    case 7: return Compare(a.bit_depth, b.bit_depth);
    case 8: return Compare(a.GetPixelCount(), b.GetPixelCount());
    default: return 0;
  }
}

Status SortThumbnails(BrowserEntryList& list, const SortKeys& keys) {
  if (keys.primary_order == 0) return kBadArgument;
  std::vector<EntryPtr> order;
  order.reserve(static_cast<std::size_t>(list.size()));
  for (int i = 0; i < list.size(); ++i) order.push_back(list.GetEntryPtr(i));
  const auto signed_compare = [](const CThumbnailEntry& a, const CThumbnailEntry& b, int key, int sort_order) {
    const int c = CompareThumbnails(a, b, key);
    // Any order other than 1 that gets here sorts descending.
    return sort_order == 1 ? c : -c;
  };
  // Descending negates each comparison instead of reversing the result, so a tie stays 0 and the
  // stable sort keeps such entries in list order both ways.
  std::stable_sort(order.begin(), order.end(), [&](const EntryPtr& a, const EntryPtr& b) {
    int c = signed_compare(*a, *b, keys.primary_key, keys.primary_order);
    if (c == 0 && keys.secondary_order != 0)
      c = signed_compare(*a, *b, keys.secondary_key, keys.secondary_order);
    return c < 0;
  });
  list.Reorder(std::move(order));
  return kOk;
}

}  // namespace imageeditor
