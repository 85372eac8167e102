/*
 * Tests the Qt side of the raster picture by drawing and capturing small images and probing single
 * pixels. CornerPicture gives the orientation checks a picture whose corners reveal a flip or a
 * mirroring. Where a painter is used, it lives in an inner block so that it has finished before
 * the target's pixels are read or captured. The widget and clipboard test needs a running Qt
 * application.
 */
#include "exchange/raster/qt/dib_image_qt.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace exchange::raster {
namespace {

constexpr PixelColor kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

// A picture of the given bit count whose four corners are told apart: red
// top-left, green top-right, blue bottom-left, white elsewhere. Indexed
// pictures get a palette holding exactly these colours.
CDibImage CornerPicture(int bits, int width = 5, int height = 3) {
  CDibImage image;
  EXPECT_TRUE(image.Create(width, height, bits));
  if (bits <= 8) {
    Palette palette{{0, 0, 0}, {255, 255, 255}};
    if (bits > 1) palette = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // The same colours go into the colour table and the palette, in the same order, so that both
    // agree on what an index means.
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) image.set_table_color(i, palette[i]);
    image.CopyPalette(palette);
  }
  // One bit has no room for three corner colours, so the marked corners become black on white.
  const bool mono = bits == 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, kWhite);
  image.SetPixel(0, 0, mono ? kBlack : kRed);
  image.SetPixel(width - 1, 0, mono ? kBlack : kGreen);
  image.SetPixel(0, height - 1, mono ? kBlack : kBlue);
  return image;
}

// qRgb sets the alpha to 255, as QImage::pixel does for RGB32, so the two values can be compared
// directly.
QRgb Q(PixelColor c) { return qRgb(c.red, c.green, c.blue); }

TEST(DibImageQt, QImageOverRowsAndUprightCopyForEveryBitCount) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    const CDibImage image = CornerPicture(bits);
    const QImage rows = RowsImage(image);
    ASSERT_FALSE(rows.isNull());
    // The rows are shared, not copied (4 bits has no QImage format).
    if (bits != 4) {
      // Equal addresses prove that the image lies over the picture's own memory.
      EXPECT_EQ(rows.constBits(), image.bits());
    }
    const QImage upright = ToQImage(image);
    ASSERT_EQ(upright.size(), QSize(5, 3));
    const bool mono = bits == 1;
    // 16-bit pixels keep 5 bits a channel: 255 comes back as 248.
    auto near = [](QRgb a, QRgb b) {
      // The loss from 255 to 248 is 7, just inside this limit, while the test colours differ by
      // 255 in at least one channel and cannot be confused.
      return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 &&
             std::abs(qBlue(a) - qBlue(b)) < 8;
    };
    EXPECT_TRUE(near(upright.pixel(0, 0), Q(mono ? kBlack : kRed)));
    EXPECT_TRUE(near(upright.pixel(4, 0), Q(mono ? kBlack : kGreen)));
    EXPECT_TRUE(near(upright.pixel(0, 2), Q(mono ? kBlack : kBlue)));
    EXPECT_TRUE(near(upright.pixel(4, 2), Q(kWhite)));
    EXPECT_TRUE(near(upright.pixel(2, 1), Q(kWhite)));
  }
  EXPECT_TRUE(RowsImage(CDibImage()).isNull());
}

TEST(DibImageQt, DrawStretchesTheSourceRectangleUpright) {
  // At two by two, each source pixel becomes a 10 x 10 block of the 20 x 20 destination.
  const CDibImage image = CornerPicture(24, 2, 2);  // red green / blue white
  QImage target(40, 20, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter p(&target);
    ASSERT_TRUE(Draw(image, p, QRect(0, 0, 20, 20), QRect(0, 0, 2, 2)));
    // The top-right source pixel alone fills the right half.
    ASSERT_TRUE(Draw(image, p, QRect(20, 0, 20, 20), QRect(1, 0, 1, 1)));
    // An empty destination and an empty picture are both refused; the pixel checks below also show
    // that the earlier drawing survived.
    EXPECT_FALSE(Draw(image, p, QRect(0, 0, 0, 5), QRect(0, 0, 2, 2)));
    EXPECT_FALSE(Draw(CDibImage(), p, QRect(0, 0, 5, 5), QRect(0, 0, 2, 2)));
  }
  // The probes sit three pixels in from the corners, well inside their blocks.
  EXPECT_EQ(target.pixel(2, 2), Q(kRed));
  EXPECT_EQ(target.pixel(17, 2), Q(kGreen));
  EXPECT_EQ(target.pixel(2, 17), Q(kBlue));
  EXPECT_EQ(target.pixel(17, 17), Q(kWhite));
  // The first and last pixels of the right half: the single source pixel has to reach both edges
  // without smoothing or a gap.
  EXPECT_EQ(target.pixel(20, 0), Q(kGreen));
  EXPECT_EQ(target.pixel(39, 19), Q(kGreen));
}

