// A model (".MDL") or symbol (".SYM") file read into a document as opening
// it does. Part files are looked for beside a path that does not exist, so
// only the bytes given are read.
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/symbol_file_converter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (fileio::ImportSymbolDrawingBytes(fuzz::Bytes(data, size), "/nonexistent/fuzz/FUZZ.MDL", &doc,
                                       &state))
    doc.CalcExtents(0);
  return 0;
}
