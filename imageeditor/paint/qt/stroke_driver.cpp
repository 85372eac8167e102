/*
 * Routes the mouse events of one widget to the running paint stroke, from Drive until Finish.
 * Drive installs this object as the widget's event filter and grabs the mouse; eventFilter and the
 * timer then feed the stroke. A set `stroke_` marks a stroke as running, so Tick, Finish and
 * eventFilter test it first.
 */
#include "imageeditor/paint/qt/stroke_driver.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>

namespace imageeditor::paint {

PaintStrokeDriver::PaintStrokeDriver(QObject* parent) : QObject(parent) {
  timer_.setInterval(kAirbrushIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &PaintStrokeDriver::Tick);
}

PaintStrokeDriver::~PaintStrokeDriver() { Finish(); }

void PaintStrokeDriver::Drive(QWidget* surface, std::unique_ptr<PaintStroke> stroke,
                              ToImage to_image, std::function<void()> finished) {
  // An earlier stroke is ended, with its own callback, before the fields are overwritten.
  Finish();
  if (!stroke || !surface) return;
  surface_ = surface;
  stroke_ = std::move(stroke);
  to_image_ = std::move(to_image);
  finished_ = std::move(finished);
  surface_->installEventFilter(this);
  surface_->grabMouse();
  if (stroke_->sprays()) timer_.start();
}

void PaintStrokeDriver::Tick() {
  if (!stroke_ || !surface_) return;
  // A resting mouse sends no move events, so the position is read from the cursor.
  stroke_->Tick(to_image_(surface_->mapFromGlobal(QCursor::pos())));
}

void PaintStrokeDriver::Finish() {
  if (!stroke_) return;
  timer_.stop();
  // Moving the stroke out first makes a nested Finish return at once, and lets `finished` start
  // another stroke through Drive.
  std::unique_ptr<PaintStroke> stroke = std::move(stroke_);
  if (surface_) {
    surface_->removeEventFilter(this);
    if (QWidget::mouseGrabber() == surface_) surface_->releaseMouse();
  }
  stroke->End();
  stroke.reset();
  if (auto finished = std::move(finished_)) finished();
}

bool PaintStrokeDriver::eventFilter(QObject* watched, QEvent* event) {
  if (!stroke_ || watched != surface_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      stroke_->MoveTo(to_image_(mouse->position().toPoint()));
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
        Finish();
        return true;
      }
      return false;
    }
    // A double click goes on to the widget and does not end the stroke.
    case QEvent::MouseButtonDblClick:
      return false;
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace imageeditor::paint
