/*
 * Tests PaintStrokeDriver, which feeds a widget's mouse events to a running stroke and ends it on
 * a button event. Synthetic events go to a bare QWidget, a mapping function turns widget points
 * into image points, and the Dabs view counts what the stroke lays down. The airbrush also needs a
 * timer that runs while its stroke is active.
 */
#include "imageeditor/paint/qt/stroke_driver.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

class Dabs : public StrokeView {
 public:
  void InvalidateImageRect(const DibRect& rect) override { ++count; }
  int count = 0;
};

class StrokeDriverTest : public imageeditor::testing::QrxDocTest {
 protected:
  StrokeDriverTest() {
    // A one-pixel tip puts a dab on each pixel of the path, so the dab count equals the path
    // length plus the press.
    app_.paint.tip = {0, 1, 0, 128, 100, 255, 1};
    app_.paint.tip_image.assign(1, 128);
    surface_.resize(50, 50);
  }
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const QPointF local(at);
    // As in Qt's own move events, the button is passed as none and the left button only appears
    // among those held down.
    QMouseEvent event(type, local, surface_.mapToGlobal(local), button,
                      type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&surface_, &event);
  }
  static ImagePoint Halved(QPoint p) { return {p.x() / 2, p.y() / 2}; }
  QWidget surface_;
  Dabs dabs_;
};

TEST_F(StrokeDriverTest, MovesPaintAndAButtonEventEndsTheStroke) {
  auto doc = MakeDoc(30, 30);
  PaintStrokeDriver driver;
  int finished = 0;
  driver.Drive(&surface_, PaintbrushStroke(*doc, {1, 1}, false, true, &dabs_), Halved,
               [&] { ++finished; });
  ASSERT_TRUE(driver.active());
  EXPECT_FALSE(driver.spray_timer().isActive());
  Send(QEvent::MouseMove, {10, 2}, Qt::NoButton);  // image (5, 1)
  // One dab for the press at (1, 1), then five for the segment from x = 1 to x = 5, its start
  // included.
  EXPECT_EQ(dabs_.count, 1 + 5);
  // A middle button changes nothing; the left button's release ends it.
  Send(QEvent::MouseButtonRelease, {10, 2}, Qt::MiddleButton);
  EXPECT_TRUE(driver.active());
  Send(QEvent::MouseButtonRelease, {10, 2}, Qt::LeftButton);
  EXPECT_FALSE(driver.active());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(app_.paint.last_point, (ImagePoint{5, 1}));
  // Later moves reach the widget, not the ended stroke.
  Send(QEvent::MouseMove, {30, 30}, Qt::NoButton);
  EXPECT_EQ(dabs_.count, 6);
}

TEST_F(StrokeDriverTest, TheAirbrushRunsItsTimerUntilAButtonPress) {
  auto doc = MakeDoc(30, 30);
  PaintStrokeDriver driver;
  // No callback is passed, so the stroke has to end properly without one.
  driver.Drive(&surface_, AirbrushStroke(*doc, {1, 1}, false, true, &dabs_), Halved);
  EXPECT_TRUE(driver.spray_timer().isActive());
  EXPECT_EQ(driver.spray_timer().interval(), 110);
  Send(QEvent::MouseButtonPress, {0, 0}, Qt::RightButton);
  EXPECT_FALSE(driver.active());
  EXPECT_FALSE(driver.spray_timer().isActive());
}

}  // namespace
}  // namespace imageeditor::paint
