/*
 * Tests the copying between images and the plane buffers a plug-in sees, and the small rules
 * around a plug-in run. FillPlaneBuffer and FillMaskBuffer size and fill a vector and report its
 * row length; StoreOutBuffer writes plug-in bytes back. Rectangles run top, left, bottom, right,
 * with the last two exclusive. Bad requests come back as kPluginBadParameters, which
 * PluginErrorToStatus turns into a message and a status.
 */
#include <gtest/gtest.h>

#include "imageeditor/processing/plugins/plugin_buffers.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

// A 3 x 2 24-bit image whose pixel (x, y) is red 10x+y, green 100+x, blue 200+y.
HDIB Rgb() {
  HDIB image;
  CreateDIB(&image, 3, 2, 24, false, 0, 0, 0);
  DibAccess a(image);
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 3; ++x) {
      std::uint8_t* p = a.row(y) + 3 * x;
      // The image keeps blue, green, red in memory while the plug-in's planes run red, green,
      // blue, so a missing swap would show in the values.
      p[0] = static_cast<std::uint8_t>(200 + y);
      p[1] = static_cast<std::uint8_t>(100 + x);
      p[2] = static_cast<std::uint8_t>(10 * x + y);
    }
  return image;
}

TEST(PluginBufferTest, PlanesInRedGreenBlueOrderAndBack) {
  HDIB image = Rgb();
  std::vector<std::uint8_t> buffer;
  int row_bytes = 0;
  ASSERT_EQ(FillPlaneBuffer(image, &buffer, {0, 0, 2, 3}, 0, 2, &row_bytes), 0);
  // Three columns times three planes, without padding: 9 bytes a row and 18 for both rows.
  EXPECT_EQ(row_bytes, 9);
  ASSERT_EQ(buffer.size(), 18u);
  EXPECT_EQ(buffer[0], 0);     // (0, 0) red
  EXPECT_EQ(buffer[1], 100);   // green
  EXPECT_EQ(buffer[2], 200);   // blue
  EXPECT_EQ(buffer[9 + 3 * 2], 21);  // (2, 1) red
  // One plane of a part.
  ASSERT_EQ(FillPlaneBuffer(image, &buffer, {1, 1, 2, 3}, 1, 1, &row_bytes), 0);
  // A single plane is packed tightly: green is 100 + x, so columns 1 and 2 give 101 and 102.
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{101, 102}));
  // Back into the image: green of (1, 1) and (2, 1) become 7 and 8.
  const std::uint8_t out[] = {7, 8};
  ASSERT_EQ(StoreOutBuffer(image, {1, 1, 2, 3}, 1, 1, out, 2), 0);
  // The colour has red in its low byte: blue 200 + 1 and red 10 + 1 are untouched, only green
  // became 7. Pixel (0, 1) lies outside the rectangle and keeps its 100.
  EXPECT_EQ(GetDIBPixelColor(1, 1, image), (201u << 16) | (7u << 8) | 11u);
  EXPECT_EQ(GetDIBPixelColor(2, 1, image) >> 8 & 0xFF, 8u);
  EXPECT_EQ(GetDIBPixelColor(0, 1, image) >> 8 & 0xFF, 100u);
}

// A 1-bit image serves each pixel's index as a byte, across byte borders,
// and takes back any non-zero byte as a set pixel.
TEST(PluginBufferTest, BitmapPixelsAsBytesAndBack) {
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, 10, 2, 1, false, 0, 0, 0), kOk);
  const auto index = [&image](std::uint32_t x, std::uint32_t y) {
    int i = -1;
    GetDIBPixelColor(x, y, image, &i);
    return i;
  };
  // Columns 6 to 9 straddle the border between the first and second byte of the row, so both bytes
  // must be changed without harm to their other bits.
  const std::uint8_t set[] = {1, 0, 1, 1};  // row 1, columns 6-9
  ASSERT_EQ(StoreOutBuffer(image, {1, 6, 2, 10}, 0, 0, set, 4), 0);
  std::vector<std::uint8_t> buffer;
  int row_bytes = 0;
  ASSERT_EQ(FillPlaneBuffer(image, &buffer, {0, 5, 2, 10}, 0, 0, &row_bytes), 0);
  EXPECT_EQ(row_bytes, 5);
  // Row 0 gives five zeros; row 1 gives column 5 as 0, then the stored 1, 0, 1, 1.
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 0, 1, 1}));
  const std::uint8_t out[] = {0, 200, 0, 0};
  ASSERT_EQ(StoreOutBuffer(image, {1, 6, 2, 10}, 0, 0, out, 4), 0);
  // The 200 sets column 7, and the zeros must clear columns 6, 8 and 9, which were set or clear
  // before.
  for (std::uint32_t x = 0; x < 10; ++x) EXPECT_EQ(index(x, 1), x == 7 ? 1 : 0) << x;
  EXPECT_EQ(FillPlaneBuffer(image, &buffer, {0, 0, 1, 1}, 0, 1, &row_bytes), kPluginBadParameters);
}

