#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imageeditor/processing/colour/colour_conversions.h"
#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

using testing::Rgb24;

TEST(SaveConversionsTest, FormatsGetTheColoursTheyHold) {
  const auto data = std::filesystem::temp_directory_path() / "save_conversions_qcd.dat";
  std::ofstream(data, std::ios::binary) << ColourDataBytes();
  ColourEngineConversions conversions(data.string());
  PrepareContext context{&conversions, nullptr};
  HDIB image = Rgb24(30, 20, {200, 40, 90});
  testing::SetRgb(image, 3, 3, {0, 0, 0});
  struct Case {
    int format, sub_type;
    std::uint32_t bits, width;
  };
  const Case cases[] = {
      {6, 0, 8, 30},    // GIF: 256 optimised colours
      {14, 0, 1, 30},   // PBM: two colours
      {12, 0, 1, 576},  // MacPaint: two colours on the page
      {16, 1, 4, 30},   // PCX 16 colours through the colour data
      {17, 0, 8, 30},   // PGM: grey
      {25, 1, 8, 30},   // TGA 8 bits: 256 colours
  };
  for (const Case& c : cases) {
    HDIB converted;
    ASSERT_EQ(PrepareDIBForFormat(c.format, c.sub_type, false, image, false, context, &converted),
              Prepared::kConverted)
        << c.format;
    EXPECT_EQ(LayoutOf(converted).bits, c.bits) << c.format;
    EXPECT_EQ(LayoutOf(converted).width, c.width) << c.format;
  }
  HDIB out;
  ColourEngineConversions missing((std::filesystem::temp_directory_path() / "none.dat").string());
  EXPECT_EQ(missing.ReduceTo16Colours(image, &out), kMissingDataFile);
}

}  // namespace
}  // namespace imageeditor
