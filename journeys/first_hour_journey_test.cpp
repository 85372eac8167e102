// A new user's first hour with the drawing program, through its real window:
// figures drawn from typed coordinates, then filled and edited, saved with
// Ctrl+S and read back.
#include <gtest/gtest.h>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Right;
using journeys::Typed;

// A circle typed by its centre and a point on it ("*" marks absolute
// coordinates), then HATCH with one click on its edge: the disc is filled.
TEST(FirstHourJourney, HatchFillsACircleDrawnFromTypedPoints) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journeys::RunSteps(journey, {Typed("CIRCLE1"), Typed("*30000,20000"), Typed("*35000,20000"), Esc(), Esc()});
  journeys::RunSteps(journey, {Answer("OK"), Typed("HATCH"), At(35000, 20000)});
  journey.Settle(200);
  journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_CIRCLE).size(), 1u);
  // Rows 100 apart across a disc of radius 5000.
  const auto rows = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  EXPECT_GT(rows.size(), 90u) << "the circle was not filled";
  for (const geometry::PrimitiveRecord* r : rows) {
    namespace line = geometry::fields::line;
    const double mx = (geometry::Get(r, line::x1) + geometry::Get(r, line::x2)) / 2 - 30000;
    const double my = (geometry::Get(r, line::y1) + geometry::Get(r, line::y2)) / 2 - 20000;
    EXPECT_LE(mx * mx + my * my, 5000.0 * 5000.0 * 1.0001);
  }
}

}  // namespace
