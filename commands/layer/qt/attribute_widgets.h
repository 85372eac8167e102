// The on-screen faces of the attribute dialogs: the owner-drawn colour,
// line-type and fill-colour boxes, the attribute list's table with its cell
// editor and colour grid, and the colour dialogs behind "C" and "L".
#pragma once

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "commands/layer/attribute_list.h"

namespace commands::layer {

class AttributeBoxes;

// Registers the widgets of templates 146, 321, 361, 362, 408 and 420 with
// the dialog kit; call once before the dialogs are shown.
void RegisterAttributeDialogWidgets();
// Connects a dialog's boxes to the system colour dialog and the colour list.
void UseQtColorChoosers(AttributeBoxes& boxes);
void UseQtFileChooser(CAttribListDlg& dialog);

// The in-place editor over a cell: Enter, Escape, Up and Down go to the
// table by the cell-editor protocol; losing the focus commits it.
class CellEditor : public QLineEdit {
  Q_OBJECT

 public:
  CellEditor(QWidget* parent, std::function<void()> focus_owner, std::function<void(CellEditKey)> report,
             std::function<void()> focus_lost);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::function<void()> focus_owner_;
  std::function<void(CellEditKey)> report_;
  std::function<void()> focus_lost_;
};

// The attribute list: the model's cells, the chosen row marked in column 0
// only, colour cells on a swatch of their colour.
class AttributeListTable : public QTableWidget {
  Q_OBJECT

 public:
  AttributeListTable(CAttribListDlg& dialog, QWidget* parent = nullptr);
  ~AttributeListTable() override;
  CellEditor* editor() const { return editor_; }
  // Shows the model again (after every change of it).
  void Refresh();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ClickAt(QMouseEvent* event);
  void PlaceEditor();
  void OpenPicker();

  CAttribListDlg& dialog_;
  AttributeListModel& model_;
  CellEditor* editor_;
  int built_columns_ = -1;
  bool refreshing_ = false;
  bool restored_ = false;
};

}  // namespace commands::layer
