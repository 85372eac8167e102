// A DXF file read by the exchange's layer and, when it loads, converted into
// a document as opening it does (see dwg_exchange_fuzz.h).
#include "fuzz/dwg_exchange_fuzz.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadAndConvert(fuzz::BytesView(data, size), fileio::FileFormat::Dxf, nullptr);
}
