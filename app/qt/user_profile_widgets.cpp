#include "app/qt/user_profile_widgets.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>

#include "app/user_profile_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/label_edit_list.h"

namespace {

class UserList : public ui::LabelEditList {
 public:
  UserList(app::CUserProfileDlg& dialog, QWidget* parent) : LabelEditList(parent), dialog_(dialog) {
    // The dialog model outlives this list (one object for every showing):
    // a list gone leaves the name dialog to the model.
    dialog_.begin_label_edit = [list = QPointer<UserList>(this)](int row) {
      return list && list->BeginLabelEdit(row);
    };
  }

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
    LabelEditList::keyPressEvent(event);
  }

 private:
  // The row shows its old name until the dialog renames the profile, which
  // relabels the row, or refuses the name with its message.
  void LabelEdited(const QString& old_name, const QString& typed) override {
    if (typed.isEmpty() || typed == old_name) return;
    dialog_.RenameSelected(typed.toStdString());
  }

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
