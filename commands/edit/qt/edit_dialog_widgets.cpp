#include "commands/edit/qt/edit_dialog_widgets.h"

#include "commands/edit/copy_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"

namespace commands::edit {

void InstallEditDialogWidgets() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(
      CCopyDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CCopyDlg::kTabs) return nullptr;
        auto& dialog = static_cast<CCopyDlg&>(model);
        return ui::MakePageTabs(dialog, dialog, parent);
      });
}

}  // namespace commands::edit
