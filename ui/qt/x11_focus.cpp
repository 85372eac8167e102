#include "ui/qt/x11_focus.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

// Xlib's macros (FocusIn, KeyPress, None) would clash with Qt's names: this
// file holds the one call that needs them.
#ifdef ORV_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#endif

namespace ui {

void GiveX11FocusNow(QWidget* window) {
#ifdef ORV_HAVE_X11
  if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;
  XSetInputFocus(display, static_cast<Window>(window->window()->winId()), RevertToParent, CurrentTime);
  XFlush(display);
#else
  (void)window;
#endif
}

}  // namespace ui
