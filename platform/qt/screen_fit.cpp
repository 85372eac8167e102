#include "platform/qt/screen_fit.h"

#include <algorithm>

#include <QtCore/QEvent>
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
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (window->isWindow() && (window->windowType() == Qt::Dialog || window->windowType() == Qt::Sheet))
      Keep(window);
    return false;
  }

 private:
  // Before the first show the dialog stands where its toolkit placed it,
  // which leaves out the window manager's frame. A dialog that nobody
  // placed (the toolkit leaves that to the window manager on this desktop,
  // which puts it where it finds room, the screen's top-left corner) opens
  // centred over the window it belongs to: its owner, else the active one.
  static void Keep(QWidget* window) {
    const QSize room = RoomForWindow(window);
    if (window->width() > room.width() || window->height() > room.height())
      window->resize(window->size().boundedTo(room));
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (owner == window || (owner && !owner->isVisible())) owner = nullptr;
    // Not framed yet, the dialog will most likely get its owner's frame.
    const QMargins frame = WindowFrameMargins(owner && !window->isVisible() ? owner : window);
    const QPoint corner = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
    QPoint wanted = corner;
    if (owner && !window->testAttribute(Qt::WA_Moved)) {
      const QSize outer = window->size().grownBy(frame);
      const QRect over = owner->frameGeometry();
      wanted = over.topLeft() + QPoint((over.width() - outer.width()) / 2, (over.height() - outer.height()) / 2);
    }
    const QPoint delta = FrameCornerInWorkArea(window, wanted, owner ? WorkAreaOf(owner) : QRect()) - corner;
    if (!delta.isNull()) window->move(window->pos() + delta);
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    // The place counts as asked for, or the window manager places it anew.
    handle->setPosition(handle->position());
  }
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
