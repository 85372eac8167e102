// A drawing file read as the source of a paste: read as a hidden drawing
// (native, or the older MPW and MPP layouts), its origin taken off, block
// references freed and block packages made plain, then pasted into a
// drawing with the fix-ups and attribute changes of a paste. The records
// kept must be the drawing's own, ended by an end marker.
#include <cstdlib>
#include <memory>
#include <vector>

#include "commands/edit/copy_fixups.h"
#include "commands/edit/copy_paste_files.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/native_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  auto drawing = std::make_unique<fileio::OpenedDrawing>();
  int type = 1;
  fileio::NativeFileContent content;
  // Bytes the native reader refuses never reach a document there.
  if (fileio::ParseNativeDrawing(bytes, &content)) {
    if (!fileio::ReadNativeDrawingBytes(bytes, drawing->doc.get(), drawing->state.get())) return 0;
  } else if (fileio::ImportOldDrawingBytes(true, bytes, drawing->doc.get(), drawing->state.get())) {
    type = 2;
  } else if (fileio::ImportOldDrawingBytes(false, bytes, drawing->doc.get(), drawing->state.get())) {
    type = 3;
  } else {
    return 0;
  }
  const int used = drawing->doc->used_count();
  commands::edit::PasteSource source;
  if (!commands::edit::TakeSourceRecords(std::move(drawing), type, &source)) return 0;
  if (source.count() > used || source.records[source.count()].type() != geometry::EMARK)
    std::abort();
  if (source.count() == 0) return 0;

  document::COrvaneDoc target;
  target.AddLine(0, 0, 1, 1, 0, 0);
  std::vector<std::uint8_t> groups(commands::edit::kGroupMapBytes, 0);
  target.GetUsedGroups(groups.data(), 0);
  const int first = target.AddPrimitive(source.count(), source.records.data());
  if (first < 0) return 0;
  commands::edit::FixUpPastedRecords(target, first);
  commands::edit::CopyPasteSettings s;
  s.bScale = s.bRotate = 1;
  s.Scale = 2;
  s.Rotate = 30;
  commands::edit::PlaceRecords(target.records() + first, target.used_count() - first,
                               commands::edit::PlacementOf(s, 2, 30, {10, 20}));
  s.GroupChange = s.GroupEach = s.LayerChange = s.FillColorChange = 1;
  s.FillColor = 253;
  commands::edit::ApplyAttributeChanges(target, first, s, groups.data());
  return 0;
}
