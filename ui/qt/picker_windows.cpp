#include "ui/qt/picker_windows.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <optional>

#include "ui/qt/qt_canvas.h"

namespace ui {
namespace {

std::optional<PickerKey> KeyOf(int key) {
  switch (key) {
    case Qt::Key_Home: return PickerKey::Home;
    case Qt::Key_End: return PickerKey::End;
    case Qt::Key_Left: return PickerKey::Left;
    case Qt::Key_Up: return PickerKey::Up;
    case Qt::Key_Right: return PickerKey::Right;
    case Qt::Key_Down: return PickerKey::Down;
    default: return std::nullopt;
  }
}

// A two-pixel 3-D border: raised or sunken.
void Border(QPainter& painter, const QRect& r, bool raised) {
  const QColor outer_tl = raised ? Qt::white : Qt::black, outer_br = raised ? Qt::black : Qt::white;
  const QColor inner_tl = raised ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80);
  const QColor inner_br = raised ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0);
  auto frame = [&](const QRect& q, const QColor& tl, const QColor& br) {
    painter.setPen(tl);
    painter.drawLine(q.topLeft(), q.topRight());
    painter.drawLine(q.topLeft(), q.bottomLeft());
    painter.setPen(br);
    painter.drawLine(q.bottomLeft(), q.bottomRight());
    painter.drawLine(q.topRight(), q.bottomRight());
  };
  frame(r, outer_tl, outer_br);
  frame(r.adjusted(1, 1, -1, -1), inner_tl, inner_br);
}

}  // namespace

NumberPickerWindow::NumberPickerWindow(QWidget* owner) : QWidget(owner, Qt::Popup) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
}

void NumberPickerWindow::Popup(int x, int y) {
  logic.cell_size = 22;
  QFont number_font("Arial");
  number_font.setPixelSize(14);
  setFont(number_font);
  setFixedSize(logic.client_width(), logic.client_height());
  const Point corner = PlaceAtAnchor(x, y, width(), height(), anchor);
  move(corner.x, corner.y);
  show();
  setFocus();
}

void NumberPickerWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  for (int n = 1; n <= logic.count; ++n) {
    const Rect cell = logic.CellRect(n);
    const QRect r(cell.left, cell.top, cell.width(), cell.height());
    const unsigned color = n - 1 < static_cast<int>(colors.size()) ? colors[n - 1] : 0;
    painter.fillRect(r, ToQColor(color));
    Border(painter, r.adjusted(0, 0, -1, -1), n == logic.current);
    const QString number = QString::number(n);
    painter.setPen(Qt::black);
    painter.drawText(r.left() + 3, r.top() + 2 + painter.fontMetrics().ascent(), number);
    painter.setPen(Qt::white);
    painter.drawText(r.left() + 2, r.top() + 1 + painter.fontMetrics().ascent(), number);
  }
}

void NumberPickerWindow::Apply(PickerAction action) {
  if (action == PickerAction::Redraw) update();
  if (action == PickerAction::NotifyAndClose) {
    if (on_choose) on_choose(logic.current);
    close();
  }
}

void NumberPickerWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Apply(PickerAction::NotifyAndClose);
    return;
  }
  if (const auto key = KeyOf(event->key())) Apply(logic.Key(*key));
}

void NumberPickerWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.Press(logic.HitTest(p.x(), p.y())));
}

void NumberPickerWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.Move(logic.HitTest(p.x(), p.y())));
}

void NumberPickerWindow::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.Release(logic.HitTest(p.x(), p.y())));
}

void NumberPickerWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.DoubleClick(logic.HitTest(p.x(), p.y())));
}

void NumberPickerWindow::focusOutEvent(QFocusEvent*) { close(); }

BitmapPickerWindow::BitmapPickerWindow(QWidget* owner) : QWidget(owner, Qt::Popup) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
}

void BitmapPickerWindow::Popup(int x, int y) {
  logic.SetStrip(strip.isNull() ? 0 : strip.width(), strip.isNull() ? 0 : strip.height());
  setFixedSize(logic.client_width(), logic.client_height());
  const Point corner = PlaceAtAnchor(x, y, width(), height(), anchor);
  move(corner.x, corner.y);
  show();
  setFocus();
}

void BitmapPickerWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  for (int i = 0; i < logic.picture_count; ++i) {
    const Rect cell = logic.CellRect(i);
    const QRect r(cell.left, cell.top, cell.width(), cell.height());
    painter.save();
    painter.setClipRect(r);
    const QRect source(i * logic.picture_width, 0, logic.picture_width, logic.picture_height);
    painter.drawPixmap(r.center().x() - logic.picture_width / 2 + 1,
                       r.center().y() - logic.picture_height / 2 + 1, strip, source.x(), source.y(),
                       source.width(), source.height());
    painter.restore();
    Border(painter, r.adjusted(0, 0, -1, -1), i != logic.current);
  }
}

void BitmapPickerWindow::Apply(PickerAction action) {
  if (action == PickerAction::Redraw) update();
  if (action == PickerAction::NotifyAndClose) {
    if (on_choose) on_choose(notify_value);
    close();
  }
}

void BitmapPickerWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Apply(PickerAction::NotifyAndClose);
    return;
  }
  if (const auto key = KeyOf(event->key())) Apply(logic.Key(*key));
}

void BitmapPickerWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.PressOnCell(logic.HitTest(p.x(), p.y())));
}

void BitmapPickerWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.Move(logic.HitTest(p.x(), p.y())));
}

void BitmapPickerWindow::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Apply(logic.Release(logic.HitTest(p.x(), p.y())));
}

void BitmapPickerWindow::focusOutEvent(QFocusEvent*) { close(); }

}  // namespace ui
