// The view base of the image and browser views: a scroll area that keeps a
// content size and a scale factor per axis, sets its scroll bars from them
// and converts between client and content coordinates.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtWidgets/QAbstractScrollArea>

class CZScrollView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CZScrollView(QWidget* parent = nullptr);

  void SetContentSize(int width, int height, bool update = true);
  QSize content_size() const { return {content_width_, content_height_}; }
  void SetZoomFactors(int scale_x, int scale_y, bool update = true);
  QPoint GetZoomFactors() const { return {scale_x_, scale_y_}; }
  void SetScrollSteps(int line_x, int line_y, int page_x, int page_y);
  void UpdateScrollBars();

  // Scroll positions in scroll units, and in client pixels.
  QPoint GetScrollUnits() const;
  QPoint GetScrollPixels() const;

  QPoint ClientToContent(QPoint point, bool centre, bool no_scroll) const;
  QPoint ContentToClient(QPoint point, bool centre, bool no_scroll) const;
  // The content area a client rectangle shows (widened to whole cells,
  // clipped to the content when asked).
  QRect ClientRectToContentArea(QRect client, bool no_scroll, bool clip) const;
  QPoint ClampToContent(QPoint client) const;
  QPoint SnapToUnitGrid(QPoint client) const;
  void ScrollToContentPoint(int x, int y);
  // Sizes the parent sub-window to the scaled content, stepping the zoom
  // down to `minimum` when `shrink` is set and it does not fit. True when
  // only the scale changed.
  bool FitFrameToContent(bool allow_move, bool shrink, int minimum);

 signals:
  void zoomChanged(int scale_x, int scale_y);

 protected:
  virtual void OnZoomChanged(int scale_x, int scale_y) { emit zoomChanged(scale_x, scale_y); }
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  bool updating_ = false;
  int scale_x_ = 1, scale_y_ = 1;
  int content_width_ = 0, content_height_ = 0;
};
