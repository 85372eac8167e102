#include "app/qt/pane_pictures.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <vector>

namespace {

// A snap-mode cell: a cross-hair cursor and the mark of what it snaps to.
void DrawSnapCell(QPainter& p, int mode) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  switch (mode) {
    case 0:  // free: a plain arrow
      p.drawLine(3, 3, 12, 12);
      p.drawLine(3, 3, 3, 8);
      p.drawLine(3, 3, 8, 3);
      break;
    case 1:  // end point: a segment with a filled end
      p.drawLine(2, 13, 11, 4);
      p.fillRect(10, 2, 4, 4, Qt::red);
      break;
    case 2:  // middle point
      p.drawLine(2, 13, 13, 2);
      p.fillRect(6, 6, 4, 4, Qt::red);
      break;
    case 3:  // nearest point on a line
      p.drawLine(2, 12, 13, 12);
      p.drawEllipse(QPoint(8, 12), 2, 2);
      p.drawLine(8, 3, 8, 9);
      break;
    case 4:  // intersection
      p.drawLine(2, 2, 13, 13);
      p.drawLine(2, 13, 13, 2);
      p.setPen(QPen(Qt::red, 1));
      p.drawRect(5, 5, 5, 5);
      break;
    case 5:  // centre of a circle
      p.drawEllipse(QPoint(8, 8), 6, 6);
      p.fillRect(7, 7, 2, 2, Qt::red);
      break;
    case 6:  // perpendicular foot
      p.drawLine(2, 13, 13, 13);
      p.drawLine(8, 2, 8, 13);
      p.setPen(QPen(Qt::red, 1));
      p.drawRect(8, 10, 3, 3);
      break;
    case 7:  // tangent
      p.drawEllipse(QPoint(8, 9), 5, 5);
      p.setPen(QPen(Qt::red, 1));
      p.drawLine(1, 3, 14, 3);
      break;
    case 8:  // grid
      for (int i = 2; i <= 14; i += 4) {
        for (int j = 2; j <= 14; j += 4) p.drawPoint(i, j);
      }
      p.fillRect(9, 9, 3, 3, Qt::red);
      break;
    case 9:  // quadrant point
      p.drawEllipse(QPoint(8, 8), 6, 6);
      p.fillRect(13, 7, 3, 3, Qt::red);
      break;
    case 10:  // a point primitive
      p.drawLine(8, 3, 8, 13);
      p.drawLine(3, 8, 13, 8);
      p.setPen(QPen(Qt::red, 1));
      p.drawEllipse(QPoint(8, 8), 3, 3);
      break;
    case 11:  // distance along a line
      p.drawLine(2, 12, 13, 12);
      p.drawLine(2, 9, 2, 14);
      p.setPen(QPen(Qt::red, 1));
      p.drawLine(9, 9, 9, 14);
      break;
    default:  // 12: several snaps at once
      p.drawLine(2, 13, 11, 4);
      p.fillRect(10, 2, 4, 4, Qt::red);
      p.drawEllipse(QPoint(5, 10), 3, 3);
      break;
  }
}

// A selection-type cell: a dashed selection frame and what it takes.
void DrawSelectCell(QPainter& p, int type) {
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  if (type % 3 != 2) p.drawRect(2, 2, 11, 11);
  p.setPen(QPen(Qt::blue, 1));
  switch (type % 6) {
    case 0:  // the primitive under the point
      p.drawLine(4, 11, 11, 4);
      break;
    case 1:  // inside the frame
      p.drawRect(5, 5, 5, 5);
      break;
    case 2:  // a fence line
      p.drawLine(1, 8, 14, 8);
      p.drawLine(5, 3, 5, 13);
      break;
    case 3:  // crossing the frame
      p.drawLine(0, 12, 15, 3);
      break;
    case 4:  // a polygon
      p.drawPolygon(QPolygon({QPoint(4, 12), QPoint(8, 4), QPoint(12, 12)}));
      break;
    default:  // all
      p.fillRect(5, 5, 6, 6, Qt::blue);
      break;
  }
  if (type >= 6) {  // the attribute-matching half: a small tag
    p.setPen(QPen(Qt::darkGreen, 1));
    p.drawLine(12, 12, 15, 15);
    p.drawLine(12, 15, 15, 12);
  }
}

}  // namespace

int StripCellCount(int strip) {
  if (strip == kSnapModeStrip) return 13;
  if (strip == kSelectTypeStrip) return 12;
  return 0;
}

QPixmap StripPicture(int strip, int cell) {
  if (cell < 0 || cell >= StripCellCount(strip)) return {};
  QPixmap pixmap(kStripCellSize, kStripCellSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  if (strip == kSnapModeStrip) {
    DrawSnapCell(painter, cell);
  } else {
    DrawSelectCell(painter, cell);
  }
  return pixmap;
}

QPixmap StripPixmap(int strip) {
  const int count = StripCellCount(strip);
  if (count == 0) return {};
  QPixmap pixmap(count * kStripCellSize, kStripCellSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  for (int cell = 0; cell < count; ++cell) {
    painter.drawPixmap(cell * kStripCellSize, 0, StripPicture(strip, cell));
  }
  return pixmap;
}

QPixmap LineTypePatternPicture(int pattern_kind) {
  // Dash lengths in pixels: drawn, gap, drawn, gap, ...
  static const std::vector<std::vector<int>> kPatterns = {
      {}, {8, 4}, {2, 3}, {8, 3, 2, 3}, {8, 3, 2, 3, 2, 3}};
  if (pattern_kind < 0 || pattern_kind >= static_cast<int>(kPatterns.size())) return {};
  QPixmap pixmap(kPatternPictureWidth, kPatternPictureHeight);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  const int y = kPatternPictureHeight / 2;
  const std::vector<int>& dashes = kPatterns[pattern_kind];
  if (dashes.empty()) {
    painter.fillRect(2, y, kPatternPictureWidth - 4, 1, Qt::black);
    return pixmap;
  }
  int x = 2;
  for (std::size_t i = 0; x < kPatternPictureWidth - 2; i = (i + 1) % dashes.size()) {
    const int length = std::min(dashes[i], kPatternPictureWidth - 2 - x);
    if (i % 2 == 0) painter.fillRect(x, y, length, 1, Qt::black);
    x += dashes[i];
  }
  return pixmap;
}
