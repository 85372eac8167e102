// Under a window manager a dialog's window is its client area and the frame
// the window manager puts round it: the user reaches the dialog's buttons
// only when the whole framed window lies within the screen's available
// area.
#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

std::string Shown(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Where the window stands once the window manager has framed it: its
// frame, its client area and the available area of its screen.
struct Placed {
  QString title;
  QRect frame, client, available;
};

Placed PlacedOnceFramed(journeys::Journey& journey, QWidget* dialog) {
  Placed placed{dialog->windowTitle(), {}, {}, {}};
  // The frame is known once the window manager has put it round the window
  // and told its size.
  const bool framed = journey.WaitUntil(
      [&] { return QTest::qWaitForWindowExposed(dialog, 1) && dialog->frameGeometry() != dialog->geometry(); },
      5000);
  EXPECT_TRUE(framed) << "the window manager put no frame round \"" << placed.title.toStdString() << "\"";
  placed.frame = dialog->frameGeometry();
  placed.client = dialog->geometry();
  placed.available = dialog->screen()->availableGeometry();
  return placed;
}

void ExpectWithinTheAvailableArea(const Placed& placed) {
  EXPECT_TRUE(placed.available.contains(placed.frame))
      << "\"" << placed.title.toStdString() << "\" framed at " << Shown(placed.frame) << " (its client area "
      << Shown(placed.client) << ") leaves the available area " << Shown(placed.available);
}

// The option dialogs that open at the cursor, with the mouse resting low in
// the view: kept on the screen, frame and all.
TEST(DialogFrameJourney, DialogsAtTheCursorFitTheScreenFrameIncluded) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager (orv_under_window_manager)";
  journeys::Journey journey(std::chrono::seconds(90));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  for (const char* command : {"TEXT", "BOX"}) {
    SCOPED_TRACE(command);
    const journeys::DrawingPoint low = journey.ViewPoint(0.5, 0.97);
    int px = 0, py = 0;
    journey.ViewPixel(low, &px, &py);
    QCursor::setPos(journey.view()->mapToGlobal(QPoint(px, py)));
    journey.Move(low);
    Placed placed;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      placed = PlacedOnceFramed(journey, dialog);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    journey.TypeLine(QString::fromLatin1(command));
    EXPECT_TRUE(journey.answers_used()) << command << " showed no dialog";
    if (journey.answers_left() > 0) journey.AnswerNextDialog([](QWidget*) {});
    ExpectWithinTheAvailableArea(placed);
    for (int i = 0; i < 3 && !journey.running_command().isEmpty(); ++i) journey.Escape();
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  }
}

// The colour table (COLOR) opens with its frame's top-left corner at the
// mouse cursor; with the cursor low in the view it moves up as far as it
// must to lie, frame and all, within the available area.
TEST(DialogFrameJourney, ColourTableOpensAtTheCursorKeptOnTheScreen) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager (orv_under_window_manager)";
  journeys::Journey journey(std::chrono::seconds(90));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const struct {
    const char* where;
    double x, y;
    bool corner_at_cursor;
  } rows[] = {{"up and left in the view", 0.13, 0.21, true}, {"low and right", 0.97, 0.97, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    const journeys::DrawingPoint at = journey.ViewPoint(row.x, row.y);
    int px = 0, py = 0;
    journey.ViewPixel(at, &px, &py);
    const QPoint cursor = journey.view()->mapToGlobal(QPoint(px, py));
    QCursor::setPos(cursor);
    journey.Move(at);
    Placed placed;
    journey.AnswerNextDialog([&](QWidget* dialog) {
      placed = PlacedOnceFramed(journey, dialog);
      journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
    });
    journey.TypeLine(QStringLiteral("COLOR"));
    ASSERT_TRUE(journey.answers_used()) << "COLOR showed no dialog";
    ExpectWithinTheAvailableArea(placed);
    if (row.corner_at_cursor) {
      EXPECT_EQ(placed.frame.topLeft(), cursor)
          << "framed at " << Shown(placed.frame) << ", the cursor at " << cursor.x() << "," << cursor.y();
    } else {
      // Too near the bottom to fit below the cursor: moved up into the
      // area, and left only where it would pass the right edge.
      EXPECT_LT(placed.frame.top(), cursor.y()) << "framed at " << Shown(placed.frame);
      if (cursor.x() + placed.frame.width() <= placed.available.right() + 1)
        EXPECT_EQ(placed.frame.left(), cursor.x()) << "framed at " << Shown(placed.frame);
    }
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
  }
}

// The environment settings sheet (ファイル > 環境設定), once the window
// manager has framed it, lies within the available area, frame and all.
TEST(DialogFrameJourney, EnvironmentSheetFitsTheScreenFrameIncluded) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager (orv_under_window_manager)";
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  Placed placed;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    placed = PlacedOnceFramed(journey, dialog);
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("環境設定")});
  ASSERT_TRUE(journey.answers_used()) << "環境設定 showed no dialog";
  ExpectWithinTheAvailableArea(placed);
}

}  // namespace
