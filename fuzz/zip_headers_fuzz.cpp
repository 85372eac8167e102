// The compressed sizes of a ZIP's members, read from its central directory
// when the archive's member list is shown.
#include <cstdlib>

#include "fileio/archive_headers.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto sizes = fileio::ZipCompressedSizes(fuzz::BytesView(data, size));
  // Every central directory entry takes at least 46 bytes of the file.
  if (sizes.size() > size / 46) std::abort();
  return 0;
}
