// WALL with its envelope clean-up (包絡処理) ticked, drawn as a user types
// its points: a rectangle of walls 200 thick around (0, 0)-(8000, 6000),
// drawn without the clean-up, then an inner wall whose ends sit on the
// centre lines of the rectangle's long walls, with it. The inner wall opens
// the inner faces of the walls it runs into, between its own faces, and
// ends its faces on them; the rectangle's outer faces stay whole. The saved
// drawing is read back by the independent reader.
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>

#include <array>

#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::AnswerBy;
using journeys::Right;
using journeys::Typed;

constexpr int kEnvelopeBox = 1059;

using Ends = std::array<double, 4>;

TEST(WallEnvelopeJourney, AnInnerWallOnTheCentreLinesOpensOnlyTheInnerFaces) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  // The rectangle, wall by wall along its centre line.
  journeys::RunSteps(journey, {Answer("OK"), Typed("WALL"), Typed("*0,0"), Typed("*8000,0"), Typed("*8000,0"),
                               Typed("*8000,6000"), Typed("*8000,6000"), Typed("*0,6000"), Typed("*0,6000"),
                               Typed("*0,0")});
  // The right button brings the dialog back: the clean-up is ticked there,
  // and the inner wall typed once the dialog has closed.
  bool ticked = false;
  const auto tick_envelope = [&journey, &ticked](journeys::Journey&, QWidget*) {
    journeys::ClickControl(journey, kEnvelopeBox);
    auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, kEnvelopeBox));
    ticked = box && box->isChecked();
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  journeys::RunSteps(journey, {AnswerBy(tick_envelope), Right(), Typed("*4000,0"), Typed("*4000,6000"),
                               Answer("キャンセル"), Right()});
  ASSERT_TRUE(journey.answers_used());
  ASSERT_TRUE(ticked) << "the clean-up box was not ticked";
  EXPECT_TRUE(journey.running_command().isEmpty()) << "WALL runs on";
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const Ends present[] = {
      // The outer faces of the two walls met, whole.
      {0, -100, 8000, -100},
      {0, 6100, 8000, 6100},
      // Their inner faces, opened between the inner wall's faces.
      {0, 100, 3900, 100},
      {4100, 100, 8000, 100},
      {0, 5900, 3900, 5900},
      {4100, 5900, 8000, 5900},
      // The inner wall's faces, from inner face to inner face.
      {3900, 100, 3900, 5900},
      {4100, 100, 4100, 5900},
  };
  for (const Ends& e : present)
    EXPECT_TRUE(saved.HoldsLine({e[0], e[1]}, {e[2], e[3]}))
        << "no line (" << e[0] << "," << e[1] << ")-(" << e[2] << "," << e[3] << "); the drawing:\n"
        << saved.Describe();
  const Ends gone[] = {
      // An inner face running on across the inner wall.
      {0, 100, 8000, 100},
      {0, 5900, 8000, 5900},
      // An outer face broken by it.
      {0, -100, 3900, -100},
      {4100, 6100, 8000, 6100},
  };
  for (const Ends& e : gone)
    EXPECT_FALSE(saved.HoldsLine({e[0], e[1]}, {e[2], e[3]}))
        << "a line (" << e[0] << "," << e[1] << ")-(" << e[2] << "," << e[3] << "); the drawing:\n"
        << saved.Describe();
}

}  // namespace
