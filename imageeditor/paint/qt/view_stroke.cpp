/*
 * Connects strokes to an image view by translating coordinates both ways: dab rectangles and the
 * cross-hair go from image to client, mouse positions from client to image. The view's geometry is
 * asked for at each call and not kept, so a stroke follows changes to it.
 */
#include "imageeditor/paint/qt/view_stroke.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>

#include "imageeditor/view/qt/image_view.h"

namespace imageeditor::paint {

CloneMarkerOverlay::CloneMarkerOverlay(QWidget* viewport) : QWidget(viewport) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void CloneMarkerOverlay::ShowAt(QPoint client) {
  centre_ = client;
  // Resized at every call, because a child widget does not follow its parent's size by itself.
  setGeometry(parentWidget()->rect());
  show();
  raise();
  update();
}

void CloneMarkerOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPoint c = centre_;
  // The diagonals end one pixel short of ±10, as the cross-hair always has.
  const QLine lines[] = {{c + QPoint(-10, -10), c + QPoint(9, 9)},
                         {c + QPoint(10, -10), c + QPoint(-9, 9)}};
  // The 3-pixel white lines come first, so the black ones leave a light edge on both sides.
  painter.setPen(QPen(Qt::white, 3));
  painter.drawLines(lines, 2);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLines(lines, 2);
}

ViewStrokeView::ViewStrokeView(CQRXView& view) : view_(view) {}

// The viewport owns the overlay as its child; if it was destroyed first, the QPointer is null and
// the delete does nothing.
ViewStrokeView::~ViewStrokeView() { delete marker_.data(); }

void ViewStrokeView::InvalidateImageRect(const DibRect& rect) {
  const DibRect client = view_.Geometry().ImageRectToClient(rect);
  // update() only schedules the repaint, so LayDab may call this before it changes the pixels.
  view_.viewport()->update(
      QRect(client.left, client.top, client.right - client.left, client.bottom - client.top));
}

void ViewStrokeView::SetCloneMarker(const ImagePoint* at) {
  if (!at) {
    if (marker_) marker_->hide();
    return;
  }
  if (!marker_) marker_ = new CloneMarkerOverlay(view_.viewport());
  const ViewPoint client = view_.Geometry().ImageToClient({at->x, at->y}, true);
  marker_->ShowAt(QPoint(client.x, client.y));
}

ImagePoint ViewImagePoint(CQRXView& view, QPoint client) {
  const ViewPoint image = view.Geometry().ClientToImage({client.x(), client.y()});
  return {image.x, image.y};
}

void DriveStrokeInView(PaintStrokeDriver& driver, CQRXView& view,
                       std::unique_ptr<PaintStroke> stroke, std::function<void()> finished) {
  if (!stroke) return;
  // The conversion uses this pointer for as long as the stroke runs, so the view must live that
  // long.
  CQRXView* target = &view;
  driver.Drive(view.viewport(), std::move(stroke),
               [target](QPoint client) { return ViewImagePoint(*target, client); },
               std::move(finished));
}

}  // namespace imageeditor::paint
