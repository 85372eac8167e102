// Where each generation binds the events above dispid 372: generation 1 up
// to 380, generation 2 its own run up to 460 (carrying generation 1's
// 373-379 at 377-383 and 380 at 440), generation 3 generation 1's plus
// 382-418, generation 4 generation 3's 382-402, generation 2's 3D events at
// 403-461 and generation 3's 403-418 at 462-476 and 479. One handler serves
// a behaviour at every dispid that binds it.
#pragma once

#include <span>

#include "commands/optcmd/optcmd_events.h"

namespace command::optcmd {

// The rows of the events above 372 in every generation.
std::span<const EventRow> GenerationLayoutEvents();

// The answer of a behaviour whose handler the program does not have yet:
// nothing bound, every argument left as passed.
std::int32_t NotServedYet(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
