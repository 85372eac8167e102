// Entry lists for the browser tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imageeditor/browser/browser_entries.h"

namespace imageeditor::testing {

inline EntryPtr MakeEntry(const std::string& name, std::uint32_t width = 0,
                          std::uint32_t height = 0, std::uint32_t bits = 0) {
  auto e = std::make_shared<CThumbnailEntry>();
  e->file_name = name;
  e->width = width;
  e->height = height;
  e->bit_depth = bits;
  return e;
}

// A list of `names`; the first entry selected and current.
inline void Fill(BrowserEntryList& list, const std::vector<std::string>& names) {
  list.Clear();
  for (const std::string& name : names) list.Append(MakeEntry(name));
}

// "x.x" per entry: selected or not.
inline std::string Selection(const BrowserEntryList& list) {
  std::string s;
  for (int i = 0; i < list.size(); ++i) s += list.IsEntrySelected(i) ? 'x' : '.';
  return s;
}

inline void Click(BrowserEntryList& list, int index, unsigned flags) {
  list.SetPendingClick(index);
  list.ApplyClick(flags);
}

}  // namespace imageeditor::testing
