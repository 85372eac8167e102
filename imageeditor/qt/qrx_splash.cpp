/*
 * Paints the start-up picture, shows it in a top-level label and closes it again. Show() installs
 * a filter on the whole application and starts a timer; from then on the timer, the end of
 * start-up, key and mouse presses and modal windows are reported to state_, whose answers decide
 * when Close() runs. The label deletes itself once closed, so window_ is a guarded pointer that
 * then becomes null.
 */
#include "imageeditor/qt/qrx_splash.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include "imageeditor/qrx_startup.h"

namespace imageeditor {

QPixmap MakeQrxSplashPicture() {
  QPixmap picture(520, 240);
  QPainter p(&picture);
  QLinearGradient sky(0, 0, 0, picture.height());
  sky.setColorAt(0, QColor(32, 64, 128));
  sky.setColorAt(1, QColor(8, 16, 48));
  p.fillRect(picture.rect(), sky);
  // A strip of colour swatches: what the program works with.
  for (int i = 0; i < 12; ++i) {
    // The hue step of 30 ends at 330, inside the 0 to 359 range; the last swatch starts at 24 + 11
    // x 38 = 442 and fits the width of 520.
    p.fillRect(24 + i * 38, 150, 30, 16, QColor::fromHsv(i * 30, 200, 230));
  }
  p.setPen(Qt::white);
  QFont title(QStringLiteral("Sans"));
  title.setPixelSize(44);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QPoint(24, 80), QStringLiteral("QRX"));
  QFont name(QStringLiteral("Sans"));
  name.setPixelSize(18);
  p.setFont(name);
  p.drawText(QPoint(24, 112), QStringLiteral("Raster image editor"));
  QFont version(QStringLiteral("Arial"));
  version.setPixelSize(18);
  version.setBold(true);
  p.setFont(version);
  // drawText() takes the baseline, so the ascent is added to make 188 the top of the text.
  p.drawText(QPoint(347, 188 + QFontMetrics(version).ascent()), QString::fromStdString(QrxVersionLine()));
  return picture;
}

QrxSplash::QrxSplash(bool allowed) {
  state_.Enable(allowed);
  // The picture goes with the application even when it was never closed.
  if (qApp) connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
      // Deletion on close is left to the event loop, which is ending here, so the window is
      // deleted directly; if it has already gone, the pointer is null and delete does nothing.
      Close();
      delete window_;
    });
}

QrxSplash::~QrxSplash() {
  // With the application gone there is no filter to remove, and no widget may be destroyed.
  if (!qApp) return;
  qApp->removeEventFilter(this);
  delete window_;
}

void QrxSplash::Show() {
  if (!state_.Show()) return;
  auto* label = new QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  label->setAttribute(Qt::WA_DeleteOnClose);
  const QPixmap picture = MakeQrxSplashPicture();
  label->setPixmap(picture);
  label->setFixedSize(picture.size());
  label->setCursor(Qt::ArrowCursor);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    label->move(area.center() - QPoint(picture.width() / 2, picture.height() / 2));
  }
  window_ = label;
  label->show();
  // Paints at once; otherwise the picture would wait for the event loop while start-up work keeps
  // it from running.
  label->repaint();
  qApp->installEventFilter(this);
  QTimer::singleShot(SplashState::kMinimumMilliseconds, this, &QrxSplash::OnTimer);
}

void QrxSplash::OnTimer() {
  if (state_.TimerExpired()) Close();
}

void QrxSplash::CloseWhenReady() {
  if (state_.MainWindowReady()) Close();
}

// May run more than once: removing an absent filter does nothing, and window_ is null after the
// label's deletion.
void QrxSplash::Close() {
  if (qApp) qApp->removeEventFilter(this);
  if (window_) window_->close();
}

bool QrxSplash::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // Taking the shortcut check keeps a key's shortcut from firing; the key
    // press that follows decides.
    case QEvent::ShortcutOverride: return state_.showing();
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
      bool close = false;
      // Returning true keeps the press from its target; whether it also closes the picture is a
      // separate answer.
      const bool swallow = state_.FilterPress(&close);
      if (close) Close();
      return swallow;
    }
    case QEvent::Show: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // The picture stays on top and would cover a modal dialog. The state is asked only after the
      // widget tests pass, so other windows do not affect it.
      if (widget && widget != window_ && widget->isWindow() && widget->isModal() &&
          state_.ModalWindowShown())
        Close();
      return QObject::eventFilter(watched, event);
    }
    default: return QObject::eventFilter(watched, event);
  }
}

}  // namespace imageeditor
