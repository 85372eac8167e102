// An ".MPW" file read into a document as a quiet open does.
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/mpp_file_converter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (fileio::ImportOldDrawingBytes(/*mpw=*/true, fuzz::Bytes(data, size), &doc, &state))
    doc.CalcExtents(0);
  return 0;
}
