#include "commands/arch/qt/arch_dialog_widgets.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "commands/annotation/qt/annotation_widgets.h"
#include "commands/arch/door_dialog.h"
#include "commands/arch/slide_door_dialog.h"
#include "commands/arch/stair_dialog.h"
#include "commands/arch/street_dialogs.h"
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

// The stair wizard's Tab map: Tab (and Shift+Tab) on a control the map
// names moves the focus where the map says; elsewhere the usual order runs.
// Watches the application's key presses while the wizard's window lives.
class StairTabRouter : public QObject {
 public:
  StairTabRouter(CStairWizDlg& wizard, QObject* parent) : QObject(parent), wizard_(wizard) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    ui::DialogWidget* dialog = nullptr;
    for (QWidget* w = widget; w && !dialog; w = w->parentWidget()) {
      auto* d = qobject_cast<ui::DialogWidget*>(w);
      if (d && &d->model() == &wizard_) dialog = d;
    }
    if (!dialog) return false;
    for (const ui::ControlDecl& control : wizard_.dialog_template().controls) {
      QWidget* own = dialog->ControlWidget(control.id);
      if (!own || (own != widget && !own->isAncestorOf(widget))) continue;
      QWidget* target = dialog->ControlWidget(wizard_.FocusFor(control.id));
      if (!target || !target->isVisible() || !target->isEnabled()) return false;
      target->setFocus(Qt::TabFocusReason);
      return true;
    }
    return false;
  }

 private:
  CStairWizDlg& wizard_;
};

QWidget* StairTabRouterWidget(const ui::ControlDecl& control, ui::DialogModel& model,
                              QWidget* parent) {
  if (control.id != CStairWizDlg::kTabRouter) return nullptr;
  auto* holder = new QWidget(parent);
  holder->setFixedSize(0, 0);
  holder->setFocusPolicy(Qt::NoFocus);
  new StairTabRouter(static_cast<CStairWizDlg&>(model), holder);
  return holder;
}

// The attribute boxes of the grid-line attribute pages; each box takes the
// height of the first layer box.
QWidget* StreetAttributeBox(const ui::ControlDecl& control, ui::DialogModel& model,
                            QWidget* parent) {
  auto& page = static_cast<StreetAttrPage&>(model);
  for (int group = 0; group < 4; ++group)
    if (const layer::AttributeBoxes* boxes = page.boxes(group))
      if (QWidget* box = annotation::MakeAttributeBoxWidget(control, *boxes,
                                                            kStreetAttributeRows[0].layer, parent))
        return box;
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
  ui::DialogWidget::SetPictureFactory(CStairWizDlg::kTemplateId, StairTabRouterWidget);
  for (int id : {kStreetDialog, kStreetFigureDialog}) annotation::InstallTabbedOptionFrame(id);
  for (int id : {kStreetAttrPage, kStreetFigureAttrPage})
    ui::DialogWidget::SetPictureFactory(id, StreetAttributeBox);
}

}  // namespace commands::arch
