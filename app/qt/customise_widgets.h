// The window side of the customisation dialogs: the key-capture field and
// the command picture of key assignment, and the command lists drawn with
// each command's 16 x 16 picture (key assignment, and the tool-bar
// dialog's list, a press on which starts dragging the command).
#pragma once

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <functional>

class CKeyAssignDlg;

// The capture field: keys pressed in it go to the dialog through the
// virtual-key table; it shows the dialog's capture text.
class KeyCaptureField : public QLabel {
  Q_OBJECT

 public:
  KeyCaptureField(CKeyAssignDlg& dialog, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Tab and Shift+Tab reach the field as keys, as the capture rules say.
  bool event(QEvent* event) override;

 private:
  CKeyAssignDlg& dialog_;
};

// A command list whose rows show the picture of the command at that row.
class CommandPictureList : public QListWidget {
  Q_OBJECT

 public:
  // `id_at` gives the command id of a row.
  CommandPictureList(std::function<int(int)> id_at, QWidget* parent);
  // Called after a left press lands on the row that is then selected.
  void set_on_press(std::function<void(int row)> on_press) { on_press_ = std::move(on_press); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void(int)> on_press_;
};

// The picture factories of key assignment (319) and of the tool-bar
// dialog's command page.
void RegisterCustomiseWidgets();
