// The drawing point under a client pixel of a view, without any snap: what
// a Ctrl-click and the other answers taken from the cursor's pixel give.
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

}  // namespace command
