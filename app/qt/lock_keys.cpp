/*
 * Reads both lock keys from the X keyboard indicators; each early return leaves the state unknown.
 */
#include "app/qt/lock_keys.h"

#include <QtGui/QGuiApplication>

#ifdef ORV_HAVE_X11
#include <X11/XKBlib.h>
#include <QtGui/qguiapplication_platform.h>
#endif

LockKeyState CurrentLockKeys() {
  LockKeyState state;
#ifdef ORV_HAVE_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return state;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return state;
  // The indicators by name: their positions differ between keymaps.
  auto indicator = [display](const char* name, bool* on) {
    // True means the atom is not created: a name the server has never seen gives None and counts
    // as missing, not as off.
    const Atom atom = XInternAtom(display, name, True);
    Bool value = False;
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &value, nullptr, nullptr))
      return false;
    *on = value != False;
    return true;
  };
  // Known only if both are found.
  state.known = indicator("Caps Lock", &state.caps) && indicator("Num Lock", &state.num);
#endif
  return state;
}
