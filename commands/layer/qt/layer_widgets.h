// The on-screen faces of the line-type dialog (170) and the layer settings
// dialog (115): the owner-drawn lists, the dash pattern editor and the small
// pictures they show, drawn by the program.
#pragma once

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>

#include "commands/layer/layer_picker.h"
#include "commands/layer/layer_settings.h"
#include "commands/layer/layer_states.h"
#include "commands/layer/line_types.h"
#include "commands/layer/line_width_table.h"

class QPainter;

namespace commands::layer {

// Registers the widgets of templates 170, 115, 174, 410 and 544 with the dialog
// kit, and the drawing file chooser of the attribute import.
void RegisterLayerDialogWidgets();

// The pictures by their resource numbers: 137 and 102-105 the screen
// styles 0-4, 157 a check mark, 158 a pencil, 116 a closed and 117 an open
// padlock, 118 a sun, 119 a moon, 120 a pen, 121 a check mark.
void DrawLayerPicture(QPainter& painter, const QRect& rect, int picture);

class LineTypeList : public QListWidget {
  Q_OBJECT

 public:
  LineTypeList(CLineTypeDlg& dialog, QWidget* parent = nullptr);
  CLineTypeDlg& dialog() { return dialog_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Repaint();
  CLineTypeDlg& dialog_;
};

class DashPatternWidget : public QWidget {
  Q_OBJECT

 public:
  DashPatternWidget(CLineTypeDlg& dialog, QWidget* parent = nullptr);
  QLineEdit* value_edit() const { return value_edit_; }
  // Commits and closes an open value edit.
  void CloseValueEdit();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Changed();
  CLineTypeDlg& dialog_;
  QLineEdit* value_edit_ = nullptr;
  bool hover_ = false;
};

class LayerList : public QListWidget {
  Q_OBJECT

 public:
  LayerList(CLayerSettingDlg& dialog, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CLayerSettingDlg& dialog_;
  bool shown_once_ = false;
};

// The width list of 174: one check box per line in front of its text; a
// click on the box moves the current width.
class WidthCheckList : public QListWidget {
  Q_OBJECT

 public:
  WidthCheckList(CLineWidthTableDlg& dialog, QWidget* parent = nullptr);
  // The check box's rectangle in a row's rectangle.
  static QRect CheckRect(const QRect& row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CLineWidthTableDlg& dialog_;
};

// The titles of the layer states (410): a click on the selected title and a
// double click start renaming it in the title editor.
class LayerStateList : public QListWidget {
  Q_OBJECT

 public:
  LayerStateList(CLayerStateDlg& dialog, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  CLayerStateDlg& dialog_;
};

// The grid of the layer picker (544), 191 x 447 pixels.
class LayerPickGridWidget : public QWidget {
  Q_OBJECT

 public:
  LayerPickGridWidget(CLayerPickDlg& dialog, QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(LayerPickGrid::kWidth, LayerPickGrid::kHeight); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CLayerPickDlg& dialog_;
};

}  // namespace commands::layer
