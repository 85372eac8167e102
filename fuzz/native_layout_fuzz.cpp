// The native file reader alone, without a document: many more inputs a
// second than the drawing targets (whose documents are costly to make), so
// short runs after a change to the reader reach its checks. What it takes
// must write and read back.
#include <cstdlib>

#include "fileio/drawing_file_properties.h"
#include "fileio/native_files.h"
#include "fileio/native_layout.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fileio::NativeFileContent content;
  if (!fileio::ParseNativeDrawing(fuzz::Bytes(data, size), &content)) return 0;
  document::PropertySetItemArray properties;
  document::ReadNativeDrawingProperties(content.drawing, &properties);
  std::string written;
  fileio::WriteNativeLayout(content.drawing, &content.view, {}, /*compound=*/false, &written);
  fileio::NativeFileContent back;
  if (!fileio::ParseFlatDrawing(written, &back)) std::abort();
  return 0;
}
