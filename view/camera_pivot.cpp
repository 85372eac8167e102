/*
 * Takes the pivot from the view as it stands, lets the caller move the camera, then shifts the
 * world window to where the pivot has gone.
 */
#include "view/camera_pivot.h"

namespace view {

bool MoveCameraAboutPivot(ViewTransform* t, const Box3& extent,
                          const std::function<void(ViewTransform&)>& move) {
  if (t->m_nProjection == kPlan2D) return false;
  const bool perspective = t->m_nProjection == kPerspective;
  double px = 0, py = 0, pz = 0;
  if (!perspective) {
    // A grid that is off and a failed work-plane lookup both lead to the depth of the extent's
    // middle.
    if (!(t->grid.on && t->ViewToWorkPlane(t->m_WinCenterX, t->m_WinCenterY, &px, &py, &pz))) {
      double u, v, depth;
      t->ProjectToView((extent[0] + extent[3]) / 2, (extent[1] + extent[4]) / 2,
                       (extent[2] + extent[5]) / 2, &u, &v, &depth);
      t->UnprojectFromView(t->m_WinCenterX, t->m_WinCenterY, depth, &px, &py, &pz);
    }
  }
  const int p = t->m_nProjection;
  // Changed only now, because the pivot had to be found under the old projection.
  if ((p >= kPlanCamera && p <= kNorth) || p == kWorkPlaneNormal) t->m_nProjection = kAxonometric;
  move(*t);
  t->SetupProjection(extent);
  if (!perspective) {
    double u, v, depth;
    t->ProjectToView(px, py, pz, &u, &v, &depth);
    const double w = t->m_WinWidth / 2, h = t->m_WinHeight / 2;
    t->SetWorldWindow(u - w, v - h, u + w, v + h, 0);
  }
  return true;
}

}  // namespace view
