/*
 * Scroll view that owns a document and paints a cached picture of its image. ImageChanged rebuilds
 * that cache, so a changed image appears only after it is called. Closing normally asks the
 * document, except when CloseAnswered has recorded that the question is settled.
 */
#include "imageeditor/qt/image_window.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiSubWindow>

#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qt/file_save_dialog.h"
#include "ui/qt/qt_canvas.h"

using namespace imageeditor;

CQRXImageWindow::CQRXImageWindow(QrxAppState& app, QWidget* parent)
    : CZScrollView(parent), app_(&app), document_(std::make_unique<CQRXDoc>(app, this)) {
  SetScrollSteps(1, 1, 10, 10);
}

CQRXImageWindow::~CQRXImageWindow() = default;

void CQRXImageWindow::ImageChanged() {
  // The picture is rebuilt first because the content size is taken from it and listeners of
  // imageChanged may repaint.
  picture_ = ui::DibToImage(document_->image.data(), document_->image.size());
  SetContentSize(picture_.width(), picture_.height());
  TitleChanged();
  viewport()->update();
  emit imageChanged();
}

void CQRXImageWindow::TitleChanged() {
  const QString title = QString::fromStdString(document_->title);
  setWindowTitle(title);
  // The enclosing window has a title of its own that must follow.
  if (parentWidget()) parentWidget()->setWindowTitle(title);
}

// The name is both suggestion and result; on cancel it and the app's save format stay unchanged.
bool CQRXImageWindow::PromptSaveName(std::string* name, bool) {
  CFileSaveAsDlg dialog(*app_->settings, *name, this);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *name = dialog.TakeResult(dialog.selectedFiles().first().toStdString());
  app_->save_format = dialog.format();
  app_->save_sub_format = dialog.sub_type();
  return !name->empty();
}

void CQRXImageWindow::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  if (picture_.isNull()) return;
  // Mapping both corners lets the picture follow any scale as well as the scroll offset.
  const QPoint origin = ContentToClient({0, 0}, false, false);
  const QPoint end = ContentToClient({picture_.width(), picture_.height()}, false, false);
  painter.drawImage(QRect(origin, end), picture_);
}

bool CQRXImageWindow::CloseAnswered() {
  // The flag is set first because close() runs closeEvent before it returns; a refused close
  // clears it, so the next attempt asks again.
  answered_ = true;
  const bool closed = parentWidget() ? parentWidget()->close() : close();
  if (!closed) answered_ = false;
  return closed;
}

void CQRXImageWindow::closeEvent(QCloseEvent* event) {
  // Once answered, only a busy document can still stop the close.
  if (answered_ ? document_->IsBusy() : !document_->CanCloseFrame()) {
    event->ignore();
    return;
  }
  CZScrollView::closeEvent(event);
}
