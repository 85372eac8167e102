// The activation rule on a real X server without a window manager (the
// test server), where nothing activates a window the program shows.
#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>

#include "platform/qt/process_until.h"
#include "platform/qt/window_activation.h"

namespace platform {
namespace {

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

namespace platform {
namespace {

// A dialog that goes after its OK and comes back at once as a new window
// (the delete dialog after a deletion by layer), before the activation it
// gave back has arrived: the new one takes the activation, and when it is
// cancelled the program's window is active again, so that Ctrl+Z reaches
// the drawing. The activation given back used to land on the program's
// window over the new dialog, and the new dialog, having no owner, gave
// the focus to nobody when it went.
TEST(WindowActivation, ADialogReplacedAtOnceByAnotherPassesTheActivationOn) {
  KeepActivationAcrossDialogs(*qApp);
  QWidget frame;
  frame.resize(400, 300);
  frame.show();
  ASSERT_TRUE(ProcessUntil([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
  ActivateWindowAgain(&frame);
  if (!ProcessUntil([&] { return frame.isActiveWindow(); })) GTEST_SKIP() << "the display activates no window";
  auto first = std::make_unique<QDialog>(&frame);
  first->show();
  ActivateWindowAgain(first.get());
  ASSERT_TRUE(ProcessUntil([&] { return first->isActiveWindow(); }));
  first->hide();
  QDialog second(&frame);
  second.show();
  first.reset();
  EXPECT_TRUE(ProcessUntil([&] { return second.isActiveWindow(); }));
  second.hide();
  EXPECT_TRUE(ProcessUntil([&] { return frame.isActiveWindow(); }));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A dialog that the active window brings up takes the activation, so that
// its keys (Enter for OK, Escape for Cancel) reach it without a click, and
// gives it back when it goes.
TEST(WindowActivation, ADialogOfTheActiveWindowTakesTheActivation) {
  KeepActivationAcrossDialogs(*qApp);
  QWidget frame;
  frame.resize(400, 300);
  frame.show();
  ASSERT_TRUE(ProcessUntil([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
  ActivateWindowAgain(&frame);
  if (!ProcessUntil([&] { return frame.isActiveWindow(); })) GTEST_SKIP() << "the display activates no window";
  QDialog dialog(&frame);
  dialog.show();
  EXPECT_TRUE(ProcessUntil([&] { return dialog.isActiveWindow(); }));
  dialog.hide();
  EXPECT_TRUE(ProcessUntil([&] { return frame.isActiveWindow(); }));
}

}  // namespace
}  // namespace platform
