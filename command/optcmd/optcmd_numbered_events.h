// The events that reach numbered values: integers (335, 336), doubles
// (337, 338) and strings (339, 340) of the application's settings, the
// command's drawing and the option command itself, and the few numbers
// whose writing runs an action (the string list, the record file).
// COptCommand installs them into the event table.
#pragma once

#include <span>

#include "command/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> NumberedValueEvents();

}  // namespace command::optcmd
