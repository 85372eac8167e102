// What the tests that run commands through the real frame share: a new
// drawing in a shown frame, the shown window of a dialog template, a press
// of one of its buttons.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <string>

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

// A press and a release of `key` carrying `text`, as a keyboard sends them.
inline void KeyInWidget(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &release);
  QCoreApplication::processEvents();
}

// The characters as a keyboard gives them (capitals, digits and the signs
// of typed points and values).
inline void TypeInWidget(QWidget* w, const std::string& text) {
  for (char c : text) {
    int key = Qt::Key_unknown;
    if (c >= 'A' && c <= 'Z') key = Qt::Key_A + (c - 'A');
    else if (c >= '0' && c <= '9') key = Qt::Key_0 + (c - '0');
    else if (c == ',') key = Qt::Key_Comma;
    else if (c == '*') key = Qt::Key_Asterisk;
    else if (c == '/') key = Qt::Key_Slash;
    else if (c == '-') key = Qt::Key_Minus;
    else if (c == '.') key = Qt::Key_Period;
    else if (c == '@') key = Qt::Key_At;
    KeyInWidget(w, key, QString(QChar(c)));
  }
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
