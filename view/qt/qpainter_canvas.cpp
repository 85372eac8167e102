#include "view/qt/qpainter_canvas.h"

#include <QtGui/QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/qt/color_pen_cache.h"

namespace view {

namespace {

QPainter::CompositionMode ModeOf(int rop) {
  switch (rop) {
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace

QPainterCanvas::QPainterCanvas(QImage* image) : image_(image), device_(image) {
  painter_.begin(image);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBrush(Qt::NoBrush);
  ApplyPen();
}

QPainterCanvas::QPainterCanvas(QPaintDevice* device, bool printer)
    : device_(device), printer_(printer) {
  painter_.begin(device);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBrush(Qt::NoBrush);
  ApplyPen();
}

QPainterCanvas::~QPainterCanvas() {
  Flush();
  if (painter_.isActive()) painter_.end();
}

void QPainterCanvas::Flush() {
  if (!lines_.empty()) {
    painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    lines_.clear();
  }
  if (!points_.empty()) {
    painter_.drawPoints(points_.data(), static_cast<int>(points_.size()));
    points_.clear();
  }
}

void QPainterCanvas::ApplyPen() {
  QPen pen = ToQPen(pen_.style == kPenNull ? PenDescription{} : pen_);
  if (pen.style() != Qt::NoPen) pen.setWidth(std::max(pen_.width, 1) == 1 ? 0 : pen_.width);
  painter_.setPen(pen);
}

void QPainterCanvas::SetPen(const PenDescription& pen) {
  if (pen == pen_) return;
  Flush();
  pen_ = pen;
  ApplyPen();
}

void QPainterCanvas::SetBrush(const BrushDescription& brush) {
  if (brush == brush_) return;
  Flush();
  brush_ = brush;
  painter_.setBrush(brush.exists ? QBrush(ToQColor(brush.color)) : QBrush(Qt::NoBrush));
}

int QPainterCanvas::SetRop(int rop) {
  const int old = rop_;
  if (rop == rop_) return old;
  Flush();
  rop_ = rop;
  // Raster operations other than a copy only exist on raster targets.
  if (image_) painter_.setCompositionMode(ModeOf(rop));
  return old;
}

void QPainterCanvas::LineTo(int x, int y) {
  // The end pixel is left out: shorten the line by one step along its
  // longer axis.
  const long long dx = static_cast<long long>(x) - cx_, dy = static_cast<long long>(y) - cy_;
  const long long n = std::max(std::llabs(dx), std::llabs(dy));
  if (n > 0 && pen_.exists && pen_.style != kPenNull) {
    if (n == 1) {
      points_.emplace_back(cx_, cy_);
    } else {
      const double f = static_cast<double>(n - 1) / static_cast<double>(n);
      const int ex = cx_ + static_cast<int>(std::lround(dx * f));
      const int ey = cy_ + static_cast<int>(std::lround(dy * f));
      lines_.emplace_back(cx_, cy_, ex, ey);
    }
    if (lines_.size() >= 4096 || points_.size() >= 4096) Flush();
  }
  cx_ = x;
  cy_ = y;
}

bool QPainterCanvas::Ellipse(int l, int t, int r, int b) {
  Flush();
  if (r - l < 1 || b - t < 1) return true;
  painter_.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
  return true;
}

bool QPainterCanvas::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  Flush();
  if (r - l < 1 || b - t < 1) return true;
  const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  const double a1 = std::atan2(-(y1 - cy), x1 - cx) * 180 / M_PI;
  const double a2 = std::atan2(-(y2 - cy), x2 - cx) * 180 / M_PI;
  double span = a2 - a1;
  while (span <= 0) span += 360;
  if (x1 == x2 && y1 == y2) span = 360;
  painter_.drawArc(QRect(l, t, r - l - 1, b - t - 1), static_cast<int>(std::lround(a1 * 16)),
                   static_cast<int>(std::lround(span * 16)));
  return true;
}

bool QPainterCanvas::Polygon(const PixelPoint* points, int count) {
  Flush();
  if (count < 2) return true;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  painter_.drawPolygon(polygon, Qt::OddEvenFill);
  return true;
}

void QPainterCanvas::FillRect(const PixelRect& rect, ColorValue color) {
  Flush();
  if (rect.empty()) return;
  painter_.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), ToQColor(color));
}

PixelRect QPainterCanvas::ClipBox() const {
  return {0, 0, device_->width(), device_->height()};
}

bool QPainterCanvas::ReadPixels(const PixelRect& rect, RgbImage* out) {
  if (!image_ || rect.empty() || !out->Allocate(rect.width(), rect.height())) return false;
  Flush();
  for (int y = 0; y < rect.height(); ++y)
    for (int x = 0; x < rect.width(); ++x) {
      const int sx = rect.left + x, sy = rect.top + y;
      std::uint8_t* p = out->At(x, y);
      if (sx < 0 || sy < 0 || sx >= image_->width() || sy >= image_->height()) continue;
      const QRgb c = image_->pixel(sx, sy);
      p[0] = static_cast<std::uint8_t>(qRed(c));
      p[1] = static_cast<std::uint8_t>(qGreen(c));
      p[2] = static_cast<std::uint8_t>(qBlue(c));
    }
  return true;
}

bool QPainterCanvas::WritePixels(int left, int top, const RgbImage& src) {
  if (!image_) return false;
  Flush();
  QImage piece(src.width, src.height, QImage::Format_RGB888);
  for (int y = 0; y < src.height; ++y)
    std::copy_n(src.At(0, y), src.width * 3, piece.scanLine(y));
  const QPainter::CompositionMode mode = painter_.compositionMode();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(left, top, piece);
  painter_.setCompositionMode(mode);
  return true;
}

}  // namespace view
