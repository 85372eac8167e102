// The check the dialog fit journeys make of each dialog and window of QRX:
// it lies on the screen it opens on with its frame and its buttons, on
// every page of its tabs, and so do the dialogs its "..." buttons open.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <typeinfo>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "platform/qt/screen_fit.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace dialog_fit {

inline QString Plain(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  return text.remove(QStringLiteral("...")).trimmed();
}

inline void ClosePopupsNow() {
  while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
}

inline QString ClassOf(QWidget* window) {
  const std::type_info* type = &typeid(*window);
  if (auto* built = dynamic_cast<ui::DialogWidget*>(window)) type = &typeid(built->model());
  int status = 0;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  QString name = QString::fromLatin1(status == 0 && readable ? readable : type->name());
  std::free(readable);
  const int colons = name.lastIndexOf(QStringLiteral("::"));
  return colons < 0 ? name : name.mid(colons + 2);
}

// The texts of the visible buttons outside the work area (a button on a
// scrolled area counts where the area shows it: the user scrolls to it).
inline QStringList ButtonsOutside(QWidget* window, const QRect& work) {
  QStringList outside;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(window)) continue;
    QWidget* shown = button;
    for (QWidget* up = button->parentWidget(); up && up != window; up = up->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(up); area && area->viewport()->isAncestorOf(button))
        shown = area->viewport();
    if (!work.contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()))) outside << button->text();
  }
  return outside;
}

// The window with its frame (the window manager's once known, else the
// reserved one) and its buttons within the work area.
inline void ExpectOnTheScreen(QWidget* window, const QString& what) {
  QrxJourney::WaitFor([window] { return window->frameGeometry() != window->geometry(); }, 3000);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect at = window->geometry().marginsAdded(platform::WindowFrameMargins(window));
  EXPECT_TRUE(work.contains(at)) << what.toStdString() << " \"" << window->windowTitle().toStdString()
                                 << "\" lies at " << at.x() << ", " << at.y() << ", " << at.width() << " x "
                                 << at.height() << " with its frame, beyond the work area " << work.width()
                                 << " x " << work.height();
  const QStringList outside = ButtonsOutside(window, work);
  EXPECT_TRUE(outside.isEmpty()) << what.toStdString() << " \"" << window->windowTitle().toStdString()
                                 << "\" has off screen: " << outside.join(", ").toStdString();
}

inline void Close(QWidget* dialog) {
  const QPointer<QWidget> alive(dialog);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
  if (alive && alive->isVisible()) alive->close();
}

// The buttons on `within` that open a further dialog (their texts end in
// "..."), each clicked: the dialog it opens runs its own event loop within
// the click, so it is given to `check` from a poll within that loop and
// then closed, as is each question that follows it.
inline void ClickOpeners(QWidget* dialog, QWidget* within, const std::function<void(QWidget*)>& check) {
  QList<QPointer<QAbstractButton>> openers;
  for (QAbstractButton* button : within->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() &&
        (button->text().endsWith(QStringLiteral("...")) || button->text().endsWith(QChar(0x2026))))
      openers << button;
  const QPointer<QWidget> alive(dialog);
  for (const QPointer<QAbstractButton>& button : openers) {
    if (!alive || !alive->isVisible()) return;
    if (!button || !button->isVisible() || !button->isEnabled()) continue;
    std::set<QWidget*> handled;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) handled.insert(w);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || handled.count(modal) || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal, 1)) return;
      handled.insert(modal);
      const QPointer<QWidget> alive(modal);
      check(modal);
      if (alive && alive->isVisible()) Close(alive);
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    poll.stop();
    ClosePopupsNow();
  }
}

// The window, and each page of its tabs chosen on its tab as a user
// chooses it, on the screen; with `openers`, the dialogs that the buttons
// of each page open too.
inline void ExpectEveryPageOnTheScreen(QWidget* window, const QString& what,
                                const std::function<void(QWidget*)>& openers = {}) {
  ExpectOnTheScreen(window, what);
  const QPointer<QWidget> alive(window);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    for (int page = 0; alive && page < tabs->count(); ++page) {
      if (!tabs->isTabEnabled(page)) continue;
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
      ExpectOnTheScreen(window, what + QStringLiteral(" / ") + tabs->tabText(page));
      if (openers) ClickOpeners(window, tabs->widget(page), openers);
    }
    return;
  }
  if (openers && alive) ClickOpeners(window, window, openers);
}

}  // namespace dialog_fit
}  // namespace imageeditor
