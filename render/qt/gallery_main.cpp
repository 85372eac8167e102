// Renders the rendering dialogs to PNG files for review:
// render_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "render/mml_version_dialog.h"
#include "render/render_dialogs.h"
#include "render/render_settings_sheet.h"
#include "ui/qt/dialog_gallery.h"

namespace {

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  using namespace render;
  switch (t.id) {
    case kMmlVersionDialog:
      return std::make_unique<CMmlVersionDlg>();
    case kRenderColorDialog: {
      auto dialog = std::make_unique<CRenderColorDlg>();
      dialog->bit_count = 8;
      return dialog;
    }
    case kRenderErrorLogDialog: {
      auto dialog = std::make_unique<CRenderErrorLogDlg>();
      dialog->log = "テクスチャーファイルが見つかりません: C:\\pics\\wood.bmp\r\n";
      dialog->continue_flag = 1;
      return dialog;
    }
    case kRenderSettingsSheet:
      return std::make_unique<CRaytraceSetDlg>();
    case kRenderSettingsPage:
      return std::make_unique<CRenderSettingsPage>();
    case kRenderFilesPage:
      return std::make_unique<CRenderFilesPage>();
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<const ui::DialogTemplate*> templates = {
      &render::MmlVersionTemplate(),          &render::RenderColorTemplate(),
      &render::SelectDocumentTemplate(),      &render::RenderErrorLogTemplate(),
      &render::RenderSettingsSheetTemplate(), &render::RenderSettingsPageTemplate(),
      &render::RenderFilesPageTemplate()};
  return ui::RunDialogGalleryProgram(argc, argv, "render_gallery", templates, SampleModel);
}
