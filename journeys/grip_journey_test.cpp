// Grip editing while no command runs ("IdleSel" 1): a click selects a line,
// a press on its end grip carries the end with the cursor, the release
// puts it there; Ctrl+Z brings the line back. Saved with Ctrl+S and read
// back after each step.
#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <cmath>

#include "app/orvane_app.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;

constexpr DrawingPoint kStart{5000, 20000}, kEnd{25000, 20000}, kMiddle{15000, 20000};
constexpr DrawingPoint kDropped{30000, 26000};

// The one line of the drawing read back runs from `from` to `to`.
void ExpectLine(const document::COrvaneDoc& doc, DrawingPoint from, DrawingPoint to,
                double tolerance) {
  const auto lines = journeys::LivePrimitives(doc, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const geometry::PrimitiveRecord* r = lines.front();
  EXPECT_NEAR(geometry::Get(r, line::x1), from.x, tolerance);
  EXPECT_NEAR(geometry::Get(r, line::y1), from.y, tolerance);
  EXPECT_NEAR(geometry::Get(r, line::x2), to.x, tolerance);
  EXPECT_NEAR(geometry::Get(r, line::y2), to.y, tolerance);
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
  ASSERT_EQ(journey.app().ActiveCommandDocument()->selected_count(), 1)
      << "a click on the line did not select it";

  journey.Drag(kEnd, kDropped);
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());
  EXPECT_EQ(journey.beeps(), 0);
  const double tolerance = journey.PixelSize() * 1.5;
  journey.Save();
  auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  ExpectLine(*back, kStart, kDropped, tolerance);

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  journey.Save();
  back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  ExpectLine(*back, kStart, kEnd, 1e-9);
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
    // Saved through the real command even though nothing changed: the
    // modified mark must not have been set by the cancelled drag.
    EXPECT_FALSE(journey.app().ActiveCommandDocument()->IsModified())
        << "the cancelled drag marked the drawing modified";
    auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    ExpectLine(*back, kStart, kEnd, 1e-9);
  }
}

}  // namespace
