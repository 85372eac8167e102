// The events through which a plug-in posts an input step (3), runs one
// inside its own call (221), and runs a selection inside its own call
// (222). The step's prompt, switches, kind, rubber band, pens, markers,
// anchors and flags come from the arguments; a prompt longer than the
// prompt line holds is cut at a character boundary.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> StepEvents();

}  // namespace command::optcmd
