// The command popup window on a real X server: once the main window has
// come on top of it (as a window manager raises the window a user clicks),
// a right click in the idle view brings the popup to the cursor on top of
// the main window, and the keyboard stays with the drawing. Runs on the
// test X server (Qt's xcb platform), where the server keeps the windows'
// stacking order.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

// The window a user sees at a point of the screen: the topmost one there.
QWidget* TopWindowAt(QPoint global) { return QApplication::topLevelAt(global); }

TEST(PopupWindowJourney, RightClickBringsThePopupOnTopAtTheCursor) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  CCommandPopupWindow* popup = journey.frame().popup_window();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(journey.WaitUntil([&] { return popup->isVisible(); })) << "the popup window is not shown";

  // A first right click, which may be the one that activates the view
  // (and is eaten), moves the popup aside.
  journey.RightClick(journey.ViewPoint(0.7, 0.6));
  journey.Settle();

  // Twice: the second right click lands where the popup already is.
  for (const char* click : {"first", "second"}) {
    SCOPED_TRACE(click);
    // The main window comes on top of the popup, as a click on it does
    // under a window manager.
    journey.frame().raise();
    journeys::GiveActivationBack(journey);
    ASSERT_TRUE(journey.WaitUntil([&] { return TopWindowAt(popup->frameGeometry().center()) == &journey.frame(); }, 5000))
        << "the main window did not come on top of the popup window";
    QWidget* focus = QApplication::focusWidget();

    const journeys::DrawingPoint at = journey.ViewPoint(0.4, 0.4);
    int px = 0, py = 0;
    journey.ViewPixel(at, &px, &py);
    const QPoint cursor = journey.view()->mapToGlobal(QPoint(px, py));
    journey.RightClick(at);
    // The window system moves and raises the window after the click.
    const auto at_cursor = [&] { return (popup->frameGeometry().topLeft() - cursor).manhattanLength() <= 3; };
    EXPECT_TRUE(journey.WaitUntil(at_cursor, 5000))
        << "the popup window is at " << popup->frameGeometry().x() << "," << popup->frameGeometry().y()
        << ", the cursor at " << cursor.x() << "," << cursor.y();
    EXPECT_TRUE(journey.WaitUntil([&] { return TopWindowAt(popup->frameGeometry().center()) == popup; }, 5000))
        << "the popup window stays behind the main window";
    EXPECT_EQ(QApplication::activeWindow(), &journey.frame()) << "the popup window took the activation";
    EXPECT_EQ(QApplication::focusWidget(), focus) << "the focus moved";
  }
  // The keys still go to the drawing: a typed name shows in the command
  // line.
  journey.Type(QStringLiteral("LINE"));
  EXPECT_EQ(journey.command_line(), QStringLiteral("LINE"));
  journey.Escape();
}

}  // namespace
