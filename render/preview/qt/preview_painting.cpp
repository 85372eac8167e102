/*
 * Drawing helpers for the preview widgets: one copies a picture into a QImage, two draw frames and
 * axes with the caller's painter, and one hands out a shared cursor. The border and axis functions
 * change the painter's pen and leave it changed, so callers set their own pen afterwards.
 */
#include "render/preview/qt/preview_painting.h"

#include <QtGui/QBitmap>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

namespace render::preview {

QImage PictureToImage(const ui::Picture& picture) {
  QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    // RGB32 holds one QRgb per pixel, so a row can be written as an array. Taking the channels
    // apart and joining them with qRgb keeps this independent of how ui::Rgb orders them.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const ui::Rgb c = picture.At(x, y);
      row[x] = qRgb(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c));
    }
  }
  return image;
}

void DrawSunkenBorder(QPainter& painter, int width, int height, int left, int top) {
  const QPalette palette = QApplication::palette();
  // The last column and row are inside the rectangle: 100 x 60 at (0, 0) gives r = 99 and b = 59.
  const int l = left, t = top, r = left + width - 1, b = top + height - 1;
  painter.setPen(palette.color(QPalette::Light));
  painter.drawLine(l, b, r, b);
  painter.drawLine(r, b, r, t);
  painter.setPen(palette.color(QPalette::Shadow));
  painter.drawLine(r - 1, t + 1, l + 1, t + 1);
  painter.drawLine(l + 1, t + 1, l + 1, b - 1);
  // Drawn after the shadow lines, so the inner corners (l + 1, b - 1) and (r - 1, t + 1) end up in
  // this colour.
  painter.setPen(palette.color(QPalette::Midlight));
  painter.drawLine(l + 1, b - 1, r - 1, b - 1);
  painter.drawLine(r - 1, b - 1, r - 1, t + 1);
  painter.setPen(palette.color(QPalette::Dark));
  // Stops at r - 1, and the left line at b - 1, so the light lines keep the outer corners at top
  // right and bottom left.
  painter.drawLine(r - 1, t, l, t);
  painter.drawLine(l, t, l, b - 1);
}

void DrawCurveAxes(QPainter& painter, const ui::Rect& a, const ui::Rect& p) {
  painter.setPen(Qt::black);
  painter.drawLine(a.left, p.bottom, a.right, p.bottom);
  // Each arrow head is two strokes running 5 pixels back from the tip and 2 pixels to either side.
  painter.drawLine(a.right, p.bottom, a.right - 5, p.bottom - 2);
  painter.drawLine(a.right, p.bottom, a.right - 5, p.bottom + 2);
  painter.drawLine(p.right, p.bottom - 2, p.right, p.bottom + 2);
  painter.drawLine(p.left, a.bottom, p.left, a.top);
  painter.drawLine(p.left, a.top, p.left - 2, a.top + 5);
  painter.drawLine(p.left, a.top, p.left + 2, a.top + 5);
  painter.drawLine(p.left - 2, p.top, p.left + 2, p.top);
}

namespace {
QCursor MakeHandleCursor() {
  // A black four-way arrow with a white outline, hot spot in its middle.
  QPixmap pixmap(32, 32);
  // A new QPixmap has undefined contents, so the area around the arrow must be cleared first.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon arrow({QPoint(16, 3), QPoint(21, 9), QPoint(18, 9), QPoint(18, 14), QPoint(23, 14),
                        QPoint(23, 11), QPoint(29, 16), QPoint(23, 21), QPoint(23, 18), QPoint(18, 18),
                        QPoint(18, 23), QPoint(21, 23), QPoint(16, 29), QPoint(11, 23), QPoint(14, 23),
                        QPoint(14, 18), QPoint(9, 18), QPoint(9, 21), QPoint(3, 16), QPoint(9, 11),
                        QPoint(9, 14), QPoint(14, 14), QPoint(14, 9), QPoint(11, 9)});
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow);
  painter.end();
  return QCursor(pixmap, 16, 16);
}
}  // namespace

const QCursor& HandleCursor() {
  // Built on the first call and shared afterwards. A QPixmap needs the running GUI application, so
  // the first call must come after that exists.
  static const QCursor cursor = MakeHandleCursor();
  return cursor;
}

}  // namespace render::preview
