// The ways to the dialogs that no menu item opens by itself, as the dialog
// fit journeys walk them: a way's steps (typed keywords, picks on the view,
// menu items), the dialogs on the way answered or left open, and the
// dialogs each brings up checked as every dialog is (journeys/
// dialog_fit_check.h). The rows of journeys/dialog_rows.h that name a
// start must be opened by it, so that a way that no longer leads to its
// dialog is noticed.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "commands/text/text_edit_dialogs.h"
#include "grid/qt/grid_window_widget.h"
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_rows.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/menu_walk.h"

namespace journeys {
// One way to dialogs: its steps, and the dialogs on the way that are left
// to the steps (a modeless option dialog that a pick in the view answers)
// or answered (given back true when answered), not closed.
struct Way {
  const char* what;
  std::vector<Step> steps;
  std::function<bool(FitChecker&, QWidget*)> through = {};
  // After the steps: a further step of the way (a popup menu's item, say).
  std::function<void(Journey&)> then = {};
  // Then: a further step that opens its dialogs itself, checked by the
  // walk's checker (a button of a window the steps opened).
  std::function<void(Journey&, FitChecker&)> after = {};
  // A step of the way that no row of steps gives (a click on a pane of the
  // status bar), after the steps and before the windows it opened are
  // checked.
  std::function<void(Journey&)> act = {};
};

// A click of the right button (with Shift when asked) in the view; the
// popup menu it shows has this item clicked.
inline std::function<void(Journey&)> PopupItem(const char* item, int qt_modifiers) {
  return [item, qt_modifiers](Journey& journey) {
    bool chosen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (chosen || !menu || !menu->isVisible()) return;
      for (QAction* action : menu->actions())
        if (PlainText(action->text()) == PlainText(QString::fromUtf8(item))) {
          chosen = true;
          QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
          return;
        }
    });
    poll.start();
    journey.RightClick(journey.ViewPoint(0.9, 0.1), qt_modifiers);
    EXPECT_TRUE(journey.WaitUntil([&chosen] { return chosen; }, 5000)) << "no popup menu with " << item;
    journey.Settle();
  };
}

// Leaves open every dialog of these classes: the steps go on past them.
inline std::function<bool(FitChecker&, QWidget*)> LeaveOpen(std::set<QString> classes) {
  return [classes](FitChecker&, QWidget* dialog) { return classes.count(ClassOf(dialog)) > 0; };
}

// A dialog with a button of this text has it clicked (a mode chosen) and
// is left to the click.
inline std::function<bool(FitChecker&, QWidget*)> ClickedThrough(const char* text) {
  return [text](FitChecker&, QWidget* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->isEnabled() &&
          PlainText(button->text()) == PlainText(QString::fromUtf8(text))) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return true;
      }
    return false;
  };
}

// The file dialog is given this file (of this type, when saving), typed
// with Return; the sheet of its format that comes up while Return is
// handled, checked as every dialog is, is answered with OK (a file saved)
// or closed (an open given up).
inline std::function<bool(FitChecker&, QWidget*)> FileGiven(const char* type, const char* name, bool sheet_ok) {
  return [type, name, sheet_ok](FitChecker& checker, QWidget* dialog) {
    if (qobject_cast<QFileDialog*>(dialog)) {
      if (*type)
        ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), QString::fromUtf8(type));
      TypeFileNameAndReturn(dialog, QString::fromUtf8(name));
      return true;
    }
    if (!sheet_ok || ClassOf(dialog).startsWith(QLatin1Char('Q'))) return false;
    return ClickedThrough("OK")(checker, dialog);
  };
}

// A menu that lacks the wanted item would hold the journey in its own
// event loop: the item is failed, the items shown are named, and the menu
// is closed.
inline void FailAndCloseMenu(QMenu* menu, const QString& what) {
  QStringList shown;
  for (QAction* action : menu->actions())
    shown << PlainText(action->text()) + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
  ADD_FAILURE() << what.toStdString() << ": " << shown.join(QStringLiteral(", ")).toStdString();
  QTest::keyClick(menu, Qt::Key_Escape);
}

