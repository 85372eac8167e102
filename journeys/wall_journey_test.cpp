// A wall with its points typed on the command line, as a user gives exact
// points: the saved drawing holds what a fresh installation's settings
// give, two edge lines half the 200 thickness either side of its centre
// line, as long as it, with the drawing's current attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

namespace line = geometry::fields::line;
using journeys::Answer;
using journeys::Right;
using journeys::Typed;

constexpr double kExact = 1e-6;

bool Horizontal(const geometry::PrimitiveRecord* r) {
  return std::abs(geometry::Get(r, line::y1) - geometry::Get(r, line::y2)) < kExact;
}

double LengthOf(const geometry::PrimitiveRecord* r) {
  return std::hypot(geometry::Get(r, line::x2) - geometry::Get(r, line::x1),
                    geometry::Get(r, line::y2) - geometry::Get(r, line::y1));
}

TEST(WallJourney, TypedWallGivesTwoEdgeLinesTheThicknessApart) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("ROOM.MPX"));

  // WALL: its centre line from the origin 10000 to the right; the right
  // button at the next wall's first point brings the dialog back, whose
  // キャンセル ends the command.
  journeys::RunSteps(journey, {Answer("OK"), Typed("WALL"), Typed("0,0"), Typed("10000,0"), Answer("キャンセル"),
                               Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "WALL runs on";
  journey.Save();
  const auto walled = journey.ReadBack();
  ASSERT_NE(walled, nullptr);
  const auto edges = journeys::LivePrimitives(*walled, geometry::OBJ_LINE);
  ASSERT_EQ(edges.size(), 2u) << "the wall's two edge lines";
  for (const geometry::PrimitiveRecord* edge : edges) {
    EXPECT_TRUE(Horizontal(edge));
    EXPECT_NEAR(LengthOf(edge), 10000, kExact);
    EXPECT_EQ(edge->color(), walled->current_attributes().color);
    EXPECT_EQ(edge->ltype(), walled->current_attributes().ltype);
    EXPECT_EQ(edge->layer(), walled->current_attributes().layer);
  }
  const double y_low = std::min(geometry::Get(edges[0], line::y1), geometry::Get(edges[1], line::y1));
  const double y_high = std::max(geometry::Get(edges[0], line::y1), geometry::Get(edges[1], line::y1));
  EXPECT_NEAR(y_high - y_low, 200, kExact) << "the wall is not 200 thick";
}

}  // namespace
