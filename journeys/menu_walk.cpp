#include "journeys/menu_walk.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include "app/qt/main_window.h"
#include "journeys/journey_steps.h"

namespace journeys {
namespace {

// The items of `menu` and its submenus, with their enabled states as the
// opened menu shows them: each submenu is opened with the mouse (its
// states are set as it opens), then everything is closed with Escape.
void ReadItems(Journey& journey, QMenu* menu, const QStringList& path, std::vector<ReadMenuItem>* items) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QStringList here = path + QStringList{PlainText(action->text())};
    if (QMenu* sub = action->menu()) {
      if (!action->isEnabled()) continue;
      const QPoint centre = menu->actionGeometry(action).center();
      QTest::mouseMove(menu, centre);
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
      EXPECT_TRUE(journey.WaitUntil([sub] { return sub->isVisible(); }, 2000))
          << "the menu " << here.join(QStringLiteral(" > ")).toStdString() << " did not open";
      ReadItems(journey, sub, here, items);
      continue;
    }
    items->push_back({here, action->data().toInt(), action->isEnabled()});
  }
}

}  // namespace

std::vector<ReadMenuItem> MenuItemsOf(Journey& journey, const QString& top_text) {
  std::vector<ReadMenuItem> items;
  QMenuBar* bar = journey.frame().menuBar();
  for (QAction* top : bar->actions()) {
    if (!top->menu() || PlainText(top->text()) != PlainText(top_text)) continue;
    OpenMenuBarMenu(bar, top);
    EXPECT_TRUE(journey.WaitUntil([top] { return top->menu()->isVisible(); }, 2000))
        << "the menu " << top_text.toStdString() << " did not open";
    ReadItems(journey, top->menu(), {top_text}, &items);
    while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    journey.Settle();
  }
  EXPECT_FALSE(items.empty()) << "no menu " << top_text.toStdString() << " in the menu bar";
  return items;
}

// The prompts of the idle program (after Escape, after the right button,
// before the first command).
bool ProgramIdle(const Journey& journey) {
  if (!journey.running_command().isEmpty()) return false;
  const QString prompt = journey.prompt();
  return prompt == QStringLiteral("ｺﾏﾝﾄﾞを入力して下さい") || prompt == QStringLiteral("図形を選択、またはｺﾏﾝﾄﾞを入力") ||
         prompt == QStringLiteral("レディ") || prompt.isEmpty();
}

int DrawingWindowCount(const Journey& journey) {
  return static_cast<int>(journey.frame().mdi_area()->subWindowList().size());
}

// The shown top-level windows other than the main window, dialogs and
// popups (a file browser, a tool window).
std::set<QWidget*> ToolWindows(const Journey& journey) {
  std::set<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w != &journey.frame() && !qobject_cast<QDialog*>(w) && !qobject_cast<QMenu*>(w) &&
        !w->isModal() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
        w->windowType() != Qt::SplashScreen)
      shown.insert(w);
  return shown;
}

// Back to the idle program on its drawing: popups and dialogs closed (a
// dialog that Escape leaves is closed with its own button), the command
// ended with Escape or the right button, windows that the item opened
// closed with ファイル/閉じる.
void BackToIdle(Journey& journey, int windows_before, const std::set<QWidget*>& tools_before) {
  constexpr journeys::DrawingPoint kAside{57000, 40000};
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      QTest::keyClick(popup, Qt::Key_Escape);
      journey.Settle();
      continue;
    }
    if (QWidget* dialog = journey.ActiveDialog()) {
      QTest::keyClick(dialog, Qt::Key_Escape);
      journey.Settle();
      if (journey.ActiveDialog() == dialog && dialog->isVisible()) {
        for (const char* text : {"キャンセル", "閉じる", "OK"}) {
          bool has = false;
          for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            has = has || (b->isVisible() && PlainText(b->text()) == QString::fromUtf8(text));
          if (has) {
            journey.ClickDialogButton(QString::fromUtf8(text));
            break;
          }
        }
      }
      continue;
    }
    if (!ProgramIdle(journey)) {
      if (attempt % 2 == 0) journey.Escape();
      else if (journey.view()) journey.RightClick(kAside);
      continue;
    }
    if (journey.frame().isVisible() && DrawingWindowCount(journey) > windows_before) {
      journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
      continue;
    }
    break;
  }
  // A window the item opened goes as its title bar's close button closes it.
  for (QWidget* w : ToolWindows(journey))
    if (!tools_before.count(w)) w->close();
  journey.Settle();
  EXPECT_TRUE(ProgramIdle(journey)) << "the command did not end: " << journey.running_command().toStdString() << ", "
                             << journey.prompt().toStdString();
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
}

}  // namespace journeys
