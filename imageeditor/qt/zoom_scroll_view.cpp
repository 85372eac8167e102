/*
 * Keeps a scroll area's bars, zoom and coordinate conversions consistent with one content size and
 * one scale factor per axis. A positive factor enlarges and a negative one reduces, so -4 shows
 * four content pixels in one client pixel. Changes of size or zoom run through UpdateScrollBars,
 * which derives the bar ranges, and the conversions then read the bar positions back as scroll
 * units. The arithmetic for a single axis comes from zoom_scroll.h; the methods here apply it to x
 * and y. FitFrameToContent works the other way round and sizes the enclosing sub-window to the
 * content.
 */
#include "imageeditor/qt/zoom_scroll_view.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include "imageeditor/zoom_scroll.h"

using namespace imageeditor;

// With bars shown as needed, UpdateScrollBars shows or hides a bar merely by giving it a range or
// a maximum of 0.
CZScrollView::CZScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CZScrollView::SetContentSize(int width, int height, bool update) {
  content_width_ = width;
  content_height_ = height;
  if (update) UpdateScrollBars();
}

void CZScrollView::SetZoomFactors(int scale_x, int scale_y, bool update) {
  // 0 would divide by zero; -1 is the same as 1.
  scale_x_ = scale_x == 0 || scale_x == -1 ? 1 : scale_x;
  scale_y_ = scale_y == 0 || scale_y == -1 ? 1 : scale_y;
  // The hook runs even when the factors are unchanged, and before the bars are recomputed, so a
  // listener sees the new factors with the old scroll ranges.
  OnZoomChanged(scale_x_, scale_y_);
  if (update) UpdateScrollBars();
}

void CZScrollView::SetScrollSteps(int line_x, int line_y, int page_x, int page_y) {
  horizontalScrollBar()->setSingleStep(line_x);
  verticalScrollBar()->setSingleStep(line_y);
  horizontalScrollBar()->setPageStep(page_x);
  verticalScrollBar()->setPageStep(page_y);
}

void CZScrollView::UpdateScrollBars() {
  // Setting a range can show or hide a bar, which resizes the viewport and comes back here through
  // resizeEvent; the flag ends that recursion.
  if (updating_) return;
  updating_ = true;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // This is the viewport size as if no bar were shown, so the result does not depend on which bars
  // happen to be visible now.
  QSize area = maximumViewportSize();
  const ScrollBarNeeds needs =
      ComputeScrollBars(area.width(), area.height(), ScaledLength(content_width_, scale_x_),
                        ScaledLength(content_height_, scale_y_), scale_x_, scale_y_, bar, bar);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setPageStep(std::max(needs.visible_width, 1));
  v->setPageStep(std::max(needs.visible_height, 1));
  // The maximum is the range less the visible part: a range of 500 units with 200 visible scrolls
  // from 0 to 300.
  h->setRange(0, needs.horizontal ? std::max(needs.range_width - needs.visible_width, 0) : 0);
  v->setRange(0, needs.vertical ? std::max(needs.range_height - needs.visible_height, 0) : 0);
  viewport()->update();
  updating_ = false;
}

QPoint CZScrollView::GetScrollUnits() const {
  return {horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->value() : 0,
          verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->value() : 0};
}

// With a positive factor a unit is one content pixel, so 10 units at factor 3 are 30 client
// pixels; with a negative factor a unit already is one client pixel.
QPoint CZScrollView::GetScrollPixels() const {
  const QPoint units = GetScrollUnits();
  return {scale_x_ > 0 ? units.x() * scale_x_ : units.x(),
          scale_y_ > 0 ? units.y() * scale_y_ : units.y()};
}

QPoint CZScrollView::ClientToContent(QPoint point, bool centre, bool no_scroll) const {
  const QPoint s = no_scroll ? QPoint() : GetScrollUnits();
  return {imageeditor::ClientToContent(point.x(), scale_x_, s.x(), centre),
          imageeditor::ClientToContent(point.y(), scale_y_, s.y(), centre)};
}

QPoint CZScrollView::ContentToClient(QPoint point, bool centre, bool no_scroll) const {
  const QPoint s = no_scroll ? QPoint() : GetScrollUnits();
  return {imageeditor::ContentToClient(point.x(), scale_x_, s.x(), centre),
          imageeditor::ContentToClient(point.y(), scale_y_, s.y(), centre)};
}

