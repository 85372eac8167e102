// A file in the plug-in folder read as the plug-in scan reads it: the ELF
// section of descriptions, its resources and the filters they describe,
// without loading anything. At most 30 filters, texts of at most 127
// characters, and every filter supports one of the four modes.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/plugins/plugin_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::string_view bytes = fuzz::BytesView(data, size);
  // The bytes as a whole file and as a section on their own.
  for (const auto& filters :
       {DescribePluginFile(bytes), DescribePluginFilters(ParsePluginResources(bytes))}) {
    if (filters.size() > kMaxFiltersPerFile) std::abort();
    for (const PluginFilter& f : filters) {
      if (f.name.size() > kMaxFilterText || f.category.size() > kMaxFilterText) std::abort();
      if ((f.modes() & 15) == 0) std::abort();
    }
  }
  return 0;
}
