// Renders the option dialogs of the 3D drawing commands to PNG files for
// review: model3d_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "commands/model3d/space_polygon_command.h"
#include "commands/model3d/wakeup_command.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using commands::model3d::CRPolygon3DDlg;
using commands::model3d::CWakeupDlg;

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  if (t.id == CRPolygon3DDlg::kTemplateId) {
    auto dialog = std::make_unique<CRPolygon3DDlg>();
    dialog->sides = 6;
    return dialog;
  }
  if (t.id == CWakeupDlg::kTemplateId) {
    auto dialog = std::make_unique<CWakeupDlg>();
    dialog->direction = 0;
    dialog->move = 1;
    dialog->drag = 1;
    return dialog;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "model3d_gallery",
                                     {&CRPolygon3DDlg::Template(), &CWakeupDlg::Template()},
                                     SampleModel);
}
