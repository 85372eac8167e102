// Selection while no command runs ("IdleSel" 1) with the default
// press-drag-release rectangle ("SelectType" 0): a click picks the line
// under the cursor at once, Shift adds the next one, a click on nothing
// clears the selection, and a rectangle dragged from empty paper selects
// what lies inside it at the release. The selected lines are deleted with
// DEL, the drawing saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <vector>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;

constexpr double kLeft = 10000, kRight = 30000;
constexpr double kRows[] = {19000, 21000, 23000};

void StartOnThreeLines(journeys::Journey& journey) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("SELECT.MPX", [](document::COrvaneDoc& doc) {
    for (const double y : kRows) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, kLeft, y, kRight, y);
      doc.AddPrimitive(1, &r);
    }
  }));
}

int Selected(const journeys::Journey& journey) {
  return journey.app().ActiveCommandDocument()->selected_count();
}

// The heights of the lines the saved drawing holds, in their order.
std::vector<double> SavedRows(journeys::Journey& journey) {
  journey.Save();
  const auto back = journey.ReadBack();
  if (!back) return {};
  std::vector<double> rows;
  for (const auto* r : journeys::LivePrimitives(*back, geometry::OBJ_LINE)) rows.push_back(geometry::Get(r, line::y1));
  return rows;
}

TEST(IdleSelectionJourney, ClicksPickLinesAtOnceAndShiftAddsOne) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnThreeLines(journey);
  journey.Click({20000, kRows[0]});
  EXPECT_EQ(Selected(journey), 1) << "a click on a line did not select it";
  journey.Click({20000, kRows[1]}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Selected(journey), 2) << "a Shift click did not add the second line";
  // A plain click on empty paper clears the selection.
  journey.Click({20000, 30000});
  EXPECT_EQ(Selected(journey), 0) << "a click on nothing kept the selection";
  journey.Click({20000, kRows[0]});
  journey.Click({20000, kRows[2]}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(Selected(journey), 2);
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());
  EXPECT_EQ(SavedRows(journey), (std::vector<double>{kRows[1]}));
}

TEST(IdleSelectionJourney, RectangleDraggedFromEmptyPaperSelectsAtTheRelease) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnThreeLines(journey);
  // From the left of the lines, below the second, to the right above the
  // third: a window around the third line only.
  journey.Drag({kLeft - 2000, 22000}, {kRight + 2000, 24000});
  EXPECT_EQ(Selected(journey), 1) << "the release did not end the rectangle";
  // The next click is a pick of its own, not the rectangle's second corner.
  journey.Click({20000, kRows[0]}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Selected(journey), 2);
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Settle();
  EXPECT_EQ(SavedRows(journey), (std::vector<double>{kRows[1]}));
}

}  // namespace