TEST(PluginBufferTest, RequestsOutsideTheImageAreRefused) {
  HDIB image = Rgb();
  const HDIB before = image;
  std::vector<std::uint8_t> buffer;
  int row_bytes = 0;
  // The image is 3 wide and 2 high, so these fail in turn by right edge 4, left edge -1, bottom
  // edge 3 and top edge -1.
  const VRect outside[] = {{0, 0, 2, 4}, {0, -1, 2, 3}, {0, 0, 3, 3}, {-1, 0, 1, 1}};
  for (const VRect& r : outside) {
    EXPECT_EQ(FillPlaneBuffer(image, &buffer, r, 0, 2, &row_bytes), kPluginBadParameters);
    // 64 bytes are more than the largest of these requests needs (3 x 3 x 3 = 27), so a refusal
    // comes from the rectangle and not from short data.
    const std::vector<std::uint8_t> data(64, 1);
    EXPECT_EQ(StoreOutBuffer(image, r, 0, 2, data.data(), data.size()), kPluginBadParameters);
  }
  EXPECT_EQ(image, before);
  // The rectangle fits here, but a 24-bit image has planes 0 to 2 and plane 3 is asked for.
  EXPECT_EQ(FillPlaneBuffer(image, &buffer, {0, 0, 1, 1}, 0, 3, &row_bytes), kPluginBadParameters);
  // An empty rectangle: no buffer.
  EXPECT_EQ(FillPlaneBuffer(image, &buffer, {1, 1, 1, 3}, 0, 2, &row_bytes), 0);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(row_bytes, 0);
}

TEST(PluginBufferTest, MaskCountsFromTheFilterRectangle) {
  HDIB mask;
  CreateDIB(&mask, 4, 3, 8, true, 0, 0, 0);
  DibAccess a(mask);
  a.row(1)[2] = 255;
  std::vector<std::uint8_t> buffer;
  int row_bytes = 0;
  // The filter rectangle is 3 rows by 4 columns, the size of the mask. A request from row 11,
  // column 21 therefore starts at mask row 1, column 1, and the set pixel at column 2 lands second
  // in the buffer.
  const VRect filter{10, 20, 13, 24};
  ASSERT_EQ(FillMaskBuffer(&mask, &buffer, {11, 21, 13, 24}, filter, &row_bytes), 0);
  EXPECT_EQ(row_bytes, 3);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0, 255, 0, 0, 0, 0}));
  // Row 14 is one past the filter rectangle's bottom of 13.
  EXPECT_EQ(FillMaskBuffer(&mask, &buffer, {11, 21, 14, 24}, filter, &row_bytes),
            kPluginBadParameters);
  EXPECT_EQ(FillMaskBuffer(nullptr, &buffer, {11, 21, 13, 24}, filter, &row_bytes),
            kPluginBadParameters);
}

TEST(PluginRunRulesTest, ModesRectanglesAndResults) {
  EXPECT_TRUE(FilterTakesImage(4, 8, true));  // grey taken by indexed
  EXPECT_FALSE(FilterTakesImage(2, 8, false));
  EXPECT_TRUE(FilterTakesImage(1, 1, false));
  EXPECT_FALSE(FilterTakesImage(15, 4, false));
  EXPECT_TRUE(FilterTakesImage(8, 24, false));
  EXPECT_EQ(PluginImageMode(8, true), 1);
  EXPECT_EQ(PluginImageMode(8, false), 2);
  EXPECT_EQ(PluginImageMode(24, false), 3);
  EXPECT_TRUE(FilterCaseWantsWholeImage(0x00020000));
  EXPECT_FALSE(FilterCaseWantsWholeImage(0x0004FFFF));
  EXPECT_FALSE(FilterCaseWantsWholeImage(0));
  // Fixed numbers carry 16 fraction bits: 0x18000 is 1.5 and rounds up, while one step less rounds
  // down to 1.
  EXPECT_EQ(RoundFixed(0x00018000), 2);
  EXPECT_EQ(RoundFixed(0x00017FFF), 1);
  EXPECT_EQ(RoundFixed(0x00480000), 72);
  // Each edge is multiplied by 3 / 2 and the fraction dropped: 1 gives 1, 3 gives 4.
  EXPECT_EQ(ScaleVRect({1, 2, 3, 4}, 3, 2), (VRect{1, 3, 4, 6}));
  EXPECT_TRUE(IsVRectEmpty({5, 5, 5, 9}));

  platform::RecordingUserServices user;
  // Messages go to the recorder while this scope lives, so the test can count them and compare
  // their text.
  platform::ScopedUserServices scope(&user);
  // These results end the run as cancelled without a word to the user, so the recorder must still
  // be empty afterwards.
  for (int result : {1, 5, -30900, -30901}) EXPECT_EQ(PluginErrorToStatus(result), kCancelled);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(PluginErrorToStatus(-30100), kCancelled);
  EXPECT_EQ(PluginErrorToStatus(-7), kBadArgument);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0].text,
            "ﾌﾟﾗｸﾞｲﾝ ﾓｼﾞｭｰﾙが無効な要求を QRX に発行しました。  ﾌﾟﾗｸﾞｲﾝ ﾓｼﾞｭｰﾙは終了します。");
  EXPECT_EQ(user.messages[1].text, "ﾌﾟﾗｸﾞｲﾝ ﾓｼﾞｭｰﾙが未定義のｴﾗｰを返しました。 (-7)");
  // A request past the image's right edge: 15063 and a cancel.
  HDIB image = Rgb();
  std::vector<std::uint8_t> buffer;
  int row_bytes = 0;
  EXPECT_EQ(PluginErrorToStatus(FillPlaneBuffer(image, &buffer, {0, 0, 1, 4}, 0, 2, &row_bytes)),
            kCancelled);
  EXPECT_EQ(user.messages.size(), 3u);
  ShowFilterRefusesImage();
  EXPECT_EQ(user.messages.back().text, "選択したﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀはこの画像ﾌｫｰﾏｯﾄをｻﾎﾟｰﾄしていません。");
  EXPECT_EQ(kPluginHostSignature, 0x51525849u);  // "QRXI"
  EXPECT_EQ(RoundFixed(kPluginResolution), 72);
}

}  // namespace
}  // namespace imageeditor
