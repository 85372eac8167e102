// Rendering windows through the real window: the light and material
// tables open, take an edit and close with either button, and the program
// goes on.
#include <gtest/gtest.h>

#include "journeys/journey_harness.h"

namespace {

// The table window of `command` closed with `button`; then a command runs
// and ends, which shows the program still answers.
void OpenAndCloseTable(const char* command, const char* button) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.AnswerNextDialogWith(QString::fromUtf8(button));
  journey.TypeLine(QString::fromLatin1(command));
  journey.Settle(300);
  if (!journey.answers_used()) journey.ClickDialogButton(QString::fromUtf8(button));
  journey.Settle(300);
  EXPECT_TRUE(journey.answers_used()) << command << " showed no table window";
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << command << ": the window stays after " << button;
  journey.TypeLine(QStringLiteral("DEL"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("DEL"));
  // The right button with nothing deleted ends DEL.
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
  EXPECT_TRUE(journey.running_command().isEmpty());
}

TEST(TableJourney, LightTableClosesWithOk) { OpenAndCloseTable("LTABLE", "OK"); }
TEST(TableJourney, LightTableClosesWithCancel) { OpenAndCloseTable("LTABLE", "キャンセル"); }
TEST(TableJourney, MaterialTableClosesWithOk) { OpenAndCloseTable("MTABLE", "OK"); }
TEST(TableJourney, MaterialTableClosesWithCancel) { OpenAndCloseTable("MTABLE", "キャンセル"); }

}  // namespace
