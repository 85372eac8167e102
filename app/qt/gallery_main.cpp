// Renders the customisation dialogs of the main program to PNG files, as a
// new user would first see them, for review: app_gallery <output folder>.
// Fails when a text of a dialog does not fit its control.

#include <memory>

#include "app/key_assign_dialog.h"
#include "app/qt/customise_widgets.h"
#include "app/toolbar_dialog.h"
#include "app/toolbars.h"
#include "ui/qt/dialog_gallery.h"

namespace {

ToolBarDialogValues SampleValues() {
  ToolBarDialogValues values;
  for (int i = 0; i < app::kToolBarCount; ++i) {
    values.names[i] = std::string(app::DefaultToolBarTitle(i));
    values.visible[i] = i < 5 ? 1 : 0;
  }
  values.selected_bar = 2;
  values.category = 2;
  values.command = 3;
  return values;
}


std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kKeyAssignDialog: {
      auto dialog = std::make_unique<CKeyAssignDlg>();
      return dialog;
    }
    case kToolBarDialog:
      return std::make_unique<CToolBarDlg>(SampleValues(), nullptr);
    case kToolBarDisplayPage: {
      auto page = std::make_unique<CToolBarDisplayPage>();
      page->values = SampleValues();
      return page;
    }
    case kToolBarCommandPage: {
      auto page = std::make_unique<CToolBarCommandPage>();
      page->values = SampleValues();
      return page;
    }
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<const ui::DialogTemplate*> templates = {
      &KeyAssignTemplate(), &ToolBarDialogTemplate(), &ToolBarDisplayPageTemplate(),
      &ToolBarCommandPageTemplate()};
  return ui::RunDialogGalleryProgram(argc, argv, "app_gallery", templates, SampleModel,
                                     [] { RegisterCustomiseWidgets(); });
}