TEST(DibImageQt, DrawFittedKeepsTheAspectAndLeavesTheMargins) {
  CDibImage image;
  ASSERT_TRUE(image.Create(200, 100, 24));
  // White rows stand out against the black target, so the margins can be told from the picture.
  std::fill(image.bits(), image.bits() + image.row_bytes() * 100, std::uint8_t{0xFF});
  QImage target(100, 100, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter p(&target);
    ASSERT_TRUE(DrawFitted(image, p, QRect(0, 0, 100, 100)));
  }
  // A 200 x 100 picture fits a 100 x 100 square as 100 x 50, leaving 25 rows above and below. Rows
  // 25 to 74 are therefore white, and the probes sit on both sides of each edge.
  EXPECT_EQ(target.pixel(50, 24), Q(kBlack));
  EXPECT_EQ(target.pixel(50, 25), Q(kWhite));
  EXPECT_EQ(target.pixel(50, 74), Q(kWhite));
  EXPECT_EQ(target.pixel(50, 75), Q(kBlack));
}

TEST(DibImageQt, CaptureTakesTheAreaInTheBitCount) {
  QImage shown(30, 20, QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    QPainter p(&shown);
    p.setPen(Qt::black);
    p.drawLine(10, 5, 19, 5);
    p.fillRect(25, 15, 5, 5, Qt::red);
  }
  CDibImage mono;
  // The area starts on the line, so its upper row is black and its lower row white; a capture
  // stored upside down would swap them.
  ASSERT_TRUE(CaptureImage(&mono, shown, QRect(10, 5, 10, 2), 1, 11811, 11811));
  ASSERT_EQ(mono.width(), 10);
  ASSERT_EQ(mono.height(), 2);
  EXPECT_EQ(mono.table_color(0), (PaletteColor{0, 0, 0}));
  PixelColor c;
  ASSERT_TRUE(mono.GetPixel(0, 0, &c));
  EXPECT_EQ(c, kBlack);
  ASSERT_TRUE(mono.GetPixel(9, 1, &c));
  EXPECT_EQ(c, kWhite);
  EXPECT_EQ(mono.header_field(24), 11811);

  // An area running past the image is cut to it.
  CDibImage colour;
  // The image is 30 x 20, so an area starting at (20, 10) is left with 10 x 10 pixels.
  ASSERT_TRUE(CaptureImage(&colour, shown, QRect(20, 10, 50, 50), 24));
  ASSERT_EQ(colour.width(), 10);
  ASSERT_EQ(colour.height(), 10);
  // Pixel (9, 9) of the capture is (29, 19) of the image, the last one of the red block.
  ASSERT_TRUE(colour.GetPixel(9, 9, &c));
  EXPECT_EQ(c, kRed);
  ASSERT_TRUE(colour.GetPixel(0, 0, &c));
  EXPECT_EQ(c, kWhite);
  EXPECT_FALSE(CaptureImage(&colour, shown, QRect(40, 40, 5, 5), 24));
  // The earlier capture is gone: the picture is cleared before the area is examined.
  EXPECT_TRUE(colour.empty());
  // The area is valid here, so it is the bit count of 8 that is refused.
  EXPECT_FALSE(CaptureImage(&colour, shown, QRect(0, 0, 5, 5), 8));
}

TEST(DibImageQt, CaptureWidgetAndClipboard) {
  QWidget widget;
  widget.resize(16, 12);
  // With this set, Qt fills the widget with its palette's window colour, which makes blue the
  // expected result. The widget is never shown, as grab() renders it regardless.
  widget.setAutoFillBackground(true);
  QPalette pal = widget.palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 255));
  widget.setPalette(pal);
  CDibImage captured;
  ASSERT_TRUE(CaptureWidget(&captured, &widget));
  EXPECT_EQ(captured.width(), 16);
  EXPECT_EQ(captured.height(), 12);
  PixelColor c;
  // The last pixel in both directions shows that the default area reaches the widget's far corner.
  ASSERT_TRUE(captured.GetPixel(15, 11, &c));
  EXPECT_EQ(c, kBlue);

  EXPECT_FALSE(CopyToClipboard(CDibImage()));
  const CDibImage image = CornerPicture(8);
  ASSERT_TRUE(CopyToClipboard(image));
  const QImage held = QGuiApplication::clipboard()->image();
  ASSERT_EQ(held.size(), QSize(5, 3));
  // Red at the top and blue at the bottom show that the clipboard image is upright.
  EXPECT_EQ(held.pixel(0, 0), Q(kRed));
  EXPECT_EQ(held.pixel(0, 2), Q(kBlue));
}

}  // namespace
}  // namespace exchange::raster
