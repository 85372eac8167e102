// The journey harness itself: a dialog nobody answers fails the journey
// with the dialog's title when its time is up, and the journey goes on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "journeys/journey_harness.h"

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

}  // namespace
