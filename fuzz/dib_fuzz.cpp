// A ".bmp" file read as a packed bitmap: what it gives back holds its
// information header whole.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "ui/pickers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dib = ui::ParseDibFile(fuzz::BytesView(data, size));
  if (dib) {
    if (dib->size() < 12) std::abort();
    const std::uint32_t info_size = (*dib)[0] | (*dib)[1] << 8 | (*dib)[2] << 16 |
                                    static_cast<std::uint32_t>((*dib)[3]) << 24;
    if (info_size > dib->size()) std::abort();
  }
  return 0;
}
