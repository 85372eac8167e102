// The events through which a running option command opens, closes, saves,
// finds and binds drawings and views, names them by identity, works the
// frame (tool bars, typed text, key state, messages, the command popup
// window), works its view (drafter mode, coordinate conversions, client
// rectangle, drawing into a registered picture, selecting and snapping)
// and reads and writes the drawing's print settings. COptCommand installs
// them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> WindowAndDrawingEvents();

// The messages a plug-in may send the main frame (their parameters are
// plain values); any other is refused.
bool FrameMessageAllowed(std::uint32_t message);

}  // namespace command::optcmd
