// The events through which a running option command reads and writes the
// 256 material records of its drawing (one list of 44 arguments, the
// material number first) and finds a material number no primitive uses.
#pragma once

#include <span>

#include "command/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> MaterialEvents();

}  // namespace command::optcmd
