// The Qt widgets of picture buttons: a push button whose face is drawn by
// CPictureButton (ui/picture_button.h), and a generic one that draws any
// face recipe on a Canvas, for buttons with faces of their own.
#pragma once

#include <QtWidgets/QAbstractButton>

#include <functional>

#include "ui/canvas.h"
#include "ui/picture_button.h"

namespace ui {

class CanvasButton : public QAbstractButton {
 public:
  // The face: the canvas, the item rectangle and whether it is pressed.
  using Face = std::function<void(Canvas&, const Rect&, bool pressed)>;
  CanvasButton(Face face, QSize size, QWidget* parent = nullptr);
  QSize sizeHint() const override { return size_; }
  QSize minimumSizeHint() const override { return size_; }
  // Called on a press of the right mouse button (the button takes no
  // click from it).
  std::function<void()> on_right_press;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Face face_;
  QSize size_;
};

// A button showing `button`'s picture (not owned; it outlives the widget).
CanvasButton* MakePictureButton(const CPictureButton& button, QSize size,
                                QWidget* parent = nullptr);

}  // namespace ui
