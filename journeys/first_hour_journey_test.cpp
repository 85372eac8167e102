// A new user's first hour with the drawing program, through its real window:
// figures drawn from typed coordinates, then filled and edited, saved with
// Ctrl+S and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Right;
using journeys::Typed;

namespace line = geometry::fields::line;

// A circle typed by its centre and a point on it ("*" marks absolute
// coordinates), then HATCH with one click on its edge: the disc is filled.
TEST(FirstHourJourney, HatchFillsACircleDrawnFromTypedPoints) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journeys::RunSteps(journey, {Typed("CIRCLE1"), Typed("*30000,20000"), Typed("*35000,20000"), Esc(), Esc()});
  journeys::RunSteps(journey, {Answer("OK"), Typed("HATCH"), At(35000, 20000)});
  journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_CIRCLE).size(), 1u);
  // Rows 100 apart across a disc of radius 5000.
  const auto rows = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  EXPECT_GT(rows.size(), 90u) << "the circle was not filled";
  for (const geometry::PrimitiveRecord* r : rows) {
    const double mx = (geometry::Get(r, line::x1) + geometry::Get(r, line::x2)) / 2 - 30000;
    const double my = (geometry::Get(r, line::y1) + geometry::Get(r, line::y2)) / 2 - 20000;
    EXPECT_LE(mx * mx + my * my, 5000.0 * 5000.0 * 1.0001);
  }
  // The typed circle exactly, and every row of the fill from its edge to
  // its edge, as the file holds them.
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsCircle({30000, 20000}, 5000)) << saved.Describe();
  for (const journeys::SavedLine& row : saved.lines) {
    EXPECT_NEAR(std::hypot(row.x1 - 30000, row.y1 - 20000), 5000, 1e-6);
    EXPECT_NEAR(std::hypot(row.x2 - 30000, row.y2 - 20000), 5000, 1e-6);
  }
}

// The forms of a typed point on the command line, each the second point of
// a line from (10000, 10000): relative, polar, arithmetic, and a distance
// followed by an arrow key.
struct TypedPointCase {
  const char* name;
  QString typed;
  int arrow_key;  // 0: confirmed with Return
  journeys::DrawingPoint end;
};

TEST(FirstHourJourney, TypedPointFormsEndTheLineWhereTheySay) {
  const TypedPointCase cases[] = {
      {"relative", "5000,0", 0, {15000, 10000}},
      {"polar", "/5000,90", 0, {10000, 15000}},
      {"arithmetic", "*2000*3+1000,10000/2", 0, {7000, 5000}},
      {"distance and the left arrow", "4000", Qt::Key_Left, {6000, 10000}},
      {"distance and the up arrow", "2500", Qt::Key_Up, {10000, 12500}},
  };
  for (const TypedPointCase& c : cases) {
    SCOPED_TRACE(c.name);
    journeys::Journey journey(std::chrono::seconds(60));
    journey.SetSetting("General", "IdleSel", 1u);
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("PLAN.MPX"));
    journey.TypeLine(QStringLiteral("LINE"));
    journey.TypeLine(QStringLiteral("*10000,10000"));
    if (c.arrow_key != 0) {
      journey.Type(c.typed);
      journey.Key(c.arrow_key);
    } else {
      journey.TypeLine(c.typed);
    }
    journey.Escape();
    journey.Escape();
    EXPECT_EQ(journey.beeps(), 0);
    journey.Save();
    const auto back = journey.ReadBack();
    ASSERT_NE(back, nullptr);
    const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(geometry::Get(lines[0], line::x1), 10000, 1e-6);
    EXPECT_NEAR(geometry::Get(lines[0], line::y1), 10000, 1e-6);
    EXPECT_NEAR(geometry::Get(lines[0], line::x2), c.end.x, 1e-6);
    EXPECT_NEAR(geometry::Get(lines[0], line::y2), c.end.y, 1e-6);
  }
}

}  // namespace

