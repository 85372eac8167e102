// How an event handler reaches its arguments (by reference, of the types
// the argument check has already confirmed), the finiteness of a run of
// doubles, and the command, drawing and view of the run (null when not
// bound).
#pragma once

#include <cmath>
#include <cstdint>

#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_session.h"
#include "commands/optcmd/sdk/orv_optcmd.h"

namespace command::optcmd::event_access {

inline std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
inline std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
inline double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
inline const char* Str(OrvOptCmdArg* args, int i) { return *static_cast<char**>(args[i].value); }

// Whether the `count` doubles from argument `first` on are all numbers.
inline bool Finite(OrvOptCmdArg* args, int first, int count) {
  for (int i = first; i < first + count; ++i)
    if (!std::isfinite(R8(args, i))) return false;
  return true;
}

inline COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }
// The drawing the run is bound to, or null.
inline document::COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.owner && session.document_bound ? CommandOf(session).document() : nullptr;
}
// The view with its drawing: null unless both are bound.
inline CommandView* ViewOf(OptionCommandSession& session) {
  return session.owner && session.document_bound && session.view_bound ? CommandOf(session).view() : nullptr;
}

// The records of a record source: 0 the drawing, 1 the record buffer, 2 the
// drag image; null records for another source, without a drawing for 0 or
// without a command.
struct RecordSource {
  geometry::PrimitiveRecord* records = nullptr;
  int used = 0;
};
RecordSource RecordSourceOf(OptionCommandSession& session, std::int32_t source);

}  // namespace command::optcmd::event_access
