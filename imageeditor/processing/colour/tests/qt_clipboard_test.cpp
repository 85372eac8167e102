/*
 * Pictures arriving through Qt are turned into device-independent bitmaps and checked for depth,
 * colours and resolution. Some tests hand QImage values straight to QImageToDib; the others put
 * encoded BMP or PNG bytes on the application clipboard and read them back with
 * GetDIBFromClipboard through a QtClipboardSource. The clipboard tests skip when Qt returns no
 * clipboard, and they set their own mime data first, so they do not depend on what was there
 * before.
 */
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/qt/clipboard_source.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "platform/image/png_codec.h"

namespace imageeditor {
namespace {

TEST(QtClipboardTest, IndexedPicturesStayEightBit) {
  QImage indexed(5, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
  indexed.fill(0);
  // (4, 2) is the last pixel of the last row, so a mix-up of row order or row padding would move
  // it.
  indexed.setPixel(4, 2, 1);
  HDIB out;
  ASSERT_EQ(QImageToDib(indexed, &out), kOk);
  EXPECT_EQ(LayoutOf(out).bits, 8u);
  EXPECT_EQ(testing::PixelRgb(out, 4, 2), (RgbColour{200, 100, 50}));
  QImage argb(2, 2, QImage::Format_ARGB32);
  argb.fill(qRgba(10, 20, 30, 128));
  ASSERT_EQ(QImageToDib(argb, &out), kOk);
  EXPECT_EQ(LayoutOf(out).bits, 24u);
  EXPECT_EQ(QImageToDib(QImage(), &out), kClipboardCannotRead);
}

// Grey and two-colour pictures, as Qt decodes grey and black-and-white
// PNG files another program offers, stay grey and one bit a pixel.
TEST(QtClipboardTest, GreyAndTwoColourPicturesKeepTheirKind) {
  QImage grey8(5, 3, QImage::Format_Grayscale8);
  grey8.fill(0);
  grey8.setPixel(4, 2, qRgb(77, 77, 77));
  QImage grey16 = grey8.convertToFormat(QImage::Format_Grayscale16);
  QImage mono(9, 3, QImage::Format_Mono);
  // White comes first, the reverse of the usual order, so a conversion that ignored the colour
  // table would swap the two expected colours.
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mono.fill(0);
  mono.setPixel(4, 2, 1);
  // The two formats number bits from opposite ends of the byte: x = 4 is mask 0x08 in Mono and
  // 0x10 in MonoLSB. Reading one as the other would put the black pixel at x = 3.
  QImage mono_lsb = mono.convertToFormat(QImage::Format_MonoLSB);
  struct Case {
    const char* name;
    const QImage* image;
    std::uint32_t bits;
    bool grey;
    RgbColour at_4_2, at_0_0;
  };
  const Case cases[] = {
      {"grey8", &grey8, 8, true, {77, 77, 77}, {0, 0, 0}},
      {"grey16", &grey16, 8, true, {77, 77, 77}, {0, 0, 0}},
      {"mono", &mono, 1, false, {0, 0, 0}, {255, 255, 255}},
      {"mono_lsb", &mono_lsb, 1, false, {0, 0, 0}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDIB out;
    ASSERT_EQ(QImageToDib(*c.image, &out), kOk);
    EXPECT_EQ(LayoutOf(out).width, static_cast<std::uint32_t>(c.image->width()));
    EXPECT_EQ(LayoutOf(out).bits, c.bits);
    EXPECT_EQ(IsDIBGreyScaled(out), c.grey);
    EXPECT_EQ(testing::PixelRgb(out, 4, 2), c.at_4_2);
    EXPECT_EQ(testing::PixelRgb(out, 0, 0), c.at_0_0);
  }
}

TEST(QtClipboardTest, ReadsBmpBytesFromTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) GTEST_SKIP();
  const HDIB image = testing::Rgb24(3, 2, {9, 8, 7});
  std::string bmp;
  ASSERT_EQ(EncodeBMP(image, 0, &bmp), kOk);
  auto* data = new QMimeData;
  data->setData("image/bmp", QByteArray(bmp.data(), static_cast<qsizetype>(bmp.size())));
  clipboard->setMimeData(data);
  QtClipboardSource source(clipboard);
  HDIB out;
  ASSERT_EQ(GetDIBFromClipboard(source, &out), kOk);
  EXPECT_EQ(out, image);
  // setMimeData takes ownership, so nothing is deleted here. Mime data without formats must read
  // as no picture, and the source made earlier must notice the change.
  clipboard->setMimeData(new QMimeData);
  EXPECT_EQ(GetDIBFromClipboard(source, &out), kClipboardNoPicture);
}

// A PNG another program offers keeps the resolution its pHYs gives, in
// pixels per metre as the image header holds it; one that gives none has
// none, not Qt's default for pictures without one.
TEST(QtClipboardTest, APngKeepsTheResolutionItCarries) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) GTEST_SKIP();
  struct Case {
    const char* name;
    double x_dpi, y_dpi;
    std::uint32_t x_ppm, y_ppm;
  };
  // Dots per inch divided by 0.0254 and rounded: 150 gives 5905.5, stored as 5906, and 72.5 gives
  // 2854.3, stored as 2854.
  const Case cases[] = {
      {"300 x 150", 300, 150, 11811, 5906},
      {"72.5 x 600", 72.5, 600, 2854, 23622},
      {"none", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::image::Raster raster;
    ASSERT_EQ(platform::image::AllocateRaster(&raster, 4, 3, platform::image::PixelLayout::kRgb),
              platform::image::CodecResult::kOk);
    for (std::size_t i = 0; i < raster.pixels.size(); ++i) raster.pixels[i] = static_cast<std::uint8_t>(i * 19);
    raster.x_dpi = c.x_dpi;
    raster.y_dpi = c.y_dpi;
    std::string png;
    ASSERT_EQ(platform::image::EncodePng(raster, {}, &png), platform::image::CodecResult::kOk);
    auto* data = new QMimeData;
    data->setData("image/png", QByteArray(png.data(), static_cast<qsizetype>(png.size())));
    clipboard->setMimeData(data);
    QtClipboardSource source(clipboard);
    HDIB out;
    ASSERT_EQ(GetDIBFromClipboard(source, &out), kOk);
    EXPECT_EQ(LayoutOf(out).width, 4u);
    // Pixel 1 holds bytes 3, 4 and 5 of the raster, each its index times 19.
    EXPECT_EQ(testing::PixelRgb(out, 1, 0), (RgbColour{57, 76, 95}));
    // Offsets 24 and 28 of the bitmap info header are the horizontal and vertical pixels per
    // metre.
    EXPECT_EQ(ReadLe32(out.data() + 24), c.x_ppm);
    EXPECT_EQ(ReadLe32(out.data() + 28), c.y_ppm);
  }
  clipboard->setMimeData(new QMimeData);
}

}  // namespace
}  // namespace imageeditor
