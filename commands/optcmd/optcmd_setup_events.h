// The events through which a running option command reads and changes the
// application's settings, its drawing's scale, paper and current
// attributes, and reads the drawing's layer, colour, line-type and width
// tables. COptCommand installs them into the event table.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

std::span<const EventRow> SettingAndSetupEvents();

}  // namespace command::optcmd
