#include "ui/qt/qt_canvas.h"

#include <QtGui/QPainter>

namespace ui {

QColor ToQColor(Rgb color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

void QtCanvas::Fill(const Rect& rect, Rgb color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter_.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), ToQColor(color));
}

void QtCanvas::Frame(const Rect& rect, Rgb color) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter_.save();
  painter_.setPen(QPen(ToQColor(color), 0));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
  painter_.restore();
}

void QtCanvas::Line(int x0, int y0, int x1, int y1, Rgb color) {
  painter_.save();
  painter_.setPen(QPen(ToQColor(color), 0));
  painter_.drawLine(x0, y0, x1, y1);
  painter_.restore();
}

void QtCanvas::Ellipse(const Rect& rect, Rgb pen, bool null_pen) {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setPen(null_pen ? QPen(Qt::NoPen) : QPen(ToQColor(pen), 1));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
  painter_.restore();
}

void QtCanvas::Text(int x, int y, std::string_view utf8, Rgb color) {
  painter_.save();
  painter_.setPen(ToQColor(color));
  const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
  painter_.restore();
}

void QtCanvas::Invert(const Rect& rect) {
  painter_.save();
  painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::white);
  painter_.restore();
}

}  // namespace ui
