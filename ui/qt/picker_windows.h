// The popup pickers as windows: numbered colour cells and the pictures of a
// bitmap strip. The owner fills the public fields, creates the window next
// to its control and is told once when the user has chosen; the picker
// then closes itself (Escape and losing the focus close it silently).
#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

#include "ui/pickers.h"

namespace ui {

class NumberPickerWindow : public QWidget {
  Q_OBJECT

 public:
  explicit NumberPickerWindow(QWidget* owner);
  NumberPickerLogic logic;
  std::vector<unsigned> colors;  // colour of cell n + 1 (0x00BBGGRR)
  int anchor = 0;
  // Called with the chosen number (message 0x465 in the owner's terms).
  std::function<void(int value)> on_choose;
  // Sizes the window to the grid and places (x, y) on the anchor.
  void Popup(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Apply(PickerAction action);
};

class BitmapPickerWindow : public QWidget {
  Q_OBJECT

 public:
  explicit BitmapPickerWindow(QWidget* owner);
  BitmapPickerLogic logic;
  QPixmap strip;
  int anchor = 0;
  int notify_value = 0;
  // Called with the notify value (message 0x466); the owner reads the index.
  std::function<void(int notify_value)> on_choose;
  void Popup(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Apply(PickerAction action);
};

}  // namespace ui
