// Renders the exchange's dialogs (the DXF import sheet and the DXF export
// option sheet) to PNG files for review: exchange_gallery <output folder>.
// Fails when a text does not fit.

#include <memory>
#include <string>
#include <vector>

#include "exchange/dwg/qt/import_sheet_window.h"
#include "exchange/dwg/reader/import_sheet.h"
#include "exchange/dwg/writer/dwg_out_sheet.h"
#include "exchange/dwg/writer/qt/dwg_out_sheet_window.h"
#include "ui/qt/dialog_gallery.h"

namespace {

// The models from SampleModel are given a pointer to this data, so it is a function-local static
// that outlives them. The colour table starts with every file colour mapped to 1, then 1 to 9 map
// to themselves: file colour 7 gives 7, file colour 10 gives 1.
exchange::dwg::ImportSheetData& SampleData() {
  static exchange::dwg::ImportSheetData data = [] {
    exchange::dwg::ImportSheetData d;
    d.colors.assign(256, 1);
    for (int c = 1; c <= 9; ++c) d.colors[c] = c;
    d.scale_text = "100";
    d.file_name = "1F平面図.dxf";
    for (const char* name : {"STANDARD", "TITLE", "DIM"}) {
      exchange::dwg::ReaderTextStyle style;
      style.name = name;
      d.styles.push_back(style);
    }
    return d;
  }();
  return data;
}

exchange::dwg::DwgWriteSettings g_settings;
exchange::dwg::DwgOutTables g_tables;

// The export sheet with sample names.
std::unique_ptr<ui::DialogModel> SampleExportSheet() {
  // The tables are global and the loops below append to them, so a second call without this reset
  // would list every layer and line type twice.
  g_tables = {};
  for (int k = 0; k < 256; ++k) g_tables.layers.push_back({k, k == 1 ? "WALL" : "", std::to_string(k)});
  g_tables.blocks = {{1, "DOOR", "1"}, {2, "WINDOW", "2"}};
  // The upper bound is included: 33 line types, numbered 0 to 32.
  for (int k = 0; k <= 32; ++k)
    g_tables.linetypes.push_back({k, "", exchange::dwg::StandardLinetypeName(k)});
  g_tables.styles = {{0, "VELMOR", "VELMOR"}, {1, "VEZUDARAZA", "VEZUDARAZA"}};
  for (int c = 0; c <= 252; ++c) g_tables.colors[c] = exchange::dwg::DefaultFileColor(c);
  return std::make_unique<exchange::dwg::CDwgOutSheet>(&g_settings, &g_tables);
}

// Makes a new model for each call, but the three pages work directly on the one SampleData, while
// the import sheet edits a copy of its own. A template id without a case gives null.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  using namespace exchange::dwg;
  switch (t.id) {
    case kDwgOutSheet:
      return SampleExportSheet();
    case kImportSheet:
      return std::make_unique<CDwgInSheet>(&SampleData());
    case kImportGeneralPage:
      return std::make_unique<CDwgInGeneralPage>(&SampleData());
    case kImportColorPage:
      return std::make_unique<CDwgInColorPage>(&SampleData());
    case kImportFontPage:
      return std::make_unique<CDwgInFontPage>(&SampleData());
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const ui::DialogTemplate*> templates = exchange::dwg::ImportDialogTemplates();
  const auto& export_templates = exchange::dwg::DwgOutTemplates();
  // The import dialogs come first, then the export ones. A template added to either list also
  // needs a case in SampleModel.
  templates.insert(templates.end(), export_templates.begin(), export_templates.end());
  return ui::RunDialogGalleryProgram(argc, argv, "exchange_gallery", templates, SampleModel, [] {
    exchange::dwg::InstallQtImportSheet();
    exchange::dwg::InstallQtDwgOutSheet();
  });
}
