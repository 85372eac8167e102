// A DWG file read by the exchange's layer and, when it loads, converted into
// a document as opening it does (see dwg_exchange_fuzz.h). What the layer
// reads, its writer writes as AC1009 (or refuses, saying why), and that
// file reads again.
#include <string>

#include "exchange/dwg/binary/r12_layout.h"
#include "exchange/dwg/binary/r12_writer.h"
#include "fuzz/dwg_exchange_fuzz.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadAndConvert(
      fuzz::BytesView(data, size), fileio::FileFormat::Dwg,
      [](exchange::dwg::CDwgSession& session, const exchange::dwg::toolkit::DwgDrawing& drawing) {
        namespace binary = exchange::dwg::binary;
        std::string written;
        binary::DwgError error;
        if (binary::WriteDwgR12(drawing, binary::r12::kAC1009, &written, &error)) {
          if (!session.toolkit()->ToolkitLoadBytes(written)) std::abort();
        } else if (error.text.empty()) {
          std::abort();
        }
      });
}
