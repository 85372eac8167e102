/*
 * Tests strokes driven through a real image view: DriveStrokeInView turns viewport mouse events
 * into image points at the current zoom, and ViewStrokeView shows the stroke's feedback, including
 * the clone marker. Each test fills the view's document, refreshes and shows the view, sets the
 * zoom and lets the event loop run before it uses any coordinates.
 */
#include "imageeditor/paint/qt/view_stroke.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "imageeditor/view/qt/image_view.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor::paint {
namespace {

// Runs the event loop for the given time instead of sleeping, so that pending show, resize and
// paint events are handled.
void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ViewStrokeTest : public ::testing::Test {
 protected:
  ViewStrokeTest() : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_) {
    profile_.WriteInt("Window", "FitOnZoomIn", 0);
    profile_.WriteInt("Window", "FitOnZoomOut", 0);
    app_.paint.tip = {0, 1, 0, 128, 100, 255, 1};
    app_.paint.tip_image.assign(1, 128);
  }
  void Send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const QPointF local(at);
    QMouseEvent event(type, local, to->mapToGlobal(local), button,
                      type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
  }
  // The order matters: profile_ is built on store_ and app_ on profile_, and members are
  // initialised in the order of their declaration. scoped_ comes last because it holds the address
  // of messages_.
  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  platform::RecordingUserServices messages_;
  platform::ScopedUserServices scoped_{&messages_};
};

TEST_F(ViewStrokeTest, TheViewsMouseDrivesAStrokeAtImagePoints) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  ASSERT_EQ(CreateDIB(&doc.image, 60, 40, 24, false, 255, 255, 255), kOk);
  doc.UpdateImageState();
  view.UpdateAllViews(nullptr);
  view.resize(320, 240);
  view.show();
  ASSERT_TRUE(view.SetZoom(2));
  Wait(30);
  app_.colours.foreground = {0, 0, 0};
  // Declared before the driver and so destroyed after it: the stroke the driver holds points to
  // this object.
  ViewStrokeView strokes(view);
  PaintStrokeDriver driver;
  // The press point is asked of the view rather than computed, so the test does not depend on
  // where the view places the picture.
  const ImagePoint press = ViewImagePoint(view, QPoint(21, 21));
  int finished = 0;
  DriveStrokeInView(driver, view, PaintbrushStroke(doc, press, false, true, &strokes),
                    [&] { ++finished; });
  const QPoint end_client(41, 21);
  const ImagePoint end = ViewImagePoint(view, end_client);
  EXPECT_EQ(end.x - press.x, 10);  // two client pixels to an image pixel
  Send(view.viewport(), QEvent::MouseMove, end_client, Qt::NoButton);
  Send(view.viewport(), QEvent::MouseButtonRelease, end_client, Qt::LeftButton);
  EXPECT_EQ(finished, 1);
  // The stroke covers both end points, eleven pixels in all, and the next pixel to the right is
  // still white.
  for (int x = press.x; x <= end.x; ++x) EXPECT_EQ(GetDIBPixelColor(x, press.y, doc.image), 0u) << x;
  EXPECT_EQ(GetDIBPixelColor(end.x + 1, press.y, doc.image), 0xFFFFFFu);
}

TEST_F(ViewStrokeTest, TheCrossHairIsAnOverlayAtTheCellsCentre) {
  CQRXView view(app_);
  CQRXDoc& doc = view.document();
  ASSERT_EQ(CreateDIB(&doc.image, 60, 40, 24, false, 9, 9, 9), kOk);
  doc.UpdateImageState();
  view.UpdateAllViews(nullptr);
  view.resize(320, 240);
  view.show();
  ASSERT_TRUE(view.SetZoom(4));
  Wait(30);
  ViewStrokeView strokes(view);
  const ImagePoint at{5, 6};
  strokes.SetCloneMarker(&at);
  ASSERT_TRUE(strokes.marker());
  EXPECT_TRUE(strokes.marker()->isVisible());
  // At zoom 4 an image pixel covers a 4 × 4 cell; passing true asks for the cell's centre, where
  // the marker must sit.
  const ViewPoint centre = view.Geometry().ImageToClient({5, 6}, true);
  EXPECT_EQ(strokes.marker()->centre(), QPoint(centre.x, centre.y));
  EXPECT_TRUE(strokes.marker()->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The picture itself is untouched: the marker is a widget of its own.
  EXPECT_EQ(GetDIBPixelColor(5, 6, doc.image), 0x090909u);
  // A null point hides the marker but keeps the widget, so marker() can still be used afterwards.
  strokes.SetCloneMarker(nullptr);
  EXPECT_FALSE(strokes.marker()->isVisible());
}

}  // namespace
}  // namespace imageeditor::paint
