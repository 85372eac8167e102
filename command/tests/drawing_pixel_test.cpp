#include <gtest/gtest.h>

#include <cmath>

#include "command/drawing_pixel.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"

namespace command::testing {
namespace {

// Pixel (300, 400) of the fake view shows the view's point (300, 600): the
// drawing point under it is that point turned back by the drafter only
// where the drafter turns the display, and that drawing point shows at the
// view's point again.
TEST(DrawingPointAtPixel, TurnsBackOnlyWhereTheDisplayIsTurned) {
  constexpr double kTurn = 30.5, kPi = 3.14159265358979323846;
  const double c = std::cos(kTurn * kPi / 180), s = std::sin(kTurn * kPi / 180);
  const struct {
    const char* name;
    bool on;
    int mode;
    double x, y;
  } rows[] = {
      {"no drafter", false, 0, 300, 600},
      {"the drafter turns the display", true, 0, 300 * c - 600 * s, 300 * s + 600 * c},
      {"the drafter turns only the cursor", true, 1, 300, 600},
  };
  document::COrvaneDoc doc;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FakeView view(&doc);
    view.drafter = row.on;
    view.drafter_angle = kTurn;
    view.drafter_mode = row.mode;
    const Point2d at = DrawingPointAtPixel(view, 300, 400);
    EXPECT_NEAR(at.x, row.x, 1e-9);
    EXPECT_NEAR(at.y, row.y, 1e-9);
    // And back where the display shows it, as the view's pick takes it.
    const Point2d shown = ShownPointOfDrawing(view, at);
    EXPECT_NEAR(shown.x, 300, 1e-9);
    EXPECT_NEAR(shown.y, 600, 1e-9);
  }
}

// A view other than a plan takes the point of the drawing as it is: the
// drafter turns only a plan's display.
TEST(ShownPointOfDrawing, LeavesAViewOtherThanAPlanAlone) {
  constexpr double kTurn = 30.5;
  document::COrvaneDoc doc;
  FakeView side(&doc);
  side.drafter = true;
  side.drafter_angle = kTurn;
  side.projection = 2;
  const Point2d shown = ShownPointOfDrawing(side, {1200.5, -300.25});
  EXPECT_EQ(shown.x, 1200.5);
  EXPECT_EQ(shown.y, -300.25);
}

}  // namespace
}  // namespace command::testing
