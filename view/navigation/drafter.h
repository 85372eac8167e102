// Applying a drafter state (angle, mode, on) to a view transform while the
// visible window stays where it is, and the angle the drafter dialog keeps.
#pragma once

#include "view/view_transform.h"

namespace view::navigation {

class NavigationTarget;

// What the view must do after a drafter change.
struct DrafterEffects {
  bool changed = false;     // the transform changed
  bool repaint = false;     // the whole view is painted again
  bool beep = false;        // refused: error beep
  bool erase_grid = false;  // the shown grid is erased first
  bool draw_grid = false;   // the shown grid is drawn in "GridColor" afterwards
  bool store_in_document = false;  // angle and mode go back to the drawing
};

// The same angle, mode and on state does nothing at all. In a 3D view a
// drafter that is on is switched off, and one that is off is refused. In
// 2D the window is re-centred so that the drawing stays in place.
DrafterEffects SetDrafter(ViewTransform* t, double angle, int mode, int on);

// An angle not strictly between -360 and 360 is brought into 0..360;
// others stay as they are (-45 stays -45).
double NormalizeDrafterAngle(double degrees);

// SetDrafter on the view's transform, then what it asks for: the beep, the
// grid erased and drawn, the repaint, and angle and mode written to the
// drawing's copy.
void ApplyDrafter(NavigationTarget& view, double angle, int mode, int on);

}  // namespace view::navigation
