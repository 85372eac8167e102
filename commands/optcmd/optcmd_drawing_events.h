// The events through which a plug-in measures and tests primitives of its
// drawing and record buffer, reads their record headers, adds and appends
// primitives with link numbers, frees one in its buffer, undoes and redoes
// steps, works its view's window and reads a few switches (243-299).
// Every index names the first record of a primitive. COptCommand installs
// them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> DrawingEvents();
// The command's point list: emptied, counted, read, written and appended
// to (367-371).
std::span<const EventRow> PointListEvents();

}  // namespace command::optcmd
