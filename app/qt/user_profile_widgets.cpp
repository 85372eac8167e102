#include "app/qt/user_profile_widgets.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QListWidget>

#include "app/user_profile_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace {

class UserList : public QListWidget {
 public:
  UserList(app::CUserProfileDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
      case Qt::Key_Delete:
        dialog_.ListKey(app::kUserListDeleteKey, false);
        return;
      case Qt::Key_F2:
        dialog_.ListKey(app::kUserListRenameKey, false);
        return;
      case Qt::Key_C:
      case Qt::Key_V:
        if (ctrl) {
          dialog_.ListKey(event->key() == Qt::Key_C ? 'C' : 'V', true);
          return;
        }
        break;
      default:
        break;
    }
    QListWidget::keyPressEvent(event);
  }

 private:
  app::CUserProfileDlg& dialog_;
};

}  // namespace

void InstallUserProfileWidgets() {
  ui::DialogWidget::SetPictureFactory(
      app::kUserProfileDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto* dialog = dynamic_cast<app::CUserProfileDlg*>(&model);
        if (!dialog || control.id != app::user_profile_control::kList) return nullptr;
        return new UserList(*dialog, parent);
      });
}
