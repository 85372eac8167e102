/*
 * Works out the elementary turns about a chosen axis and the offset between two points as a view
 * shows them. Both offset functions return the plain difference for typed points; for clicked
 * ones, ViewPlaneOffset handles the work plane itself and leaves the other projections to
 * CopyOffset.
 */
#include "commands/model3d/copy3d_axis.h"

#include "command/command_view.h"

namespace commands::model3d {

bool AxisTurns(int axis_kind, command::Point3d plane_normal, command::Point3d direction,
               double angle, std::vector<ElementaryTurn>* turns) {
  turns->clear();
  // An unknown kind succeeds with an empty list, which differs from the false given for an axis
  // without direction.
  if (axis_kind < 0 || axis_kind > 4) return true;
  SpaceTurn turn;
  turn.axis = static_cast<TurnAxis>(axis_kind);
  turn.direction = axis_kind == 3 ? plane_normal : direction;
  turn.angle = angle;
  *turns = ElementaryTurns(turn);
  // An axis without a direction turns into coordinates that are no numbers.
  return !turns->empty();
}

command::Point3d CopyOffset(int projection, command::Point3d p, command::Point3d q, bool typed) {
  command::Point3d d{q.x - p.x, q.y - p.y, q.z - p.z};
  if (typed) return d;
  switch (projection) {
    case 0:
    case 1:
      // A click from (0, 0, 5) to (3, 4, 9) in plan gives (3, 4, 0).
      d.z = 0;
      break;
    case 2:
    case 4:
      d.x = 0;
      break;
    case 3:
    case 5:
      d.y = 0;
      break;
    default:
      break;
  }
  return d;
}

command::Point3d ViewPlaneOffset(const command::CommandView* view, command::Point3d p,
                                 command::Point3d q, bool typed) {
  const int projection = view ? view->Projection() : 0;
  if (!typed && projection == 8) {
    command::Point3d a = view->WorldToWorkPlane(p), b = view->WorldToWorkPlane(q);
    // The heights are dropped in the work plane's own frame, so after the way back the offset runs
    // along the plane even when it is tilted.
    a.z = b.z = 0;
    a = view->WorkPlaneToWorld(a);
    b = view->WorkPlaneToWorld(b);
    return {b.x - a.x, b.y - a.y, b.z - a.z};
  }
  return CopyOffset(projection, p, q, typed);
}

}  // namespace commands::model3d
