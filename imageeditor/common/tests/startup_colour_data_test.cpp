#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "imageeditor/common/startup_colour_data.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/processing/colour/colour_rows.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

TEST(StartupColourDataTest, ThirdTableMapsToTheBrowserPalette) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("qrx_startup_" + std::to_string(::getpid()) + ".dat");
  const std::string bytes = ColourDataBytes();
  std::ofstream(path, std::ios::binary) << bytes;
  StartupColourData data;
  ASSERT_EQ(LoadStartupColorData(24, &data, path.string()), 0);
  EXPECT_TRUE(data.loaded);
  EXPECT_FALSE(data.sixteen_inverse);
  // A key stands for the lower end of its range: exact greys find their own
  // entry, and white's key the grey 248.
  EXPECT_EQ(data.browser_inverse[ColourKey(0, 0, 0)], 0);
  EXPECT_EQ(data.browser_inverse[ColourKey(16, 16, 16)], 8);
  EXPECT_EQ(data.browser_inverse[ColourKey(128, 128, 128)], 19);
  EXPECT_EQ(data.browser_inverse[ColourKey(255, 255, 255)], 31);
  EXPECT_EQ(data.browser_inverse[ColourKey(255, 0, 0)], 2);
  ASSERT_EQ(LoadStartupColorData(4, &data, path.string()), 0);
  ASSERT_TRUE(data.sixteen_inverse);
  EXPECT_EQ((*data.sixteen_inverse)[ColourKey(255, 255, 255)], 15);
  FreeStartupColorData(&data);
  EXPECT_FALSE(data.loaded);

  // A file of the first two tables only is reported once with 800.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 2 * kInverseTableSize);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  EXPECT_EQ(LoadStartupColorData(24, &data, path.string()), 1);
  EXPECT_FALSE(data.loaded);
  EXPECT_EQ(user.messages.size(), 1u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace imageeditor
