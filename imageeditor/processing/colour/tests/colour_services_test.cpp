// The colour engines behind the documents' channel and mask commands: split
// and combine give back the image they started from, and the engines'
// pixel byte order reaches the right channels.
#include "imageeditor/processing/colour/colour_services.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

class ColourServicesTest : public testing::QrxDocTest {
 protected:
  ColourServicesTest() { InstallColourEngineServices(app_, conversions_); }
  ColourEngineConversions conversions_;
};

TEST_F(ColourServicesTest, SplitThenCombineGivesTheImageBack) {
  auto doc = MakeDoc(5, 3);
  ASSERT_TRUE(doc->OnCommand(kCmdSplitChannels));
  ASSERT_EQ(host_.created.size(), 3u);
  // Red, green and blue documents hold each pixel's own channel.
  for (std::uint32_t y = 0; y < 3; ++y) {
    for (std::uint32_t x = 0; x < 5; ++x) {
      const std::uint32_t colour = GetDIBPixelColor(x, y, doc->image);  // 0x00BBGGRR
      EXPECT_EQ(GetDIBPixelColor(x, y, host_.created[0]->image) & 0xFF, colour & 0xFF);
      EXPECT_EQ(GetDIBPixelColor(x, y, host_.created[1]->image) & 0xFF, colour >> 8 & 0xFF);
      EXPECT_EQ(GetDIBPixelColor(x, y, host_.created[2]->image) & 0xFF, colour >> 16 & 0xFF);
      EXPECT_TRUE(host_.created[0]->grey);
    }
  }
  CQRXDoc* red = host_.created[0].get();
  CQRXDoc* green = host_.created[1].get();
  CQRXDoc* blue = host_.created[2].get();
  app_.services.combine_dialog = [&](CQRXDoc&, CombineChoice* choice) {
    choice->red = red;
    choice->green = green;
    choice->blue = blue;
    return true;
  };
  red->OnCommand(kCmdCombineChannels);
  ASSERT_EQ(host_.created.size(), 4u);
  const HDIB& combined = host_.created[3]->image;
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 5; ++x)
      EXPECT_EQ(GetDIBPixelColor(x, y, combined), GetDIBPixelColor(x, y, doc->image)) << x << "," << y;
}

TEST_F(ColourServicesTest, TheSavePathConvertsThroughTheEngines) {
  EXPECT_EQ(app_.conversions, &conversions_);
  auto doc = MakeDoc(4, 4);
  HDIB grey;
  ASSERT_EQ(app_.conversions->ConvertToGreyScale(doc->image, &grey), kOk);
  EXPECT_EQ(DibAccess(grey).bits(), 8u);
  HDIB mask;
  ASSERT_EQ(app_.services.mask_from_non_zero(Mask(3, 2, 9), &mask), kOk);
  EXPECT_EQ(Pixel(mask, 1, 1), 255);
  HDIB half;
  ASSERT_EQ(app_.services.resample(doc->image, &half, 2, 2), kOk);
  EXPECT_EQ(DibAccess(half).width(), 2u);
}

}  // namespace
}  // namespace imageeditor
