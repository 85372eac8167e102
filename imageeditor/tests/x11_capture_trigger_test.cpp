// The capture's hot key and right click on a real X server: the grab takes
// the key or button wherever the focus is, fires once and lets go. Runs on
// the X server the test script starts (ORV_GL_DISPLAY); skipped without one.
#include "imageeditor/qt/capture_trigger.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace imageeditor {
namespace {

bool g_on_x_server = false;

// Presses and releases through a second connection, as a user would.
class FakeInput {
 public:
  FakeInput() : display_(XOpenDisplay(std::getenv("DISPLAY"))) {}
  ~FakeInput() {
    if (display_) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr; }
  void Key(KeySym sym, KeySym modifier = NoSymbol) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    const KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(display_, modifier);
    if (mod) XTestFakeKeyEvent(display_, mod, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (mod) XTestFakeKeyEvent(display_, mod, False, CurrentTime);
    XSync(display_, False);
  }
  void RightClick() {
    XTestFakeButtonEvent(display_, 3, True, CurrentTime);
    XTestFakeButtonEvent(display_, 3, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

// Lets events arrive for up to a second or until `count` triggers.
void Wait(const int& fired, int count) {
  QElapsedTimer clock;
  clock.start();
  while (fired < count && clock.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(X11CaptureTrigger, HotKeyFiresOnceWithItsModifiers) {
  if (!g_on_x_server) GTEST_SKIP() << "no X server";
  FakeInput input;
  ASSERT_TRUE(input.ok());
  CaptureTrigger trigger;
  int fired = 0;
  QObject::connect(&trigger, &CaptureTrigger::triggered, [&fired] { ++fired; });
  ASSERT_TRUE(trigger.ArmHotKey(10, false, false, true));  // Shift+F11
  input.Key(XK_F11);  // without Shift: not the hot key
  Wait(fired, 1);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(trigger.armed());
  input.Key(XK_F11, XK_Shift_L);
  Wait(fired, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(trigger.armed());
  input.Key(XK_F11, XK_Shift_L);  // let go: no second capture
  Wait(fired, 2);
  EXPECT_EQ(fired, 1);
}

TEST(X11CaptureTrigger, RightClickFiresAndDisarmReleases) {
  if (!g_on_x_server) GTEST_SKIP() << "no X server";
  FakeInput input;
  ASSERT_TRUE(input.ok());
  CaptureTrigger trigger;
  int fired = 0;
  QObject::connect(&trigger, &CaptureTrigger::triggered, [&fired] { ++fired; });
  ASSERT_TRUE(trigger.ArmRightClick());
  input.RightClick();
  Wait(fired, 1);
  EXPECT_EQ(fired, 1);
  ASSERT_TRUE(trigger.ArmRightClick());
  trigger.Disarm();
  input.RightClick();
  Wait(fired, 2);
  EXPECT_EQ(fired, 1);
}

TEST(X11CaptureTrigger, RefusedWithoutAnXServer) {
  if (g_on_x_server) GTEST_SKIP() << "on an X server";
  CaptureTrigger trigger;
  EXPECT_FALSE(trigger.ArmHotKey(10, false, false, false));
  EXPECT_FALSE(trigger.ArmRightClick());
}

}  // namespace
}  // namespace imageeditor

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const char* display = std::getenv("ORV_GL_DISPLAY"); display && *display) {
    setenv("DISPLAY", display, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    imageeditor::g_on_x_server = true;
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
