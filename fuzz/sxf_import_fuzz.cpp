// An SXF file in the SFC form converted into a new drawing as opening it
// does: partial drawings placed onto the sheet, no files written. It is
// converted twice, once after the reading and once while the file is read
// (the converter's way), and both drawings must hold the same records.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "document/orvane_doc.h"
#include "exchange/sxf/sxf_file.h"
#include "exchange/sxf/sxf_import.h"
#include "fuzz/fuzz_input.h"
#include "text/text_services.h"

namespace {

struct Converted {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  exchange::sxf::SxfImportReport report;
  bool opened = false;
  int result = 0;
};

void Convert(std::string_view bytes, bool while_read, Converted* out) {
  using namespace exchange::sxf;
  if (out->doc.InitDrawingData() != 1) std::abort();
  std::optional<SxfEarlyImport> early;
  if (while_read) early.emplace(&out->doc);
  SxfFile file;
  if (file.OpenBytes(bytes, {}, early ? early->feed() : nullptr) < 0) return;
  out->opened = true;
  out->result = ImportSxfDrawing(&file, &out->doc, &out->report, nullptr, early ? &*early : nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  Converted after, during;
  Convert(bytes, false, &after);
  Convert(bytes, true, &during);
  if (after.opened != during.opened) std::abort();
  if (!after.opened) return 0;
  if (after.result != during.result) std::abort();
  if (after.result == 0) return 0;  // out of memory: nothing to compare
  const int used = after.doc.used_count();
  if (during.doc.used_count() != used || during.doc.live_count() != after.doc.live_count()) std::abort();
  if (std::memcmp(after.doc.RecordAt(0), during.doc.RecordAt(0), sizeof(geometry::PrimitiveRecord) * (used + 1)) != 0)
    std::abort();
  if (during.report.features != after.report.features || during.report.dropped != after.report.dropped) std::abort();
  return 0;
}