QRect CZScrollView::ClientRectToContentArea(QRect client, bool no_scroll, bool clip) const {
  if (client.isEmpty()) return client;
  // QRect's right and bottom are the last pixel inside; adding 1 gives exclusive edges, so the
  // widths below are plain differences.
  int left = client.left(), right = client.right() + 1;
  int top = client.top(), bottom = client.bottom() + 1;
  WidenToCells(&left, &right, scale_x_);
  WidenToCells(&top, &bottom, scale_y_);
  if (clip) {
    const QPoint a = ContentToClient({0, 0}, false, no_scroll);
    const QPoint b = ContentToClient({content_width_, content_height_}, false, no_scroll);
    left = std::max(left, a.x()), top = std::max(top, a.y());
    right = std::min(right, b.x()), bottom = std::min(bottom, b.y());
  }
  const QPoint a = ClientToContent({left, top}, false, no_scroll);
  const QPoint b = ClientToContent({right, bottom}, false, no_scroll);
  return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

// The far corner is the exclusive edge of the content. The inner max keeps the upper bound from
// falling below the lower one, which std::clamp requires.
QPoint CZScrollView::ClampToContent(QPoint client) const {
  const QPoint a = ContentToClient({0, 0}, false, false);
  const QPoint b = ContentToClient({content_width_, content_height_}, false, false);
  return {std::clamp(client.x(), a.x(), std::max(a.x(), b.x())),
          std::clamp(client.y(), a.y(), std::max(a.y(), b.y()))};
}

QPoint CZScrollView::SnapToUnitGrid(QPoint client) const {
  return {imageeditor::SnapToUnitGrid(client.x(), scale_x_),
          imageeditor::SnapToUnitGrid(client.y(), scale_y_)};
}

// Moves the bars by the distance from the content point now at the client's top left. For a
// reduced view that distance is turned into units first: 400 content pixels at factor -4 are 100
// units. The bars themselves limit the value to their range.
void CZScrollView::ScrollToContentPoint(int x, int y) {
  const QPoint origin = ClientToContent({0, 0}, false, false);
  int dx = x - origin.x(), dy = y - origin.y();
  if (scale_x_ < 0) dx /= -scale_x_;
  if (scale_y_ < 0) dy /= -scale_y_;
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

bool CZScrollView::FitFrameToContent(bool allow_move, bool shrink, int minimum) {
  if (content_width_ == 0 || content_height_ == 0) return false;
  // The view must be the direct child of its sub-window; in another parent nothing is fitted.
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!frame || frame->isMinimized() || frame->isMaximized()) return false;
  QWidget* area_widget = frame->parentWidget();
  const QRect area = area_widget ? area_widget->rect() : QRect(0, 0, 1920, 1080);
  // The frame's own borders and title around the view, measured once its
  // layout has placed the view.
  if (frame->layout()) frame->layout()->activate();
  const int border_w = frame->width() - width() + 2 * frameWidth();
  const int border_h = frame->height() - height() + 2 * frameWidth();
  const FitResult fit =
      FitFactors(scale_x_, scale_y_, shrink, minimum, area.width(), area.height(),
                 [&](int fx, int fy, int* w, int* h) {
                   *w = ScaledLength(content_width_, fx) + border_w;
                   *h = ScaledLength(content_height_, fy) + border_h;
                 });
  QRect target(frame->pos(), QSize(fit.frame_width, fit.frame_height));
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Width is settled before height because cutting the width adds a horizontal bar's height, which
  // the bottom test must then see. In an area 800 wide, a 300 wide frame at x 600 ends at 899 and
  // is moved to x 500, ending at 799.
  if (target.right() > area.right()) {
    if (allow_move) target.moveLeft(std::max(area.right() - target.width() + 1, 0));
    if (target.right() > area.right()) {
      target.setRight(area.right());
      target.setHeight(target.height() + bar);
    }
  }
  if (target.bottom() > area.bottom()) {
    if (allow_move) target.moveTop(std::max(area.bottom() - target.height() + 1, 0));
    if (target.bottom() > area.bottom()) {
      target.setBottom(area.bottom());
      target.setWidth(std::min(target.width() + bar, area.right() - target.left() + 1));
    }
  }
  // The factors are stored before setGeometry so that the resize it causes computes the bars with
  // the new scale.
  if (fit.changed) {
    scale_x_ = fit.factor_x;
    scale_y_ = fit.factor_y;
  }
  if (target != frame->geometry()) {
    frame->setGeometry(target);
    if (fit.changed) OnZoomChanged(scale_x_, scale_y_);
    UpdateScrollBars();
    return false;
  }
  if (fit.changed) {
    OnZoomChanged(scale_x_, scale_y_);
    UpdateScrollBars();
    viewport()->repaint();
    return true;
  }
  return false;
}

void CZScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Repaints the whole viewport, since a scroll of one unit at factor 3 moves the picture by three
// client pixels rather than one.
void CZScrollView::scrollContentsBy(int, int) { viewport()->update(); }
