// The image editor's start-up picture on screen: a frameless window centred
// on the screen, drawn by code, with the version line; a 3-second timer; and
// an application-wide filter that swallows key and mouse presses while it
// is shown.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QPixmap>

#include "imageeditor/splash_state.h"

class QWidget;

namespace imageeditor {

// The picture (drawn here, so no image file ships): the program's name
// and, at 347, 188, the version line in bold 18-pixel type.
QPixmap MakeQrxSplashPicture();

class QrxSplash : public QObject {
  Q_OBJECT

 public:
  // `allowed`: "General", "SSS" on and a run with a person.
  explicit QrxSplash(bool allowed);
  ~QrxSplash() override;

  // Shows the picture when allowed (once).
  void Show();
  // The main window has finished its start-up.
  void CloseWhenReady();
  bool showing() const { return state_.showing(); }
  QWidget* window() const { return window_; }
  // The timer's end, callable by tests.
  void OnTimer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Close();

  SplashState state_;
  QPointer<QWidget> window_;
};

}  // namespace imageeditor
