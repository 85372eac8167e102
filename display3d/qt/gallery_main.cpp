// Renders the 3D display's dialogs to PNG files for review:
// display3d_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "display3d/hidden_surface_progress.h"
#include "ui/qt/dialog_gallery.h"

namespace {

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  if (t.id != display3d::kHiddenSurfaceProgressTemplate) return nullptr;
  // The build's stage, a third of the way.
  auto dialog = std::make_unique<display3d::CHiddenSurfaceProgressDlg>();
  dialog->SetCaption(display3d::kBuildingCaption);
  dialog->SetRange(300);
  dialog->SetPos(100);
  return dialog;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<const ui::DialogTemplate*> templates = {
      &display3d::HiddenSurfaceProgressTemplate()};
  return ui::RunDialogGalleryProgram(argc, argv, "display3d_gallery", templates, SampleModel);
}
