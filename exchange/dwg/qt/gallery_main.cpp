// Renders the exchange's dialogs to PNG files for review:
// exchange_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "exchange/dwg/qt/import_sheet_window.h"
#include "exchange/dwg/reader/import_sheet.h"
#include "ui/qt/dialog_gallery.h"

namespace {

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

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  using namespace exchange::dwg;
  switch (t.id) {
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
  return ui::RunDialogGalleryProgram(argc, argv, "exchange_gallery",
                                     exchange::dwg::ImportDialogTemplates(), SampleModel,
                                     [] { exchange::dwg::InstallQtImportSheet(); });
}
