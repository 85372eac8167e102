#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "imageeditor/sane_scanner.h"

namespace imageeditor {
namespace {

// The SANE library keeps a few bytes until the process ends, so this test
// lives beside the widget tests, which run without the leak check.
// Scans from SANE's "test" backend, listed in a configuration of its own.
TEST(SaneScannerTest, ScansFromTheTestBackend) {
  const auto folder = std::filesystem::temp_directory_path() / "qrx_sane_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "dll.conf") << "test\n";
  setenv("SANE_CONFIG_DIR", folder.c_str(), 1);
  SaneScanner scanner;
  if (!scanner.available()) GTEST_SKIP() << "SANE is not installed";
  const auto devices = scanner.Devices(true);
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(devices[0].name.rfind("test", 0), 0u);
  std::atomic<bool> cancel{false};
  HDIB image;
  ASSERT_EQ(scanner.Acquire(devices[0].name, cancel, &image), kOk);
  const DibLayout layout = LayoutOf(image);
  EXPECT_TRUE(layout.valid);
  EXPECT_GT(layout.width, 0u);
  // Cancelled before the first read: nothing is made.
  cancel = true;
  HDIB cancelled;
  EXPECT_EQ(scanner.Acquire(devices[0].name, cancel, &cancelled), kCancelled);
  EXPECT_TRUE(cancelled.empty());
  EXPECT_EQ(scanner.Acquire("no-such-device:9", cancel, &cancelled), kCannotOpen);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace imageeditor
