// An album file read as the browser reads it when it opens a folder. What
// reads writes back and reads again to the same entries, and a second
// writing gives the same bytes.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/browser/browser_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  BrowserEntryList list;
  BrowserAlbum album(list, registry);
  album.ParseBrowserCache(fuzz::BytesView(data, size), "");
  const std::string written = album.AlbumBytes();
  BrowserEntryList again;
  BrowserAlbum reread(again, registry);
  if (Failed(reread.ParseBrowserCache(written, ""))) std::abort();
  if (again.size() != list.size()) std::abort();
  for (int i = 0; i < list.size(); ++i) {
    const CThumbnailEntry& a = *list.GetEntry(i);
    const CThumbnailEntry& b = *again.GetEntry(i);
    if (a.width != b.width || a.height != b.height || a.file_size != b.file_size ||
        static_cast<bool>(a.thumbnail) != static_cast<bool>(b.thumbnail))
      std::abort();
    if (a.thumbnail && a.thumbnail->bytes() != b.thumbnail->bytes()) std::abort();
  }
  if (reread.AlbumBytes() != written) std::abort();
  return 0;
}
