// A block of the MPW clipboard format, pasted into a drawing: the block may
// come from any other program.
#include "document/orvane_doc.h"
#include "fileio/mpw_clipboard.h"
#include "fileio/old_native_import.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  document::COrvaneDoc doc;
  if (!doc.InitDrawingData(1000)) return 0;
  fileio::OldImportOptions options;
  options.ank_kanji = size > 0 && (data[0] & 1);
  options.point_conversion = size > 0 && (data[0] & 2);
  if (fileio::PasteMpwClipboardImage(data, size, options, &doc) > 0) doc.CalcExtents(0);
  return 0;
}
