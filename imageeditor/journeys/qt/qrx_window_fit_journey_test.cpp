// The QRX window started as a user starts it lies with its frame on the
// screen it opens on, smaller than its usual first size when the screen is
// (a laptop's, or one scaled by 2).
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/qt/main_frame.h"
#include "platform/qt/screen_fit.h"

namespace imageeditor {
namespace window_fit {
namespace {

TEST(QrxWindowFitJourneyTest, TheFirstWindowFitsTheScreenWithItsFrame) {
  QrxJourney journey(60);
  journey.Start({});
  const CQRXMainFrame& frame = journey.frame();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect with_frame = frame.geometry().marginsAdded(platform::WindowFrameMargins(&frame));
  EXPECT_TRUE(work.contains(with_frame)) << "the window lies at " << with_frame.x() << ", " << with_frame.y()
                                         << ", " << with_frame.width() << " x " << with_frame.height()
                                         << " on a work area of " << work.width() << " x " << work.height();
  // Where the screen has room, the usual first size.
  if (work.width() >= 1100 && work.height() >= 850) EXPECT_EQ(frame.size(), QSize(1024, 768));
}

}  // namespace
}  // namespace window_fit
}  // namespace imageeditor
