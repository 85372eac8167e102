// The events through which a plug-in reads and sets its view's display
// state (168-181: window, client rectangle, scales, paper window, grid),
// switches and turns the drafter (183, 187), sets the projection kind
// (189), and asks the view's own searches for a primitive (195, 196, 316,
// 317). Without the command's view nothing is read or changed.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> ViewEvents();

}  // namespace command::optcmd
