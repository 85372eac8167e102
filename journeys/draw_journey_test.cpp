// Drawing commands through the real window: typed names, clicks in the
// view, the right button and Escape, saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;

bool Near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

// The line runs between the two points, in either direction.
bool Joins(const geometry::PrimitiveRecord* r, DrawingPoint p, DrawingPoint q, double tolerance) {
  const double x1 = geometry::Get(r, line::x1), y1 = geometry::Get(r, line::y1);
  const double x2 = geometry::Get(r, line::x2), y2 = geometry::Get(r, line::y2);
  auto at = [&](double x, double y, DrawingPoint d) {
    return Near(x, d.x, tolerance) && Near(y, d.y, tolerance);
  };
  return (at(x1, y1, p) && at(x2, y2, q)) || (at(x1, y1, q) && at(x2, y2, p));
}

bool HasLine(const std::vector<const geometry::PrimitiveRecord*>& lines, DrawingPoint p, DrawingPoint q,
             double tolerance) {
  for (const geometry::PrimitiveRecord* r : lines)
    if (Joins(r, p, q, tolerance)) return true;
  return false;
}

// With "IdleSel" 1 the idle state selects, and LINE draws: two clicks give
// a line and chain on from its end, the right button steps back to the
// first point so the next two clicks give a separate line, and Escape
// twice ends the command.
TEST(LineJourney, RightButtonStartsASeparateLineAndEscapeTwiceEnds) {
  journeys::Journey journey;
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  journey.TypeLine(QStringLiteral("LINE"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("LINE"));
  EXPECT_EQ(journey.beeps(), 0);
  const DrawingPoint p1 = journey.ViewPoint(0.2, 0.3), p2 = journey.ViewPoint(0.5, 0.3);
  const DrawingPoint p3 = journey.ViewPoint(0.2, 0.6), p4 = journey.ViewPoint(0.5, 0.7);
  journey.Click(p1);
  journey.Click(p2);
  journey.RightClick(journey.ViewPoint(0.7, 0.5));
  journey.Click(p3);
  journey.Click(p4);
  journey.Escape();
  EXPECT_EQ(journey.running_command(), QStringLiteral("LINE"))
      << "the first Escape ended LINE instead of stepping back";
  journey.Escape();
  EXPECT_TRUE(journey.running_command().isEmpty()) << "the second Escape did not end LINE";
  EXPECT_EQ(journey.beeps(), 0);

  journey.Save();
  // Each end is the point of the pixel clicked, exactly; the saved file
  // read by the independent reader and by the program's own agree.
  const DrawingPoint q1 = journey.Landed(p1), q2 = journey.Landed(p2);
  const DrawingPoint q3 = journey.Landed(p3), q4 = journey.Landed(p4);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.lines.size(), 2u) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({q1.x, q1.y}, {q2.x, q2.y})) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({q3.x, q3.y}, {q4.x, q4.y})) << saved.Describe();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_TRUE(HasLine(lines, q1, q2, 1e-9));
  EXPECT_TRUE(HasLine(lines, q3, q4, 1e-9));
}

}  // namespace
