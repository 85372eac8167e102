// The 3D events of the later generations: 3D lines and polylines added to
// the drawing or the record buffer, the view's work plane, projection and
// camera, the vector arithmetic, the profile's doubles, the view's menu
// operations, blocks defined from the selection and placed, and the
// ray-trace windows with their pictures. Each behaviour has one handler,
// bound at the dispid of each generation that has it.
#pragma once

#include <span>

#include "command/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> ThreeDimensionalEvents();

}  // namespace command::optcmd
