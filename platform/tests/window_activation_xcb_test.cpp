// The activation rule on a real X server without a window manager (the
// test server), where nothing activates a window the program shows.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include "platform/qt/window_activation.h"

namespace platform {
namespace {

// Runs the event loop until `done` holds or about two seconds have passed.
template <typename Done>
bool ProcessUntil(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The program's window was never active (no window manager activated it):
// a dialog of it that comes up and goes gives the activation to that window,
// so that typed commands reach it afterwards. Without the rule the focus
// went nowhere when the dialog went, and the keyboard reached nothing.
TEST(WindowActivation, ADialogBeforeAnyActivationActivatesItsWindowWhenItGoes) {
  KeepActivationAcrossDialogs(*qApp);
  QWidget frame;
  frame.resize(400, 300);
  frame.show();
  ASSERT_TRUE(ProcessUntil([&] { return frame.isVisible() && frame.windowHandle() && frame.windowHandle()->isExposed(); }));
  if (QApplication::activeWindow() != nullptr) GTEST_SKIP() << "the display activates windows by itself";
  QDialog dialog(&frame);
  dialog.resize(200, 100);
  dialog.show();
  ASSERT_TRUE(ProcessUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
  dialog.hide();
  EXPECT_TRUE(ProcessUntil([&] { return frame.isActiveWindow(); }));
}

}  // namespace
}  // namespace platform
