#include <gtest/gtest.h>

#include <cmath>

#include "command/drawing_constraint.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"

namespace command::testing {
namespace {

constexpr double kTurn = 30.5, kPi = 3.14159265358979323846;

// A view whose constraint works as the drawing window's does: in the
// drafter's frame, turning the anchor into it itself, and the point too
// when only the cursor is turned (a turned display hands it over turned).
class DrafterFrameView : public FakeView {
 public:
  using FakeView::FakeView;
  Point3d ConstrainOrtho(Point3d anchor, Point3d p) const override {
    return InFrame(anchor, p, [this](Point3d a, Point3d q) { return CommandView::ConstrainOrtho(a, q); });
  }
  Point3d Constrain45(Point3d anchor, Point3d p) const override {
    return InFrame(anchor, p, [this](Point3d a, Point3d q) { return CommandView::Constrain45(a, q); });
  }

 private:
  template <typename Rule>
  Point3d InFrame(Point3d anchor, Point3d p, Rule rule) const {
    const bool cursor_only = drafter && drafter_mode != 0;
    anchor = RotateToView(anchor);
    if (cursor_only) p = RotateToView(p);
    const Point3d r = rule(anchor, p);
    return cursor_only ? RotateToWorld(r) : r;
  }
};

// From the anchor (100, 200) the point 300 along and 40 across the
// drafter's X axis comes back 300 along it (and the point on the diagonal
// of its frame on it), with the drafter off, turning the display and
// turning only the cursor.
TEST(ConstrainDrawingPoint, RunsAlongTheAxesTheUserSees) {
  const double c = std::cos(kTurn * kPi / 180), s = std::sin(kTurn * kPi / 180);
  const struct {
    const char* name;
    bool on;
    int mode;
  } rows[] = {{"no drafter", false, 0}, {"the drafter turns the display", true, 0},
              {"the drafter turns only the cursor", true, 1}};
  document::COrvaneDoc doc;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DrafterFrameView view(&doc);
    view.drafter = row.on;
    view.drafter_angle = kTurn;
    view.drafter_mode = row.mode;
    const double ux = row.on ? c : 1, uy = row.on ? s : 0;
    const Point3d anchor{100, 200, 0};
    const auto along = [&](double u, double v) {
      return Point3d{anchor.x + u * ux - v * uy, anchor.y + u * uy + v * ux, 0};
    };
    const Point3d level = ConstrainDrawingPoint(view, anchor, along(300, 40), false);
    const Point3d expected = along(300, 0);
    EXPECT_NEAR(level.x, expected.x, 1e-9);
    EXPECT_NEAR(level.y, expected.y, 1e-9);
    const Point3d diagonal = ConstrainDrawingPoint(view, anchor, along(300, 280), true);
    const Point3d on_diagonal = along(290, 290);
    EXPECT_NEAR(diagonal.x, on_diagonal.x, 1e-9);
    EXPECT_NEAR(diagonal.y, on_diagonal.y, 1e-9);
  }
}

}  // namespace
}  // namespace command::testing
