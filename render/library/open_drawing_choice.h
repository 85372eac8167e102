// "参照" of the import dialogs with Ctrl and Shift held: instead of a file,
// one of the drawings open in the program is chosen in "ドキュメントの選択"
// (30914), and its light or material table becomes the source.
#pragma once

#include <optional>

#include "document/render_records.h"
#include "render/library/import_dialog.h"

namespace fileio {
class DrawingDocuments;
}

namespace render::library {

// The chosen drawing's title and table; nothing when the chooser is
// cancelled or no drawing is selected.
std::optional<OpenDrawingTable<LightRecord>> ChooseOpenDrawingLights(const fileio::DrawingDocuments& documents);
std::optional<OpenDrawingTable<MaterialRecord>> ChooseOpenDrawingMaterials(
    const fileio::DrawingDocuments& documents);

}  // namespace render::library
