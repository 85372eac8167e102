#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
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

}  // namespace
}  // namespace platform
