#include "app/qt/user_profile_widgets.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "app/user_profile_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace {

class UserList : public QListWidget {
 public:
  UserList(app::CUserProfileDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {
    // The dialog model outlives this list (one object for every showing):
    // a list gone leaves the name dialog to the model.
    dialog_.begin_label_edit = [list = QPointer<UserList>(this)](int row) {
      return list && list->BeginLabelEdit(row);
    };
    connect(itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget* editor) {
      if (auto* edit = qobject_cast<QLineEdit*>(editor)) typed_ = edit->text();
      committed_ = true;
    });
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { EndLabelEdit(); });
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
    QListWidget::keyPressEvent(event);
  }

 private:
  bool BeginLabelEdit(int row) {
    QListWidgetItem* edited = item(row);
    if (edited == nullptr) return false;
    setFocus();
    edited->setFlags(edited->flags() | Qt::ItemIsEditable);
    edited_ = edited;
    old_name_ = edited->text();
    committed_ = false;
    editItem(edited);
    return true;
  }

  // The row shows its old name until the dialog renames the profile, which
  // relabels the row, or refuses the name with its message.
  void EndLabelEdit() {
    if (edited_ == nullptr) return;
    QListWidgetItem* edited = edited_;
    edited_ = nullptr;
    edited->setText(old_name_);
    edited->setFlags(edited->flags() & ~Qt::ItemIsEditable);
    if (!committed_) return;
    committed_ = false;
    const QString typed = typed_;
    if (typed.isEmpty() || typed == old_name_) return;
    dialog_.RenameSelected(typed.toStdString());
  }

  app::CUserProfileDlg& dialog_;
  QListWidgetItem* edited_ = nullptr;
  QString old_name_, typed_;
  bool committed_ = false;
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
