// What the tests that run commands through the real frame share: a new
// drawing in a shown frame, the shown window of a dialog template, a press
// of one of its buttons.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include "app/qt/main_window.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"

// Shows the frame with a new drawing and returns its view once the first
// picture is drawn (null when no window opened).
inline view::DrawingView* OpenNewDrawingWindow(CMainFrame& frame) {
  frame.resize(800, 600);
  frame.show();
  frame.NewDocument();
  if (frame.mdi_area()->subWindowList().empty()) return nullptr;
  auto* view = qobject_cast<view::DrawingView*>(frame.mdi_area()->subWindowList().front()->widget());
  for (int i = 0; i < 2000 && (i < 5 || (view && view->IsPassRunning())); ++i) QCoreApplication::processEvents();
  frame.OnTimer();
  return view;
}

// A move to `at`, then a press and a release of `button` there.
inline void ClickInWidget(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &move);
  QCoreApplication::processEvents();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
  QCoreApplication::processEvents();
}

// The shown window of a dialog template, or null.
inline ui::DialogWidget* ShownDialog(int template_id) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<ui::DialogWidget*>(w);
    if (d && d->isVisible() && d->model().template_id() == template_id) return d;
  }
  return nullptr;
}

inline void PressDialogButton(ui::DialogWidget* dialog, int id) {
  auto* button = qobject_cast<QPushButton*>(dialog->ControlWidget(id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
