// The plane events that generations 2, 3 and 4 share at their own dispids:
// 2D vector arithmetic, the searches for a selected primitive and for a
// primitive by one of its points, and the command's registration.
#pragma once

#include <cstdint>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd {

class OptionCommandSession;

std::int32_t Dot2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Cross2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t Length2dEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t FirstSelectedEvent(OptionCommandSession& session, OrvOptCmdArg* args);
// Generation 3's search steps over every primitive whole; generation 2's
// tests the records of compound primitives one by one.
std::int32_t PointSearchEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t PointSearchInRecordsEvent(OptionCommandSession& session, OrvOptCmdArg* args);
// The running option command's interface version in its registration
// (generations 3 and 4), and generation 2's form that also answers whether
// the command's 2D/3D kind fits the current display.
std::int32_t SetInterfaceVersionEvent(OptionCommandSession& session, OrvOptCmdArg* args);
std::int32_t RecordAvailabilityEvent(OptionCommandSession& session, OrvOptCmdArg* args);

}  // namespace command::optcmd
