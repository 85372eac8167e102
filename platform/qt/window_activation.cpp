#include "platform/qt/window_activation.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

// Xlib's macros (FocusIn, KeyPress, None) would clash with Qt's names: this
// file holds the one call that needs them.
#ifdef ORV_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#endif

namespace platform {

void ActivateWindowAgain(QWidget* owner) {
  if (!owner || !owner->isVisible()) return;
  QWidget* window = owner->window();
  window->activateWindow();
#ifdef ORV_HAVE_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;
  // The window asked for the focus, so the program may pass it on.
  XSetInputFocus(display, static_cast<Window>(window->winId()), RevertToParent, CurrentTime);
  XFlush(display);
#endif
}

}  // namespace platform
