/*
 * Supplies the two inputs of a camera preview: a thinned list of primitive indices and a transform
 * that looks through the edited camera. In the transform the order counts: camera fields and
 * client rectangle go in first, the projection is set up next, and the box measured through it
 * gives the depth range and the window.
 */
#include "render/camera/camera_preview.h"

#include <numbers>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace render::camera {

std::vector<int> PreviewPrimitives(const document::COrvaneDoc& doc) {
  std::vector<int> drawn;
  bool take = true;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord& r = doc.records()[p.index];
    if (r.type() < 1 || r.type() > 63 || doc.IsLayerHidden(r.layer())) continue;
    if (take) drawn.push_back(p.index);
    // Flips only for a primitive that passed the filter, so hidden ones do not disturb the
    // alternation.
    take = !take;
  }
  return drawn;
}

view::ViewTransform PreviewTransform(const view::ViewTransform& base, const EditedCamera& camera,
                                     int width, int height, const view::Box3& extent) {
  constexpr double kDegree = std::numbers::pi / 180.0;
  view::ViewTransform t = base;
  t.m_bDrafter = 0;
  t.m_nProjection = camera.kind == 7 ? view::kPerspective : view::kAxonometric;
  t.m_FocalLength = camera.focus;
  t.m_EyeX = camera.eye.x, t.m_EyeY = camera.eye.y, t.m_EyeZ = camera.eye.z;
  t.m_TargetX = camera.target.x, t.m_TargetY = camera.target.y, t.m_TargetZ = camera.target.z;
  t.m_CameraExtra = {camera.heading * kDegree, camera.pitch * kDegree, camera.bank * kDegree};
  t.SetScreenRect(0, 0, width, height);
  t.SetupProjection(extent);
  t.m_Proj3DScaleB = 1;
  double umax = 0, umin = 0, vmax = 0, vmin = 0;
  t.ProjectBoxExtent(extent[0], extent[3], extent[1], extent[4], extent[2], extent[5], &umax, &umin,
                     &vmax, &vmin, &t.m_DepthMax, &t.m_DepthMin);
  // The negated comparison lets a NaN depth fall back to 0 … 1 too, like an empty or reversed
  // range.
  if (!(t.m_DepthMax > t.m_DepthMin)) t.m_DepthMax = 1, t.m_DepthMin = 0;
  if (t.m_nProjection == view::kPerspective) {
    t.m_Proj3DScaleB = t.m_DepthMax > 10 ? 10 / t.m_DepthMax : 1.0;
    t.SetWorldWindow(-1, -1, 1, 1, 0);
  } else {
    t.SetWorldWindow(umin, vmin, umax, vmax, 1);
  }
  return t;
}

}  // namespace render::camera
