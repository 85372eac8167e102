// The pick of one primitive in the command's view with the filters a
// plug-in passes (generations 3 and 4 at 399, generation 2 at 453), and the
// application's last point-input result (400; generation 2 at 456).
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t PickPrimitiveEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t LastPointInputEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
