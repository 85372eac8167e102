// A "tips.txt" read tip by tip: every read ends, and a tip is never empty.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/tips_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const std::uint64_t start = size > 0 ? data[0] * size / 256 : 0;
  imageeditor::TipsReader reader(bytes, start);
  for (int i = 0; i < 8; ++i)
    if (reader.NextTip().empty()) std::abort();
  return 0;
}
