#include "commands/text/qt/text_command_widgets.h"

#include <QtWidgets/QWidget>

#include "commands/draw/qt/figure_origin_control.h"
#include "commands/text/numeric_text_dialog.h"
#include "commands/text/text_change_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"

namespace commands::text {
namespace {

QWidget* ChangeTabs(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id != kTcTabs) return nullptr;
  auto& dialog = static_cast<CTextAtrDlg&>(model);
  return ui::MakePageTabs(dialog, dialog, parent);
}

}  // namespace

void InstallQtTextCommandDialogs() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(CTextAtrDlg::kTemplateId, ChangeTabs);
  ui::DialogWidget::SetPictureFactory(CTextNumDlg::kTemplateId,
                                      draw::MakeOriginControl<CTextNumDlg>);
}

}  // namespace commands::text
