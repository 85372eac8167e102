/*
 * Hides or reshows the watched widget, does nothing once that widget is destroyed, and leaves its
 * activation attribute as found.
 */
#include "app/qt/floating_window.h"

void QtFloatingWindow::ShowWithoutActivating(bool show) {
  if (!window_) return;
  if (!show) {
    window_->hide();
    return;
  }
  // Shown again without becoming the active window.
  const bool was = window_->testAttribute(Qt::WA_ShowWithoutActivating);
  window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
  window_->show();
  window_->setAttribute(Qt::WA_ShowWithoutActivating, was);
}
