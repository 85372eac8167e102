/*
 * Pulls a point onto a horizontal, vertical or 45 degree line through an anchor. Two plain rules
 * do the arithmetic, and two helpers carry the points into the drafter's frame or the work plane
 * around them.
 */
#include "view/input/constraints.h"

#include <algorithm>
#include <cmath>

namespace view::input {

// From (0, 0), the point (3, 5) becomes (0, 5). A tie such as (5, 5) goes horizontal, to (5, 0).
Point2d OrthoRule(Point2d a, Point2d p) {
  if (std::fabs(a.y - p.y) > std::fabs(a.x - p.x)) return {a.x, p.y};
  return {p.x, a.y};
}

// The larger offset is kept and the other stretched to match: from (0, 0), (5, -2) becomes (5,
// -5).
Point2d DiagonalRule(Point2d a, Point2d p) {
  const double dx = std::fabs(a.x - p.x), dy = std::fabs(a.y - p.y);
  const double d = std::max(dx, dy);
  if (dx >= dy) return {p.x, a.y >= p.y ? a.y - d : a.y + d};
  return {a.x >= p.x ? a.x - d : a.x + d, p.y};
}

namespace {

template <typename Rule>
Point2d InFrame(const ViewTransform& t, Point2d a, Point2d p, Rule rule) {
  const bool turned = t.m_bDrafter != 0 && t.m_nDraftMode != 0;
  if (t.DrafterRotates() || turned) t.RotateToView(a.x, a.y, &a.x, &a.y);
  // When not turned, the point is used as given and the result is not rotated back.
  if (!turned) return rule(a, p);
  t.RotateToView(p.x, p.y, &p.x, &p.y);
  Point2d r = rule(a, p);
  t.RotateToWorld(r.x, r.y, &r.x, &r.y);
  return r;
}

template <typename Rule>
Point3d OnPlane(const ViewTransform& t, Point3d a, Point3d p, Rule rule) {
  double au, av, aw, pu, pv, pw;
  t.WorldToWorkPlane(a.x, a.y, a.z, &au, &av, &aw, 1);
  t.WorldToWorkPlane(p.x, p.y, p.z, &pu, &pv, &pw, 1);
  const Point2d r = rule(Point2d{au, av}, Point2d{pu, pv});
  Point3d out;
  // The point keeps its own height off the plane; the anchor's is ignored.
  t.WorkPlaneToWorld(r.x, r.y, pw, &out.x, &out.y, &out.z, 1);
  return out;
}

}  // namespace

Point2d ConstrainOrtho(const ViewTransform& t, Point2d anchor, Point2d p) {
  return InFrame(t, anchor, p, OrthoRule);
}
Point2d Constrain45(const ViewTransform& t, Point2d anchor, Point2d p) {
  return InFrame(t, anchor, p, DiagonalRule);
}
Point3d ConstrainOrthoInWorkPlane(const ViewTransform& t, Point3d anchor, Point3d p) {
  return OnPlane(t, anchor, p, OrthoRule);
}
Point3d Constrain45InWorkPlane(const ViewTransform& t, Point3d anchor, Point3d p) {
  return OnPlane(t, anchor, p, DiagonalRule);
}

}  // namespace view::input
