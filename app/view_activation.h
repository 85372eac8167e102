// What activating a drawing view changes in the application's 3D state:
// with "3D"/"nUse3d" 1 the "3D Mode" follows the kind of the view, and the
// flags that say whether 2D and 3D primitives may be edited and are shown
// start again from their stored values, with the kind of the mode on.
#pragma once

struct AppSettings;

namespace view::input {

// True when "3D Mode" changed (the main frame then rebuilds its menu).
// `other_view` false: the view that was the active one gets the activation
// back (a dialog or another window of the program closed); the mode the
// user chose in it (Ctrl+E) stays, as the view is the one it was chosen in.
bool FollowActivatedView(AppSettings& settings, bool plan_view, bool other_view = true);

}  // namespace view::input
