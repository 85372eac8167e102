// The events through which a plug-in asks the user for a layer, a colour,
// a line type or a width of its drawing (230-233), for an attribute set
// (234) and for a text size (236).
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> DialogEvents();

}  // namespace command::optcmd
