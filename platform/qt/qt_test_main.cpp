// main() of widget tests: one QApplication on the offscreen platform. GL
// tests and widget tests that need a window system (ORV_GL_TEST set, see
// orv_tests in cmake/Orvane.cmake) run on the X server named by ORV_GL_DISPLAY
// instead, and are skipped (77) with a plain word when there is none. Tests
// of what only a window manager shows (ORV_WM_TEST, orv_under_window_manager)
// run on the X server with one, ORV_WM_DISPLAY, skipped likewise.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  if (const char* wm = std::getenv("ORV_WM_TEST"); wm && *wm) {
    const char* display = std::getenv("ORV_WM_DISPLAY");
    if (!display || !*display) {
      std::fprintf(stderr,
                   "SKIPPED: no X server with a window manager for the tests that need one "
                   "(ORV_WM_DISPLAY is not set; scripts/test.sh starts one and sets it)\n");
      return 77;
    }
    setenv("DISPLAY", display, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else if (const char* gl = std::getenv("ORV_GL_TEST"); gl && *gl) {
    const char* display = std::getenv("ORV_GL_DISPLAY");
    if (!display || !*display) {
      std::fprintf(stderr,
                   "SKIPPED: no X server for the tests that need one (ORV_GL_DISPLAY is not set; "
                   "scripts/test.sh starts Xvfb and sets it)\n");
      return 77;
    }
    setenv("DISPLAY", display, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  return RUN_ALL_TESTS();
}
