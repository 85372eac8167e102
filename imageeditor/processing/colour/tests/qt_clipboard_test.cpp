#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "imageeditor/formats/format_library.h"
#include "imageeditor/processing/colour/qt/clipboard_source.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"

namespace imageeditor {
namespace {

TEST(QtClipboardTest, IndexedPicturesStayEightBit) {
  QImage indexed(5, 3, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 100, 50)});
  indexed.fill(0);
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
  clipboard->setMimeData(new QMimeData);
  EXPECT_EQ(GetDIBFromClipboard(source, &out), kClipboardNoPicture);
}

}  // namespace
}  // namespace imageeditor
