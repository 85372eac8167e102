// Renders the rendering dialogs to PNG files for review:
// render_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "render/camera/camera_dialog.h"
#include "render/continue_dialog.h"
#include "render/mml_version_dialog.h"
#include "render/render_dialogs.h"
#include "render/render_settings_sheet.h"
#include "render/section/section_command.h"
#include "ui/qt/dialog_gallery.h"

namespace {

// Chooses a model by the template's id, filling in fields only where a dialog would otherwise have
// nothing to show. An id without a case gets null, so a template added to the list in main also
// needs a case here if it is to appear with sample data.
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
      // The log text carries its own CR LF line end and doubled backslashes, so the dialog
      // receives C:\pics\wood.bmp as one finished line.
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
    case camera::kCameraDialog: {
      // Two cameras, the first selected.
      static std::vector<camera::CameraRecords> cameras = {
          camera::MakeCamera(1, "南側外観", {0, -8000, 1500}, {0, 0, 1200}, 35, 0, 0, 0),
          camera::MakeCamera(2, "新規カメラ-002", {6000, 2000, 1500}, {0, 0, 1200}, 28, 0, 0, 0)};
      auto dialog = std::make_unique<camera::CCameraDlg>();
      // The dialog is given only the vector's address, which is why the cameras are static: a
      // local vector would be gone by the time the returned model is used.
      dialog->list = &cameras;
      dialog->selected = 0;
      return dialog;
    }
    case kSectionDialog: {
      auto dialog = std::make_unique<CRaytraceSectionDlg>();
      dialog->client = {0, 0, 800, 600};
      return dialog;
    }
    case kRenderContinueDialog:
      return std::make_unique<CRenderContinueDlg>();
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The list holds addresses, so each template function has to return a reference to an object
  // that outlives the run.
  const std::vector<const ui::DialogTemplate*> templates = {
      &render::MmlVersionTemplate(),          &render::RenderColorTemplate(),
      &render::SelectDocumentTemplate(),      &render::RenderErrorLogTemplate(),
      &render::RenderSettingsSheetTemplate(), &render::RenderSettingsPageTemplate(),
      &render::RenderFilesPageTemplate(),     &render::camera::CCameraDlg::Template(),
      &render::CRaytraceSectionDlg::Template(), &render::CRenderContinueDlg::Template()};
  // The runner's result becomes the exit status of the program.
  return ui::RunDialogGalleryProgram(argc, argv, "render_gallery", templates, SampleModel);
}
