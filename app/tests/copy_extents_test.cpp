#include "app/copy_extents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"

namespace {

using command::testing::FakeView;

// A 3D view that shows the point (x, y, z) at (x + y, z).
class TiltedView : public FakeView {
 public:
  using FakeView::FakeView;
  int Projection() const override { return 6; }
  command::Point2d ProjectToView(command::Point3d p) const override { return {p.x + p.y, p.z}; }
};

CopyExtentsInput Box(double x1, double y1, double z1, double x2, double y2, double z2) {
  CopyExtentsInput in;
  const double b[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; ++i) in.selection_box[i] = b[i];
  return in;
}

void ExpectExtents(const CopyExtents& e, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(e.x1, x1, 1e-9);
  EXPECT_NEAR(e.y1, y1, 1e-9);
  EXPECT_NEAR(e.x2, x2, 1e-9);
  EXPECT_NEAR(e.y2, y2, 1e-9);
}

TEST(CopyExtents, PlanViewGrowsTheLastWindowByTheSelection) {
  document::COrvaneDoc doc;
  FakeView plan(&doc);
  struct Case {
    const char* what;
    bool window;
    command::Point2d a, b;
    double box[4];  // min x, min y, max x, max y
    bool ok;
    double want[4];
  } cases[] = {
      {"selection alone", false, {}, {}, {10, 20, 30, 50}, true, {10, 20, 30, 50}},
      {"window corners in any order", true, {40, 60}, {0, 25}, {10, 20, 30, 50}, true,
       {0, 20, 40, 60}},
      {"a horizontal line has width", false, {}, {}, {0, 5, 100, 5}, true, {0, 5, 100, 5}},
      {"a single point is degenerate", false, {}, {}, {7, 7, 7, 7}, false, {7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CopyExtentsInput in = Box(c.box[0], c.box[1], 0, c.box[2], c.box[3], 0);
    in.has_window = c.window;
    in.window_a = c.a;
    in.window_b = c.b;
    CopyExtents e;
    EXPECT_EQ(ComputeCopyExtents(&plan, in, &e), c.ok);
    ExpectExtents(e, c.want[0], c.want[1], c.want[2], c.want[3]);
    // Without a view the same as the plan.
    CopyExtents none;
    EXPECT_EQ(ComputeCopyExtents(nullptr, in, &none), c.ok);
    ExpectExtents(none, c.want[0], c.want[1], c.want[2], c.want[3]);
  }
}

TEST(CopyExtents, DrafterTurnsTheBoxIntoItsFrame) {
  document::COrvaneDoc doc;
  FakeView plan(&doc);
  plan.drafter = true;
  plan.drafter_angle = 90;  // the frame's x is the drawing's y
  CopyExtents e;
  ASSERT_TRUE(ComputeCopyExtents(&plan, Box(0, 0, 0, 10, 4, 0), &e));
  ExpectExtents(e, 0, -10, 4, 0);
}

TEST(CopyExtents, ProjectionsUseTheProjectedBoxOnlyForAPointWindow) {
  document::COrvaneDoc doc;
  TiltedView tilted(&doc);
  CopyExtentsInput in = Box(0, 0, 0, 10, 5, 3);
  CopyExtents e;
  ASSERT_TRUE(ComputeCopyExtents(&tilted, in, &e));
  ExpectExtents(e, 0, 0, 15, 3);
  // Cut to the visible window.
  in.has_visible = true;
  const double window[4] = {2, -1, 12, 2};
  for (int i = 0; i < 4; ++i) in.visible[i] = window[i];
  ASSERT_TRUE(ComputeCopyExtents(&tilted, in, &e));
  ExpectExtents(e, 2, 0, 12, 2);
  // Wholly outside the window: nothing to copy.
  const double away[4] = {100, 100, 200, 200};
  for (int i = 0; i < 4; ++i) in.visible[i] = away[i];
  EXPECT_FALSE(ComputeCopyExtents(&tilted, in, &e));
  // A window that is not a point is used as it is.
  in.has_window = true;
  in.window_a = {1, 1};
  in.window_b = {4, 2};
  ASSERT_TRUE(ComputeCopyExtents(&tilted, in, &e));
  ExpectExtents(e, 1, 1, 4, 2);
  // Not finite: refused.
  CopyExtentsInput bad = Box(0, 0, 0, NAN, 1, 1);
  EXPECT_FALSE(ComputeCopyExtents(&tilted, bad, &e));
}

}  // namespace
