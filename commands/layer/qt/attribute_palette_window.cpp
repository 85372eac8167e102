/*
 * Wraps the palette model in a modeless tool window that is built hidden and toggled later. The
 * model is opened before the widget is made over it. The frame parents the window and can delete
 * it first, so it is held by a guarded pointer that is tested before use.
 */
#include "commands/layer/qt/attribute_palette_window.h"

#include <QtWidgets/QWidget>

#include "platform/qt/screen_fit.h"
#include "ui/qt/dialog_widget.h"

namespace commands::layer {

AttributePaletteWindow::AttributePaletteWindow(QWidget* frame, std::function<void()> attributes_changed) {
  palette_.on_attributes_changed = std::move(attributes_changed);
  palette_.LoadPosition();
  palette_.Open();
  window_ = new ui::DialogWidget(palette_, frame);
  window_->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window_->setModal(false);
  window_->adjustSize();
  platform::MoveToKeptPlace(window_, QPoint(palette_.x_org, palette_.y_org));
}

AttributePaletteWindow::~AttributePaletteWindow() {
  if (!window_) return;
  // The widget goes while palette_, the model it was built over, still exists; members are
  // destroyed only after this body.
  window_->Detach();
  window_->hide();
  delete window_.data();
}

bool AttributePaletteWindow::IsShown() const { return window_ && window_->isVisible(); }

void AttributePaletteWindow::Toggle(document::COrvaneDoc* active) {
  if (!window_) return;
  if (window_->isVisible()) {
    window_->hide();
    return;
  }
  window_->show();
  palette_.SetDocument(active);
}

void AttributePaletteWindow::Refresh() {
  if (IsShown()) palette_.Refresh();
}

void AttributePaletteWindow::DocumentClosing(const document::COrvaneDoc* doc) { palette_.DocumentClosing(doc); }

void AttributePaletteWindow::SavePosition() {
  // If the window is already gone, the position kept in the palette is stored unchanged.
  if (window_) {
    const QRect frame = window_->frameGeometry();
    palette_.x_org = frame.left();
    palette_.y_org = frame.top();
  }
  palette_.SavePosition();
}

}  // namespace commands::layer
