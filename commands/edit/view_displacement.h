// A displacement clicked in a view stays in the plane the view shows: the
// plan and the plan-like views keep z, the side elevations x, the front
// and back elevations y, a work-plane view the work plane's normal
// component; the other views (axonometric, perspective) move freely.
#pragma once

#include "command/input_request.h"

namespace command {
class CommandView;
}

namespace commands::edit {

// The displacement from `base` to `to` as the view `view` constrains it
// (null: the plan).
command::Point3d DisplacementInView(const command::CommandView* view, command::Point3d base,
                                    command::Point3d to);

// The point clicked relative to `base`, constrained the same way; a typed
// point (`typed`) is taken as entered.
command::Point3d PointInView(const command::CommandView* view, command::Point3d base,
                             command::Point3d to, bool typed);

}  // namespace commands::edit
