/*
 * Connects an ImagePreview to a Qt window: resizing feeds it the layout, painting draws its bitmap
 * and then the fitted picture with its label, and a double click opens the file. Repaints are
 * requested here only on a resize or a change of the enabled state, so a new material or mode
 * needs an update() from the host.
 */
#include "render/preview/qt/image_preview_widget.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>

#include "exchange/raster/qt/dib_image_qt.h"
#include "render/preview/qt/preview_painting.h"

namespace render::preview {

ImagePreviewWidget::ImagePreviewWidget(ImagePreview& preview, QWidget* parent)
    : QWidget(parent), preview_(preview) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // changeEvent reports only later changes, so the initial state is copied here.
  preview_.enabled = isEnabled();
  open_file = [](const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  };
}

void ImagePreviewWidget::resizeEvent(QResizeEvent*) {
  preview_.UpdateLayout(width(), height(), fontMetrics().horizontalAdvance(QLatin1Char('0')));
  update();
}

void ImagePreviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, PictureToImage(preview_.Paint()));
  const std::optional<ImagePreview::PictureView> shown = preview_.ShownPicture();
  if (!shown) return;
  const ui::Rect& r = shown->fitted;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(r.left, r.top, r.width(), r.height()),
                    exchange::raster::ToQImage(*shown->picture));
  const QString label = QString::fromStdString(shown->label);
  const ui::Point at = preview_.LabelPosition(fontMetrics().horizontalAdvance(label));
  painter.setPen(Qt::black);
  // drawText takes the baseline, while LabelPosition gives the top of the text, so the ascent is
  // added.
  painter.drawText(at.x, at.y + fontMetrics().ascent(), label);
}

void ImagePreviewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (const std::optional<std::filesystem::path> file = preview_.FileToOpen())
    if (open_file) open_file(*file);
  QWidget::mouseDoubleClickEvent(event);
}

void ImagePreviewWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    preview_.enabled = isEnabled();
    update();
  }
  QWidget::changeEvent(event);
}

}  // namespace render::preview
