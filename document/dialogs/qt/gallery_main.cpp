// Renders the templates of the drawing's own dialogs to PNG files for
// review: document_dialogs_gallery <output folder>. Fails when a text of a
// dialog does not fit its control.

#include <memory>
#include <string>

#include "document/dialogs/dialog_templates.h"
#include "document/dialogs/drawing_settings.h"
#include "document/dialogs/overlay_manage.h"
#include "document/dialogs/property_page.h"
#include "document/dialogs/qt/drawing_settings_window.h"
#include "document/dialogs/qt/overlay_window.h"
#include "ui/qt/dialog_gallery.h"

namespace {

// The sheet asks nothing of the program while it is only shown.
class QuietHost : public document::DrawingSettingsHost {
 public:
  bool ChooseDrawingFile(const std::string&, const std::string&, std::string*) override { return false; }
  bool ReadDrawingProperties(const std::string&, document::PropertySetItemArray*) override { return false; }
  document::DrawingFileSettings FileSettings(const document::COrvaneDoc&) override { return {}; }
  void SetFileSettings(document::COrvaneDoc&, const document::DrawingFileSettings&) override {}
  int UseDrawingFrameColor() override { return 0; }
  void SetUseDrawingFrameColor(int) override {}
  bool ChooseColor(int, int*) override { return false; }
};

QuietHost g_host;
document::DrawingSettingsValues g_values;
document::PropertySetItemArray g_properties;
std::string g_list_text;

// The dialogs whose windows need their own model, with sample contents.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case document::kDrawingSettingsSheet: {
      g_values.drawing_scale = 0.01;
      g_values.paper_size_index = 5;
      g_values.paper_width = 297, g_values.paper_height = 210;
      auto sheet = std::make_unique<document::DrawingSettingsSheet>(&g_values, &g_properties, &g_list_text);
      sheet->host = &g_host;
      return sheet;
    }
    case document::kPropertyPageDialog:
      return std::make_unique<document::PropertyListPage>();
    case document::COverlayDlg::kDialogId: {
      auto dialog = std::make_unique<document::COverlayDlg>();
      document::OverlayItem item;
      item.file_name = "1F.mpz";
      item.absolute_folder = "C:\\plans\\";
      dialog->items = {item};
      return dialog;
    }
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "document_dialogs_gallery",
                                     document::DocumentDialogTemplates(), SampleModel, [] {
                                       document::InstallQtDrawingSettings();
                                       document::InstallQtOverlayDialog();
                                     });
}
