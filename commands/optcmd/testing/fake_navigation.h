// A harness view's transform and repaints as the view commands move them,
// for tests: a 640 x 400 client showing 0-640 by 0-400, a fixed 3D extent
// of the drawing, and a count of repaints asked for.
#pragma once

#include "view/navigation/navigation_target.h"

namespace command::optcmd::testing {

class FakeNavigation : public view::navigation::NavigationTarget {
 public:
  FakeNavigation() {
    transform.SetScreenRect(0, 0, 640, 400);
    transform.SetWorldWindow(0, 0, 640, 400, 0);
  }
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  view::Box3 DrawingExtent() override { return {-100, -100, 0, 100, 100, 50}; }
  view::ViewTransform transform;
  view::ViewHistory history;
  int invalidations = 0;
};

}  // namespace command::optcmd::testing
