// A list whose rows are renamed in place: the program starts the edit of a
// row's label, and hears the typed name once the editor closes with it.
#pragma once

#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

namespace ui {

class LabelEditList : public QListWidget {
 public:
  explicit LabelEditList(QWidget* parent) : QListWidget(parent) {
    connect(itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget* editor) {
      if (auto* edit = qobject_cast<QLineEdit*>(editor)) typed_ = edit->text();
      committed_ = true;
    });
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { EndLabelEdit(); });
  }

 protected:
  // Opens the label of `row` for typing; false when there is no such row.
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

  // The name typed over `old_name` when the editor closed with it (not when
  // it was given up). The row shows its old name again: the program
  // relabels it once the rename is done, or refuses it.
  virtual void LabelEdited(const QString& old_name, const QString& typed) = 0;

 private:
  void EndLabelEdit() {
    if (edited_ == nullptr) return;
    QListWidgetItem* edited = edited_;
    edited_ = nullptr;
    edited->setText(old_name_);
    edited->setFlags(edited->flags() & ~Qt::ItemIsEditable);
    if (!committed_) return;
    committed_ = false;
    LabelEdited(old_name_, typed_);
  }

  QListWidgetItem* edited_ = nullptr;
  QString old_name_, typed_;
  bool committed_ = false;
};

}  // namespace ui