// The modal dialog that came up within a click, not yet handled: checked,
// `inside` run on it, then closed with Escape.
inline void CheckNewModal(FitChecker& checker, std::set<QWidget*>& handled,
                          const std::function<void(QWidget*)>& inside = {}) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || handled.count(modal) || !modal->isVisible() || !QTest::qWaitForWindowExposed(modal, 1)) return;
  handled.insert(modal);
  const QPointer<QWidget> shown(modal);
  checker.Check(modal, 1);
  if (shown && inside) inside(shown);
  if (shown && shown->isVisible()) QTest::keyClick(shown, Qt::Key_Escape);
}

// In a dialog of these classes that holds a table, each item of the
// table's menu of the right button is chosen in turn, a click of the right
// button on a cell of its body first; the dialogs they open are checked
// and closed with Escape, then the table's dialog too.
inline std::function<bool(FitChecker&, QWidget*)> TableMenuItems(std::set<QString> classes, QStringList items) {
  return [classes, items](FitChecker& checker, QWidget* dialog) {
    if (!classes.count(ClassOf(dialog))) return false;
    const QPointer<QWidget> alive(dialog);
    for (const QString& item : items) {
      if (!alive || !alive->isVisible()) break;
      grid::GridWindowWidget* table = nullptr;
      for (grid::GridWindowWidget* t : alive->findChildren<grid::GridWindowWidget*>())
        if (t->isVisible()) table = table ? table : t;
      if (!table) {
        ADD_FAILURE() << ClassOf(dialog).toStdString() << " shows no table";
        break;
      }
      // The menu and the dialog its item opens run their own event loops
      // within the click: they are answered from a poll within them.
      std::set<QWidget*> handled;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) handled.insert(w);
      bool chosen = false;
      QTimer poll;
      poll.setInterval(20);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          if (chosen) return;
          for (QAction* action : menu->actions())
            if (PlainText(action->text()) == item && action->isEnabled()) {
              chosen = true;
              QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
              return;
            }
          chosen = true;
          FailAndCloseMenu(menu, QStringLiteral("the table's menu has no item ") + item + QStringLiteral(" that can be chosen"));
          return;
        }
        CheckNewModal(checker, handled);
      });
      checker.Now(QStringLiteral("the table's ") + item);
      poll.start();
      QTest::mouseClick(table, Qt::RightButton, Qt::NoModifier, QPoint(table->width() / 2, table->height() / 2));
      poll.stop();
      EXPECT_TRUE(chosen) << "the right button on the table showed no menu";
    }
    if (alive && alive->isVisible()) QTest::keyClick(alive, Qt::Key_Escape);
    return true;
  };
}

// Runs `act`; each dialog that comes up meanwhile in its own event loop
// is checked from a poll, `inside` run on it, then closed with Escape.
inline void CheckModalsDuring(FitChecker& checker, const std::function<void()>& act,
                       const std::function<void(QWidget*)>& inside = {}, const QString& popup_item = {}) {
  std::set<QWidget*> handled;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) handled.insert(w);
  bool chosen = popup_item.isEmpty();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // A popup menu the act shows has this item clicked.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (chosen) return;
      for (QAction* action : menu->actions())
        if (PlainText(action->text()) == popup_item) {
          chosen = true;
          // Clicked from an event of its own: an item whose dialog runs
          // within the click (a menu's triggered item) would run it
          // within this poll, which then could not check it.
          const QPointer<QMenu> shown(menu);
          const QPoint at = menu->actionGeometry(action).center();
          QTimer::singleShot(0, menu, [shown, at] {
            if (shown && shown->isVisible()) QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, at);
          });
          return;
        }
      chosen = true;
      FailAndCloseMenu(menu, QStringLiteral("the popup menu has no item ") + popup_item);
      return;
    }
    CheckNewModal(checker, handled, inside);
  });
  poll.start();
  act();
  poll.stop();
  EXPECT_TRUE(chosen) << "no popup menu with " << popup_item.toStdString();
}

