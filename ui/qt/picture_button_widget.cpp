/*
 * Paints a push button through a stored face callback, handing it a QtCanvas over the widget, the
 * full widget rectangle and the pressed state.
 */
#include "ui/qt/picture_button_widget.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "ui/qt/qt_canvas.h"

namespace ui {

CanvasButton::CanvasButton(Face face, QSize size, QWidget* parent)
    : QAbstractButton(parent), face_(std::move(face)), size_(size) {
  setFixedSize(size_);
}

void CanvasButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  if (face_) face_(canvas, Rect{0, 0, width(), height()}, isDown());
}

void CanvasButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (on_right_press) on_right_press();
    // Accepting the event keeps the right press from travelling on to the parent widget, and
    // returning here keeps it from the base class.
    event->accept();
    return;
  }
  QAbstractButton::mousePressEvent(event);
}

CanvasButton* MakePictureButton(const CPictureButton& button, QSize size, QWidget* parent) {
  return new CanvasButton(
      [&button](Canvas& canvas, const Rect& item, bool pressed) {
        button.DrawItem(canvas, item, pressed);
      },
      size, parent);
}

}  // namespace ui
