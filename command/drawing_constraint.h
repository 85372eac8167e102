// Shift's constraint on drawing points: the second point made horizontal or
// vertical (or put on a 45-degree direction) from the first along the axes
// the user sees, for every caller that holds both points in the drawing.
#pragma once

#include "command/command_view.h"

namespace command {

// The view's own constraint works in the drafter's frame already: it turns
// the anchor (a drawing point) into that frame itself, and takes the point
// in the plane the view shows, which a display the drafter turns shows
// turned. So the drawing point goes over turned only on such a display, and
// the result comes back into the drawing the same way; turning either into
// the drafter's frame beforehand would turn it twice.
inline Point3d ConstrainDrawingPoint(const CommandView& view, Point3d anchor, Point3d point,
                                     bool diagonal) {
  const bool turned_display = view.IsPlan() && view.DrafterOn() && view.DrafterMode() == 0;
  const Point3d shown = turned_display ? view.RotateToView(point) : point;
  const Point3d constrained =
      diagonal ? view.Constrain45(anchor, shown) : view.ConstrainOrtho(anchor, shown);
  return turned_display ? view.RotateToWorld(constrained) : constrained;
}

}  // namespace command
