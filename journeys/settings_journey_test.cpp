// Settings written to the settings file before the program starts, as a
// user's earlier session left them: the drawings obey them from the start.
#include <gtest/gtest.h>

#include <optional>

#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

using journeys::DrawingPoint;

// Three separate lines drawn with LINE, then Ctrl+Z three times, saved:
// the lines the undo levels could not take back.
std::size_t LinesLeftAfterThreeUndos(std::optional<std::uint32_t> undo_max) {
  journeys::Journey journey;
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  if (undo_max) journey.SetSetting("General", "nUndoMax", *undo_max);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  journey.TypeLine(QStringLiteral("LINE"));
  for (int i = 0; i < 3; ++i) {
    journey.Click(journey.ViewPoint(0.2, 0.2 + 0.2 * i));
    journey.Click(journey.ViewPoint(0.6, 0.2 + 0.2 * i));
    journey.RightClick(journey.ViewPoint(0.8, 0.5));
  }
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journey.running_command().isEmpty()) << "LINE did not end";
  journey.Save();
  const auto drawn = journey.ReadBack();
  if (!drawn) return 0;
  EXPECT_EQ(journeys::LivePrimitives(*drawn, geometry::OBJ_LINE).size(), 3u);

  for (int i = 0; i < 3; ++i) journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const auto back = journey.ReadBack();
  return back ? journeys::LivePrimitives(*back, geometry::OBJ_LINE).size() : 0;
}

// "nUndoMax" keeps that many undo levels; each line is one level.
TEST(SettingsJourney, OneUndoLevelTakesBackTheLastLineOnly) {
  EXPECT_EQ(LinesLeftAfterThreeUndos(1u), 2u);
}

TEST(SettingsJourney, TwoUndoLevelsTakeBackTwoLines) { EXPECT_EQ(LinesLeftAfterThreeUndos(2u), 1u); }

TEST(SettingsJourney, WithoutTheSettingEveryLineIsTakenBack) {
  EXPECT_EQ(LinesLeftAfterThreeUndos(std::nullopt), 0u);
}

}  // namespace
