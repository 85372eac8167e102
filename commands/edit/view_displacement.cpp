/*
 * Works out how far a click moves from a base point once the direction the view cannot show is
 * dropped, and PointInView adds that movement back to the base unless the point was typed.
 */
#include "commands/edit/view_displacement.h"

#include "command/command_view.h"

namespace commands::edit {

command::Point3d DisplacementInView(const command::CommandView* view, command::Point3d base,
                                    command::Point3d to) {
  command::Point3d d{to.x - base.x, to.y - base.y, to.z - base.z};
  // A null view counts as projection 0: from (1,2,3) to (4,6,9) the result is (3,4,0).
  switch (view ? view->Projection() : 0) {
    case 0:
    case 1: d.z = 0; break;
    case 2:
    case 4: d.x = 0; break;
    case 3:
    case 5: d.y = 0; break;
    case 8: {
      // Both points brought onto the work plane's own level.
      command::Point3d a = view->WorldToWorkPlane(base), b = view->WorldToWorkPlane(to);
      // Flattening in work-plane coordinates removes the normal component even when the plane is
      // tilted.
      a.z = b.z = 0;
      a = view->WorkPlaneToWorld(a);
      b = view->WorkPlaneToWorld(b);
      d = {b.x - a.x, b.y - a.y, b.z - a.z};
      break;
    }
    default: break;
  }
  return d;
}

command::Point3d PointInView(const command::CommandView* view, command::Point3d base,
                             command::Point3d to, bool typed) {
  if (typed) return to;
  const command::Point3d d = DisplacementInView(view, base, to);
  return {base.x + d.x, base.y + d.y, base.z + d.z};
}

}  // namespace commands::edit
