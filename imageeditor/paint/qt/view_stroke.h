// Binds paint strokes to an image view: the view's side of a stroke (dab
// rectangles repainted, the clone brush's cross-hair drawn over the source
// view's picture as an overlay), and handing a started stroke to the driver
// with the view's client-to-image conversion.
#pragma once

#include <functional>
#include <memory>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "imageeditor/paint/qt/stroke_driver.h"
#include "imageeditor/paint/stroke.h"

class CQRXView;

namespace imageeditor::paint {

// The cross-hair: two 20-pixel diagonals through the centre of the marked
// pixel's cell, drawn dark over light so it shows on any picture. It lets
// the mouse through.
class CloneMarkerOverlay : public QWidget {
 public:
  explicit CloneMarkerOverlay(QWidget* viewport);
  void ShowAt(QPoint client);
  QPoint centre() const { return centre_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint centre_;
};

// A view's side of strokes. It must outlive the strokes it is given to.
class ViewStrokeView : public StrokeView {
 public:
  explicit ViewStrokeView(CQRXView& view);
  ~ViewStrokeView() override;
  void InvalidateImageRect(const DibRect& rect) override;
  void SetCloneMarker(const ImagePoint* at) override;
  const CloneMarkerOverlay* marker() const { return marker_; }

 private:
  CQRXView& view_;
  QPointer<CloneMarkerOverlay> marker_;
};

// The image point under a client point of the view.
ImagePoint ViewImagePoint(CQRXView& view, QPoint client);

// Hands a started stroke (null: nothing happens) to `driver` for the view's
// viewport; `finished` runs after it ends.
void DriveStrokeInView(PaintStrokeDriver& driver, CQRXView& view,
                       std::unique_ptr<PaintStroke> stroke, std::function<void()> finished = {});

}  // namespace imageeditor::paint
