// The coded service event of generations 3 and 4 (dispid 403 and 462):
// Code, A, B, C, the record banks, the banks drawn under and over the
// drawing, and the document's reference numbering and selection.
// COptCommand installs it into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> ServiceEvents();

}  // namespace command::optcmd
