// The journey harness itself: a dialog nobody answers fails the journey
// with the dialog's title when its time is up, and the journey goes on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>

#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

journeys::Journey* g_journey = nullptr;

TEST(HarnessJourney, UnansweredDialogFailsWithItsTitle) {
  journeys::Journey journey(std::chrono::seconds(8));
  g_journey = &journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  // The file dialog of SAVEAS waits for a name.
  EXPECT_NONFATAL_FAILURE(g_journey->TypeLine(QStringLiteral("SAVEAS")), "time limit");
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  g_journey = nullptr;
}

// A watch for a message box that never came ends with its journey: a box
// of the next journey in the process is not answered into a value the first
// one's step has long let go of (its stack, in a helper that returned).
TEST(HarnessJourney, AMessageBoxWatchEndsWithItsJourney) {
  QString told;
  {
    journeys::Journey journey(std::chrono::seconds(30));
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    journeys::AnswerMessageBoxWithin(&told);
  }
  QMessageBox later(QMessageBox::Information, QStringLiteral("ORVANE"), QStringLiteral("after the journey"));
  later.open();
  for (QDeadlineTimer shown(1000); !shown.hasExpired() && told.isEmpty();) QTest::qWait(20);
  EXPECT_EQ(told, QString()) << "the watch of the ended journey answered a later box";
  later.close();
}

}  // namespace
