/*
 * Paints the start-up picture into a pixmap and shows it in a window that frees itself. The
 * picture's coordinates are fixed for its 508 x 285 size, so a change of size means moving the
 * drawing too.
 */
#include "app/qt/splash_window.h"

#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QSplashScreen>

namespace {

constexpr int kWidth = 508, kHeight = 285, kShownMilliseconds = 750;

// A key press also dismisses it (a click does already).
class SplashWindow : public QSplashScreen {
 public:
  explicit SplashWindow(const QPixmap& picture) : QSplashScreen(picture) {
    // Nobody keeps a pointer to the window: closing it, by key or by timer, is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
  }

 protected:
  void keyPressEvent(QKeyEvent*) override { close(); }
};

}  // namespace

QPixmap MakeSplashPicture(const std::string& user, const std::string& company,
                          const std::string& version) {
  QPixmap picture(kWidth, kHeight);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(28, 52, 92));
  sky.setColorAt(1, QColor(196, 212, 232));
  painter.fillRect(picture.rect(), sky);
  // A plan of a small house in thin white lines.
  painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
  painter.drawRect(300, 90, 170, 120);
  painter.drawLine(385, 90, 385, 210);
  painter.drawLine(300, 150, 385, 150);
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this
  // is the quarter from twelve to nine o'clock.
  painter.drawArc(385, 180, 30, 30, 90 * 16, 90 * 16);
  painter.setPen(Qt::white);
  QFont title(QStringLiteral("Sans Serif"), 28, QFont::Bold);
  painter.setFont(title);
  painter.drawText(QRect(24, 110, 260, 50), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("ORVANE"));
  QFont small(QStringLiteral("ＭＳ Ｐゴシック"));
  small.setPixelSize(12);
  painter.setFont(small);
  // This overload places the text's baseline, hence the pixel size of 12 added to the wanted top.
  painter.drawText(12, 10 + 12, QStringLiteral("ユーザー名 : ") + QString::fromStdString(user));
  painter.drawText(12, 24 + 12, QStringLiteral("会社名 : ") + QString::fromStdString(company));
  painter.drawText(QRect(0, 0, 507, 284), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("version ") + QString::fromStdString(version));
  return picture;
}

void ShowSplashWindow(QWidget* owner, const std::string& user, const std::string& company,
                      const std::string& version) {
  auto* splash = new SplashWindow(MakeSplashPicture(user, company, version));
  if (owner) {
    const QPoint centre = owner->geometry().center();
    // An owner centred at (800, 600) puts the corner at (546, 458), from halves of 254 and 142.
    splash->move(centre - QPoint(kWidth / 2, kHeight / 2));
  }
  splash->show();
  // With the window as the timer's context, Qt drops the call if a key press has already closed
  // and deleted it.
  QTimer::singleShot(kShownMilliseconds, splash, &QWidget::close);
}
