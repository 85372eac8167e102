// A native drawing read as a custom hatch pattern: the drawing's lines,
// circles, arcs and points taken apart from polylines and packages. A
// pattern that was taken holds only those kinds, with finite coordinates,
// ended by an end marker.
#include <cmath>
#include <cstdlib>

#include "commands/draw/custom_hatch_fill.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/native_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  fileio::NativeFileContent content;
  if (!fileio::ParseNativeDrawing(bytes, &content)) return 0;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (!fileio::ReadNativeDrawingBytes(bytes, &doc, &state)) return 0;
  commands::draw::HatchPattern pattern;
  if (!commands::draw::ReadHatchPattern(doc, &pattern)) {
    if (!pattern.records.empty()) std::abort();
    return 0;
  }
  if (pattern.records.empty() || pattern.records.back().type() != geometry::EMARK) std::abort();
  namespace line_f = geometry::fields::line;
  for (std::size_t i = 0; i + 1 < pattern.records.size();) {
    const geometry::PrimitiveRecord& r = pattern.records[i];
    const int type = r.type();
    if (type != geometry::OBJ_POINT && type != geometry::OBJ_LINE && type != geometry::OBJ_CIRCLE &&
        type != geometry::OBJ_ARC)
      std::abort();
    for (double v : {Get(&r, line_f::x1), Get(&r, line_f::y1)})
      if (!std::isfinite(v)) std::abort();
    i += r.nrec() == 2 ? 2 : 1;
  }
  return 0;
}
