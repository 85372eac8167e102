#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

#include "app/command_line.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

class DrawingViewInputTest : public ViewFixture {
 protected:
  void SetUp() override {
    view = std::make_unique<DrawingView>(app, doc);
    view->resize(400, 300);
    view->show();
    QApplication::setActiveWindow(view.get());
    view->setFocus();
    Drain();
    view->transform().SetScreenRect(0, 0, 400, 300);
    view->transform().SetWorldWindow(0, 0, 400, 300, 0);
  }
  void TearDown() override { view.reset(); }
  void Drain() {
    for (int i = 0; i < 10000 && view->IsPassRunning(); ++i) QCoreApplication::processEvents();
  }
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(view.get(), &event);
  }
  std::unique_ptr<DrawingView> view;
};

TEST_F(DrawingViewInputTest, CrossHairIsAnOverlayOverTheUntouchedPicture) {
  if (!view->hasFocus()) GTEST_SKIP() << "the platform gives no focus";
  Send(QEvent::MouseMove, {50, 60}, Qt::NoButton, Qt::NoButton);
  // Idle input shows the full cross-hair of the application's own request.
  const input::Overlay& overlay = view->input().tracker().overlay();
  ASSERT_EQ(overlay.lines.size(), 2u);
  EXPECT_EQ(overlay.lines[0].a.y, 60);
  const QImage shown = view->grab().toImage();
  EXPECT_LT(qRed(shown.pixel(200, 60)), 128);
  EXPECT_LT(qRed(shown.pixel(50, 200)), 128);
  EXPECT_GT(qRed(shown.pixel(200, 100)), 128);
  // The backing image never holds the feedback.
  EXPECT_GT(qRed(view->backing_image().pixel(200, 60)), 128);
  // A move elsewhere takes the old hairs away.
  Send(QEvent::MouseMove, {70, 90}, Qt::NoButton, Qt::NoButton);
  const QImage moved = view->grab().toImage();
  EXPECT_GT(qRed(moved.pixel(200, 60)), 128);
  EXPECT_LT(qRed(moved.pixel(200, 90)), 128);
}

TEST_F(DrawingViewInputTest, CtrlWheelZoomsAndMiddleClickCentres) {
  const double width = view->transform().m_WinWidth;
  QWheelEvent wheel({200, 150}, view->mapToGlobal(QPointF(200, 150)), {}, {0, 120},
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view.get(), &wheel);
  EXPECT_NEAR(view->transform().m_WinWidth, width * 1.5, 1e-6);
  Drain();
  // A middle click without movement centres the window on its point (a
  // move first: the click right after activation is eaten).
  Send(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
  double x, y;
  view->transform().ScreenToWorld(100, 100, &x, &y, 0);
  Send(QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(view->input().router().middle_drag());
  Send(QEvent::MouseButtonRelease, {100, 100}, Qt::MiddleButton, Qt::NoButton);
  Drain();
  EXPECT_FALSE(view->input().router().middle_drag());
  EXPECT_NEAR(view->transform().m_WinWidth, width * 1.5, 1e-6);
  EXPECT_NEAR(view->transform().m_WinCenterX, x, 1e-6);
  EXPECT_NEAR(view->transform().m_WinCenterY, y, 1e-6);
}

TEST_F(DrawingViewInputTest, QtKeysReachTheCommandLineRulesAsVirtualKeys) {
  AppCommandLineHost host(app, nullptr, nullptr);
  CommandLineController line(host);
  line.SetText("12");
  view->input().SetCommandLine(&line);
  QKeyEvent page_up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &page_up);
  EXPECT_TRUE(page_up.isAccepted());
  QKeyEvent page_down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &page_down);
  EXPECT_FALSE(page_down.isAccepted());
  // Characters reach the command line.
  QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
  QCoreApplication::sendEvent(view.get(), &three);
  EXPECT_EQ(line.text(), "123");
  view->input().SetCommandLine(nullptr);
}

TEST_F(DrawingViewInputTest, CommandViewConvertsThroughTheTransform) {
  command::CommandView& cv = view->input();
  const command::Point2d p = cv.ScreenToWorld(100, 100);
  EXPECT_NEAR(p.x, 100, 1);
  EXPECT_NEAR(p.y, 200, 1);
  EXPECT_EQ(cv.Document(), &doc);
  cv.SetLastPoint({1, 2, 3});
  EXPECT_EQ(cv.LastPoint().z, 3);
  const command::Point3d c = cv.Constrain45({0, 0, 0}, {10, -3, 0});
  EXPECT_DOUBLE_EQ(c.y, -10);
}

}  // namespace
}  // namespace view
