// The option dialogs of the commands, opened as a user opens them on a
// 1280 x 1024 screen: each lies on the screen with all its buttons.
#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::ButtonsOffScreen;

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
  ASSERT_EQ(screen.size(), QSize(1280, 1024)) << "the journeys run on a 1280 x 1024 screen";
  const char* commands[] = {"DIM",   "LEADER", "ARROW",  "TEXT",   "HATCH", "PAINT", "WALL",
                            "DOOR",  "DIMMESH", "HEIGHT", "COLOR", "LAYER", "LOFFKEY", "SETENV"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    QString title;
    QStringList outside;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      title = dialog->windowTitle();
      outside = ButtonsOffScreen(dialog);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    journey.TypeLine(QString::fromLatin1(command));
    EXPECT_TRUE(journey.answers_used()) << command << " showed no dialog";
    EXPECT_TRUE(outside.isEmpty()) << command << ": the dialog \"" << title.toStdString()
                                   << "\" has off screen: " << outside.join(", ").toStdString();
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

}  // namespace
