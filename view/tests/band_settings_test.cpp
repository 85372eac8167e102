// The threads that paint a pass's bands paint with the settings the pass
// started with, also when a setting changes between two of its slices.
#include <QtGui/QImage>

#include <cstring>
#include <functional>

#include "view/paint_pass.h"
#include "view/qt/qpainter_canvas.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

constexpr int kPictureWidth = 640, kPictureHeight = 400;

class BandSettings : public ViewFixture {
 protected:
  BandSettings() {
    // Filled circles all over the picture, so that every band has some.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 12; ++col) AddCircle(25 + 50 * col, 25 + 50 * row, 20, 5);
  }
  // The picture of a pass on four threads in slices of `budget` records;
  // `between` runs after the first slice.
  QImage Paint(int budget, const std::function<void()>& between, int* bands) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterCanvas canvas(&image);
    PaintPass pass(*painter, doc, canvas);
    pass.threads = 4;
    PaintPass::State state = pass.Run(nullptr, budget);
    *bands = pass.band_count();
    if (between) between();
    while (state == PaintPass::State::kRunning) state = pass.Run(nullptr, budget);
    return image;
  }
  static bool Same(const QImage& a, const QImage& b) {
    return a.sizeInBytes() == b.sizeInBytes() &&
           std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
  }
};

TEST_F(BandSettings, ASettingChangedWhileBandsPaintReachesTheNextPassOnly) {
  app.settings.bFillPoly = 1;
  int bands = 0;
  const QImage filled = Paint(0, {}, &bands);
  ASSERT_GE(bands, 2);
  // Fills turned off after the first slice of 40 records: the rest of the
  // pass, painted in bands, still fills.
  const QImage changed = Paint(40, [&] { app.settings.bFillPoly = 0; }, &bands);
  EXPECT_GE(bands, 2);
  EXPECT_TRUE(Same(changed, filled));
  // The next pass paints without fills.
  const QImage next = Paint(0, {}, &bands);
  EXPECT_FALSE(Same(next, filled));
  EXPECT_EQ(next.pixel(25, kPictureHeight - 25), qRgb(255, 255, 255)) << "a circle's centre";
  EXPECT_NE(filled.pixel(25, kPictureHeight - 25), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace view
