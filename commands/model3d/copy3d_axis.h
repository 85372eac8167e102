// The turns of the 3D copy about its axis and the offset between its two
// points, as plain functions of points and records so that they are tested
// as tables. A turn about a slanted axis is made of elementary turns about
// the x, y and z axes through the centre: the axis is brought onto z, the
// copy turned about z, and the axis brought back.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "commands/model3d/transform3d_records.h"

namespace command {
class CommandView;
}

namespace commands::model3d {

// The turns that make a turn by `angle` degrees (right-handed) about the
// axis of kind `axis_kind` through the centre: 0, 1, 2 the parallels to x,
// y, z; 3 along `plane_normal`; 4 along `direction` (the second axis
// point less the centre). Empty for any other kind, and false when a
// slanted axis has no direction (its length is 0): nothing may be turned.
bool AxisTurns(int axis_kind, command::Point3d plane_normal, command::Point3d direction,
               double angle, std::vector<ElementaryTurn>* turns);

// The offset Q - P of a copy. A clicked point (`typed` false) loses the
// component along the view: projection kinds 0 and 1 (plan) drop z, 2 and
// 4 drop x, 3 and 5 drop y; kinds 6 and 7 keep all three. Kind 8 (the work
// plane) is the caller's, through the view's work-plane frame.
command::Point3d CopyOffset(int projection, command::Point3d p, command::Point3d q, bool typed);

// The offset Q - P as a click in `view` gives it: CopyOffset by the view's
// projection kind, and in the work-plane view (kind 8) the two points
// brought onto the work plane's height 0 first. No view counts as the plan.
command::Point3d ViewPlaneOffset(const command::CommandView* view, command::Point3d p,
                                 command::Point3d q, bool typed);

}  // namespace commands::model3d
