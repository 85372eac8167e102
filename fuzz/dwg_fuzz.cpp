// A DWG file read by the exchange's layer and, when it loads, converted into
// a document as opening it does (silently: no dialogs, no progress), the
// document's finishing steps after an import included. What the layer
// reads, its writer writes as AC1009 (or refuses), and that file reads.
#include <cstdlib>

#include "document/orvane_doc.h"
#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/binary/r12_layout.h"
#include "exchange/dwg/binary/r12_writer.h"
#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "fileio/file_hooks.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exchange::dwg::CDwgSession session{exchange::dwg::ExchangeEnvironment{}};
  if (!session.Init(true)) std::abort();
  auto drawing = session.toolkit()->ToolkitLoadBytes(fuzz::BytesView(data, size));
  if (!drawing) {
    // A refusal always says why.
    const int error = session.toolkit()->ToolkitGetLastError();
    if (error == 0 || session.toolkit()->ToolkitGetErrorText(error).empty()) std::abort();
    return 0;
  }
  // Every entity's kind data lies within the drawing's groups.
  for (const auto& block : drawing->blocks)
    for (const auto& entity : block.entities.entities)
      if (entity.first_group + entity.group_count > drawing->groups.size()) std::abort();
  std::string written;
  exchange::dwg::binary::DwgError error;
  if (exchange::dwg::binary::WriteDwgR12(*drawing, exchange::dwg::binary::r12::kAC1009, &written, &error)) {
    if (!session.toolkit()->ToolkitLoadBytes(written)) std::abort();
  } else if (error.text.empty()) {
    std::abort();
  }
  session.SetDrawing(std::move(drawing));
  document::COrvaneDoc doc;
  if (!doc.InitDrawingData()) return 0;
  exchange::dwg::CDwgReader reader;
  reader.SetTarget(&doc, &session);
  if (reader.Run() != 0) fileio::FinishReadDrawing(doc, fileio::FileFormat::Dwg);
  doc.CalcExtents(0);
  session.Close();
  return 0;
}
