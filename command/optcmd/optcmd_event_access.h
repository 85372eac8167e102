// How an event handler reaches its arguments (by reference, of the types
// the argument check has already confirmed) and the running command with
// its bound drawing.
#pragma once

#include <cstdint>

#include "command/optcmd/opt_command.h"
#include "command/optcmd/optcmd_session.h"
#include "command/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd::event_access {

inline std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
inline double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
inline const char* Str(OrvOptCmdArg* args, int i) { return *static_cast<char**>(args[i].value); }

inline COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
// The drawing the run is bound to, or null.
inline document::COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.owner && session.document_bound ? CommandOf(session).document() : nullptr;
}

}  // namespace command::optcmd::event_access
