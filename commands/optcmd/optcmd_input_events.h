// The events through which a plug-in asks for a selection (2) and for
// points (235), clears its drag image (4), writes debug lines (223), reads
// its view's drafter and projection and turns and constrains points as
// the view does (182-194). Without the command's drawing a request is
// answered at once as cancelled. COptCommand installs them into the event
// table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> InputEvents();

}  // namespace command::optcmd
