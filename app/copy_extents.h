// The region a copy covers: what other programs get as the copy's pictures.
// It is the last selection window grown by the selection's box in the plan
// view (both in the drafter's frame when the drafter is on); in a 3D
// projection a window that is a single point is replaced by the projected
// box of the selection, cut to the visible window.
#pragma once

#include "command/input_request.h"

namespace command {
class CommandView;
}

struct CopyExtents {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};

struct CopyExtentsInput {
  // The corners of the latest window or crossing selection; without one the
  // window is a single point on the selection's box.
  bool has_window = false;
  command::Point2d window_a{}, window_b{};
  // The selected primitives' box: minimum x, y, z, maximum x, y, z.
  double selection_box[6] = {0, 0, 0, 0, 0, 0};
  // The view's visible window (view plane), for a 3D projection; without
  // one the projected box is not cut.
  bool has_visible = false;
  double visible[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
};

// False when the region has no width and no height (a copy of it puts
// nothing on the clipboard), or when a value is not finite. Without a view
// the region is taken as a plan view without drafter shows it.
bool ComputeCopyExtents(const command::CommandView* view, const CopyExtentsInput& in,
                        CopyExtents* out);
