// An idle line waiting for its end point ("IdleSel" 0) and a command run
// in between. An ordinary command (MOVE) ends the idle line: afterwards
// the prompt asks for a start point and the next two clicks draw a line of
// their own. DEL is a transparent command, as the view commands are: it
// interrupts the idle line and gives it back, so the next click ends the
// line begun before it. Saved with Ctrl+S and read back by the independent
// reader.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/drawn_figures.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Nowhere;
using journeys::Right;
using journeys::Step;
using journeys::Typed;

const QString kAskStart = QStringLiteral("線分の始点、またはｺﾏﾝﾄﾞを入力");
const QString kAskEnd = QStringLiteral("線分の終点、またはｺﾏﾝﾄﾞを入力");

struct CommandBetween {
  const char* name;
  std::vector<Step> steps;
  // The drawing's own lines after the command.
  std::vector<std::array<journeys::Xy, 2>> kept;
  // The idle line begun before the command goes on after it.
  bool line_goes_on;
};

void RunIdleLineAcross(const CommandBetween& c) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 0u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "PolylineMode", 0u);  // each line on its own
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    for (const double y : {3000.0, 6000.0}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, y, 15000, y);
      doc.AddPrimitive(1, &r);
    }
  }));

  // The line begun before the command.
  journey.Click({30000, 20000});
  ASSERT_TRUE(journeys::PromptShows(journey, kAskEnd)) << journey.prompt().toStdString();
  const journeys::Xy begun = journeys::LandedAt(30000, 20000);

  journeys::RunSteps(journey, c.steps);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << c.name << " still runs";
  // The hand on its way to the next click.
  journey.Move({40000, 25000});
  EXPECT_TRUE(journeys::PromptShows(journey, c.line_goes_on ? kAskEnd : kAskStart))
      << "after " << c.name << " the prompt shows " << journey.prompt().toStdString();

  journey.Click({40000, 25000});
  if (!c.line_goes_on) journey.Click({45000, 30000});
  ASSERT_TRUE(journeys::PromptShows(journey, kAskStart)) << journey.prompt().toStdString();
  const journeys::Xy next = journeys::LandedAt(40000, 25000);
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  if (c.line_goes_on) {
    EXPECT_TRUE(saved.HoldsLine(begun, next)) << "the line begun before " << c.name << ": " << saved.Describe();
  } else {
    for (const journeys::SavedLine& l : saved.lines)
      EXPECT_FALSE(journeys::Distance({l.x1, l.y1}, begun) < 1 || journeys::Distance({l.x2, l.y2}, begun) < 1)
          << "a line from the point clicked before " << c.name << ": " << saved.Describe();
    EXPECT_TRUE(saved.HoldsLine(next, journeys::LandedAt(45000, 30000))) << saved.Describe();
  }
  // A moved line lies where its clicked points landed.
  for (const auto& [p, q] : c.kept)
    EXPECT_TRUE(saved.HoldsLine(p, q, journeys::kClickTolerance)) << saved.Describe();
  EXPECT_EQ(saved.lines.size(), c.kept.size() + 1) << saved.Describe();
}

// MOVE: the line at y 6000 moved up by 3000; the right button at the next
// pick brings the dialog back, whose キャンセル ends it.
TEST(IdleLineCommandJourney, MoveEndsTheWaitingIdleLine) {
  RunIdleLineAcross({"MOVE",
                     {Answer("OK"), Typed("MOVE"), At(8000, 6000), At(5000, 6000), At(5000, 9000),
                      Answer("キャンセル"), Right()},
                     {{{{5000, 3000}, {15000, 3000}}}, {{{5000, 9000}, {15000, 9000}}}},
                     false});
}

// DEL: the line at y 3000 picked, then a click on nothing ends it.
TEST(IdleLineCommandJourney, DeleteGivesTheWaitingIdleLineBack) {
  RunIdleLineAcross({"DEL", {Typed("DEL"), At(8000, 3000), Nowhere()}, {{{{5000, 6000}, {15000, 6000}}}}, true});
}

}  // namespace
