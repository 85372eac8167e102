// Moving the camera of a 3D view so that the drawing stays in place: the
// point under the window centre (on the work plane when the grid shows it,
// else at the depth of the drawing's middle) is fixed before the move and
// becomes the window centre again after it. The middle-button orbit and
// the view menu's rotate and dolly steps share it.
#pragma once

#include <functional>

#include "view/view_transform.h"

namespace view {

// Runs `move` on the camera of `t` (a 3D view; a plan view is left alone
// and false returned). Projection kinds 1-5 and 8 become the axonometric
// kind first; the projection is set up again from `extent` afterwards. A
// perspective keeps its window, every other kind is re-centred on the
// pivot with its size kept.
bool MoveCameraAboutPivot(ViewTransform* t, const Box3& extent,
                          const std::function<void(ViewTransform&)>& move);

}  // namespace view
