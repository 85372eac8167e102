// Grip editing while no command runs ("IdleSel" 1): a click selects a line,
// a press on its end grip carries the end with the cursor, the release
// puts it there; Ctrl+Z brings the line back. Saved with Ctrl+S after each
// step and read back by the independent reader.
#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <filesystem>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;

constexpr DrawingPoint kStart{5000, 20000}, kEnd{25000, 20000}, kMiddle{15000, 20000};
constexpr DrawingPoint kDropped{30000, 26000};

// Ctrl+S, then the drawing file as the independent reader finds it: its
// one line runs from `from` to `to`. The file must have been written by
// that Ctrl+S, also when nothing changed since the last save.
void SaveAndExpectLine(journeys::Journey& journey, DrawingPoint from, DrawingPoint to, double tolerance) {
  const std::filesystem::path path = journey.DrawingPath();
  std::error_code error;
  const auto written_before = std::filesystem::last_write_time(path, error);
  journey.Save();
  EXPECT_NE(std::filesystem::last_write_time(path, error), written_before) << "Ctrl+S did not write " << path;
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(path);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u) << saved.Describe();
  const journeys::SavedLine& line = saved.lines.front();
  EXPECT_NEAR(line.x1, from.x, tolerance) << saved.Describe();
  EXPECT_NEAR(line.y1, from.y, tolerance) << saved.Describe();
  EXPECT_NEAR(line.x2, to.x, tolerance) << saved.Describe();
  EXPECT_NEAR(line.y2, to.y, tolerance) << saved.Describe();
}

void StartOnOneLine(journeys::Journey& journey) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  // A click selects at the point; the selection shows its marks.
  journey.SetSetting("General", "SelectType", 1u);
  journey.SetSetting("General", "DrawCtrlBoxAll", 1u);
  journey.Start(journey.WriteDrawing("GRIP.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, kStart.x, kStart.y, kEnd.x, kEnd.y);
    doc.AddPrimitive(1, &r);
  }));
}

TEST(GripJourney, DraggedEndGripMovesTheLineEndAndCtrlZBringsItBack) {
  journeys::Journey journey;
  StartOnOneLine(journey);
  journey.Click(kMiddle);
  ASSERT_EQ(journey.view()->document().selected_count(), 1)
      << "a click on the line did not select it";

  journey.Drag(kEnd, kDropped);
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());
  EXPECT_EQ(journey.beeps(), 0);
  SaveAndExpectLine(journey, kStart, kDropped, journey.PixelSize() * 1.5);

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  SaveAndExpectLine(journey, kStart, kEnd, 1e-9);
}

// Escape or the right button while the grip is held leaves the line as
// it was; the release that follows changes nothing either.
TEST(GripJourney, EscapeOrRightButtonDuringTheDragLeavesTheLine) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "right button");
    journeys::Journey journey;
    StartOnOneLine(journey);
    journey.Click(kMiddle);
    journey.Move(kEnd);
    journey.Press(kEnd);
    journey.Move(kMiddle, Qt::LeftButton);
    journey.Move(kDropped, Qt::LeftButton);
    if (escape) journey.Escape();
    else journey.RightClick(kDropped);
    journey.Release(kDropped);
    journey.Settle();
    EXPECT_TRUE(journey.running_command().isEmpty());
    EXPECT_EQ(journey.beeps(), 0);
    // The cancelled drag changed nothing, so closing would ask nothing.
    EXPECT_FALSE(journey.view()->document().IsModified()) << "the cancelled drag marked the drawing modified";
    // Ctrl+S writes the drawing as it stands: the line still runs between
    // its first two ends.
    SaveAndExpectLine(journey, kStart, kEnd, 1e-9);
  }
}

// The line selected, then every layer hidden with LALLOFF: the view shows
// nothing, and a drag from where the line's end grip lay reshapes nothing;
// the saved line runs where it did.
TEST(GripJourney, ALineHiddenAfterItWasSelectedOffersNoGrip) {
  journeys::Journey journey;
  StartOnOneLine(journey);
  journey.Click(kMiddle);
  ASSERT_EQ(journey.view()->document().selected_count(), 1)
      << "a click on the line did not select it";
  journey.TypeLine(QStringLiteral("LALLOFF"));
  journey.WaitUntil([&journey] { return !journey.ShowsFigureAt(kMiddle); }, 5000);
  ASSERT_FALSE(journey.ShowsFigureAt(kMiddle)) << "the line still shows after LALLOFF";

  journey.Drag(kEnd, kDropped);
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());
  SaveAndExpectLine(journey, kStart, kEnd, 1e-9);
}

}  // namespace
