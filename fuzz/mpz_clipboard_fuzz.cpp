// A block of the record clipboard form "VELMOR-MPZ", pasted into a drawing:
// any process may have put it on the clipboard.
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/mpz_clipboard.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  document::COrvaneDoc doc;
  if (!doc.InitDrawingData(1000)) return 0;
  // The first byte picks the drawing's entry-scale ratio; the block follows.
  const double ratios[] = {1.0, 2.0, 0.25, 0.0};
  const double ratio = size > 0 ? ratios[data[0] & 3] : 1.0;
  const std::uint8_t* block = size > 0 ? data + 1 : data;
  const std::size_t block_size = size > 0 ? size - 1 : 0;
  if (fileio::PasteMpzClipboardBlock(block, block_size, ratio, &doc) > 0) doc.CalcExtents(0);
  return 0;
}
