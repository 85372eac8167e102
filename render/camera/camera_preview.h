// The small preview of dialog 494: the drawing as the edited camera sees
// it, on a copy of the command view's transform so the real view is never
// touched. Only every second visible primitive is drawn, which keeps the
// preview quick on large drawings.
#pragma once

#include <vector>

#include "render/camera/camera_dialog.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace render::camera {

// The primitives the preview draws: of the visible live primitives (type
// 1-63, not deleted, not of a later undo level, on a shown layer) the first,
// third, fifth … in array order.
std::vector<int> PreviewPrimitives(const document::COrvaneDoc& doc);

// The transform the preview draws with: `base` with the edited camera put
// in, on a client of width × height pixels, fitted to `extent` (the
// drawing's 3D box): perspective looks through the window (−1, −1)…(1, 1)
// with the scale 10 / far depth when that depth exceeds 10; parallel fits
// the projected extent enlarged by 1.1.
view::ViewTransform PreviewTransform(const view::ViewTransform& base, const EditedCamera& camera,
                                     int width, int height, const view::Box3& extent);

}  // namespace render::camera
