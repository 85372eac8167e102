#include "commands/model3d/qt/model3d_dialog_widgets.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

#include "commands/model3d/mirror3d_command.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picture_button_widget.h"

namespace commands::model3d {

namespace {

// One plane-kind button: its picture, held down while it is the chosen
// kind. The six buttons of a dialog window share one exclusive group, so
// choosing one releases the others.
class PlaneKindButton : public ui::CanvasButton {
 public:
  PlaneKindButton(CMirror3DDlg& dialog, int kind, QWidget* parent)
      : ui::CanvasButton(
            [&dialog, kind](ui::Canvas& canvas, const ui::Rect& item, bool pressed) {
              dialog.kind_picture(kind).DrawItem(canvas, item, pressed);
            },
            QSize(28, 28), parent) {
    const int id = CMirror3DDlg::kKindButtons[kind];
    setCheckable(true);
    setChecked(dialog.Checked(id));
    QObject::connect(this, &QAbstractButton::clicked, this, [this, &dialog, id] {
      dialog.PressButton(id);
      setChecked(dialog.Checked(id));
      if (QButtonGroup* g = group()) {
        for (QAbstractButton* b : g->buttons()) b->update();
      }
    });
    // The group lives with the window: the first button of a window makes
    // it, the others join it.
    QWidget* window = parent ? parent->window() : nullptr;
    QButtonGroup* group = window ? window->findChild<QButtonGroup*>("planeKinds") : nullptr;
    if (!group && window) {
      group = new QButtonGroup(window);
      group->setObjectName("planeKinds");
      group->setExclusive(true);
    }
    if (group) group->addButton(this, kind);
  }
};

}  // namespace

void InstallModel3dDialogWidgets() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(
      CMirror3DDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto& dialog = static_cast<CMirror3DDlg&>(model);
        for (int kind = 0; kind < 6; ++kind)
          if (control.id == CMirror3DDlg::kKindButtons[kind])
            return new PlaneKindButton(dialog, kind, parent);
        return nullptr;
      });
}

}  // namespace commands::model3d
