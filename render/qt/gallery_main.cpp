// Renders the rendering dialogs to PNG files for review:
// render_gallery <output folder>. Fails when a text does not fit.
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_gallery <output folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  platform::SetAppProfile(&profile);
  const std::vector<const ui::DialogTemplate*> templates = {
      &render::MmlVersionTemplate(),          &render::RenderColorTemplate(),
      &render::SelectDocumentTemplate(),      &render::RenderErrorLogTemplate(),
      &render::RenderSettingsSheetTemplate(), &render::RenderSettingsPageTemplate(),
      &render::RenderFilesPageTemplate()};
  const int status = ui::RenderDialogGallery(templates, argv[1], SampleModel);
  platform::SetAppProfile(nullptr);
  return status;
}
