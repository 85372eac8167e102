// Boxes of texts lie square to the view's drafter: their corners are taken
// in the drafter's frame and turned back into the world.
#pragma once

#include <algorithm>
#include <cmath>

#include "command/command_view.h"

namespace commands::text {

// The drafter turns the view's frame by an angle other than 0.
inline bool DrafterTurns(const command::CommandView* view) {
  return view && view->DrafterOn() && view->DrafterAngle() != 0;
}

// A clicked point in the drafter's frame (the point itself when it does not
// turn).
inline command::Point2d InDrafterFrame(const command::CommandView* view, command::Point2d p) {
  if (!DrafterTurns(view)) return p;
  const command::Point3d q = view->RotateToView({p.x, p.y, 0});
  return {q.x, q.y};
}

// A point of the drafter's frame back in the world.
inline command::Point2d FromDrafterFrame(const command::CommandView* view, command::Point2d p) {
  if (!DrafterTurns(view)) return p;
  const command::Point3d q = view->RotateToWorld({p.x, p.y, 0});
  return {q.x, q.y};
}

// The box of a drawing-range text from its two corners (in the drafter's
// frame, either order): its width and height, and its top-left corner back
// in the world, where the text is placed.
struct RangeBox {
  command::Point2d top_left;
  double width = 0, height = 0;
};
inline RangeBox BoxFromCorners(const command::CommandView* view, command::Point2d c1,
                               command::Point2d c2) {
  return {FromDrafterFrame(view, {std::min(c1.x, c2.x), std::max(c1.y, c2.y)}),
          std::fabs(c2.x - c1.x), std::fabs(c2.y - c1.y)};
}

}  // namespace commands::text
