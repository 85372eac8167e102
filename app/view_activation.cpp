/*
 * Lets the 3D mode follow the activated view, then works out the edit and view flags from the
 * resulting mode.
 */
#include "app/view_activation.h"

#include "app/app_settings.h"

namespace view::input {

bool FollowActivatedView(AppSettings& s, bool plan_view, bool other_view) {
  bool changed = false;
  if (s.nUse3d == 1 && other_view) {
    if (plan_view && s.Mode3D == 1) {
      s.Mode3D = 0;
      changed = true;
    } else if (!plan_view && s.Mode3D == 0) {
      s.Mode3D = 1;
      changed = true;
    }
  }
  // Restoring first drops what the earlier mode forced on: with Mode3D 0 and nEdit3DKeep 0,
  // nEdit3D ends at 0 while nEdit2D becomes 1.
  s.nEdit2D = s.nEdit2DKeep;
  s.nEdit3D = s.nEdit3DKeep;
  s.nView2D = s.nView2DKeep;
  s.nView3D = s.nView3DKeep;
  if (s.Mode3D == 0) {
    s.nEdit2D = 1;
    s.nView2D = 1;
  } else if (s.Mode3D == 1) {
    s.nEdit3D = 1;
    s.nView3D = 1;
  }
  return changed;
}

}  // namespace view::input
