// Renders the dialogs of the annotation commands to PNG files for review:
// annotation_gallery <output folder>. Fails when a text of a dialog does
// not fit its control.
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

#include "commands/annotation/dimension_dialogs.h"
#include "commands/annotation/dimension_shapes.h"
#include "commands/annotation/qt/annotation_widgets.h"
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace commands::annotation;

std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kClassicDimensionDialog:
      return std::make_unique<CDimensionDlg>();
    case kFigureDimensionDialog:
      return std::make_unique<CDimFigureDlg>();
    case kClassicSizePage:
    case kFigureSizePage:
    case kClassicAttributePage:
    case kFigureAttributePage: {
      const bool figure = t.id == kFigureSizePage || t.id == kFigureAttributePage;
      const bool size = t.id == kClassicSizePage || t.id == kFigureSizePage;
      return std::make_unique<DimensionPage>(t.id, figure ? kFigureMode : kClassicMode,
                                             size ? 0 : 1);
    }
    case kShapePickerDialog: {
      auto picker = std::make_unique<CDimShapeDlg>();
      picker->PictureSet = 2;
      return picker;
    }
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: annotation_gallery <output folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  platform::SetAppProfile(&profile);
  InstallQtAnnotationDialogs();
  std::vector<const ui::DialogTemplate*> templates = DimensionDialogTemplates();
  templates.push_back(&ShapePickerTemplate());
  const int status = ui::RenderDialogGallery(templates, argv[1], SampleModel);
  platform::SetAppProfile(nullptr);
  return status;
}
