// The start-up picture: shown only when allowed, it stays for the later of
// its timer and the main window's readiness, and swallows presses meanwhile.
#include "imageeditor/qt/qrx_splash.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace imageeditor {
namespace {

TEST(SplashState, StaysForTheLaterOfTimerAndReadiness) {
  SplashState s;
  s.Enable(false);
  EXPECT_FALSE(s.Show());
  s.Enable(true);
  ASSERT_TRUE(s.Show());
  EXPECT_FALSE(s.Show());  // once
  bool close = true;
  EXPECT_TRUE(s.FilterPress(&close));  // swallowed, stays
  EXPECT_FALSE(close);
  EXPECT_FALSE(s.TimerExpired());
  EXPECT_TRUE(s.MainWindowReady());
  EXPECT_FALSE(s.showing());
  EXPECT_FALSE(s.FilterPress(&close));  // nothing shown: presses pass

  SplashState early;
  early.Enable(true);
  ASSERT_TRUE(early.Show());
  EXPECT_FALSE(early.MainWindowReady());  // the timer has not run out
  EXPECT_TRUE(early.FilterPress(&close));  // swallowed, and the picture goes
  EXPECT_TRUE(close);
  EXPECT_FALSE(early.showing());
  EXPECT_FALSE(early.TimerExpired());
}

TEST(QrxSplashWindow, SwallowsPressesUntilItGoes) {
  QrxSplash splash(true);
  splash.Show();
  ASSERT_TRUE(splash.showing());
  ASSERT_NE(splash.window(), nullptr);
  EXPECT_TRUE(splash.window()->isVisible());
  QPushButton behind;
  int clicks = 0;
  QObject::connect(&behind, &QPushButton::clicked, [&clicks] { ++clicks; });
  behind.show();
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QKeyEvent space_up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(&behind, &space);
  QApplication::sendEvent(&behind, &space_up);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(splash.showing());
  splash.OnTimer();  // three seconds, main window not ready: it stays
  EXPECT_TRUE(splash.showing());
  splash.CloseWhenReady();
  EXPECT_FALSE(splash.showing());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(splash.window(), nullptr);  // deleted when closed
  QApplication::sendEvent(&behind, &space);
  QApplication::sendEvent(&behind, &space_up);
  EXPECT_EQ(clicks, 1);

  QrxSplash refused(false);
  refused.Show();
  EXPECT_FALSE(refused.showing());
  EXPECT_EQ(refused.window(), nullptr);
}

TEST(QrxSplashWindow, GoesWhenAQuestionWaits) {
  // A box that waits for an answer (a file that cannot be opened at the
  // start) must neither lie under the picture nor lose its clicks to it; a
  // window that waits for nothing leaves the picture alone.
  QrxSplash splash(true);
  splash.Show();
  ASSERT_TRUE(splash.showing());
  QWidget plain;
  plain.show();
  EXPECT_TRUE(splash.showing());
  QMessageBox box(QMessageBox::Warning, QStringLiteral("QRX"), QStringLiteral("ﾌｧｲﾙを開けません。"));
  box.setModal(true);
  box.show();
  EXPECT_FALSE(splash.showing());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(splash.window(), nullptr);
  box.close();
}

}  // namespace
}  // namespace imageeditor
