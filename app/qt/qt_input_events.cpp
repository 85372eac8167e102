/*
 * Runs the Qt event loop in turns, each bounded by a single-shot timer.
 */
#include "app/qt/qt_input_events.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

namespace {
// The longest a turn waits for an event.
constexpr int kTurnMilliseconds = 10;
}  // namespace

QtInputEventSource::QtInputEventSource() : wake_(std::make_unique<QTimer>()) {
  wake_->setSingleShot(true);
  wake_->setInterval(kTurnMilliseconds);
}

QtInputEventSource::~QtInputEventSource() = default;

bool QtInputEventSource::DispatchOne() {
  // Started before the wait, because its timeout is the event that ends processEvents when nothing
  // else arrives.
  wake_->start();
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return true;
}
