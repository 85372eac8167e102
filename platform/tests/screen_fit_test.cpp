#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include "platform/qt/screen_fit.h"

namespace platform {
namespace {

// A dialog the toolkit shows where it put it lies, as it shows, within the
// work area with its frame: one partly off the screen is moved in, one
// larger than the screen is cut to the room, one that fits stays put.
TEST(KeepDialogsOnScreen, ADialogShowsWithinTheWorkAreaFrameIncluded) {
  KeepDialogsOnScreen(*qApp);
  KeepDialogsOnScreen(*qApp);  // once is enough
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    QRect asked;  // the dialog's own area before it shows
    bool stays;
  };
  const Case cases[] = {
      {"fits", QRect(work.left() + 40, work.top() + 60, 200, 100), true},
      {"past the right and bottom edges", QRect(work.right() - 100, work.bottom() - 50, 300, 200), false},
      {"above and left of the screen", QRect(work.left() - 80, work.top() - 20, 300, 200), false},
      {"larger than the screen", QRect(work.left() + 10, work.top() + 10, work.width() + 300, work.height() + 300),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    dialog.setGeometry(c.asked);
    dialog.show();
    QApplication::processEvents();
    const QRect framed = dialog.geometry().marginsAdded(WindowFrameMargins(&dialog));
    EXPECT_TRUE(work.contains(framed)) << framed.x() << ", " << framed.y() << " " << framed.width() << " x "
                                       << framed.height() << " on " << work.width() << " x " << work.height();
    if (c.stays) EXPECT_EQ(dialog.geometry(), c.asked);
  }
  // A plain window is the program's to place.
  QWidget window;
  window.setGeometry(work.right() - 100, work.top() + 60, 300, 200);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.geometry().topLeft(), QPoint(work.right() - 100, work.top() + 60));
}

// A floating window put back where an earlier run left it: a place on the
// screen holds; one past its edges, or on a screen taken away since, is
// moved in, the window whole on the screen with its frame.
TEST(MoveToKeptPlace, AWindowComesBackOnTheScreen) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    QPoint kept;
    bool stays;
  };
  const Case cases[] = {
      {"on the screen", work.topLeft() + QPoint(37, 81), true},
      {"past the right and bottom edges", work.bottomRight() - QPoint(50, 20), false},
      {"on a screen to the right, gone", QPoint(work.right() + 1700, work.top() + 200), false},
      {"on a screen above and to the left, gone", QPoint(work.left() - 1900, work.top() - 1300), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window(nullptr, Qt::Tool);
    window.resize(240, 130);
    MoveToKeptPlace(&window, c.kept);
    window.show();
    QApplication::processEvents();
    const QRect framed = window.frameGeometry();
    EXPECT_TRUE(work.contains(framed)) << framed.x() << ", " << framed.y() << " " << framed.width() << " x "
                                       << framed.height() << " on " << work.width() << " x " << work.height();
    if (c.stays) EXPECT_EQ(window.frameGeometry().topLeft(), c.kept);
  }
}

// A tool bar floated on a screen that is gone comes back onto the screen
// when the main window's bar layout is restored; one floated on the screen
// stays where it was.
TEST(KeepFloatingToolBarsOnScreen, AFloatingBarRestoredOffTheScreenComesBack) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QPoint floated : {work.topLeft() + QPoint(120, 90), QPoint(work.right() + 3000, work.bottom() + 2000)}) {
    QByteArray state;
    {
      QMainWindow earlier;
      QToolBar* bar = earlier.addToolBar(QStringLiteral("bar"));
      bar->setObjectName(QStringLiteral("bar"));
      bar->addAction(QStringLiteral("x"));
      earlier.show();
      bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
      bar->setGeometry(QRect(floated, QSize(90, 30)));
      bar->show();
      QApplication::processEvents();
      ASSERT_TRUE(bar->isFloating());
      state = earlier.saveState();
    }
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
    bar->setObjectName(QStringLiteral("bar"));
    bar->addAction(QStringLiteral("x"));
    ASSERT_TRUE(window.restoreState(state));
    KeepFloatingToolBarsOnScreen(&window);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(bar->isFloating());
    EXPECT_TRUE(work.contains(bar->frameGeometry()))
        << bar->frameGeometry().x() << ", " << bar->frameGeometry().y() << " on " << work.width() << " x "
        << work.height();
    if (work.contains(QRect(floated, QSize(90, 30)).marginsAdded(WindowFrameMargins(nullptr))))
      EXPECT_EQ(bar->frameGeometry().topLeft(), floated);
  }
}

}  // namespace
}  // namespace platform
