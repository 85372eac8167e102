// Renders the option dialogs of the grid-line command to PNG files for
// review: arch_gallery <output folder>. Fails when a text of a dialog does
// not fit its control.
#include <memory>
#include <vector>

#include "commands/annotation/qt/annotation_widgets.h"
#include "commands/arch/qt/arch_dialog_widgets.h"
#include "commands/arch/street_dialogs.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace commands::arch;

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kStreetDialog:
      return std::make_unique<CStreetDlg>();
    case kStreetFigureDialog:
      return std::make_unique<CStreetFigureDlg>();
    case kStreetSizePage:
      return std::make_unique<StreetSizePage>(kStreetLineStyle);
    case kStreetFigureSizePage:
      return std::make_unique<StreetSizePage>(kStreetFigureStyle);
    case kStreetAttrPage:
      return std::make_unique<StreetAttrPage>(kStreetLineStyle);
    case kStreetFigureAttrPage:
      return std::make_unique<StreetAttrPage>(kStreetFigureStyle);
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return ui::RunDialogGalleryProgram(argc, argv, "arch_gallery", StreetDialogTemplates(),
                                     SampleModel, [] {
                                       commands::annotation::InstallQtAnnotationDialogs();
                                       InstallArchDialogWidgets();
                                     });
}
