#include "commands/arch/qt/arch_dialog_widgets.h"

#include <QtWidgets/QWidget>

#include "commands/annotation/qt/annotation_widgets.h"
#include "commands/arch/door_dialog.h"
#include "commands/arch/slide_door_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picture_button_widget.h"

namespace commands::arch {

namespace {

// A kind button: a click goes to the page, which moves the held-down state,
// and the whole row is drawn again.
template <typename Page>
QWidget* KindButton(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto& page = static_cast<Page&>(model);
  for (int kind = 0; kind < Page::kFigures; ++kind) {
    if (control.id != page.figure_button(kind)) continue;
    QAbstractButton* button = ui::MakePictureButton(page.figure_picture(kind), QSize(36, 28), parent);
    const int id = control.id;
    QObject::connect(button, &QAbstractButton::clicked, button, [&page, id, button] {
      page.PressButton(id);
      if (QWidget* row = button->parentWidget()) row->update();
    });
    return button;
  }
  return nullptr;
}

}  // namespace

void InstallArchDialogWidgets() {
  // The door dialogs are built on the annotation commands' tabbed frame.
  for (int id : {CDoorDlg::kTemplateId, CSlideDoorDlg::kTemplateId})
    annotation::InstallTabbedOptionFrame(id);
  ui::DialogWidget::SetPictureFactory(CDoorSizePage::kTemplateId, KindButton<CDoorSizePage>);
  ui::DialogWidget::SetPictureFactory(CSlideDoorSizePage::kTemplateId,
                                      KindButton<CSlideDoorSizePage>);
}

}  // namespace commands::arch
