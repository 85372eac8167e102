#include <gtest/gtest.h>

#include <cmath>

#include "command/drawing_pixel.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"

namespace command::testing {
namespace {

// Pixel (300, 400) of the fake view shows the view's point (300, 600): the
// drawing point under it is that point turned back by the drafter only
// where the drafter turns the display.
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
  }
}

// The view's pick takes the point where the display shows a drawing
// point: the point under a pixel, taken into the drawing and back, is the
// view's point under that pixel again in a plan, whichever way the drafter
// turns; a view other than a plan takes the point as it is.
TEST(ShownPointOfDrawing, GivesBackThePointThePixelShows) {
  constexpr double kTurn = 30.5;
  const struct {
    const char* name;
    bool on;
    int mode;
  } rows[] = {
      {"no drafter", false, 0},
      {"the drafter turns the display", true, 0},
      {"the drafter turns only the cursor", true, 1},
  };
  document::COrvaneDoc doc;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FakeView view(&doc);
    view.drafter = row.on;
    view.drafter_angle = kTurn;
    view.drafter_mode = row.mode;
    const Point2d shown = ShownPointOfDrawing(view, DrawingPointAtPixel(view, 300, 400));
    const Point2d under = view.ScreenToWorld(300, 400);
    EXPECT_NEAR(shown.x, under.x, 1e-9);
    EXPECT_NEAR(shown.y, under.y, 1e-9);
  }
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
