// Boxes of texts lie square to the view's drafter: their corners are taken
// in the drafter's frame and turned back into the world.
#pragma once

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

}  // namespace commands::text
