// The drawing point under a client pixel of a view, without any snap: what
// a Ctrl-click and the other answers taken from the cursor's pixel give;
// and back, the point of the view's plane where a drawing point shows, as
// the view's pick of the figure under a point takes it.
#pragma once

#include "command/command_view.h"

namespace command {

// A display the drafter turns shows the drawing turned, so the point of
// the view's plane under the pixel is turned back into the drawing; a
// drafter that turns only the cursor leaves the drawing where it shows.
inline Point2d DrawingPointAtPixel(const CommandView& view, int x, int y) {
  const Point2d shown = view.ScreenToWorld(x, y);
  if (!view.DrafterOn() || view.DrafterMode() != 0) return shown;
  const Point3d drawing = view.RotateToWorld({shown.x, shown.y, 0});
  return {drawing.x, drawing.y};
}

// The view's single-figure pick takes its point in the plane the view
// shows and turns it back into the drawing itself where the drafter turns
// a plan's display; a drawing point handed over unturned would be turned
// back twice, and the pick would look for the figure elsewhere.
inline Point2d ShownPointOfDrawing(const CommandView& view, Point2d drawing) {
  if (!view.IsPlan() || !view.DrafterOn() || view.DrafterMode() != 0) return drawing;
  const Point3d shown = view.RotateToView({drawing.x, drawing.y, 0});
  return {shown.x, shown.y};
}

}  // namespace command
