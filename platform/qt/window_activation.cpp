#include "platform/qt/window_activation.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <utility>
#include <vector>

// Xlib's macros (FocusIn, KeyPress, None) would clash with Qt's names: this
// file holds the one call that needs them, after every Qt header.
#ifdef ORV_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#endif
#include <memory>

namespace platform {

namespace {

// Windows that pass the activation on: dialogs and other top-level windows
// that take the focus, not floating tool windows, menus or tool tips.
bool PassesActivationOn(const QWidget& window) {
  switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Tool:
    case Qt::Desktop:
      return false;
    default:
      return !window.testAttribute(Qt::WA_ShowWithoutActivating) &&
             !(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  }
}

#ifdef ORV_HAVE_X11
// Asking for a window's activation under a window manager sends
// _NET_ACTIVE_WINDOW for it to the root window, and the platform gets the
// message back and counts that window focused, whatever window the server
// has focused since. A request for a dialog that has gone by then (OK pressed
// at once, the activation given back to its owner already) made the gone
// dialog the focused window again; destroying its window left the platform
// waiting for a focus-in that never comes (the server's focus is on the
// owner), and it then counted the program inactive: the menu opened
// meanwhile shut, and the keys pressed next (Ctrl+S) reached no window. The
// message for a window no longer shown is dropped.
class StaleActivationFilter : public QAbstractNativeEventFilter {
 public:
  explicit StaleActivationFilter(Display* display)
      : active_window_(static_cast<xcb_atom_t>(XInternAtom(display, "_NET_ACTIVE_WINDOW", False))) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->type != active_window_) return false;
    for (QWindow* window : QGuiApplication::allWindows())
      if (window->handle() && window->winId() == client->window) return !window->isVisible();
    return false;
  }

 private:
  xcb_atom_t active_window_;
};
#endif

class ActivationKeeper : public QObject {
 public:
  explicit ActivationKeeper(QApplication* parent) : QObject(parent) {
    setObjectName(QStringLiteral("orvActivationKeeper"));
#ifdef ORV_HAVE_X11
    auto* x11 = parent->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->display()) {
      activation_filter_ = std::make_unique<StaleActivationFilter>(x11->display());
      parent->installNativeEventFilter(activation_filter_.get());
    }
#endif
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow()) return false;
    if (type == QEvent::WindowActivate) {
      last_active_ = window;
      return false;
    }
    if (!PassesActivationOn(*window)) return false;
    Forget(nullptr);  // windows gone meanwhile
    if (type == QEvent::Show) {
      QWidget* active = QApplication::activeWindow();
      if (!active || active == window) {
        // Nothing is active: the window activated last went (a dialog that
        // comes back at once after its OK, as a new window or the same one,
        // before the activation it gave back arrived), or no window of the
        // program has been active yet (a display without a window manager
        // activates none, not even the main window). The window takes the
        // owner of the one that went, or else the window it belongs to.
        QWidget* before = last_active_;
        if (!before || before == window || !before->isVisible()) {
          QWidget* inherited = before ? OwnerOf(before) : nullptr;
          active = inherited && inherited->isVisible() ? inherited : OwningWindow(*window);
        } else {
          active = nullptr;
        }
      }
      Forget(window);
      if (active && active != window) {
        owners_.emplace_back(window, active);
        // The program has the activation: its new window takes it, as a
        // window manager would see to (without one, a dialog that comes up
        // gets no keys until it is clicked).
        const QPointer<QWidget> shown(window);
        QTimer::singleShot(0, window, [shown] {
          if (shown && shown->isVisible() && !shown->isActiveWindow()) ActivateWindowAgain(shown);
        });
      }
      return false;
    }
    // The entry stays while the window lives: a window that comes up before
    // the activation given back arrives takes the same owner.
    const QPointer<QWidget> owner = OwnerOf(window);
    // The window that goes was the last one active, or its own activation
    // had not arrived yet and its owner still was. (By its hide event the
    // window may already count as inactive.) Asked once the hiding is done:
    // the window system's own handling of a hidden active window would
    // otherwise come after the request. A window shown again by then takes
    // the activation back itself.
    if (owner && (last_active_ == window || last_active_ == owner || !last_active_)) {
      QTimer::singleShot(0, owner, [this, owner] {
        for (const auto& [shown, its_owner] : owners_) {
          if (its_owner == owner && shown && shown->isVisible()) {
            ActivateWindowAgain(shown);
            return;
          }
        }
        ActivateWindowAgain(owner);
      });
    }
    return false;
  }

 private:
  // The visible window a top-level window belongs to: its parent's, or
  // else the program's first visible window that takes the activation.
  static QWidget* OwningWindow(const QWidget& window) {
    if (QWidget* parent = window.parentWidget()) {
      QWidget* top = parent->window();
      return top->isVisible() ? top : nullptr;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window && top->isVisible() && PassesActivationOn(*top) && top->windowType() == Qt::Window)
        return top;
    return nullptr;
  }

  // The owner recorded for `window`, or null.
  QWidget* OwnerOf(const QWidget* window) const {
    for (const auto& [shown, owner] : owners_)
      if (shown == window) return owner;
    return nullptr;
  }

  // Drops the entry of `window`, or with null those whose window is gone.
  void Forget(const QWidget* window) {
    owners_.erase(std::remove_if(owners_.begin(), owners_.end(),
                                 [window](const auto& e) { return window ? e.first == window : e.first.isNull(); }),
                  owners_.end());
  }

  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> owners_;
  QPointer<QWidget> last_active_;  // the top-level window activated last
#ifdef ORV_HAVE_X11
  // Removes itself from the application when it goes.
  std::unique_ptr<QAbstractNativeEventFilter> activation_filter_;
#endif
};

}  // namespace

void KeepActivationAcrossDialogs(QApplication& application) {
  if (application.findChild<QObject*>(QStringLiteral("orvActivationKeeper"), Qt::FindDirectChildrenOnly)) return;
  application.installEventFilter(new ActivationKeeper(&application));
}

void ActivateWindowAgain(QWidget* owner) {
  if (!owner || !owner->isVisible()) return;
  QWidget* window = owner->window();
  window->activateWindow();
#ifdef ORV_HAVE_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;
  // The program has the focus (a window of it goes or comes up while it
  // is active), so it may pass it on.
  XSetInputFocus(display, static_cast<Window>(window->winId()), RevertToParent, CurrentTime);
  XFlush(display);
#endif
}

bool PointerButtonHeld() {
#ifdef ORV_HAVE_X11
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (display) {
      Window root, child;
      int root_x, root_y, x, y;
      unsigned mask = 0;
      if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y, &mask))
        return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    }
  }
#endif
  return QGuiApplication::mouseButtons() != Qt::NoButton;
}

}  // namespace platform
