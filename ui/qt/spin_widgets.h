// The numeric field widgets: a line edit that steps, evaluates on Enter and
// offers value templates on right-click; the arrow button beside it; and a
// combo box stepped the same way.
#pragma once

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include "ui/spin.h"

class QToolButton;

namespace ui {

class SpinEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);
  // The field's own state, or the one of its dialog model (UseState).
  SpinEditState& state() { return *state_; }
  void UseState(SpinEditState* state) { state_ = state ? state : &own_state_; }

  // One arrow step (kLineUp raises the value).
  void Step(int code);
  // Runs a command of the right-click menu (template items, step dialog,
  // add template, cut, copy, paste).
  void RunMenuCommand(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // With "General"/"Auto FEP Activate" on, numbers are typed without the
  // input method: it is switched off while an integer or real field has
  // the focus and given back afterwards.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool input_method_was_enabled_ = true;
  bool input_method_taken_ = false;
  SpinEditState own_state_;
  SpinEditState* state_ = &own_state_;
};

// Up and down arrows; each click steps the buddy.
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);
  // Returns the previous buddy. The buddy is a SpinEdit or a SpinComboBox.
  QWidget* SetBuddy(QWidget* buddy);
  bool reverse = false;
  // The up-down control's delta: negative for the upper arrow.
  void Delta(int delta);

 private:
  QWidget* buddy_ = nullptr;
  QToolButton* up_;
  QToolButton* down_;
};

class SpinComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit SpinComboBox(QWidget* parent = nullptr);
  int value_type = kSpinInteger;  // kSpinIndex: the selection is the value
  int int_step = 1;
  double real_step = 1.0;
  void Step(int code);

 signals:
  void selectionStepped(int index);  // the CBN_SELCHANGE of stepping

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace ui
