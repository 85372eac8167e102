/*
 * Builds one upright rectangle from a starting window, then either grows it by the turned corners
 * of the selection box or replaces it with the projected ones. A missing view counts as plan, so
 * the projecting branch always has a view to call.
 */
#include "app/copy_extents.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"

namespace {

struct Box2 {
  double x1, y1, x2, y2;
  void Add(double x, double y) {
    x1 = std::min(x1, x), y1 = std::min(y1, y);
    x2 = std::max(x2, x), y2 = std::max(y2, y);
  }
};

command::Point2d InViewFrame(const command::CommandView* view, double x, double y) {
  if (view == nullptr || !view->DrafterOn()) return {x, y};
  const command::Point3d p = view->RotateToView({x, y, 0});
  return {p.x, p.y};
}

}  // namespace

bool ComputeCopyExtents(const command::CommandView* view, const CopyExtentsInput& in,
                        CopyExtents* out) {
  const bool plan = view == nullptr || view->IsPlan();
  const double* b = in.selection_box;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(b[i])) return false;
  // A box with its minimum above its maximum in x or y counts as no box; z is not compared.
  const bool has_box = b[0] <= b[3] && b[1] <= b[4];
  command::Point2d a = in.has_window ? in.window_a : command::Point2d{b[0], b[1]};
  command::Point2d c = in.has_window ? in.window_b : a;
  if (in.has_window) {
    a = InViewFrame(view, a.x, a.y);
    c = InViewFrame(view, c.x, c.y);
  } else if (plan) {
    a = c = InViewFrame(view, a.x, a.y);
  }
  Box2 r{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  if (plan) {
    // The selection's box, its four corners turned into the drafter frame.
    if (has_box)
      for (double x : {b[0], b[3]})
        for (double y : {b[1], b[4]}) {
          const command::Point2d p = InViewFrame(view, x, y);
          r.Add(p.x, p.y);
        }
  } else if (has_box && r.x1 == r.x2 && r.y1 == r.y2) {
    // A point window: the selection's box as the view shows it.
    bool first = true;
    for (double x : {b[0], b[3]})
      for (double y : {b[1], b[4]})
        for (double z : {b[2], b[5]}) {
          const command::Point2d p = view->ProjectToView({x, y, z});
          // The first corner replaces the rectangle instead of growing it, so the point window it
          // held leaves no trace in the result.
          if (first) r = {p.x, p.y, p.x, p.y}, first = false;
          else r.Add(p.x, p.y);
        }
    if (in.has_visible) {
      r.x1 = std::max(r.x1, in.visible[0]), r.y1 = std::max(r.y1, in.visible[1]);
      r.x2 = std::min(r.x2, in.visible[2]), r.y2 = std::min(r.y2, in.visible[3]);
      // A box wholly outside the window leaves nothing to show.
      if (r.x1 > r.x2 || r.y1 > r.y2) return false;
    }
  }
  if (!std::isfinite(r.x1) || !std::isfinite(r.y1) || !std::isfinite(r.x2) ||
      !std::isfinite(r.y2))
    return false;
  *out = {r.x1, r.y1, r.x2, r.y2};
  // A region flat in one direction still counts: 10 by 0 gives true, and only a single point gives
  // false. The output has been written by then in both cases.
  return r.x1 != r.x2 || r.y1 != r.y2;
}
