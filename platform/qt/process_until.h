// Widget tests: runs the event loop until a condition holds, within a time
// limit. On an X server an activation, a focus change or a window's exposure
// arrives as the server's event, after however many turns of the loop the
// server takes under load: a fixed number of turns skips or fails at random.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtWidgets/QApplication>

namespace platform {

template <typename Done>
bool ProcessUntil(Done done, int limit_ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limit_ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace platform
