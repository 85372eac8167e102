// A model (".MDL") or symbol (".SYM") file read into a document as opening
// it does. Part files are looked for beside a path that does not exist, so
// only the bytes given are read.
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/symbol_file.h"
#include "fileio/symbol_file_converter.h"
#include "fuzz/fuzz_input.h"

constexpr char kNowhere[] = "/nonexistent/fuzz/FUZZ.MDL";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes the file reader refuses never reach a document (whose record
  // array is costly to make for each input).
  const std::string bytes = fuzz::Bytes(data, size);
  fileio::CSymbolFile file;
  if (file.ReadBytes(bytes, kNowhere) != fileio::CSymbolFile::kOk) return 0;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (fileio::ImportSymbolDrawingBytes(bytes, kNowhere, &doc, &state))
    doc.CalcExtents(0);
  return 0;
}
