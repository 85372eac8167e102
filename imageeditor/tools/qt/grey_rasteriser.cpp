#include "imageeditor/tools/qt/grey_rasteriser.h"

#include <cstring>

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace imageeditor {

Status QtGreyRasteriser::Draw(int w, int h, int kind, const DibRect& shape, ViewPoint from,
                              ViewPoint to, int pen, HDIB* grey) {
  QImage picture(w, h, QImage::Format_Grayscale8);
  if (picture.isNull()) return kOutOfMemory;
  picture.fill(0);
  {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Square corners on rectangles, round ends on lines.
    QPen white(Qt::white, pen, Qt::SolidLine, kind == 4 ? Qt::RoundCap : Qt::SquareCap,
               kind == 4 ? Qt::RoundJoin : Qt::MiterJoin);
    white.setCosmetic(pen <= 1);  // one pixel whatever the coordinates
    p.setPen(white);
    p.setBrush(kind == 1 || kind == 3 ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    const QRect r(shape.left, shape.top, RectWidth(shape), RectHeight(shape));
    switch (kind) {
      case 0: case 1: {
        // Rectangles as filled bands: Qt's pen leaves out a corner pixel
        // of rectangles that reach past the picture's left edge. The pen
        // straddles the edge: width / 2 outside, the rest inside.
        const QRect outer(QPoint(shape.left - pen / 2, shape.top - pen / 2),
                          QPoint(shape.right - 1 + (pen - 1) / 2, shape.bottom - 1 + (pen - 1) / 2));
        if (kind == 1 || outer.width() <= 2 * pen || outer.height() <= 2 * pen) {
          p.fillRect(outer, Qt::white);
        } else {
          p.fillRect(QRect(outer.left(), outer.top(), outer.width(), pen), Qt::white);
          p.fillRect(QRect(outer.left(), outer.bottom() - pen + 1, outer.width(), pen), Qt::white);
          p.fillRect(QRect(outer.left(), outer.top(), pen, outer.height()), Qt::white);
          p.fillRect(QRect(outer.right() - pen + 1, outer.top(), pen, outer.height()), Qt::white);
        }
        break;
      }
      case 2: case 3: p.drawEllipse(r.adjusted(0, 0, -1, -1)); break;
      default:
        p.drawLine(from.x, from.y, to.x, to.y);
        p.drawLine(to.x, to.y, from.x, from.y);
        break;
    }
  }
  HDIB made;
  if (const Status s = CreateDIB(&made, static_cast<std::uint32_t>(w),
                                 static_cast<std::uint32_t>(h), 8, true, 0, 0, 0);
      Failed(s))
    return s;
  DibAccess a(made);
  for (int y = 0; y < h; ++y) std::memcpy(a.row(y), picture.constScanLine(y), static_cast<std::size_t>(w));
  *grey = std::move(made);
  return kOk;
}

}  // namespace imageeditor
