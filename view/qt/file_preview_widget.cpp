/*
 * Draws the preview into an off-screen image, then copies that onto the widget in one step.
 */
#include "view/qt/file_preview_widget.h"

#include <QtGui/QPainter>

#include "view/input/view_host.h"
#include "view/qt/qpainter_canvas.h"

namespace view {

FilePreviewWidget::FilePreviewWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(80, 60);
  // Qt then leaves the background uncleared, so a paint must cover the whole widget, as Render's
  // white fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilePreviewWidget::SetPath(const std::filesystem::path& path) {
  preview_.SetPath(path);
  update();
}

QImage FilePreviewWidget::Render() const {
  // A QImage with a zero side is null and cannot be painted on: a 0 by 60 widget gets 1 by 60.
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  ViewHost* host = TheViewHost();
  if (host == nullptr) return image;
  {
    // The canvas draws its last batch of lines when it goes.
    QPainterCanvas canvas(&image);
    host->PaintPreview(preview_, canvas, image.width(), image.height());
  }
  return image;
}

void FilePreviewWidget::paintEvent(QPaintEvent*) {
  const QImage image = Render();
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace view
