// Renders the templates of the exchange's dialogs to PNG files for review:
// exchange_dialogs_gallery <output folder>. Fails when a text of a dialog
// does not fit its control.

#include <memory>

#include "exchange/dwg/writer/dwg_out_sheet.h"
#include "exchange/dwg/writer/qt/dwg_out_sheet_window.h"
#include "ui/qt/dialog_gallery.h"

namespace {

exchange::dwg::DwgWriteSettings g_settings;
exchange::dwg::DwgOutTables g_tables;

// The sheet with sample names.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  if (t.id != exchange::dwg::kDwgOutSheet) return nullptr;
  for (int k = 0; k < 256; ++k) g_tables.layers.push_back({k, k == 1 ? "WALL" : "", std::to_string(k)});
  g_tables.blocks = {{1, "DOOR", "1"}, {2, "WINDOW", "2"}};
  for (int k = 0; k <= 32; ++k)
    g_tables.linetypes.push_back({k, "", exchange::dwg::StandardLinetypeName(k)});
  g_tables.styles = {{0, "VELMOR", "VELMOR"}, {1, "VEZUDARAZA", "VEZUDARAZA"}};
  for (int c = 0; c <= 252; ++c) g_tables.colors[c] = exchange::dwg::DefaultFileColor(c);
  return std::make_unique<exchange::dwg::CDwgOutSheet>(&g_settings, &g_tables);
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "exchange_dialogs_gallery", exchange::dwg::DwgOutTemplates(),
                                     SampleModel, [] { exchange::dwg::InstallQtDwgOutSheet(); });
}
