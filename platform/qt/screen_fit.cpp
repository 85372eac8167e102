#include "platform/qt/screen_fit.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

namespace platform {

QMargins WindowFrameMargins(const QWidget* window) {
  const QMargins reserved(kReservedBorder, kReservedTitleBar, kReservedBorder, kReservedBorder);
  if (window == nullptr || !window->isWindow() || !window->isVisible()) return reserved;
  const QRect frame = window->frameGeometry(), inner = window->geometry();
  const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                       frame.right() - inner.right(), frame.bottom() - inner.bottom());
  // No frame at all: none came yet, or a window manager that frames later.
  if (known.isNull()) return reserved;
  return known;
}

QRect WorkAreaOf(const QWidget* window) {
  QScreen* screen = window != nullptr ? window->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize RoomForWindow(const QWidget* window) {
  const QRect work = WorkAreaOf(window);
  const QMargins frame = WindowFrameMargins(window);
  return QSize(std::max(1, work.width() - frame.left() - frame.right()),
               std::max(1, work.height() - frame.top() - frame.bottom()));
}

QPoint FrameCornerInWorkArea(const QWidget* window, QPoint corner, const QRect& given) {
  const QRect work = given.isValid() ? given : WorkAreaOf(window);
  const QMargins frame = WindowFrameMargins(window);
  const int width = window->width() + frame.left() + frame.right();
  const int height = window->height() + frame.top() + frame.bottom();
  const int x = std::max(work.left(), std::min(corner.x(), work.right() + 1 - width));
  const int y = std::max(work.top(), std::min(corner.y(), work.bottom() + 1 - height));
  return QPoint(x, y);
}

QRect WorkAreaAt(QPoint point) {
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void MoveToKeptPlace(QWidget* window, QPoint frame_corner) {
  window->move(FrameCornerInWorkArea(window, frame_corner, WorkAreaAt(frame_corner)));
}

void KeepFloatingToolBarsOnScreen(QWidget* main_window) {
  for (QToolBar* bar : main_window->findChildren<QToolBar*>())
    if (bar->isFloating()) MoveToKeptPlace(bar, bar->frameGeometry().topLeft());
}

void RestoreKeptGeometry(QWidget* window, const QRect& own_area) {
  // The window's own area is placed, not its frame: the frame is not known
  // before the window manager has put it round the window, and a frame's
  // corner placed by the frame reserved for it would put the window's own
  // area off by the difference at every start.
  const QMargins frame = WindowFrameMargins(window);
  const QRect work = WorkAreaAt(own_area.topLeft());
  const QSize room(std::max(1, work.width() - frame.left() - frame.right()),
                   std::max(1, work.height() - frame.top() - frame.bottom()));
  const QSize size = own_area.size().boundedTo(room);
  window->resize(size);
  const QPoint inset(frame.left(), frame.top());
  const QPoint corner = FrameCornerInWorkArea(window, own_area.topLeft() - inset, work);
  window->setGeometry(QRect(corner + inset, size));
}

namespace {

class DialogKeeper : public QObject {
 public:
  explicit DialogKeeper(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("orvDialogKeeper")); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
      if (window->isWindow() && (window->windowType() == Qt::Dialog || window->windowType() == Qt::Sheet))
        Keep(window);
    } else if (!asked_.isEmpty() && asked_.contains(window)) {
      Settle(window, event->type());
    }
    return false;
  }

 private:
  // The owner a dialog is centred over: its parent's window, else the
  // active one; none when that is the dialog itself or hidden.
  static QWidget* OwnerOf(QWidget* window) {
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (owner == window || (owner && !owner->isVisible())) return nullptr;
    return owner;
  }

  // Moves the window so that its frame, of the given margins, stands
  // centred over the owner, as far as the owner's work area lets it.
  static void CentreOver(QWidget* window, QWidget* owner, const QMargins& frame) {
    const QPoint corner = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
    const QSize outer = window->size().grownBy(frame);
    const QRect over = owner->frameGeometry();
    const QPoint wanted =
        over.topLeft() + QPoint((over.width() - outer.width()) / 2, (over.height() - outer.height()) / 2);
    const QPoint delta = FrameCornerInWorkArea(window, wanted, WorkAreaOf(owner)) - corner;
    if (!delta.isNull()) window->move(window->pos() + delta);
  }

  // Before the first show the dialog stands where its toolkit placed it,
  // which leaves out the window manager's frame. A dialog that nobody
  // placed (the toolkit leaves that to the window manager on this desktop,
  // which puts it where it finds room, the screen's top-left corner) opens
  // centred over the window it belongs to: its owner, else the active one.
  void Keep(QWidget* window) {
    asked_.remove(window);
    const QSize room = RoomForWindow(window);
    if (window->width() > room.width() || window->height() > room.height())
      window->resize(window->size().boundedTo(room));
    QWidget* owner = OwnerOf(window);
    const bool framed = window->isVisible() && window->frameGeometry() != window->geometry();
    // Not framed yet, the dialog will most likely get its owner's frame.
    const QMargins frame = WindowFrameMargins(owner && !window->isVisible() ? owner : window);
    if (owner && !window->testAttribute(Qt::WA_Moved)) {
      CentreOver(window, owner, frame);
      // The frame is a guess until the window manager frames the dialog.
      if (!framed) Track(window);
    } else {
      const QPoint corner = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
      const QPoint delta = FrameCornerInWorkArea(window, corner, owner ? WorkAreaOf(owner) : QRect()) - corner;
      if (!delta.isNull()) window->move(window->pos() + delta);
    }
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    // The place counts as asked for, or the window manager places it anew.
    handle->setPosition(handle->position());
  }

  // The window manager may frame a dialog after it shows, and on a busy
  // desktop place it before it has read the place asked for: in the corner
  // it finds free, or a title bar lower with the place taken as its frame's.
  // Once the frame is known, a dialog the window manager put elsewhere than
  // asked is centred again with its real frame; one that stands where it
  // was asked keeps its place, and one that someone moved before the frame
  // came is theirs.
  void Settle(QWidget* window, QEvent::Type type) {
    if (type == QEvent::Hide) {
      asked_.remove(window);
      return;
    }
    const bool framed = window->frameGeometry() != window->geometry();
    const bool where_asked = window->geometry().topLeft() == asked_.value(window);
    if (!framed) {
      if (type == QEvent::Move && !where_asked) asked_.remove(window);
      return;
    }
    asked_.remove(window);
    if (where_asked) return;
    if (QWidget* owner = OwnerOf(window)) CentreOver(window, owner, WindowFrameMargins(window));
  }

  void Track(QWidget* window) {
    if (!asked_.contains(window))
      connect(window, &QObject::destroyed, this, [this, window] { asked_.remove(window); });
    asked_.insert(window, window->geometry().topLeft());
  }

  // The place asked for each dialog centred over its owner before its frame
  // was known, until the window manager has framed it.
  QHash<const QWidget*, QPoint> asked_;
};

}  // namespace

