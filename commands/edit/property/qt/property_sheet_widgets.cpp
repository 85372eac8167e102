#include "commands/edit/property/qt/property_sheet_widgets.h"

#include "commands/edit/property/property_sheet.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"

namespace commands::edit::property {

void InstallPropertySheetWidgets() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(
      CEntityPropertySheet::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CEntityPropertySheet::kTabs) return nullptr;
        auto& sheet = static_cast<CEntityPropertySheet&>(model);
        return ui::MakePageTabs(sheet, sheet, parent);
      });
}

}  // namespace commands::edit::property
