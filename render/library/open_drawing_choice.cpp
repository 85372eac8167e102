/*
 * Lets the user pick one of the open drawings and copies its light or material table into a list
 * of fixed length for the import dialogs. The records are copied out one by one, so the result
 * does not point into the drawing.
 */
#include "render/library/open_drawing_choice.h"

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "render/render_dialogs.h"

namespace render::library {

namespace {

template <class Record>
std::optional<OpenDrawingTable<Record>> ChooseTable(const fileio::DrawingDocuments& documents) {
  CSelectDocumentDlg chooser(documents);
  if (chooser.DoModal() != 1 || !chooser.selected()) return std::nullopt;
  const document::COrvaneDoc& doc = *chooser.selected();
  OpenDrawingTable<Record> chosen;
  // The title belongs to the drawing's state, not to the document, so the drawing is found by its
  // document's address; without a state the title stays empty.
  for (const auto& drawing : documents.drawings())
    if (drawing->doc.get() == &doc && drawing->state) chosen.title = drawing->state->title;
  const document::RenderTables& tables = doc.reference_expansion().tables;
  // The import works on 256 records; slots past the drawing's table stay
  // zero (not used).
  chosen.table.resize(RecordImport<Record>::kSlots);
  if constexpr (std::is_same_v<Record, LightRecord>) {
    // Both bounds are needed: one ends the drawing's table, the other the resized vector.
    for (int i = 0; i < kLightTableSlots && i < RecordImport<Record>::kSlots; ++i)
      chosen.table[i] = RecordFromBytes<LightRecord>(tables.light(i));
  } else {
    for (int i = 0; i < kMaterialTableSlots && i < RecordImport<Record>::kSlots; ++i)
      chosen.table[i] = RecordFromBytes<MaterialRecord>(tables.material(i));
  }
  return chosen;
}

}  // namespace

std::optional<OpenDrawingTable<LightRecord>> ChooseOpenDrawingLights(const fileio::DrawingDocuments& documents) {
  return ChooseTable<LightRecord>(documents);
}

std::optional<OpenDrawingTable<MaterialRecord>> ChooseOpenDrawingMaterials(
    const fileio::DrawingDocuments& documents) {
  return ChooseTable<MaterialRecord>(documents);
}

}  // namespace render::library
