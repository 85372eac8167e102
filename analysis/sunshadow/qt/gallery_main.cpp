// Renders the sun-shadow dialogs to PNG files for review:
// sunshadow_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "analysis/sunshadow/sun_dialogs.h"
#include "analysis/sunshadow/sun_progress.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace analysis::sunshadow;

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  static SunSettings settings = [] {
    SunSettings s;
    s.latitude_list = {"35/30", "36.0", "", "", ""};
    s.texts.any_date = "2026/12/18";
    s.time_times = "10:30,13";
    s.equal = {0, 0, 1, 1, 0, 1, 0, 0, 0, 0};
    return s;
  }();
  if (t.id == CSunTimeDlg::kTemplateId) return std::make_unique<CSunTimeDlg>(settings);
  if (t.id == CSunEqualDlg::kTemplateId) return std::make_unique<CSunEqualDlg>(settings);
  if (t.id == CSunProgressDlg::kTemplateId) {
    auto dialog = std::make_unique<CSunProgressDlg>(0);
    dialog->Open();
    dialog->ShowValue(10.5);
    return dialog;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(
      argc, argv, "sunshadow_gallery",
      {&CSunTimeDlg::Template(), &CSunEqualDlg::Template(), &CSunProgressDlg::Template()},
      SampleModel);
}
