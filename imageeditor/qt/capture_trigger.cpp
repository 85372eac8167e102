/*
 * Waits for one global hot key or right click on X11 and then emits `triggered` once. Arming grabs
 * the input on the root window, and the native event filter installed by the constructor
 * recognises the grabbed event. Each arming first drops the previous one, and firing disarms too,
 * so a further capture needs a new call. Without X11 support both arming methods return false.
 */
#include "imageeditor/qt/capture_trigger.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#ifdef ORV_HAVE_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <QtGui/qguiapplication_platform.h>
#endif

namespace imageeditor {

#ifdef ORV_HAVE_X11
namespace {

Display* X11Display() {
  // The X11 interface is null when Qt runs on another platform plugin, so arming then fails
  // cleanly with false.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}

// Caps Lock and Num Lock must not keep the hot key from working: the key is
// grabbed with every combination of them.
constexpr unsigned kLockCombinations[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// A grab refused by the server (another client holds it) arrives as an
// error; it is caught here instead of ending the program.
bool g_grab_failed = false;
// Xlib hands no user data to its handler, hence the global flag. Errors other than BadAccess are
// swallowed while this handler is installed.
int CatchGrabError(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) g_grab_failed = true;
  return 0;
}

}  // namespace
#endif

CaptureTrigger::CaptureTrigger(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

CaptureTrigger::~CaptureTrigger() {
  Disarm();
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

// `key` counts from 0 for F1, so 10 is F11 and 11 is F12. On false nothing stays armed, not even
// an earlier trigger.
bool CaptureTrigger::ArmHotKey(int key, bool ctrl, bool alt, bool shift) {
  Disarm();
#ifdef ORV_HAVE_X11
  Display* display = X11Display();
  if (!display || key < 0 || key > 11) return false;
  const KeyCode code = XKeysymToKeycode(display, static_cast<KeySym>(XK_F1 + key));
  // Zero means that the keyboard has no such key.
  if (code == 0) return false;
  unsigned modifiers = 0;
  if (ctrl) modifiers |= ControlMask;
  if (alt) modifiers |= Mod1Mask;
  if (shift) modifiers |= ShiftMask;
  // Flushes out errors of earlier requests while the old handler is still in place, so that they
  // are not taken for a refused grab.
  XSync(display, False);
  g_grab_failed = false;
  auto* previous = XSetErrorHandler(CatchGrabError);
  const Window root = DefaultRootWindow(display);
  for (unsigned locks : kLockCombinations)
    XGrabKey(display, code, modifiers | locks, root, False, GrabModeAsync, GrabModeAsync);
  // Grab requests have no reply; an error could otherwise arrive after the old handler is back.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (g_grab_failed) {
    // Some of the four grabs may have succeeded, so all are released.
    for (unsigned locks : kLockCombinations) XUngrabKey(display, code, modifiers | locks, root);
    XFlush(display);
    return false;
  }
  kind_ = Kind::kKey;
  keycode_ = code;
  modifiers_ = modifiers;
  return true;
#else
  (void)key, (void)ctrl, (void)alt, (void)shift;
  return false;
#endif
}

bool CaptureTrigger::ArmRightClick() {
  Disarm();
#ifdef ORV_HAVE_X11
  Display* display = X11Display();
  if (!display) return false;
  XSync(display, False);
  g_grab_failed = false;
  auto* previous = XSetErrorHandler(CatchGrabError);
  // AnyModifier covers the lock keys in one grab, and such a request fails as a whole, so a
  // refusal leaves nothing to release.
  XGrabButton(display, Button3, AnyModifier, DefaultRootWindow(display), False, ButtonPressMask,
              GrabModeAsync, GrabModeAsync, None, None);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (g_grab_failed) return false;
  kind_ = Kind::kButton;
  return true;
#else
  return false;
#endif
}

void CaptureTrigger::Disarm() {
#ifdef ORV_HAVE_X11
  Display* display = X11Display();
  if (display && kind_ == Kind::kKey) {
    // Must use the same code and modifiers as the grab, which is why ArmHotKey keeps them.
    for (unsigned locks : kLockCombinations)
      XUngrabKey(display, keycode_, modifiers_ | locks, DefaultRootWindow(display));
    XFlush(display);
  } else if (display && kind_ == Kind::kButton) {
    XUngrabButton(display, Button3, AnyModifier, DefaultRootWindow(display));
    XFlush(display);
  }
#endif
  kind_ = Kind::kNone;
}

void CaptureTrigger::Fire() {
  // Releases the grab first, so that input during the capture reaches other programs again and
  // cannot fire twice.
  Disarm();
  // After the event: the capture may show and hide windows.
  QTimer::singleShot(0, this, [this] { emit triggered(); });
}

bool CaptureTrigger::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
#ifdef ORV_HAVE_X11
  // `message` may be read as an xcb event only when the type says so.
  if (kind_ == Kind::kNone || type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client and is not part of the event's type.
  const int response = event->response_type & 0x7F;
  if (kind_ == Kind::kKey && response == XCB_KEY_PRESS) {
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Drops lock keys and mouse buttons from the state: Ctrl with Num Lock on still compares equal
    // to plain Ctrl.
    const unsigned state = key->state & (ControlMask | Mod1Mask | ShiftMask);
    if (key->detail == keycode_ && state == modifiers_) {
      Fire();
      // True keeps Qt from handling the event any further.
      return true;
    }
  } else if (kind_ == Kind::kButton && response == XCB_BUTTON_PRESS) {
    const auto* button = static_cast<const xcb_button_press_event_t*>(message);
    if (button->detail == 3) {
      Fire();
      return true;
    }
  }
#else
  (void)type, (void)message;
#endif
  return false;
}

}  // namespace imageeditor
