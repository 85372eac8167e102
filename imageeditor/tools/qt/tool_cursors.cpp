/*
 * Turns a cursor id into a QCursor, either a system shape or a small picture painted here.
 * ToolCursor looks in its cache first and calls Make for an id it has not met. The painted cursors
 * all pass their drawing through Outlined, which runs it twice, so a drawing function must give
 * the same lines each time and leave the painter's pen alone.
 */
#include "imageeditor/tools/qt/tool_cursors.h"

#include <functional>
#include <map>

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "imageeditor/tools/tool_dispatch.h"

namespace imageeditor {
namespace {

// The drawings below use pixel coordinates within this square, and anything outside it is cut off.
constexpr int kSize = 32;

// Draws black lines with a white rim so the picture shows on any image.
void Outlined(QPainter& p, const std::function<void(QPainter&)>& draw) {
  // Without a brush the shapes are outlines only, and the image stays visible through them.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
  // The wide white pass has to come first. The one-pixel black line then covers its middle and
  // leaves white on both sides; the other way round the white would hide the black.
  draw(p);
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
  draw(p);
}

// A cross hair centred on (8, 8) and the tool's mark below right of it.
QCursor CrossWithMark(const std::function<void(QPainter&)>& mark) {
  QPixmap picture(kSize, kSize);
  // A new pixmap has undefined contents, so it is cleared before anything is painted.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  Outlined(p, [](QPainter& q) {
    // The arms stop at 6 and start again at 10, which leaves an opening around the hot spot at (8,
    // 8).
    q.drawLine(8, 1, 8, 6);
    q.drawLine(8, 10, 8, 15);
    q.drawLine(1, 8, 6, 8);
    q.drawLine(10, 8, 15, 8);
  });
  Outlined(p, mark);
  // Painting must be finished before the pixmap is passed on, as it should not be copied while a
  // painter is active on it.
  p.end();
  return QCursor(picture, 8, 8);
}

// Paints a picture without the cross hair; the caller gives the hot spot in the same coordinates
// as the drawing.
QCursor Picture(int hot_x, int hot_y, const std::function<void(QPainter&)>& draw) {
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  Outlined(p, draw);
  p.end();
  return QCursor(picture, hot_x, hot_y);
}

QCursor Make(int id) {
  switch (id) {
    case kCursorHidden: return QCursor(Qt::BlankCursor);
    case kCursorBusy: return QCursor(Qt::BusyCursor);
    case kCursorSizeAll: return QCursor(Qt::SizeAllCursor);
    case kCursorDefault: return QCursor(Qt::ArrowCursor);
    case kToolPan: return QCursor(Qt::OpenHandCursor);
    case kToolText: return QCursor(Qt::IBeamCursor);
    case kToolZoom:  // a lens, the hot spot in its middle
      return Picture(7, 7, [](QPainter& p) {
        // A circle 12 wide from (1, 1) has its centre at (7, 7), where the two strokes of the plus
        // cross and where the hot spot lies.
        p.drawEllipse(1, 1, 12, 12);
        p.drawLine(12, 12, 20, 20);
        p.drawLine(4, 7, 10, 7);
        p.drawLine(7, 4, 7, 10);
      });
    case kToolPicker:  // a dropper, the hot spot at its tip
      return Picture(1, 20, [](QPainter& p) {
        p.drawLine(1, 20, 10, 11);
        p.drawLine(3, 20, 12, 11);
        p.drawRect(11, 5, 5, 5);
      });
    case kToolFill:  // a tipped bucket, the hot spot where it pours
      return Picture(2, 19, [](QPainter& p) {
        p.drawPolygon(QPolygon({{6, 8}, {14, 2}, {21, 10}, {13, 17}}));
        p.drawLine(6, 8, 2, 16);
        // The pour ends at (2, 19), the hot spot given above; move both together.
        p.drawLine(2, 16, 2, 19);
      });
    case kCursorRectangleSelect:
      return CrossWithMark([](QPainter& p) { p.drawRect(14, 14, 9, 7); });
    case kCursorEllipseSelect:
      return CrossWithMark([](QPainter& p) { p.drawEllipse(14, 14, 9, 7); });
    case kToolFreehand:
      return CrossWithMark([](QPainter& p) { p.drawPolyline(QPolygon({{14, 20}, {17, 14}, {23, 16}, {20, 22}})); });
    case kToolWand:
      return CrossWithMark([](QPainter& p) {
        p.drawLine(14, 22, 21, 15);
        p.drawLine(20, 12, 20, 14);
        p.drawLine(23, 15, 25, 15);
      });
    case kToolPaintbrush:
      return CrossWithMark([](QPainter& p) { p.drawLine(14, 22, 22, 14); p.drawEllipse(13, 20, 3, 3); });
    case kToolRetouch:
      return CrossWithMark([](QPainter& p) { p.drawLine(14, 22, 22, 14); p.drawLine(20, 20, 24, 24); });
    case kToolEraser:
      return CrossWithMark([](QPainter& p) { p.drawRect(14, 16, 9, 6); });
    case kToolAirbrush:
      return CrossWithMark([](QPainter& p) {
        p.drawRect(17, 15, 4, 8);
        p.drawPoint(14, 14);
        p.drawPoint(16, 12);
      });
    case kToolLine:
      return CrossWithMark([](QPainter& p) { p.drawLine(14, 22, 23, 14); });
    case kToolShape:
      return CrossWithMark([](QPainter& p) { p.drawRect(14, 14, 8, 8); });
    case kToolClone:
      return CrossWithMark([](QPainter& p) { p.drawRect(14, 14, 5, 5); p.drawRect(18, 18, 5, 5); });
    case kToolReplacer:
      return CrossWithMark([](QPainter& p) { p.drawRect(14, 16, 9, 6); p.drawLine(14, 22, 23, 16); });
    default:
      // An id without a case of its own gets the bare cross hair.
      return CrossWithMark([](QPainter&) {});
  }
}

}  // namespace

QCursor ToolCursor(int id) {
  // Made once each: the pictures are drawn at first use.
  static std::map<int, QCursor> made;
  auto it = made.find(id);
  if (it == made.end()) it = made.emplace(id, Make(id)).first;
  return it->second;
}

}  // namespace imageeditor
