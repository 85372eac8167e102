// The idle line input across a change of projection: a line started in the
// plan, the view turned to a 3D projection (NE) and back (PLAN), keeps its
// rubber band from the line's start point, and the next click draws the
// line from there. Saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;
using journeys::Journey;

DrawingPoint Between(DrawingPoint a, DrawingPoint b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Whether the view shows a line from `from` to `to`: a figure at points
// along it, away from both ends (where the cursor and the start are).
bool ShowsLine(const Journey& journey, DrawingPoint from, DrawingPoint to) {
  for (double t : {0.25, 0.5, 0.75})
    if (!journey.ShowsFigureAt(Between(from, to, t), 2)) return false;
  return true;
}

TEST(IdleProjectionJourney, RubberBandKeepsItsStartThroughNEAndPLAN) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  const DrawingPoint start = journey.ViewPoint(0.3, 0.65);
  const DrawingPoint cursor = journey.ViewPoint(0.65, 0.3);
  ASSERT_FALSE(ShowsLine(journey, start, cursor)) << "the empty drawing already shows a figure there";
  journey.Click(start);
  journey.Move(cursor);
  ASSERT_TRUE(ShowsLine(journey, start, cursor)) << "no rubber band from the start point before NE";

  journey.TypeLine(QStringLiteral("NE"));
  // The cursor crosses the 3D view on the way.
  journey.Move(journey.ViewPoint(0.5, 0.5));
  journey.Move(journey.ViewPoint(0.4, 0.6));

  journey.TypeLine(QStringLiteral("PLAN"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs on";
  // The plan may come back at another zoom: the points are taken anew.
  const DrawingPoint end = journey.ViewPoint(0.65, 0.3);
  journey.Move(journey.ViewPoint(0.6, 0.35));
  journey.Move(end);
  EXPECT_TRUE(ShowsLine(journey, start, end)) << "the rubber band does not start at the line's start point";

  journey.Click(end);
  journey.Escape();
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const double tolerance = journey.PixelSize() * 1.5;
  auto near = [tolerance](double x, double y, DrawingPoint p) {
    return std::abs(x - p.x) <= tolerance && std::abs(y - p.y) <= tolerance;
  };
  const geometry::PrimitiveRecord* r = lines.front();
  EXPECT_TRUE(near(geometry::Get(r, line::x1), geometry::Get(r, line::y1), start));
  EXPECT_TRUE(near(geometry::Get(r, line::x2), geometry::Get(r, line::y2), end));
}

}  // namespace
