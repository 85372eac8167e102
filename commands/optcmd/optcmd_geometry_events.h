// The events through which a plug-in uses the program's geometry
// functions (197-212): angles, parallels, feet, crossings of lines,
// circles and arcs, region codes and points on circles. They need no
// drawing or view. COptCommand installs them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> GeometryEvents();

}  // namespace command::optcmd
