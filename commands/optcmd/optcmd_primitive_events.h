// The events through which a running option command adds, moves, turns,
// scales, flags, draws, selects and deletes the primitives of its drawing,
// with the undo marks it asks for. Every index names the first record of a
// primitive of the drawing's used records. COptCommand installs them into
// the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> PrimitiveEvents();

}  // namespace command::optcmd
