// Drives a paint stroke from a view's mouse: moves go to the stroke, the
// next press or release of the left or right button ends it, and for the
// airbrush a 110 ms timer sprays while the mouse rests. The tool dispatch
// starts the stroke at the press and hands it over here.
#pragma once

#include <functional>
#include <memory>

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include "imageeditor/paint/stroke.h"

namespace imageeditor::paint {

class PaintStrokeDriver : public QObject {
  Q_OBJECT

 public:
  // Client position (of `surface`) to image point.
  using ToImage = std::function<ImagePoint(QPoint client)>;

  explicit PaintStrokeDriver(QObject* parent = nullptr);
  ~PaintStrokeDriver() override;

  // Takes the stroke over: filters `surface`'s mouse events and grabs the
  // mouse until a button event ends the stroke. `finished` runs after the
  // stroke has ended (the histogram's recount, for instance).
  void Drive(QWidget* surface, std::unique_ptr<PaintStroke> stroke, ToImage to_image,
             std::function<void()> finished = {});
  bool active() const { return static_cast<bool>(stroke_); }
  const QTimer& spray_timer() const { return timer_; }
  // One timer tick at the cursor's position.
  void Tick();
  // Ends the stroke (a button event, or the view going away).
  void Finish();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> surface_;
  std::unique_ptr<PaintStroke> stroke_;
  ToImage to_image_;
  std::function<void()> finished_;
  QTimer timer_;
};

}  // namespace imageeditor::paint
