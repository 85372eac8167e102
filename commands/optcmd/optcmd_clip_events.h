// The events through which a running option command copies, or cuts, the
// part of its drawing inside a rectangle or a polygon into its record
// buffer: primitives inside whole, those crossing the border clipped, their
// link numbers renewed. A cut is one undo step of the drawing.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> ClipEvents();

}  // namespace command::optcmd
