/*
 * Checks the path, registry-key, cursor-placement and cancel helpers through their return codes
 * and outputs. The key test works on a local store, while the folder test creates real directories
 * under the temp path and the cancel test uses state that outlives each call.
 */
#include "geometry/system_utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/paths.h"
#include "platform/settings_store.h"

namespace geometry {
namespace {

TEST(SystemUtilities, DeleteRegKeyTree) {
  platform::SettingsStore store;
  store.SetValue("Software\\A\\B\\C", "v", platform::SettingValue::OfNumber(1));
  store.SetValue("Software\\A\\D", "v", platform::SettingValue::OfNumber(2));
  EXPECT_EQ(DeleteRegKeyTree(store, "Software", ""), 0);  // never the root itself
  EXPECT_TRUE(store.KeyExists("Software\\A"));
  EXPECT_EQ(DeleteRegKeyTree(store, "Software", "A\\B"), 1);
  EXPECT_FALSE(store.KeyExists("Software\\A\\B"));
  EXPECT_TRUE(store.KeyExists("Software\\A\\D"));
  EXPECT_EQ(DeleteRegKeyTree(store, "Software", "A\\B"), 0);
}

TEST(SystemUtilities, LastCharAndTrailingBackslash) {
  struct Case {
    std::string path;
    std::string last;
    int removed;
    std::string after;
  };
  // A drive root keeps its backslash. In the third path the final 0x5C is the second byte of a
  // double-byte character, so it is not a separator and nothing is removed.
  const Case cases[] = {
      {"C:\\a\\", "\\", 1, "C:\\a"},
      {"C:\\", "\\", 0, "C:\\"},
      {"C:\\a\\\x83\x5C", "\x83\x5C", 0, "C:\\a\\\x83\x5C"},
      {"C:\\a", "a", 0, "C:\\a"},
      {"", "", 0, ""},
  };
  for (const Case& c : cases) {
    // The preset value shows that an empty path clears the output as well as returning 0.
    std::string last = "x";
    EXPECT_EQ(GetLastChar(c.path, &last), c.path.empty() ? 0 : 1);
    EXPECT_EQ(last, c.last);
    std::string path = c.path;
    EXPECT_EQ(RemoveTrailingBackslash(&path), c.removed) << c.path;
    EXPECT_EQ(path, c.after);
  }
}

TEST(SystemUtilities, MakeFolderPath) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orv_mkdir_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  platform::DefaultPathMapper().MapDrive('Q', root);
  // -1 means the folder already exists, 1 that a file has the name, 2 that creation failed.
  EXPECT_EQ(MakeFolderPath("Q:\\"), -1);
  EXPECT_EQ(MakeFolderPath("Q:\\a\\b\\"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
  EXPECT_EQ(MakeFolderPath("Q:\\a\\b"), -1);
  std::ofstream(root / "file.txt") << "x";
  EXPECT_EQ(MakeFolderPath("Q:\\file.txt"), 1);
  EXPECT_EQ(MakeFolderPath("Q:\\file.txt\\sub"), 2);
  EXPECT_EQ(MakeFolderPath("\\\\server\\share\\x"), 2);
  std::filesystem::remove_all(root);
}

TEST(SystemUtilities, PositionRectAtCursor) {
  struct Case {
    int anchor, cx, cy, x, y;
  };
  // The rectangle is 100 by 40. Anchor 4 centres it, so (100, 100) gives (50, 80); cursor (5, 595)
  // gives (-45, 575), clamped to (0, 560).
  const Case cases[] = {
      {0, 100, 100, 100, 100}, {4, 100, 100, 50, 80},  {8, 100, 100, 0, 60},
      {0, 790, 10, 700, 10},   {4, 5, 595, 0, 560},
  };
  for (const Case& c : cases) {
    const ScreenPoint p = PositionRectAtCursor(10, 10, 110, 50, {c.cx, c.cy}, c.anchor, 800, 600);
    EXPECT_EQ(p.x, c.x) << c.anchor;
    EXPECT_EQ(p.y, c.y) << c.anchor;
  }
}

TEST(SystemUtilities, CancelFlagStopsOneOperation) {
  EXPECT_EQ(IsEscapePressed(), 0);
  RequestCancel();
  EXPECT_EQ(IsEscapePressed(), 1);
  // Reading the flag clears it, so one request is reported once.
  EXPECT_EQ(IsEscapePressed(), 0);
  EXPECT_FALSE(ProgramVersionString().empty());
}

}  // namespace
}  // namespace geometry
