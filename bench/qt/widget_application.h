// The one QApplication of a benchmark that needs widgets, made at its first
// use: on the X server bench.sh starts when there is a DISPLAY, offscreen
// otherwise.
#pragma once

#include <QtWidgets/QApplication>

#include <cstdlib>

namespace bench {

// The application is left to the process's end on purpose: destroyed by
// the exit handlers, after Qt's own statics have gone, it deletes its input
// devices into freed memory and the benchmark ends in a crash after its
// results are printed.
inline QApplication* WidgetApplication(const char* name) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(name), nullptr};
  static QApplication* const app = [] {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QApplication(argc, argv);
  }();
  return app;
}

}  // namespace bench
