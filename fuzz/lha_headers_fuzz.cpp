// The compressed sizes of an LHA archive's members, read from the member
// headers when the archive's member list is shown.
#include <cstdlib>

#include "fileio/archive_headers.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto sizes = fileio::LhaCompressedSizes(fuzz::BytesView(data, size));
  // Every member takes a header of at least 22 bytes, and its data never
  // runs past the end of the file.
  if (sizes.size() > size / 22) std::abort();
  std::uint64_t total = 0;
  for (const auto& compressed : sizes) {
    if (!compressed) std::abort();  // LHA headers always state the size
    total += *compressed;
  }
  if (total > size) std::abort();
  return 0;
}
