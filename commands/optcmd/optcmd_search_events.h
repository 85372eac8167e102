// The events through which a plug-in finds primitives of its drawing or
// record buffer by link number, by one attribute or by ten criteria,
// changes one attribute of every selected primitive, and formats a number
// under a passing change of its number format (350-360). COptCommand
// installs them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> SearchEvents();

}  // namespace command::optcmd
