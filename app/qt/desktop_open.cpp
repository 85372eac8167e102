#include "app/qt/desktop_open.h"

#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace app {

bool OpenWithDesktop(const QUrl& url) {
  if (QDesktopServices::openUrl(url)) return true;
  // A platform plug-in without desktop services (a bare X server, the
  // offscreen and minimal plug-ins) leaves the opener of the desktop
  // conventions, which any session on Linux has.
  return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

}  // namespace app
