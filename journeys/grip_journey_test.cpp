// Grip editing while no command runs ("IdleSel" 1): a click selects a line,
// a press on its end grip carries the end with the cursor, the release
// puts it there; Ctrl+Z brings the line back. Saved with Ctrl+S after each
// step and read back by the independent reader.
#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <cmath>
#include <filesystem>

#include "journeys/independent_drawing.h"
#include "geometry/curve_points.h"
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

namespace {

// An elliptic arc off every default: layer 2, colour 4, group 2, line type
// 2, turned by 30 degrees, from 10 to 100 degrees parametric; a line on
// layer 1 beside it.
constexpr DrawingPoint kArcCentre{15000.5, 15000.25};
constexpr double kArcA = 8000, kArcB = 4000, kArcTurn = 30, kArcStart = 10, kArcEnd = 100;

// The arc's point at a parametric angle, `scale` times as far from the centre.
DrawingPoint OnTheArc(double parametric, double scale = 1) {
  double x = 0, y = 0;
  geometry::CalcPointOnEllipse(kArcCentre.x, kArcCentre.y, kArcA, kArcB, kArcTurn, parametric, &x, &y);
  return {kArcCentre.x + (x - kArcCentre.x) * scale, kArcCentre.y + (y - kArcCentre.y) * scale};
}

// The selected elliptic arc's end grip carried out to the direction of
// 150.5 degrees parametric: the saved arc ends there, all else of it and
// the line as they were.
TEST(GripJourney, EllipticArcEndGripTurnsTheEndToTheCursor) {
  journeys::Journey journey;
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "SelectType", 1u);
  journey.SetSetting("General", "DrawCtrlBoxAll", 1u);
  const std::filesystem::path before = journey.folder() / "before.mpx";
  const std::filesystem::path drawing = journey.WriteDrawing("GRIP.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 2000, 2000, 9000.5, 2500.75);
    doc.AddPrimitive(1, &r);
    journeys::GiveAttributes(
        doc, doc.AddEllipticArc(kArcCentre.x, kArcCentre.y, kArcA, kArcB, kArcTurn, kArcStart, kArcEnd, 0, 0),
        {2, 4, 2, 2, 1});
  });
  std::filesystem::copy_file(drawing, before);
  journey.Start(drawing);

  journey.Click(OnTheArc(40));
  ASSERT_EQ(journey.view()->document().selected_count(), 1) << "a click on the arc did not select it";
  journey.Drag(OnTheArc(kArcEnd), OnTheArc(150.5, 0.8));
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();

  // The undo level the reshaped arc was made at is the program's own.
  const journeys::DrawingDiff diff =
      journeys::IndependentDiff(before, journey.DrawingPath(), {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  const auto changes = diff.FigureChanges();
  ASSERT_EQ(changes.size(), 1u) << "the end grip reshaped nothing";
  EXPECT_EQ(changes[0].figure, "OBJ_EARC");
  EXPECT_EQ(changes[0].FieldNames(), "edeg");
  // The drop lies within a pixel or two of the direction aimed at, at
  // least 0.8 times the shorter semi-axis from the centre.
  const double degrees = 2 * journey.PixelSize() / (0.8 * kArcB) * 180 / M_PI;
  EXPECT_NEAR(changes[0].fields.at("edeg").second.number, 150.5, degrees);
  EXPECT_TRUE(diff.OnlyBefore().empty());
  EXPECT_TRUE(diff.OnlyAfter().empty());
}

}  // namespace
