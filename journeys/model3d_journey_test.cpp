// 3D modelling commands through the real window.
#include <gtest/gtest.h>

#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;

// HEIGHT: the dialog's height and thickness reach the figure picked after
// OK, in the saved drawing. (The figure is replaced by its edited copy at
// the end of the records; it reads back once the native save compacts the
// records before writing them.)
TEST(HeightJourney, HeightAndThicknessReachThePickedFigure) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Height", "HeightFlag", 1u);
  journey.SetSetting("Height", "Height", std::string("2400"));
  journey.SetSetting("Height", "ThicknessFlag", 1u);
  journey.SetSetting("Height", "Thickness", std::string("120"));
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 0, -100, 300, -100);
    doc.AddPrimitive(1, &r);
  }));
  journey.TypeLine(QStringLiteral("HEIGHT"));
  ASSERT_NE(journey.ActiveDialog(), nullptr) << "HEIGHT shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({150, -100});
  journey.Settle(100);
  journey.Escape();
  journey.Escape();
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], line::h), 2400);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], line::t), 120);
}

}  // namespace
