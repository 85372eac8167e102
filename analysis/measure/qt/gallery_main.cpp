// Renders the measure dialog to a PNG file for review:
// measure_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "analysis/measure/measure_dialog.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using analysis::measure::CMeasureDlg;

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  if (t.id != CMeasureDlg::kTemplateId) return nullptr;
  auto dialog = std::make_unique<CMeasureDlg>();
  dialog->kind = 1;
  dialog->detail = 1;
  dialog->list = "---\r\n12.5　（12.5）＜ dx=10 , dy=7.5＞\r\n17.75　（30.25）＜ dx=0 , dy=17.75＞\r\n";
  return dialog;
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "measure_gallery", {&CMeasureDlg::Template()},
                                     SampleModel);
}
