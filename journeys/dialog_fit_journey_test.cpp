// The option dialogs of the commands, the settings sheets and the main
// window, opened as a user opens them on the screen the journey runs on
// (1280 x 1024; a laptop's 1366 x 768; 1920 x 1080 scaled by 2, which the
// program sees as 960 x 540): each lies on the screen with its frame and
// all its buttons.
#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <string>

#include <QtGui/QFontMetrics>

#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/qt/screen_fit.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::ButtonsOffScreen;

// The screen the program sees: the journey's own ("ORV_JOURNEY_SCREEN",
// width x height after scaling), else the journeys' 1280 x 1024.
QSize JourneyScreen() {
  const char* named = std::getenv("ORV_JOURNEY_SCREEN");
  const QStringList sides = QString::fromLatin1(named ? named : "1280x1024").split(QLatin1Char('x'));
  return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

// Where the window lies with its frame: the window manager's once known,
// else with the title bar and borders a window manager adds.
QRect WithFrame(const QWidget* window) {
  return window->geometry().marginsAdded(platform::WindowFrameMargins(window));
}

// The window's frame and its buttons within the work area; under a window
// manager once it has framed the window (offscreen windows have their
// frame at once).
void ExpectOnTheScreen(journeys::Journey& journey, QWidget* window, const QString& what) {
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

// The mouse rests low in the view, where a dialog placed at the cursor
// opens.
void RestMouseLowInTheView(journeys::Journey& journey) {
  const journeys::DrawingPoint low = journey.ViewPoint(0.5, 0.95);
  int px = 0, py = 0;
  journey.ViewPixel(low, &px, &py);
  QCursor::setPos(journey.view()->mapToGlobal(QPoint(px, py)));
  journey.Move(low);
}

TEST(DialogFitJourney, OptionDialogsFitTheScreen) {
  journeys::Journey journey(std::chrono::seconds(240));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen.size(), JourneyScreen()) << "the journey runs on another screen";
  const char* commands[] = {"DIM",  "LEADER", "ARROW",  "TEXT",  "HATCH", "PAINT",   "WALL",   "DOOR",
                            "BOX",  "DIMMESH", "HEIGHT", "COLOR", "LAYER", "LOFFKEY", "SETENV"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    journey.AnswerNextDialog([&](QWidget* dialog) {
      ExpectOnTheScreen(journey, dialog, QString::fromLatin1(command));
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    journey.TypeLine(QString::fromLatin1(command));
    EXPECT_TRUE(journey.answers_used()) << command << " showed no dialog";
    if (journey.answers_left() > 0) journey.AnswerNextDialog([](QWidget*) {});
    // Whatever the command does after its dialog, it ends.
    for (int i = 0; i < 3 && !journey.running_command().isEmpty(); ++i) journey.Escape();
    if (QWidget* left = journey.ActiveDialog()) QTest::keyClick(left, Qt::Key_Escape);
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  }
}

// DIM in the dimension-figure mode ("Dimension"/"Mode" 1) opens the
// dimension-figure dialog instead: it too lies on the screen, its OK and
// キャンセル within reach.
TEST(DialogFitJourney, DimensionFigureDialogFitsTheScreen) {
  journeys::Journey journey;
  journey.SetSetting("Dimension", "Mode", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QString title;
  QStringList outside;
  QStringList buttons;
  QRect geometry;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    title = dialog->windowTitle();
    outside = ButtonsOffScreen(dialog);
    geometry = dialog->frameGeometry();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) buttons << button->text();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  RestMouseLowInTheView(journey);
  journey.TypeLine(QStringLiteral("DIM"));
  ASSERT_TRUE(journey.answers_used()) << "DIM showed no dialog";
  EXPECT_EQ(title, QStringLiteral("寸法線（寸法線図形）"));
  EXPECT_TRUE(buttons.contains(QStringLiteral("OK")));
  EXPECT_LE(geometry.bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom());
  EXPECT_TRUE(outside.isEmpty()) << "the dialog \"" << title.toStdString()
                                 << "\" has off screen: " << outside.join(", ").toStdString();
}

// The classic dimension dialog's "新 寸法線>>" switches to the taller
// dimension-figure dialog, which opens where the classic one stood, low on
// the screen by the mouse: it too lies on the screen.
TEST(DialogFitJourney, DimensionFigureDialogReachedByTheSwitchFitsTheScreen) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QString first, second;
  QStringList outside;
  QRect geometry;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    first = dialog->windowTitle();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->text().remove(QStringLiteral("(&Q)")) == QStringLiteral("新 寸法線>>")) {
        journey.AnswerNextDialog([&](QWidget* figure) {
          second = figure->windowTitle();
          outside = ButtonsOffScreen(figure);
          geometry = figure->frameGeometry();
          QTest::keyClick(figure, Qt::Key_Escape);
        });
        return QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
      }
    }
    ADD_FAILURE() << "no switch button in " << first.toStdString();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  RestMouseLowInTheView(journey);
  journey.TypeLine(QStringLiteral("DIM"));
  EXPECT_TRUE(journey.answers_used()) << "DIM showed no dialog, or its switch none";
  EXPECT_EQ(first, QStringLiteral("寸法線"));
  ASSERT_EQ(second, QStringLiteral("寸法線（寸法線図形）")) << "the switch opened no figure dialog";
  EXPECT_TRUE(outside.isEmpty()) << "off screen: " << outside.join(", ").toStdString() << " in "
                                 << geometry.x() << ", " << geometry.y() << " " << geometry.width() << " x "
                                 << geometry.height();
  EXPECT_LE(geometry.bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom());
}

// The sheets and dialogs of the file menu, chosen with the mouse; each
// lies on the screen with its frame and its OK and キャンセル; a sheet's
// every page does, and the mouse reaches the buttons.
TEST(DialogFitJourney, FileMenuSheetsFitTheScreen) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), JourneyScreen());
  for (const char* item : {"環境設定", "印刷の設定", "図面設定"}) {
    SCOPED_TRACE(item);
    journey.AnswerNextDialog([&](QWidget* dialog) {
      ExpectOnTheScreen(journey, dialog, QString::fromUtf8(item));
      if (item == std::string("環境設定")) {
        // The sheet keeps about its template's height of 195 dialog units
        // (eighths of a line), its pages scrolling within it.
        const int line = QFontMetrics(dialog->font()).height();
        EXPECT_LE(dialog->height(), 195 * line / 8 + 3 * line) << "the sheet is " << dialog->height() << " high";
      }
      for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
          QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(page).center());
          ExpectOnTheScreen(journey, dialog, QString::fromUtf8(item) + QStringLiteral(" / ") + tabs->tabText(page));
        }
      }
      // Closed with its キャンセル as a user reaches it.
      journey.ClickDialogButton(QStringLiteral("キャンセル"));
    });
    journey.Menu({QStringLiteral("ファイル"), QString::fromUtf8(item)});
    ASSERT_TRUE(journey.answers_used()) << item << " showed no dialog";
    journey.WaitUntil([&journey] { return !journey.ActiveDialog(); });
    EXPECT_EQ(journey.ActiveDialog(), nullptr) << "キャンセル left " << journey.ActiveDialogTitle().toStdString();
  }
}

// The main window opens within the screen with its frame (on the first
// start it takes the work area).
TEST(DialogFitJourney, MainWindowFitsTheScreen) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), JourneyScreen());
  ExpectOnTheScreen(journey, &journey.frame(), QStringLiteral("the main window"));
}

}  // namespace
