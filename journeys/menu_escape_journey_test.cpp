// A menu of the menu bar opened with the mouse and left with Escape hands
// the keyboard back: letters typed next and Return run in the command line,
// they open no menu.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

QString ActiveWindowTitle(const journeys::Journey& journey) {
  auto* area = journey.frame().findChild<QMdiArea*>();
  QMdiSubWindow* window = area ? area->activeSubWindow() : nullptr;
  return window ? window->windowTitle() : QString();
}

QString OpenMenuTitle() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu ? menu->title() : QString();
}

TEST(MenuEscapeJourney, TypedKeywordRunsAfterEscapeFromAMenuOpenedByTheMouse) {
  // The letters as a keyboard gives them, with and without Shift.
  struct Case {
    const char* menu;  // the menu bar's item clicked
    const char* typed;
  };
  const Case cases[] = {
      {"ファイル", "NE"},
      {"作図", "ne"},
      {"編集", "se"},
  };
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QMenuBar* bar = journey.frame().menuBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + " then " + c.typed);
    journey.TypeLine(QStringLiteral("PLAN"));
    journey.WaitUntil([&journey] { return journey.view()->transform().m_nProjection == 0; });
    ASSERT_EQ(journey.view()->transform().m_nProjection, 0);
    QAction* top = nullptr;
    for (QAction* action : bar->actions())
      if (action->text().startsWith(QString::fromUtf8(c.menu))) top = action;
    ASSERT_NE(top, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    // The window system gives the opened menu the focus from the event
    // loop; Escape comes once the menu has it, as the user's eye sees it open.
    journey.WaitUntil([top] { return QGuiApplication::focusWindow() == top->menu()->windowHandle(); }, 2000);
    ASSERT_TRUE(top->menu()->isVisible()) << "the menu did not open";
    // Escape goes to the open menu, as the window system routes keys to it.
    QTest::keyClick(top->menu(), Qt::Key_Escape);
    // The focus goes back to the main window from the event loop once the
    // menu has closed.
    journey.WaitUntil([top] { return !top->menu()->isVisible() && QApplication::focusWidget(); }, 2000);
    ASSERT_FALSE(top->menu()->isVisible()) << "Escape left the menu open";

    for (char letter : std::string(c.typed)) {
      const bool upper = letter >= 'A' && letter <= 'Z';
      const char lower = upper ? static_cast<char>(letter - 'A' + 'a') : letter;
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClick(focus, lower, upper ? Qt::ShiftModifier : Qt::NoModifier);
      journey.Settle();
      EXPECT_TRUE(OpenMenuTitle().isEmpty()) << "the letter opened the menu " << OpenMenuTitle().toStdString();
      if (!OpenMenuTitle().isEmpty()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }
    journey.Return();
    // The view turns, and the frame's timer retitles its window, from the
    // event loop.
    journey.WaitUntil([&journey] {
      return !OpenMenuTitle().isEmpty() || (journey.view()->transform().m_nProjection != 0 &&
                                            ActiveWindowTitle(journey).contains(QStringLiteral("[アクソノメトリック]")));
    });
    EXPECT_TRUE(OpenMenuTitle().isEmpty()) << "Return opened the menu " << OpenMenuTitle().toStdString();
    if (!OpenMenuTitle().isEmpty()) {
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      journey.Escape();
    }
    EXPECT_NE(journey.view()->transform().m_nProjection, 0) << "the typed keyword did not turn the view";
    EXPECT_TRUE(ActiveWindowTitle(journey).contains(QStringLiteral("[アクソノメトリック]")))
        << ActiveWindowTitle(journey).toStdString();
  }
}

}  // namespace

namespace {

TEST(MenuEscapeJourney, LettersTypedAfterAltTakeTheKeyboardFromTheMenuBar) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  // Alt alone puts the menu bar into its keyboard navigation; Shift+N
  // names no menu and goes to the command line, and with it the keyboard.
  journey.Key(Qt::Key_Alt);
  for (char letter : {'n', 'e'}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, letter, Qt::ShiftModifier);
    journey.Settle();
    EXPECT_TRUE(OpenMenuTitle().isEmpty()) << "the letter opened the menu " << OpenMenuTitle().toStdString();
  }
  EXPECT_EQ(journey.command_line().toUpper(), QStringLiteral("NE"));
  journey.Return();
  journey.WaitUntil([&journey] { return !OpenMenuTitle().isEmpty() || journey.view()->transform().m_nProjection != 0; });
  EXPECT_TRUE(OpenMenuTitle().isEmpty()) << "Return opened the menu " << OpenMenuTitle().toStdString();
  if (!OpenMenuTitle().isEmpty()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  EXPECT_NE(journey.view()->transform().m_nProjection, 0) << "the typed keyword did not turn the view";
}

}  // namespace
