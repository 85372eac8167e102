// main() of widget tests: one QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

#include "platform/qt/program_main.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  return RUN_ALL_TESTS();
}
