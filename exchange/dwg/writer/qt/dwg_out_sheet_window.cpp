/*
 * Registers a control factory for the export option sheet with the shared dialog widget, which
 * builds the tabs from the sheet's own model and answers null for other controls.
 */
#include "exchange/dwg/writer/qt/dwg_out_sheet_window.h"

#include "exchange/dwg/writer/dwg_out_sheet.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"

namespace exchange::dwg {

void InstallQtDwgOutSheet() {
  ui::DialogWidget::SetPictureFactory(
      kDwgOutSheet, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kDwgOutTabs) return nullptr;
        auto& sheet = static_cast<CDwgOutSheet&>(model);
        return ui::MakePageTabs(sheet, sheet, parent);
      });
}

}  // namespace exchange::dwg
