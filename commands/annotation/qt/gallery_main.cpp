// Renders the dialogs of the annotation commands to PNG files for review:
// annotation_gallery <output folder>. Fails when a text of a dialog does
// not fit its control.
#include <memory>
#include <vector>

#include "commands/annotation/dimension_attribute_dialog.h"
#include "commands/annotation/dimension_dialogs.h"
#include "commands/annotation/dimension_shapes.h"
#include "commands/annotation/dimension_templates.h"
#include "commands/annotation/leader_dialogs.h"
#include "commands/annotation/qt/annotation_widgets.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace commands::annotation;

// Picks the model class by template id and hands a new, unopened instance to the caller, who owns
// it. A template added to the list in main needs its own case here, because an id without one
// yields null.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kClassicDimensionDialog:
      return std::make_unique<CDimensionDlg>();
    case kFigureDimensionDialog:
      return std::make_unique<CDimFigureDlg>();
    case kClassicSizePage:
      return std::make_unique<CDimSizePage>();
    case kFigureSizePage:
      return std::make_unique<CDimFigureSizePage>();
    case kClassicAttributePage:
      return std::make_unique<CDimAttrPage>();
    case kFigureAttributePage:
      return std::make_unique<CDimFigureAttrPage>();
    case kLeaderDialog:
      return std::make_unique<CLeaderDlg>();
    case kLeaderFigureDialog:
      return std::make_unique<CLeaderFigureDlg>();
    case kLeaderShapePage:
      return std::make_unique<CLeaderShapePage>();
    case kLeaderFigureShapePage:
      return std::make_unique<CLeaderFigureShapePage>();
    case kLeaderTextPage:
      return std::make_unique<CLeaderTextPage>();
    case kLeaderFigureTextPage:
      return std::make_unique<CLeaderFigureTextPage>();
    case kDimTemplateDialog:
      return std::make_unique<CDimTemplateDlg>();
    case kShapePickerDialog: {
      auto picker = std::make_unique<CDimShapeDlg>();
      // PickerGrid makes its buttons from this set and shows none for a set outside 0-3, so a set
      // inside that range is chosen before the model is returned.
      picker->PictureSet = 2;
      return picker;
    }
    case CAtrDimDlg::kTemplateId: {
      auto dialog = std::make_unique<CAtrDimDlg>();
      dialog->Type = 0;
      dialog->Unit = 0;
      return dialog;
    }
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The vector holds addresses, not copies, so the templates behind them must stay alive until the
  // gallery program returns.
  std::vector<const ui::DialogTemplate*> templates = DimensionDialogTemplates();
  templates.push_back(&ShapePickerTemplate());
  templates.push_back(&CAtrDimDlg::Template());
  for (const ui::DialogTemplate* t : LeaderDialogTemplates()) templates.push_back(t);
  // SampleModel and the installer are passed as functions, not called here, so the gallery runs
  // them when it needs them. Its result becomes the exit code.
  return ui::RunDialogGalleryProgram(argc, argv, "annotation_gallery", templates, SampleModel,
                                     InstallQtAnnotationDialogs);
}
