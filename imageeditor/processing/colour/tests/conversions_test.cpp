/*
 * Checks that an image is brought to a depth its save format can hold before it is encoded. The
 * first test sends one 24-bit image through PrepareDIBForFormat and looks at the layout that comes
 * back; the second sends five depths through the whole save table and on into EncodeImageFile.
 * Both first write the colour data to a temporary file, because the conversions object is given a
 * path and reaches the preparation step through the PrepareContext.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "imageeditor/processing/colour/colour_conversions.h"
#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/save_formats.h"
#include "imageeditor/save_image.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

using testing::Rgb24;

TEST(SaveConversionsTest, FormatsGetTheColoursTheyHold) {
  const auto data = std::filesystem::temp_directory_path() / "save_conversions_qcd.dat";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a conversion reads it.
  std::ofstream(data, std::ios::binary) << ColourDataBytes();
  ColourEngineConversions conversions(data.string());
  PrepareContext context{&conversions, nullptr};
  HDIB image = Rgb24(30, 20, {200, 40, 90});
  testing::SetRgb(image, 3, 3, {0, 0, 0});
  struct Case {
    int format, sub_type;
    std::uint32_t bits, width;
  };
  // Format number, sub-type, then the expected depth and width. The MacPaint row alone changes the
  // width: 30 pixels become a page of 576.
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
  // No file of this name is written. Building the object with such a path is not an error; the
  // missing file shows as a status once a conversion needs it.
  ColourEngineConversions missing((std::filesystem::temp_directory_path() / "none.dat").string());
  EXPECT_EQ(missing.ReduceTo16Colours(image, &out), kMissingDataFile);
}


// Every row of the save-as table writes every depth: what the format cannot
// hold is converted for it first (grey formats get the grey ramp they
// write), and the encoder then takes it.
TEST(SaveConversionsTest, EveryFormatSavesEveryDepth) {
  const auto folder = std::filesystem::temp_directory_path() / "save_every_depth";
  std::filesystem::create_directories(folder);
  const auto data = folder / "qcd.dat";
  std::ofstream(data, std::ios::binary) << ColourDataBytes();
  ColourEngineConversions conversions(data.string());
  PrepareContext context{&conversions, nullptr};
  platform::SettingsStore store;
  platform::Profile settings(store, "Software\\TARQ\\Pixmere");
  struct Depth {
    const char* name;
    HDIB image;
    bool grey;
  };
  std::vector<Depth> depths;
  {
    HDIB one, four, grey, colour, rgb;
    CreateDIB(&one, 24, 16, 1, false, 255, 255, 255);
    CreateDIB(&four, 24, 16, 4, false, 255, 0, 0);
    CreateDIB(&grey, 24, 16, 8, true, 90, 90, 90);
    CreateDIB(&colour, 24, 16, 8, false, 0, 153, 255);
    rgb = Rgb24(24, 16, {200, 40, 90});
    // Draws a wrapped diagonal, one pixel a column: column 20 lands on row 4. The indexes stay
    // inside each table, the largest being 23 * 10 = 230 for grey and 23 * 9 = 207 for colour.
    for (std::uint32_t x = 0; x < 24; ++x) {
      testing::SetIndex(one, x, x % 16, 0);
      testing::SetIndex(four, x, x % 16, x % 16);
      testing::SetIndex(grey, x, x % 16, x * 10);
      testing::SetIndex(colour, x, x % 16, x * 9);
      testing::SetRgb(rgb, x, x % 16, {static_cast<std::uint8_t>(x * 10), 30, 60});
    }
    depths.push_back({"1 bit", one, false});
    depths.push_back({"4 bits", four, false});
    depths.push_back({"8 bits grey", grey, true});
    depths.push_back({"8 bits colour", colour, false});
    depths.push_back({"24 bits", rgb, false});
  }
  for (const SaveFormat& format : SaveFormats()) {
    // A format without sub-types still gets one round, with sub-type 0.
    const int sub_types = std::max<int>(1, static_cast<int>(format.sub_types.size()));
    for (int sub_type = 0; sub_type < sub_types; ++sub_type)
      for (const Depth& depth : depths) {
        SCOPED_TRACE(std::string(format.list_text) + " sub-type " + std::to_string(sub_type) + ", " +
                     depth.name);
        HDIB converted;
        const Prepared prepared =
            PrepareDIBForFormat(format.number, sub_type, false, depth.image, depth.grey, context, &converted);
        ASSERT_NE(prepared, Prepared::kRefused);
        // An image the format can hold as it is leaves `converted` unused, so the source itself is
        // written. The request keeps a pointer to whichever is chosen, and both outlive the
        // encoder call.
        const HDIB& written = prepared == Prepared::kConverted ? converted : depth.image;
        EncodeRequest request;
        // The name depends on the extension alone, so later cases write over the files of earlier
        // ones.
        request.path = (folder / ("out" + std::string(format.extension))).string();
        request.image = &written;
        request.save_format = format.number;
        request.sub_type = sub_type;
        // A conversion can turn a colour image grey, so a converted image is asked again; the
        // source's own flag holds only for an unconverted one.
        request.grey = prepared == Prepared::kConverted ? IsDIBGreyScaled(converted) : depth.grey;
        std::uint16_t transparent = 0xFFFF;
        EXPECT_EQ(EncodeImageFile(request, settings, &transparent), kOk);
      }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace imageeditor
