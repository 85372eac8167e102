// The events through which a running option command reads and writes the
// 256 material records of its drawing (one list of 44 arguments, the
// material number first) and finds a material number no primitive uses.
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t GetMaterialEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t SetMaterialEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t FreeMaterialEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
