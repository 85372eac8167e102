// The take-off master window's tool bar through the real window: typed
// ADMASTER opens the window at its default size on the 1280 x 1024 screen
// with every tool button shown inside it (none behind an overflow arrow),
// and its last button, 閉じる, clicked there ends the command; the program
// goes on drawing.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

TEST(TakeOffMasterToolBarJourney, EveryToolButtonLiesInsideTheWindowAndTheScreen) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  journey.TypeLine(QStringLiteral("ADMASTER"));
  journey.Settle();
  QWidget* window = journey.ActiveDialog();
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("数量集計マスター管理"));
  auto* tools = window->findChild<QToolBar*>();
  ASSERT_NE(tools, nullptr) << "the master window has no tool bar";

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(screen.contains(window->frameGeometry()))
      << "the window lies beyond the screen: " << window->frameGeometry().x() << ","
      << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
      << window->frameGeometry().height();
  const QRect inside = window->rect();
  QToolButton* close = nullptr;
  int buttons = 0;
  for (QAction* action : tools->actions()) {
    if (action->isSeparator()) continue;
    ++buttons;
    SCOPED_TRACE(action->text().toStdString());
    auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << "hidden behind the tool bar's overflow";
    const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
    EXPECT_TRUE(inside.contains(at)) << "outside the window: " << at.x() << "," << at.y() << " "
                                     << at.width() << "x" << at.height() << " in " << inside.width()
                                     << "x" << inside.height();
    EXPECT_TRUE(button->isEnabled());
    if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("閉じる"))) close = button;
  }
  EXPECT_EQ(buttons, 14) << "the tool bar lost buttons";
  for (QToolButton* arrow : tools->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    EXPECT_FALSE(arrow->isVisible()) << "the tool bar overflows";

  // The last button, clicked where it shows, closes the window and ends
  // the command.
  ASSERT_NE(close, nullptr) << "no 閉じる button";
  QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "the window stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "ADMASTER runs on";

  journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size(), 1u);
}

}  // namespace