void KeepDialogsOnScreen(QApplication& application) {
  if (application.findChild<QObject*>(QStringLiteral("orvDialogKeeper"), Qt::FindDirectChildrenOnly)) return;
  application.installEventFilter(new DialogKeeper(&application));
}

void ResizeWithinScreen(QWidget* window, QSize wanted) {
  window->resize(wanted.boundedTo(RoomForWindow(window)));
}

FittingScrollArea::FittingScrollArea(QWidget* content, std::function<QSize()> room, QWidget* parent)
    : QScrollArea(parent), room_(std::move(room)) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(content);
}

// The content's layout is brought up to date first: rows shown or hidden
// before the window first shows are counted as they are now.
QSize FittingScrollArea::sizeHint() const {
  if (QLayout* layout = widget()->layout()) layout->activate();
  return Fit(widget()->sizeHint());
}

QSize FittingScrollArea::minimumSizeHint() const {
  if (QLayout* layout = widget()->layout()) layout->activate();
  return Fit(widget()->minimumSizeHint());
}

bool FittingScrollArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    // At once, as one layout of the whole window would have grown it.
    if (QWidget* holder = parentWidget(); holder && holder->layout()) holder->layout()->activate();
  }
  return QScrollArea::eventFilter(watched, event);
}

QSize FittingScrollArea::Fit(QSize wanted) const {
  constexpr int kSmallest = 60;
  const QSize room = room_ ? room_().expandedTo(QSize(kSmallest, kSmallest)) : wanted;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  int width = wanted.width(), height = wanted.height();
  if (height > room.height()) {
    height = room.height();
    width += bar;
  }
  if (width > room.width()) {
    width = room.width();
    height = std::min(height + bar, room.height());
  }
  return QSize(width, height);
}

}  // namespace platform
