// A dialog closed by a click on its キャンセル button, then the right button
// in the drawing: the click reaches the program as the first input after
// the dialog, as after Escape. The hand leaves the button for the drawing
// at once, so the mouse is over the view before the window system has
// given the main window the activation back; the right button is pressed
// where the hand stopped, without a further move.
#include <gtest/gtest.h>

#include <QtCore/QPoint>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;

enum class CloseBy { kCancelButton, kEscape };

struct CancelCase {
  const char* name;
  const char* typed;  // opens the dialog
  CloseBy close;
};

// The option dialogs of the dimension and the text, and the environment
// sheet, each typed on the command line.
const std::vector<CancelCase> kCancelCases = {
    {"DIM by its button", "DIM", CloseBy::kCancelButton},
    {"TEXT by its button", "TEXT", CloseBy::kCancelButton},
    {"SETENV by its button", "SETENV", CloseBy::kCancelButton},
    {"DIM by Escape", "DIM", CloseBy::kEscape},
    {"SETENV by Escape", "SETENV", CloseBy::kEscape},
};

// The program gives the main window the activation back from the event loop
// once its dialog has gone.
void WaitForTheActivationBack(journeys::Journey& journey) {
  EXPECT_TRUE(journey.WaitUntil([&journey] { return QApplication::activeWindow() == &journey.frame(); }))
      << "the main window did not become active again after the dialog";
}

// The dialog the typed name opens is closed as the case says; its title
// is given back (empty when no dialog came up).
QString OpenAndClose(journeys::Journey& journey, const CancelCase& c) {
  QString title;
  journey.AnswerNextDialog([&journey, &title, close = c.close](QWidget* dialog) {
    title = dialog->windowTitle();
    // The window system activates the dialog it shows, as the user's eyes
    // find it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 2000)) << "the dialog does not become active";
    if (close == CloseBy::kCancelButton) journey.ClickDialogButton(QStringLiteral("キャンセル"));
    else QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
  });
  journey.TypeLine(QString::fromUtf8(c.typed));
  EXPECT_TRUE(journey.answers_used()) << c.typed << " opened no dialog";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "the dialog stays: " << journey.ActiveDialogTitle().toStdString();
  WaitForTheActivationBack(journey);
  return title;
}

// The mouse moves over the view, the window system gives the main window
// the activation back, and the right button is pressed and let go there.
void RightButtonRightAfterTheDialog(journeys::Journey& journey, DrawingPoint at) {
  journeys::LeaveNoWindowActive(journey);
  journey.Move(at);
  journeys::GiveActivationBack(journey);
  journey.Press(at, Qt::RightButton);
  journey.Release(at, Qt::RightButton);
}

// With no command running the right button brings the command popup
// window's corner to the cursor.
TEST(DialogCancelJourney, RightButtonAfterTheDialogBringsThePopupWindowWhenIdle) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  CCommandPopupWindow* popup = journey.frame().popup_window();
  ASSERT_NE(popup, nullptr);
  for (std::size_t k = 0; k < kCancelCases.size(); ++k) {
    const CancelCase& c = kCancelCases[k];
    SCOPED_TRACE(c.name);
    const QString title = OpenAndClose(journey, c);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
    // A place of its own for each case, so that the window has to move.
    const DrawingPoint at = journey.ViewPoint(0.15 + 0.08 * static_cast<double>(k), 0.2);
    int px, py;
    journey.ViewPixel(at, &px, &py);
    const QPoint cursor = journey.view()->mapToGlobal(QPoint(px, py));
    const QPoint before = popup->pos();
    RightButtonRightAfterTheDialog(journey, at);
    journey.WaitUntil([popup, cursor] {
      return popup->isVisible() && (popup->pos() - (cursor + QPoint(1, 1))).manhattanLength() <= 2;
    });
    EXPECT_TRUE(popup->isVisible());
    EXPECT_LE((popup->pos() - (cursor + QPoint(1, 1))).manhattanLength(), 2)
        << "after the dialog \"" << title.toStdString() << "\" the right button did not bring the popup window ("
        << before.x() << "," << before.y() << " -> " << popup->pos().x() << "," << popup->pos().y()
        << ", cursor " << cursor.x() << "," << cursor.y() << ")";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString());
  }
}

// A dialog opened from a menu while LINE waits for the end of its line:
// the right button right after its キャンセル reaches LINE, which steps back
// to the first point.
TEST(DialogCancelJourney, RightButtonAfterTheDialogReachesTheRunningCommand) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click(journey.ViewPoint(0.2, 0.3));
  const QString second_point = journey.prompt();
  QString title;
  journey.AnswerNextDialog([&journey, &title](QWidget* dialog) {
    title = dialog->windowTitle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 2000));
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.Menu({QStringLiteral("表示"), QStringLiteral("グリッドの設定")});
  ASSERT_TRUE(journey.answers_used()) << "the menu item opened no dialog";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "the dialog stays: " << journey.ActiveDialogTitle().toStdString();
  WaitForTheActivationBack(journey);
  EXPECT_EQ(journey.running_command(), QStringLiteral("LINE"));
  EXPECT_EQ(journey.prompt(), second_point) << "the dialog changed LINE's step";
  RightButtonRightAfterTheDialog(journey, journey.ViewPoint(0.6, 0.5));
  journeys::PromptShows(journey, QStringLiteral("線分の始点"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("LINE"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("線分の始点"))
      << "after the dialog \"" << title.toStdString() << "\" the right button did not reach LINE";
  // Escape at the first point ends it, and nothing was drawn.
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).empty());
}

}  // namespace
