// The folder browser's cache "Raredari.vid": decoded as on showing a folder,
// checked against the switches and looked up for each drawing; what decodes
// is written again and must decode to the same entries and pictures.
#include <cstdlib>

#include "fileio/browser/browser_cache.h"
#include "fuzz/fuzz_input.h"

namespace browser = fileio::browser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<browser::BrowserCacheFile> cache =
      browser::DecodeBrowserCache(fuzz::BytesView(data, size));
  if (!cache) return 0;
  browser::FilterWordFits(cache->filter_word, browser::BrowserTypeSwitches{});
  const browser::CachedEntryIndex index(cache->entries);
  for (const browser::BrowserCacheEntry& entry : cache->entries) {
    const std::string& name = entry.texts[browser::kNameText];
    const std::string& modified = entry.texts[browser::kModifiedText];
    if (index.Find(name, modified) != browser::FindCachedEntry(cache->entries, name, modified))
      std::abort();
  }
  const std::optional<browser::BrowserCacheFile> again =
      browser::DecodeBrowserCache(browser::EncodeBrowserCache(*cache));
  if (!again || again->filter_word != cache->filter_word || again->images != cache->images ||
      again->entries.size() != cache->entries.size())
    std::abort();
  for (std::size_t i = 0; i < cache->entries.size(); ++i)
    if (again->entries[i].texts != cache->entries[i].texts ||
        again->entries[i].image_index != cache->entries[i].image_index)
      std::abort();
  return 0;
}
