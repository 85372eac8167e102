/*
 * Runs one button drag at a time: Begin records the source and puts an event filter on the
 * application, the filter turns mouse moves and the left release into Move and Drop, and Cancel
 * takes down what Begin set up. Drop goes through Cancel before it changes the bar set. An index
 * into the widget list doubles as the bar number in the set, so the two must keep the same order.
 */
#include "app/qt/tool_bar_drag.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "app/qt/tool_bars.h"
#include "app/toolbars.h"

ToolBarDragger::ToolBarDragger(app::ToolBarSet* set, std::vector<CCommandToolBar*>* bars)
    : set_(set), bars_(bars) {}

ToolBarDragger::~ToolBarDragger() {
  if (dragging_) {
    qApp->removeEventFilter(this);
    SetCursor(DragCursor::None);
    if (grabber_) grabber_->releaseMouse();
  }
  // The mark is a child of the bar that last showed it; if that bar has already deleted it, the
  // QPointer is null and the delete does nothing.
  delete mark_.data();
}

void ToolBarDragger::Begin(int source_bar, int source_position, int id, QWidget* grabber) {
  if (dragging_) return;
  dragging_ = true;
  source_bar_ = source_bar;
  id_ = id;
  // A start without a position takes the command's first place on its bar.
  source_position_ = source_position;
  // With ids 5, 0, 7 on the bar and id 7, the position becomes 2; an id that is not on the bar
  // leaves it negative.
  if (source_bar >= 0 && source_position < 0) {
    const app::ToolBar& bar = set_->bar(source_bar);
    for (int j = 0; j < bar.count && j < static_cast<int>(bar.ids.size()); ++j) {
      if (bar.ids[j] == id) {
        source_position_ = j;
        break;
      }
    }
  }
  ShowMark(-1, {});
  SetCursor(source_bar >= 0 ? DragCursor::Move : DragCursor::NoDrop);
  grabber_ = grabber;
  if (grabber && grabber->isVisible()) grabber->grabMouse();
  // The moves and the drop are seen wherever the mouse events go.
  qApp->installEventFilter(this);
}

// Hidden bars and null entries are skipped and the first match in list order wins; the local point
// is written only on a hit.
int ToolBarDragger::BarAt(QPoint global, QPoint* local) const {
  for (std::size_t i = 0; i < bars_->size(); ++i) {
    CCommandToolBar* bar = (*bars_)[i];
    if (!bar || bar->isHidden()) continue;
    const QPoint at = bar->mapFromGlobal(global);
    if (bar->rect().contains(at)) {
      *local = at;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Qt stacks override cursors, so one is pushed on leaving None, changed in place between shapes
// and popped on returning to None; a second push would leave a drag cursor behind.
void ToolBarDragger::SetCursor(DragCursor cursor) {
  if (cursor == cursor_) return;
  const bool had = cursor_ != DragCursor::None;
  cursor_ = cursor;
  if (cursor == DragCursor::None) {
    if (had) QGuiApplication::restoreOverrideCursor();
    return;
  }
  const Qt::CursorShape shape = cursor == DragCursor::Copy   ? Qt::DragCopyCursor
                                : cursor == DragCursor::Move ? Qt::DragMoveCursor
                                                             : Qt::ForbiddenCursor;
  if (had) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
}

void ToolBarDragger::ShowMark(int bar, const QRect& rect) {
  mark_bar_ = bar;
  mark_rect_ = bar >= 0 ? rect : QRect();
  if (bar < 0 || rect.isEmpty()) {
    if (mark_) mark_->hide();
    return;
  }
  CCommandToolBar* owner = (*bars_)[bar];
  if (!mark_) {
    mark_ = new QWidget(owner);
    mark_->setObjectName(QStringLiteral("InsertionMark"));
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark_->setAutoFillBackground(true);
    QPalette palette = mark_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    mark_->setPalette(palette);
  } else if (mark_->parentWidget() != owner) {
    // setParent hides the widget, so the show() below is needed on this path too.
    mark_->setParent(owner);
  }
  mark_->setGeometry(rect);
  mark_->raise();
  mark_->show();
}

void ToolBarDragger::Move(QPoint global, bool ctrl) {
  if (!dragging_) return;
  QPoint local;
  const int bar = BarAt(global, &local);
  if (bar < 0) {
    ShowMark(-1, {});
    SetCursor(DragCursor::NoDrop);
    return;
  }
  SetCursor(source_bar_ < 0 || ctrl ? DragCursor::Copy : DragCursor::Move);
  ShowMark(bar, (*bars_)[bar]->InsertionMarkAt(local));
}

void ToolBarDragger::Drop(QPoint global, bool ctrl) {
  if (!dragging_) return;
  // Cancel leaves source_bar_, source_position_ and id_ as they are, and the calls below still
  // read them.
  Cancel();
  QPoint local;
  const int target = BarAt(global, &local);
  const int position = target >= 0 ? (*bars_)[target]->DropPositionAt(local) : 0;
  set_->Drop(source_bar_, source_position_, target, position, id_, ctrl);
  // The same bar is not named twice: a drop from 2 onto 2 reports (2, -1), from 2 onto 0 reports
  // (0, 2), and from 2 outside the bars (-1, 2).
  if (on_changed_) on_changed_(target, source_bar_ == target ? -1 : source_bar_);
}

void ToolBarDragger::Cancel() {
  if (!dragging_) return;
  dragging_ = false;
  qApp->removeEventFilter(this);
  if (grabber_) grabber_->releaseMouse();
  grabber_ = nullptr;
  ShowMark(-1, {});
  SetCursor(DragCursor::None);
}

bool ToolBarDragger::eventFilter(QObject* watched, QEvent* event) {
  // An application filter sees a mouse event for the window object as well as for the widget;
  // taking widgets only keeps one move or release from being handled twice.
  if (!dragging_ || !watched->isWidgetType()) return false;
  if (event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    Move(mouse->globalPosition().toPoint(), mouse->modifiers() & Qt::ControlModifier);
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return true;
    Drop(mouse->globalPosition().toPoint(), mouse->modifiers() & Qt::ControlModifier);
    return true;
  }
  // Presses during a drag go nowhere.
  return event->type() == QEvent::MouseButtonPress;
}
