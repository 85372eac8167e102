// Dimensions, hatching and text editing through the real window.
#include <gtest/gtest.h>

#include <string>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;

// DIM between two typed points, a click for the direction, then the right
// button at the chain step opens the chain menu, and its finish writes the
// value text.
TEST(DimensionJourney, RightButtonAtTheChainStepFinishesWithTheValueText) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("DIM"));
  ASSERT_TRUE(journey.answers_used()) << "DIM showed no option dialog";
  EXPECT_EQ(journey.running_command(), QStringLiteral("DIM"));
  journey.TypeLine(QStringLiteral("0,0"));
  journey.TypeLine(QStringLiteral("4000,0"));
  journey.Click(journey.ViewPoint(0.4, 0.3));
  EXPECT_EQ(journey.prompt(), QStringLiteral("第２寸法線の記入位置を指示"));
  journey.AnswerNextMenuWith(QStringLiteral("作図終了"));
  journey.RightClick(journey.ViewPoint(0.6, 0.2));
  EXPECT_TRUE(journey.answers_used()) << "the right button at the chain step opened no menu";
  // A value that does not fit between the marks asks for its place.
  if (journey.prompt() == QStringLiteral("数値の記入位置を指示")) journey.Click(journey.ViewPoint(0.4, 0.25));
  EXPECT_EQ(journey.prompt(), QStringLiteral("寸法線の第１点を指示"));
  // Escape at the first point goes back to the option dialog; its Cancel
  // ends the command.
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.Escape();
  EXPECT_TRUE(journey.answers_used());
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const std::string records(reinterpret_cast<const char*>(back->records()),
                            static_cast<std::size_t>(back->used_count()) * geometry::kRecordSize);
  EXPECT_NE(records.find("4,000.00"), std::string::npos) << "the value text is not in the drawing read back";
}

// With the selection asked for, the right button ends TMOD.
TEST(TextEditJourney, RightButtonEndsTheSelectionStep) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QStringLiteral("TMOD"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("TEDIT"));
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "TMOD still runs after the right button";
}

// HATCH picks its boundary edges one click each (Shift keeps the
// selection going); the hatch is in the saved drawing.
TEST(HatchJourney, SingleClicksPickTheBoundary) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const double x0 = 50, y0 = -250, x1 = 250, y1 = -50;
    for (geometry::PrimitiveRecord r :
         {journeys::LineRecord(doc, x0, y0, x1, y0), journeys::LineRecord(doc, x1, y0, x1, y1),
          journeys::LineRecord(doc, x1, y1, x0, y1), journeys::LineRecord(doc, x0, y1, x0, y0)})
      doc.AddPrimitive(1, &r);
  }));
  const auto before = journeys::LivePrimitives(*journey.ReadBack(), geometry::OBJ_LINE).size();
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("HATCH"));
  EXPECT_TRUE(journey.answers_used()) << "HATCH showed no option dialog";
  EXPECT_EQ(journey.running_command(), QStringLiteral("HATCH"));
  journey.Click({150, -250}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({250, -150}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({150, -50}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({50, -150});
  // The last edge closes the boundary and the hatch goes into the drawing.
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.frame().ActiveDocument()->IsModified(); }))
      << "the closed boundary made no hatch";
  journey.Escape();
  journey.Escape();
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_GT(back->live_count(), static_cast<int>(before)) << "no hatch was made";
}

}  // namespace
