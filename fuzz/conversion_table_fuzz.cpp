// A conversion table file (an INI file of layer, colour and line-type maps
// and names) applied to a small drawing as a save with it does.
#include "document/conversion_tables.h"
#include "fileio/conversion_table.h"
#include "fileio/native_drawing.h"
#include "fuzz/fuzz_input.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  document::ConversionTables tables;
  fileio::ReadConversionTable(platform::IniFile::FromText(fuzz::BytesView(data, size)), &tables);
  fileio::NativeDrawing drawing;
  fileio::ApplyConversionTable(tables, &drawing);
  fileio::ApplyConversionNames(tables, &drawing);
  return 0;
}
