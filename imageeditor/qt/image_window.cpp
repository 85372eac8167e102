#include "imageeditor/qt/image_window.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMdiSubWindow>

#include "ui/qt/qt_canvas.h"

using namespace imageeditor;

CQRXImageWindow::CQRXImageWindow(QrxAppState& app, QWidget* parent)
    : CZScrollView(parent), document_(std::make_unique<CQRXDoc>(app, this)) {
  SetScrollSteps(1, 1, 10, 10);
}

CQRXImageWindow::~CQRXImageWindow() = default;

void CQRXImageWindow::ImageChanged() {
  picture_ = ui::DibToImage(document_->image.bytes());
  SetContentSize(picture_.width(), picture_.height());
  TitleChanged();
  viewport()->update();
  emit imageChanged();
}

void CQRXImageWindow::TitleChanged() {
  const QString title = QString::fromStdString(document_->title);
  setWindowTitle(title);
  if (parentWidget()) parentWidget()->setWindowTitle(title);
}

void CQRXImageWindow::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  if (picture_.isNull()) return;
  const QPoint origin = ContentToClient({0, 0}, false, false);
  const QPoint end = ContentToClient({picture_.width(), picture_.height()}, false, false);
  painter.drawImage(QRect(origin, end), picture_);
}