// The text modify dialog's button of the text's sources: this item of its
// menu (記入エディタ表示 opens the text editor, テンプレートから the
// templates).
inline std::function<bool(journeys::FitChecker&, QWidget*)> SourceItemOfTheModifyDialog(journeys::Journey& journey,
                                                                                        const char* item) {
  return [&journey, item](journeys::FitChecker& checker, QWidget* dialog) {
    if (journeys::ClassOf(dialog) != QStringLiteral("CTextModifyDlg")) return false;
    QWidget* source = journeys::DialogControl(journey, commands::text::CTextModifyDlg::kSourceButton);
    if (!source) {
      ADD_FAILURE() << "the text modify dialog has no button of the text's sources";
      return false;
    }
    checker.Now(QStringLiteral("TMOD > ") + QString::fromUtf8(item));
    CheckModalsDuring(
        checker, [source] { QTest::mouseClick(source, Qt::LeftButton, Qt::NoModifier, source->rect().center()); }, {},
        QString::fromUtf8(item));
    return false;  // closed then as every dialog
  };
}

// Walks each way on the started program, every dialog and window that
// comes up checked; after each, back to the idle program. Gives the
// classes seen.
inline SeenClasses WalkWays(Journey& journey, const std::vector<Way>& ways) {
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), JourneyScreen())
      << "the journey runs on another screen";
  FitChecker checker(journey);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    if (!journey.frame().isVisible()) {
      ADD_FAILURE() << "the main window closed before " << way.what;
      break;
    }
    checker.Now(QString::fromUtf8(way.what));
    checker.Through(way.through ? [&checker, &way](QWidget* dialog) { return way.through(checker, dialog); }
                                : std::function<bool(QWidget*)>());
    const int windows = DrawingWindowCount(journey);
    const std::set<QWidget*> tools = ToolWindows(journey);
    const int dialogs = checker.dialogs();
    for (const Step& step : way.steps) {
      RunSteps(journey, {step});
      journey.Settle();
    }
    if (way.act) {
      way.act(journey);
      journey.Settle();
    }
    // A dialog that a command asks for from the event loop comes up while
    // the program settles.
    journey.WaitUntil([&] { return checker.dialogs() != dialogs; }, 1500);
    std::set<QWidget*> now = ToolWindows(journey);
    for (QWidget* w : tools) now.erase(w);
    QList<QPointer<QWidget>> opened;
    for (QWidget* window : now) opened << window;
    for (const QPointer<QWidget>& window : opened) {
      journey.WaitUntil([window] { return !window || QTest::qWaitForWindowExposed(window, 1); }, 3000);
      if (window && window->isVisible()) checker.Check(window, 1);
    }
    if (way.then) way.then(journey);
    if (way.after) way.after(journey, checker);
    checker.HaveShownDialog();
    checker.Through({});
    BackToIdle(journey, windows, tools);
  }
  return checker.seen();
}

// Every row that names this start was opened by it; the classes seen are
// printed for whoever looks for a row's way.
inline void ExpectRowsOpened(const char* start, const SeenClasses& seen) {
  for (const auto& [name, item] : seen) std::printf("%s: %s by %s\n", start, qPrintable(name), qPrintable(item));
  for (const DialogRow& row : kDialogRows)
    if (row.start && std::string(row.start) == start)
      EXPECT_TRUE(seen.count(QString::fromLatin1(row.class_name)))
          << "the start " << start << " no longer opens " << row.class_name << " (" << row.reached << ")";
}

// A drawing with a line, a circle's worth of room and texts to pick (and
// a numeric text, when asked).
inline std::filesystem::path FiguresDrawing(Journey& journey, bool numeric_text = false) {
  return journey.WriteDrawing("PLAN.MPX", [numeric_text](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = LineRecord(doc, 5000, 20000, 25000, 20000);
    doc.AddPrimitive(1, &r);
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("12", 5000, 10000, 0);
    if (numeric_text) doc.AddNumericText(1500, "1500", 5000, 15000, 0);
  });
}

}  // namespace journeys
