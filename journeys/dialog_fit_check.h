// The check the dialog fit journeys share: a dialog or window lies on the
// screen with its frame, its buttons and every page of its tabs, and the
// dialogs its "..." buttons open do too, a level deep; each is noted by
// its class.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/qt/screen_fit.h"
#include "ui/qt/dialog_widget.h"

namespace journeys {

// The screen the program sees: the journey's own ("ORV_JOURNEY_SCREEN",
// width x height after scaling), else the journeys' 1280 x 1024.
inline QSize JourneyScreen() {
  const char* named = std::getenv("ORV_JOURNEY_SCREEN");
  const QStringList sides = QString::fromLatin1(named ? named : "1280x1024").split(QLatin1Char('x'));
  return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

// Where the window lies with its frame: the window manager's once known,
// else with the title bar and borders a window manager adds.
inline QRect WithFrame(const QWidget* window) {
  return window->geometry().marginsAdded(platform::WindowFrameMargins(window));
}

// The window's frame and its buttons within the work area; under a window
// manager once it has framed the window (offscreen windows have their
// frame at once).
inline void ExpectOnTheScreen(journeys::Journey& journey, QWidget* window, const QString& what) {
  journey.WaitUntil([window] { return window->frameGeometry() != window->geometry(); }, 3000);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect at = WithFrame(window);
  EXPECT_TRUE(work.contains(at)) << what.toStdString() << " \"" << window->windowTitle().toStdString()
                                 << "\" lies at " << at.x() << ", " << at.y() << ", " << at.width() << " x "
                                 << at.height() << " with its frame, beyond the work area " << work.width()
                                 << " x " << work.height();
  const QStringList outside = ButtonsOffScreen(window);
  EXPECT_TRUE(outside.isEmpty()) << what.toStdString() << " \"" << window->windowTitle().toStdString()
                                 << "\" has off screen: " << outside.join(", ").toStdString();
}


// The class of a dialog or window as its source declares it, without its
// namespaces: a dialog built from a template is named by its model.
inline QString ClassOf(QWidget* window) {
  const std::type_info* type = &typeid(*window);
  if (auto* built = dynamic_cast<ui::DialogWidget*>(window)) type = &typeid(built->model());
  int status = 0;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  QString name = QString::fromLatin1(status == 0 && readable ? readable : type->name());
  std::free(readable);
  // An instance of a class template is named by its template (whose
  // arguments hold namespaces of their own).
  if (const qsizetype angle = name.indexOf(QLatin1Char('<')); angle >= 0) name.truncate(angle);
  const int colons = name.lastIndexOf(QStringLiteral("::"));
  return colons < 0 ? name : name.mid(colons + 2);
}

// The dialogs and windows a walk brought up, by class, with the first
// item that brought each.
using SeenClasses = std::map<QString, QString>;

// Every dialog that comes up while a menu is walked lies on the screen
// with its frame, its buttons and every page of its tabs, is noted by its
// class, then is closed with Escape as a user closes it; the answer stays
// queued for the next one (a question that a closed dialog asks, too).
// The buttons that open a further dialog (their texts end in "...") are
// clicked on each page, and the dialogs they open are checked so, a level
// deep.
class FitChecker {
 public:
  explicit FitChecker(journeys::Journey& journey) : journey_(journey) {
    answer_ = [this](QWidget* dialog) {
      journey_.AnswerNextDialog(answer_);
      ++dialogs_;
      answered_.emplace_back(dialog);
      // A button of the dialog may have closed it, and it may be gone.
      const QPointer<QWidget> alive(dialog);
      Check(dialog, 0);
      if (alive && alive->isVisible() && !(through_ && through_(alive))) Close(alive);
    };
    journey_.AnswerNextDialog(answer_);
  }
  void Check(QWidget* window, int depth) {
    const QString what = item_ + QStringLiteral(" (") + ClassOf(window) + QStringLiteral(")");
    seen_.emplace(ClassOf(window), item_);
    ExpectOnTheScreen(journey_, window, what);
    const QPointer<QWidget> alive(window);
    bool paged = false;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
      if (!tabs->isVisible()) continue;
      paged = true;
      for (int page = 0; alive && page < tabs->count(); ++page) {
        if (!tabs->isTabEnabled(page)) continue;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
        ExpectOnTheScreen(journey_, window, what + QStringLiteral(" / ") + tabs->tabText(page));
        if (depth == 0) ClickOpeners(window, tabs->widget(page), what + QStringLiteral(" / ") + tabs->tabText(page));
      }
      break;
    }
    if (!paged && depth == 0 && alive) ClickOpeners(window, window, what);
  }
  void Now(const QString& item) { item_ = item; }
  // A dialog checked that this answers (with a click of its OK, say) is
  // left to the answer instead of closed: the way to a dialog may lead
  // through another.
  void Through(std::function<bool(QWidget*)> answer) { through_ = std::move(answer); }
  int dialogs() const { return dialogs_; }
  // Waits until the checker has had the dialog that shows, if one does
  // (it may still show after: a dialog on the way is left to the way's
  // steps). The walk back to the idle program closes whatever shows, and
  // the checker's answers run from a timer.
  void HaveShownDialog() {
    journey_.WaitUntil([this] {
      QWidget* shown = journey_.ActiveDialog();
      return !shown || std::any_of(answered_.begin(), answered_.end(),
                                   [shown](const QPointer<QWidget>& w) { return w == shown; });
    });
  }
  const SeenClasses& seen() const { return seen_; }

 private:
  // Escape, as a user closes a dialog; one that stays is closed with its
  // close box.
  static void Close(QWidget* dialog) {
    const QPointer<QWidget> alive(dialog);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
    if (alive && alive->isVisible()) alive->close();
  }

  void ClickOpeners(QWidget* dialog, QWidget* within, const QString& what) {
    QList<QPointer<QAbstractButton>> openers;
    for (QAbstractButton* button : within->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->isEnabled() &&
          (button->text().endsWith(QStringLiteral("...")) || button->text().endsWith(QChar(0x2026))))
        openers << button;
    const QPointer<QWidget> alive(dialog);
    for (const QPointer<QAbstractButton>& button : openers) {
      if (!alive || !alive->isVisible()) return;
      if (!button || !button->isVisible() || !button->isEnabled()) continue;
      const QString was = item_;
      item_ = what + QStringLiteral(" > ") + journeys::PlainText(button->text());
      // The dialog the click opens runs its own event loop within the
      // click: it is checked and closed from a poll within that loop, and
      // so is each question that follows it.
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
        Check(modal, 1);
        if (alive && alive->isVisible()) Close(alive);
      });
      poll.start();
      QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
      poll.stop();
      // A window the button opened beside its dialog (checking one lets
      // events run, in which a closed window may go).
      QList<QPointer<QWidget>> beside;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !handled.count(w) && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            !qobject_cast<QMenu*>(w) && w != QApplication::activeModalWidget())
          beside << w;
      for (const QPointer<QWidget>& w : beside) {
        if (!w || !w->isVisible()) continue;
        Check(w, 1);
        if (w) w->close();
      }
      while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
      item_ = was;
    }
  }

  journeys::Journey& journey_;
  std::function<void(QWidget*)> answer_;
  std::function<bool(QWidget*)> through_;
  QString item_;
  int dialogs_ = 0;
  std::vector<QPointer<QWidget>> answered_;
  SeenClasses seen_;
};

}  // namespace journeys
